/*
 * Scroll factory: its labels always scroll once, from outside, on one line without word wrap, left
 * aligned. The speeds default to 0.05 and 0.1 of the display diagonal per second. Each post copies
 * the mode and both speeds into the new message, so later changes here affect only later posts.
 */
#include "ui/VelMessageFactoryHScroll.h"

#include <new>

#include "ui/VelMessageHScroll.h"
#include "ui/VelUILabel.h"
#include "ui/VelViewFlags.h"

VelMessageFactoryHScroll::VelMessageFactoryHScroll()
{
    // With a 1000-point diagonal this gives 50 points per second for running labels and 100 for
    // labels that pause.
    init(0, 0.05f * displayDiagonal(), 0.1f * displayDiagonal());
}

VelMessageFactoryHScroll::VelMessageFactoryHScroll(VelFont* font, VelDrawTextStyle* style)
    : VelMessageFactory(font, style)
{
    init(0, 0.05f * displayDiagonal(), 0.1f * displayDiagonal());
}

int32_t VelMessageFactoryHScroll::init(uint8_t mode, float speed, float pauseSpeed)
{
    setLabelSettings(VelUILabel::cacheGeometry | VelUILabel::scrollAlways | VelUILabel::scrollFromOutside |
                         VelUILabel::scrollOnce | VelUILabel::noWordWrap,
                     VelViewFlags::wrapHeight | VelViewFlags::fillWidth | VelViewFlags::alignLeft, 0, 1);
    mode_ = mode;
    speed_ = speed;
    pauseSpeed_ = pauseSpeed;
    return 0;
}

int32_t VelMessageFactoryHScroll::setScrollSpeedInLines(float lines)
{
    if (!font())
        return -1;
    speed_ = font()->lineHeightScaled(textStyle(), false) * lines;
    pauseSpeed_ = speed_;
    return 0;
}

int32_t VelMessageFactoryHScroll::post(const char* text, uint32_t escapeFlags, uint32_t type,
                                       VelMessageManager* manager, float duration)
{
    if (!manager)
        return -1;
    auto* message = new (std::nothrow) VelMessageHScroll(text, escapeFlags, type, this, duration);
    // Without memory the message is null, and postMessage answers -2.
    if (message)
        message->setScrollSettings(mode_, speed_, pauseSpeed_);
    return postMessage(message, manager);
}

int32_t VelMessageFactoryHScroll::post(const char* text, uint32_t escapeFlags, VelMessageManager* manager,
                                       float duration)
{
    return post(text, escapeFlags, 0, manager, duration);
}

int32_t VelMessageFactoryHScroll::post(const char* text, uint32_t escapeFlags, uint32_t type,
                                       VelMessageManager* manager)
{
    return post(text, escapeFlags, type, manager, defaultDuration());
}

int32_t VelMessageFactoryHScroll::post(const char* text, uint32_t escapeFlags, VelMessageManager* manager)
{
    return post(text, escapeFlags, 0, manager, defaultDuration());
}
