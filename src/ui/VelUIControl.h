// Base of every view the user operates: a control state (normal, disabled,
// pressed, marked), the press machine that turns pointer presses, drags and
// releases inside the frame into state changes and events, and one action
// on a weakly held target, filtered by an event mask.
#pragma once

#include <cstdint>

#include "core/VelWeak.h"
#include "ui/VelUIView.h"

class VelUIControl : public VelUIView {
public:
    enum Event : uint16_t {
        EventPress = 1,
        EventClick = 2,
        EventDrag = 4,
        EventMarked = 8,
        EventUnmarked = 16,
        EventCharacter = 32,
        EventChanged = 64,
        EventReturn = 128,
        EventKeyDown = 256,
        EventKeyUp = 512,
    };
    // A member of the target; the argument is pointer-sized because key
    // events carry a VelKey pointer in it.
    using Action = int32_t (VelObject::*)(VelUIControl* sender, uint32_t event, uintptr_t argument);

    VelUIControl();
    explicit VelUIControl(uint32_t viewFlags);
    explicit VelUIControl(const VelRectF& frame);
    VelUIControl(const VelRectF& frame, uint32_t viewFlags);
    ~VelUIControl() override;

    void didBecomeFocused() override;
    void didResignFocus() override;
    bool isEnabled() const override { return state_ > 0; }
    void setState(uint8_t state) override;
    uint8_t state() const override { return state_; }
    bool isDisabled() const override { return state_ == StateDisabled; }
    uint8_t viewType() const override { return TypeControl; }
    int pointerDown(int32_t button, VelPointerState* pointer) override;
    int pointerUp(int32_t button, VelPointerState* pointer) override;
    int pointerDragged(int32_t button, VelPointerState* pointer) override;
    int keyDown(VelKey* key) override;
    int keyUp(VelKey* key) override;

    // Hooks of the press machine, empty here.
    virtual void onPress();
    virtual void onDrag();
    virtual void onRelease();

    // A null target keeps no reference.
    void setAction(VelObject* target, Action action, uint16_t eventMask);
    template <typename T>
    void setAction(T* target, int32_t (T::*action)(VelUIControl*, uint32_t, uintptr_t), uint16_t eventMask)
    {
        setAction(static_cast<VelObject*>(target), static_cast<Action>(action), eventMask);
    }
    void clearAction();
    uint16_t eventMask() const { return eventMask_; }
    // Calls the action on a live target (the mask is the caller's test); 0 otherwise.
    int32_t sendAction(uint32_t event, uintptr_t argument);

    void disable() { setState(StateDisabled); }
    // A disabled control becomes normal; other states stay.
    void enable();

    // The press machine at a point in screen points.
    int8_t pressAt(float x, float y);
    int8_t dragAt(float x, float y);
    int8_t releaseAt(float x, float y);

private:
    bool hits(float x, float y) const;

    uint8_t state_ = StateNormal;
    VelWeak<VelObject> target_;
    Action action_ = nullptr;
    uint16_t eventMask_ = 0;
};
