/*
 * Keeps a value and a thumb ratio, and shows them through one child control, found by its tag,
 * that serves as the thumb. Layout places the thumb from the value. A pointer drag moves the thumb
 * frame and derives the value back from the thumb's position. Each change goes to weakly held
 * listeners as a horizontal or vertical message carrying a pointer to the float. Slots emptied
 * while a notification runs are removed only after it ends.
 */
#include "ui/VelUISlider.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/VelPointerState.h"
#include "math/VelInsets.h"
#include "ui/VelUIControl.h"
#include "ui/VelUITheme.h"
#include "ui/VelUIUnit.h"

using namespace VelViewFlags;

VelUISlider::VelUISlider() : VelUIView()
{
    init();
}

VelUISlider::VelUISlider(const VelRectF& frame, uint32_t viewFlags) : VelUIView(frame, viewFlags)
{
    init();
}

VelUISlider::~VelUISlider() = default;

void VelUISlider::init()
{
    sliderFlags_ = ThumbDraggable;
    value_ = 0;
    ratio_ = 0;
    setPadding(VelInsets4F(2, 2, 2, 2));
    configureThumb();
}

VelUIControl* VelUISlider::thumb() const
{
    return static_cast<VelUIControl*>(childWithTag(kThumbTag));
}

void VelUISlider::configureThumb()
{
    // A horizontal thumb sticks to the top and fills the height, and a vertical one sticks to the
    // left and fills the width. Its length along the axis is set in layoutSubviews.
    const uint32_t orientation = isHorizontal() ? (alignTop | fillHeight) : (alignLeft | fillWidth);
    if (VelUIControl* existing = thumb()) {
        existing->clearFlags(ownGravityMask | sizeModeMask);
        existing->setFlags(orientation);
    } else if (VelUIControl* made = new (std::nothrow) VelUIControl(orientation)) {
        made->setTag(kThumbTag);
        addChild(made);
        velRelease(made);
    }
    setNeedsLayout(true);
}

void VelUISlider::setHorizontal(bool horizontal)
{
    if (horizontal == isHorizontal())
        return;
    sliderFlags_ = horizontal ? uint8_t(sliderFlags_ | Horizontal) : uint8_t(sliderFlags_ & ~Horizontal);
    configureThumb();
}

void VelUISlider::setThumbDraggable(bool draggable)
{
    sliderFlags_ = draggable ? uint8_t(sliderFlags_ | ThumbDraggable) : uint8_t(sliderFlags_ & ~ThumbDraggable);
}

int32_t VelUISlider::setValue(float value)
{
    return setValue(true, value);
}

int32_t VelUISlider::setValue(bool relayout, float value)
{
    // Equal values return 0 with no relayout and no message, so a listener that echoes the same
    // value back ends the exchange.
    if (value == value_)
        return 0;
    value_ = value;
    if (relayout)
        setNeedsLayoutRecursive(true);
    notifyListeners();
    return 1;
}

int32_t VelUISlider::setThumbRatio(float ratio)
{
    if (ratio == ratio_)
        return 0;
    ratio_ = ratio;
    setNeedsLayoutRecursive(true);
    return 1;
}

void VelUISlider::handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value)
{
    VelUIView::handleMessage(sender, code, index, value);
    if (!value)
        return;
    // Only the message for this slider's own orientation sets the value, so one sender can send
    // both codes to both bars.
    if ((code == MessageHorizontal && isHorizontal()) || (code == MessageVertical && !isHorizontal()))
        setValue(*static_cast<const float*>(value));
}

void VelUISlider::layoutSubviews()
{
    VelUIControl* handle = thumb();
    if (!handle) {
        configureThumb();
        return;
    }
    const float track = trackLength();
    float position = 0;
    float length = track;
    // A ratio of 1 or more makes the thumb fill the track at position 0. Otherwise, for a 200
    // track, ratio 0.25 and value 0.5: length 50, position (200 - 50) * 0.5 = 75.
    if (ratio_ < 1.0f) {
        length = ratio_ * track;
        position = (track - length) * value_;
    }
    if (isHorizontal()) {
        handle->setOuterX(position);
        handle->setOuterWidth(length);
    } else {
        handle->setOuterY(position);
        handle->setOuterHeight(length);
    }
}

void VelUISlider::applyTheme(VelUITheme* theme, bool)
{
    if (!theme)
        return;
    setBackgroundStyle(theme->style(VelUITheme::SliderBackground));
    if (VelUIControl* handle = thumb()) {
        VelDrawStyle* style = theme->style(VelUITheme::SliderHandler);
        handle->setBackgroundStyle(style ? style : theme->style(VelUITheme::ButtonBackground));
    }
    setNeedsLayout(true);
}

int VelUISlider::pointerDragged(int32_t button, VelPointerState* pointer)
{
    if (VelPointerRecord* record = pointer ? pointer->record(button) : nullptr)
        dragThumb(record->delta(), record->offsetFromStart());
    return VelUIView::pointerDragged(button, pointer);
}

void VelUISlider::dragThumb(const VelPoint2I* delta, const VelPoint2I* offset)
{
    VelUIControl* handle = thumb();
    if (!isThumbDraggable() || !handle || handle->state() != StatePressed || !delta || !offset)
        return;
    const bool horizontal = isHorizontal();
    // A drag whose total offset along the axis stays under one UI unit does nothing, so a plain
    // click on the thumb does not move it.
    if (std::fabs(float(horizontal ? offset->x() : offset->y())) < uiUnitValue())
        return;
    const float track = trackLength();
    const float length = horizontal ? handle->frame().width() : handle->frame().height();
    // The thumb travels from 0 to the track length minus its own length. For a 200 track and a 50
    // thumb at 75, a delta of 30 gives position 105 and value 105 / 150 = 0.7.
    const float room = std::max(track - length, 0.0f);
    const float start = horizontal ? handle->frame().x() : handle->frame().y();
    const float position = std::clamp(start + float(horizontal ? delta->x() : delta->y()), 0.0f, room);
    VelRectF& frame = handle->editableFrame();
    if (horizontal)
        frame.setX(position);
    else
        frame.setY(position);
    // A thumb as long as the track has no room to move and reads as value 0.
    const float value = room > 0 ? position / room : 0.0f;
    if (value != value_) {
        value_ = value;
        notifyListeners();
    }
}

// ---- listeners

void VelUISlider::addListener(VelObject* listener)
{
    if (!listener || indexOfListener(listener) >= 0)
        return;
    listeners_.emplace_back(listener);
}

int32_t VelUISlider::indexOfListener(VelObject* listener) const
{
    if (!listener)
        return -1;
    for (size_t i = 0; i < listeners_.size(); ++i)
        if (listeners_[i].get() == listener)
            return int32_t(i);
    return -1;
}

int32_t VelUISlider::removeListener(VelObject* listener)
{
    if (!listener)
        return -1;
    const int32_t index = indexOfListener(listener);
    if (index < 0)
        return 0;
    // The slot is emptied rather than erased, so during a notification the later listeners keep
    // their indices.
    listeners_[size_t(index)].reset();
    compactListeners();
    return 1;
}

int32_t VelUISlider::removeAllListeners()
{
    if (listenerCount() == 0) {
        listeners_.clear();
        return 0;
    }
    for (VelWeak<VelObject>& listener : listeners_)
        listener.reset();
    compactListeners();
    return 1;
}

uint32_t VelUISlider::listenerCount() const
{
    return uint32_t(std::count_if(listeners_.begin(), listeners_.end(),
                                  [](const VelWeak<VelObject>& w) { return w.get() != nullptr; }));
}

void VelUISlider::compactListeners()
{
    // While any notification is running, the vector keeps its size so the walking index stays
    // valid. The last notification to finish does the compaction.
    if (notifying_ > 0)
        return;
    std::erase_if(listeners_, [](const VelWeak<VelObject>& w) { return w.get() == nullptr; });
}

void VelUISlider::notifyListeners()
{
    // Keeps the slider alive in case a listener releases it while being told.
    VelRef<VelUISlider> self(this);
    const uint32_t code = isHorizontal() ? MessageHorizontal : MessageVertical;
    // The value is copied so every listener gets the same number, even if one of them changes the
    // slider.
    const float value = value_;
    ++notifying_;
    // By index: a listener may add or remove listeners while it is told.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        // The strong reference keeps the listener alive for the call, and listeners that have
        // expired are skipped.
        VelRef<VelObject> listener(listeners_[i].get());
        if (listener)
            listener->handleMessage(this, code, 0, &value);
    }
    --notifying_;
    compactListeners();
}
