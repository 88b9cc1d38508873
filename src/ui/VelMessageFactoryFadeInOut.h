// Makes and posts messages that fade in and out, centred at the top of
// their container.
#pragma once

#include "ui/VelMessageFactory.h"

class VelMessageFactoryFadeInOut : public VelMessageFactory {
public:
    VelMessageFactoryFadeInOut();
    VelMessageFactoryFadeInOut(VelFont* font, VelDrawTextStyle* style);

    // The fade kind's label settings with these times; 0.
    int32_t init(float fadeIn, float fadeOut);
    float fadeInTime() const { return fadeIn_; }
    float fadeOutTime() const { return fadeOut_; }

    // -1 without a manager, -2 without memory, else the manager's answer.
    int32_t post(const char* text, uint32_t escapeFlags, uint32_t type, VelMessageManager* manager, float duration);
    int32_t post(const char* text, uint32_t escapeFlags, VelMessageManager* manager, float duration);
    int32_t post(const char* text, uint32_t escapeFlags, uint32_t type, VelMessageManager* manager);
    int32_t post(const char* text, uint32_t escapeFlags, VelMessageManager* manager);

private:
    float fadeIn_ = 0.5f;
    float fadeOut_ = 0.5f;
};
