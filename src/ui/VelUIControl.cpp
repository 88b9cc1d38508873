/*
 * Runs the press machine shared by every control. Pointer events go first to the base view. When
 * it doesn't consume them, they become pressAt, dragAt and releaseAt at the pointer's last
 * position. These move state_ between pressed, normal and marked and call the onPress, onDrag and
 * onRelease hooks. For events in eventMask_, they also call the one action on its weakly held
 * target through sendAction. Marking a control takes the focus and leaving the marked state gives
 * it up, so focus and state move together.
 */
#include "ui/VelUIControl.h"

#include "app/VelPointerState.h"

VelUIControl::VelUIControl() : VelUIView() {}

VelUIControl::VelUIControl(uint32_t viewFlags) : VelUIView(viewFlags) {}

VelUIControl::VelUIControl(const VelRectF& frame) : VelUIView(frame) {}

VelUIControl::VelUIControl(const VelRectF& frame, uint32_t viewFlags) : VelUIView(frame, viewFlags) {}

VelUIControl::~VelUIControl() = default;

void VelUIControl::didBecomeFocused()
{
    // Gaining focus marks an enabled control; setState then skips its own focus call because the
    // control is already focused.
    if (isEnabled() && state_ != StateMarked)
        setState(StateMarked);
}

void VelUIControl::didResignFocus()
{
    if (state_ == StateMarked)
        setState(StateNormal);
}

void VelUIControl::setState(uint8_t state)
{
    if (state == state_)
        return;
    state_ = state;
    // Entering marked takes the focus when the control can hold it; any other state, pressed and
    // disabled included, drops a focus the control holds.
    if (state == StateMarked) {
        if (canBecomeFocused() && !isFocused())
            setFocus(this);
    } else if (isFocused()) {
        setFocus(nullptr);
    }
}

void VelUIControl::onPress() {}
void VelUIControl::onDrag() {}
void VelUIControl::onRelease() {}

void VelUIControl::setAction(VelObject* target, Action action, uint16_t eventMask)
{
    target_.set(target);
    action_ = action;
    eventMask_ = eventMask;
}

void VelUIControl::clearAction()
{
    target_.reset();
    action_ = nullptr;
}

int32_t VelUIControl::sendAction(uint32_t event, uintptr_t argument)
{
    VelObject* target = target_.get();
    if (!target || !action_)
        return 0;
    // The action may release this control or the target.
    VelRef<VelUIControl> self(this);
    VelRef<VelObject> keep(target);
    return (target->*action_)(this, event, argument);
}

void VelUIControl::enable()
{
    if (state_ == StateDisabled)
        setState(StateNormal);
}

bool VelUIControl::hits(float x, float y) const
{
    const VelPoint2F origin = absoluteOrigin();
    return VelRectF(origin.x(), origin.y(), frame().width(), frame().height()).containsPoint(x, y);
}

int8_t VelUIControl::pressAt(float x, float y)
{
    // A second press while already pressed is ignored and a press outside the frame starts
    // nothing; the result is the action's answer for press events in the mask, else 0.
    if (state_ == StateDisabled || state_ == StatePressed || !hits(x, y))
        return 0;
    VelRef<VelUIControl> self(this);
    onPress();
    setState(StatePressed);
    return (eventMask_ & EventPress) ? int8_t(sendAction(EventPress, 0)) : 0;
}

int8_t VelUIControl::dragAt(float, float)
{
    if (state_ != StatePressed)
        return 0;
    VelRef<VelUIControl> self(this);
    onDrag();
    return (eventMask_ & EventDrag) ? int8_t(sendAction(EventDrag, 0)) : 0;
}

int8_t VelUIControl::releaseAt(float x, float y)
{
    if (state_ != StatePressed)
        return 0;
    VelRef<VelUIControl> self(this);
    // The press ends even when the pointer has left the frame, so releasing outside cancels the
    // click: no onRelease and no click event.
    setState(StateNormal);
    if (!hits(x, y))
        return 0;
    onRelease();
    int8_t answer = 0;
    // A control that focuses on click becomes marked and reports 1, but a click action in the mask
    // replaces that answer with its own result.
    if (focusesOnClick()) {
        setState(StateMarked);
        answer = 1;
    }
    if (eventMask_ & EventClick)
        answer = int8_t(sendAction(EventClick, 0));
    return answer;
}

int VelUIControl::pointerDown(int32_t button, VelPointerState* pointer)
{
    // A subview that consumed the event (result above 0) keeps this control from pressing.
    if (VelUIView::pointerDown(button, pointer) > 0)
        return 1;
    if (!pointer)
        return 0;
    return pressAt(float(pointer->lastX()), float(pointer->lastY()));
}

int VelUIControl::pointerUp(int32_t button, VelPointerState* pointer)
{
    if (VelUIView::pointerUp(button, pointer) > 0)
        return 1;
    if (!pointer)
        return 0;
    return releaseAt(float(pointer->lastX()), float(pointer->lastY()));
}

int VelUIControl::pointerDragged(int32_t button, VelPointerState* pointer)
{
    if (VelUIView::pointerDragged(button, pointer) > 0)
        return 1;
    if (!pointer)
        return 0;
    return dragAt(float(pointer->lastX()), float(pointer->lastY()));
}

int VelUIControl::keyDown(VelKey* key)
{
    if (VelUIView::keyDown(key) > 0)
        return 1;
    // The key pointer travels in the pointer-sized argument, and only after the subviews have
    // declined the key.
    return (eventMask_ & EventKeyDown) ? sendAction(EventKeyDown, reinterpret_cast<uintptr_t>(key)) : 0;
}

int VelUIControl::keyUp(VelKey* key)
{
    if (VelUIView::keyUp(key) > 0)
        return 1;
    return (eventMask_ & EventKeyUp) ? sendAction(EventKeyUp, reinterpret_cast<uintptr_t>(key)) : 0;
}
