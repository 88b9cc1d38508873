/*
 * Ticker message: createView makes a one-line label whose flags gain scrollEased when the mode
 * asks for a pause, and that flag decides which of the two speeds the label runs at. The setters
 * push a speed to the label only when it matches the label's pause choice. update answers Finished
 * once the label reports that the text has scrolled past.
 */
#include "ui/VelMessageHScroll.h"

#include <new>

#include "ui/VelMessageFactory.h"
#include "ui/VelUILabel.h"

// The defaults match the scroll factory's: 0.05 and 0.1 of the display diagonal per second.
VelMessageHScroll::VelMessageHScroll() : speed_(0.05f * VelMessageFactory::displayDiagonal()), pauseSpeed_(0.1f * VelMessageFactory::displayDiagonal()) {}

VelMessageHScroll::VelMessageHScroll(const char* text, uint32_t escapeFlags, uint32_t type,
                                     VelMessageFactory* factory, float duration)
    : VelMessage(text, escapeFlags, type, factory, duration),
      speed_(0.05f * VelMessageFactory::displayDiagonal()),
      pauseSpeed_(0.1f * VelMessageFactory::displayDiagonal())
{
}

int32_t VelMessageHScroll::setScrollSettings(uint8_t mode, float speed, float pauseSpeed)
{
    mode_ = mode;
    setScrollSpeed(speed);
    setPauseScrollSpeed(pauseSpeed);
    return 0;
}

bool VelMessageHScroll::labelPauses() const
{
    // Only createView stores a view here, and it stores a VelUILabel.
    const auto* label = static_cast<const VelUILabel*>(view());
    return label && (label->labelFlags() & VelUILabel::scrollEased);
}

void VelMessageHScroll::setScrollSpeed(float pointsPerSecond)
{
    speed_ = pointsPerSecond;
    if (view() && !labelPauses())
        static_cast<VelUILabel*>(view())->setScrollSpeed(speed_);
}

void VelMessageHScroll::setPauseScrollSpeed(float pointsPerSecond)
{
    pauseSpeed_ = pointsPerSecond;
    if (labelPauses())
        static_cast<VelUILabel*>(view())->setScrollSpeed(pauseSpeed_);
}

int VelMessageHScroll::update(VelObject*, double)
{
    if (isViewless())
        return Finished;
    const auto* label = static_cast<const VelUILabel*>(view());
    return label && label->hasScrolledPast() != 0 ? Finished : Running;
}

VelUIView* VelMessageHScroll::createView(const VelSize2F* area)
{
    if (view())
        return view();
    markShown();
    VelMessageFactory* maker = factory();
    if (!maker || !maker->font())
        return nullptr;
    const float available = area ? area->width() : 0.0f;
    // Under PauseWhenFits a text 200 points wide in a 320-point area pauses, while one 400 points
    // wide runs through at speed_; NeverPause never pauses.
    const bool pause =
        mode_ == AlwaysPause ||
        (mode_ == PauseWhenFits && maker->font()->textWidthLines(text(), maker->textStyle(), false, 1) < available);
    const uint16_t flags = uint16_t(maker->labelFlags() | (pause ? VelUILabel::scrollEased : 0));
    VelRef<VelUILabel> label =
        VelRef<VelUILabel>::adopt(new (std::nothrow) VelUILabel(VelRectF(), flags, maker->viewFlags()));
    if (!label)
        return nullptr;
    // Shared, not copied: scrolling changes nothing in the style.
    label->setTextStyle(maker->textStyle());
    label->setFont(maker->font());
    label->setAlignment(maker->alignment());
    // A pausing label stops for the message's duration and moves at pauseSpeed_; the others never
    // stop.
    label->setScrollPause(pause ? duration() : 0.0f);
    label->setScrollSpeed(pause ? pauseSpeed_ : speed_);
    label->setMaxLines(maker->maxLines());
    label->setText(text());
    storeView(label.get());
    return label.get();
}
