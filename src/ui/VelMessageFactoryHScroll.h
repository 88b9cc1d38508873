// Makes and posts messages that scroll across their container in one line,
// at a speed given in points or in lines of the font.
#pragma once

#include "ui/VelMessageFactory.h"

class VelMessageFactoryHScroll : public VelMessageFactory {
public:
    VelMessageFactoryHScroll();
    VelMessageFactoryHScroll(VelFont* font, VelDrawTextStyle* style);

    // The scroll kind's label settings with these speeds; 0.
    int32_t init(uint8_t mode, float speed, float pauseSpeed);
    // Both speeds become that many line heights per second; -1 without a font.
    int32_t setScrollSpeedInLines(float lines);
    float scrollSpeed() const { return speed_; }
    float pauseScrollSpeed() const { return pauseSpeed_; }
    uint8_t scrollMode() const { return mode_; }

    // -1 without a manager, -2 without memory, else the manager's answer.
    int32_t post(const char* text, uint32_t escapeFlags, uint32_t type, VelMessageManager* manager, float duration);
    int32_t post(const char* text, uint32_t escapeFlags, VelMessageManager* manager, float duration);
    int32_t post(const char* text, uint32_t escapeFlags, uint32_t type, VelMessageManager* manager);
    int32_t post(const char* text, uint32_t escapeFlags, VelMessageManager* manager);

private:
    float speed_ = 0;
    float pauseSpeed_ = 0;
    uint8_t mode_ = 0;
};
