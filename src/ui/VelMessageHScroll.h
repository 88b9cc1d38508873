// A message that runs its one-line label across the container like a
// ticker, optionally pausing in the middle for its duration.
#pragma once

#include "ui/VelMessage.h"

class VelMessageHScroll : public VelMessage {
public:
    enum ScrollMode : uint8_t {
        NeverPause = 0,
        AlwaysPause = 1,
        PauseWhenFits = 2,
    };

    VelMessageHScroll();
    VelMessageHScroll(const char* text, uint32_t escapeFlags, uint32_t type, VelMessageFactory* factory,
                      float duration);

    // 2 once the text has left the box (or when it could not be shown).
    int update(VelObject* sender, double dt) override;
    VelUIView* createView(const VelSize2F* area) override;

    // With a label, its speed follows.
    void setScrollSpeed(float pointsPerSecond);
    void setPauseScrollSpeed(float pointsPerSecond);
    void setScrollMode(uint8_t mode) { mode_ = mode; }
    // 0.
    int32_t setScrollSettings(uint8_t mode, float speed, float pauseSpeed);
    float scrollSpeed() const { return speed_; }
    float pauseScrollSpeed() const { return pauseSpeed_; }
    uint8_t scrollMode() const { return mode_; }

private:
    // Whether the label was made to pause in the middle.
    bool labelPauses() const;

    float speed_ = 0;
    float pauseSpeed_ = 0;
    uint8_t mode_ = NeverPause;
};
