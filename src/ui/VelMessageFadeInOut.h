// A message that fades its label in, stays for its duration and fades out,
// on its own copy of the factory's text style.
#pragma once

#include "ui/VelMessage.h"

class VelUpdater;

class VelMessageFadeInOut : public VelMessage {
public:
    VelMessageFadeInOut();
    VelMessageFadeInOut(const char* text, uint32_t escapeFlags, uint32_t type, VelMessageFactory* factory,
                        float duration);
    VelMessageFadeInOut(const char* text, uint32_t escapeFlags, uint32_t type, VelMessageFactory* factory,
                        float duration, float fadeIn, float fadeOut);

    // 2 once the fade out has ended (or when it could not be shown).
    int update(VelObject* sender, double dt) override;
    // Starts the fade in the current update manager.
    VelUIView* createView(const VelSize2F* area) override;

    void setFadeInTime(float seconds) { fadeIn_ = seconds; }
    void setFadeOutTime(float seconds) { fadeOut_ = seconds; }
    // Also clears the finished flag; 0.
    int32_t setFadeTimes(float fadeIn, float fadeOut);
    float fadeInTime() const { return fadeIn_; }
    float fadeOutTime() const { return fadeOut_; }
    bool isFinished() const { return finished_ != 0; }

private:
    void fadeFinished(int32_t code, VelUpdater* updater);

    float fadeIn_ = 0.5f;
    float fadeOut_ = 0.5f;
    uint8_t finished_ = 0;
};
