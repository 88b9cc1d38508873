// Base of the program's application objects. The platform creates one at a
// time, steps it once per display refresh and forwards input to it. The
// application owns the frame's time step, switches activities by id on
// request, fans input out to the focused view and the current activity, and
// runs an application-level update manager after the activity.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/VelObject.h"

class VelObjectUpdateManager;
class VelPointerState;
struct VelKey;
struct VelPoint2I;

class VelApplication : public VelObject {
public:
    // One-shot request bits.
    enum Option : uint8_t {
        OptionLeavePrevious = 1,  // call leaveActivity on the next switch
        OptionBlankFrame = 2,     // the next step draws one black frame
        OptionZeroDelta = 4,      // the next step runs with a delta of 0
        OptionFinished = 8,       // the next step reports the end
    };
    enum StepResult : int8_t {
        StepDrawn = 0,
        StepNothingDrawn = 1,
        StepFinished = 2,
    };
    enum Mode : int16_t {
        ModeNone = 0,
        ModeLauncher = 1,
        ModeDemo = 2,
    };

    VelApplication();
    ~VelApplication() override;

    // The most recently constructed application still alive.
    static VelApplication* shared();

    // One frame: 0 drawn (swap), 1 nothing drawn, 2 finished.
    virtual int8_t step();

    // -1 when there is no pointer state or it rejects the button; else the
    // current activity's answer (0 without one).
    virtual int8_t pointerMoved(const VelPoint2I* position);
    virtual int8_t pointerDown(int32_t button, const VelPoint2I* position);
    virtual int8_t pointerUp(int32_t button, const VelPoint2I* position);
    virtual int8_t pointerDragged(int32_t button, const VelPoint2I* position);
    // 1 when the focused view or else the current activity took the key.
    virtual int8_t keyDown(VelKey* key);
    virtual int8_t keyUp(VelKey* key);
    virtual int8_t keyAux(VelKey* key);

    virtual int start(const std::vector<std::string>* arguments);
    virtual int stop();
    virtual int reservedHook1();
    virtual int reservedHook2();
    virtual int windowActivated();
    virtual int windowDeactivated();
    virtual int willEnterFullscreen();
    virtual int didEnterFullscreen();
    virtual int willLeaveFullscreen();
    virtual int didLeaveFullscreen();
    virtual void displaySizeChanged(float oldWidth, float oldHeight, float oldScale, float newWidth,
                                    float newHeight, float newScale);
    virtual void finish();
    // Opaque black over colour and depth, then the end of the GL frame.
    virtual void drawBlankFrame();
    // Creates or looks up the activity for id and makes it current.
    virtual void enterActivity(int32_t id);
    virtual void leaveActivity(int32_t id);

    int16_t mode() const { return mode_; }
    void setMode(int16_t mode) { mode_ = mode; }
    double lastTime() const { return lastTime_; }
    double frameTime() const { return frameTime_; }
    double delta() const { return delta_; }
    uint8_t options() const { return options_; }

    int32_t currentActivityId() const { return currentActivityId_; }
    int32_t requestedActivityId() const { return requestedActivityId_; }
    // Switches in a later step; the options join the one-shot bits.
    void requestActivity(int32_t id, uint8_t options);
    void applyRequestedActivity();

    VelObjectUpdateManager* updateManager(bool create);
    void releaseUpdateManager();
    VelPointerState* pointerState() const { return pointerState_; }

    void setBlankFrame() { options_ |= OptionBlankFrame; }
    void clearBlankFrame() { options_ &= static_cast<uint8_t>(~OptionBlankFrame); }
    bool isRenderingEnabled() const { return (options_ & OptionBlankFrame) == 0; }
    void setZeroDelta(bool zero);

    // Why start returned a negative result; empty otherwise.
    const std::string& startFailure() const { return startFailure_; }

protected:
    void setStartFailure(const std::string& reason) { startFailure_ = reason; }
    // Replaces the pointer state by one with count records (subclasses do
    // this in start); -1 when it cannot be allocated.
    int createPointerState(int32_t count);
    // The application then drops the views' input focus when destroyed.
    void holdFocus() { holdsFocus_ = true; }

private:
    double lastTime_ = 0.0;
    double frameTime_ = 0.0;
    double delta_ = 0.0;
    int16_t mode_ = ModeNone;
    uint8_t options_ = 0;
    int32_t currentActivityId_ = 0;
    int32_t requestedActivityId_ = 0;
    VelPointerState* pointerState_ = nullptr;
    bool holdsFocus_ = false;
    VelObjectUpdateManager* updateManager_ = nullptr;
    std::string startFailure_;
};
