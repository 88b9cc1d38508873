/*
 * Implements the application base. step reads the frame clock, consumes the one-shot option bits,
 * switches to a requested activity, renders the current one and then runs the application's update
 * manager. Pointer events must be accepted by the pointer state before the current activity hears
 * them; keys go to the focused view first and fall back to the activity. Lifecycle and window
 * hooks are passed to the current activity or answer 0.
 */
#include "app/VelApplication.h"

#include <GL/gl.h>

#include <new>
#include <utility>

#include "app/VelActivity.h"
#include "app/VelFrameClock.h"
#include "app/VelObjectUpdateManager.h"
#include "app/VelPointerState.h"
#include "core/VelRef.h"
#include "app/VelViewNode.h"

namespace {

// Set by every constructor and cleared only by the destructor of the application it still names.
VelApplication* sharedApplication = nullptr;

}  // namespace

VelApplication::VelApplication()
{
    sharedApplication = this;
}

VelApplication::~VelApplication()
{
    // The views' focus holder is dropped only by an application that called holdFocus.
    if (holdsFocus_)
        VelViewNode::releaseFocusHolder();
    delete std::exchange(pointerState_, nullptr);
    releaseUpdateManager();
    // A newer application may have taken the slot; leave it to that one.
    if (sharedApplication == this)
        sharedApplication = nullptr;
}

VelApplication* VelApplication::shared()
{
    return sharedApplication;
}

int8_t VelApplication::step()
{
    // The clock is read before the finished check, so lastTime_ stays current even on the final
    // step; on the first step lastTime_ is 0, so delta is the whole clock reading.
    const double clock = VelFrameClock::seconds();
    frameTime_ = clock;
    delta_ = clock - lastTime_;
    lastTime_ = clock;

    if (options_ & OptionFinished) {
        options_ &= static_cast<uint8_t>(~OptionFinished);
        return StepFinished;
    }
    // Example: a measured delta of 0.016 becomes 0 for this one step, and the cleared bit lets the
    // next step measure normally.
    if (options_ & OptionZeroDelta) {
        options_ &= static_cast<uint8_t>(~OptionZeroDelta);
        delta_ = 0.0;
    }

    int8_t result = StepNothingDrawn;
    // A blank frame takes the place of the activity switch and render for this step and reports
    // the frame as drawn; the update manager below still runs.
    if (options_ & OptionBlankFrame) {
        drawBlankFrame();
        options_ &= static_cast<uint8_t>(~OptionBlankFrame);
        result = StepDrawn;
    } else {
        applyRequestedActivity();
        // Held while it renders: a hook may make another activity current.
        const VelRef<VelActivity> activity(VelActivity::current());
        if (activity)
            result = activity->render(delta_);
    }
    // Runs after the activity with the same delta; the temporary reference keeps the manager alive
    // during the call.
    if (updateManager_)
        VelRef<VelObjectUpdateManager>(updateManager_)->update(this, delta_);
    return result;
}

namespace {

// The activity's answer to a pointer event the pointer state accepted.
template <typename Fn>
int8_t pointerToActivity(int32_t recorded, Fn fn)
{
    // A negative answer from the pointer state stops the event before any activity sees it; with
    // no current activity the answer is 0.
    if (recorded < 0)
        return -1;
    VelActivity* activity = VelActivity::current();
    return activity ? fn(activity) : 0;
}

template <typename ViewFn, typename ActivityFn>
int8_t keyToFocusThenActivity(ViewFn viewFn, ActivityFn activityFn)
{
    // Held for the call: a key may close the view that has the focus.
    const VelRef<VelViewNode> focused(VelViewNode::focusedNode());
    // Only a positive answer from the view consumes the key; otherwise the activity gets it, and
    // again only a positive answer yields 1.
    if (focused && viewFn(focused.get()) > 0)
        return 1;
    VelActivity* activity = VelActivity::current();
    return (activity && activityFn(activity) > 0) ? 1 : 0;
}

}  // namespace

int8_t VelApplication::pointerMoved(const VelPoint2I* position)
{
    // Without a pointer state from createPointerState, each pointer event answers -1.
    if (!pointerState_)
        return -1;
    VelPointerState* state = pointerState_;
    return pointerToActivity(state->setLastPosition(position),
                             [&](VelActivity* a) { return a->pointerMoved(state); });
}

int8_t VelApplication::pointerDown(int32_t button, const VelPoint2I* position)
{
    if (!pointerState_)
        return -1;
    VelPointerState* state = pointerState_;
    return pointerToActivity(state->press(button, position),
                             [&](VelActivity* a) { return a->pointerDown(button, state); });
}

int8_t VelApplication::pointerUp(int32_t button, const VelPoint2I* position)
{
    if (!pointerState_)
        return -1;
    VelPointerState* state = pointerState_;
    return pointerToActivity(state->release(button, position),
                             [&](VelActivity* a) { return a->pointerUp(button, state); });
}

int8_t VelApplication::pointerDragged(int32_t button, const VelPoint2I* position)
{
    if (!pointerState_)
        return -1;
    VelPointerState* state = pointerState_;
    return pointerToActivity(state->move(button, position),
                             [&](VelActivity* a) { return a->pointerDragged(button, state); });
}

int8_t VelApplication::keyDown(VelKey* key)
{
    return keyToFocusThenActivity([&](VelViewNode* v) { return v->keyDown(key); },
                                  [&](VelActivity* a) { return a->keyDown(key); });
}

int8_t VelApplication::keyUp(VelKey* key)
{
    return keyToFocusThenActivity([&](VelViewNode* v) { return v->keyUp(key); },
                                  [&](VelActivity* a) { return a->keyUp(key); });
}

int8_t VelApplication::keyAux(VelKey* key)
{
    return keyToFocusThenActivity([&](VelViewNode* v) { return v->keyAux(key); },
                                  [&](VelActivity* a) { return a->keyAux(key); });
}

int VelApplication::start(const std::vector<std::string>*)
{
    return 0;
}

int VelApplication::stop()
{
    return 0;
}

int VelApplication::reservedHook1()
{
    if (VelActivity* activity = VelActivity::current())
        activity->reservedHook1();
    return 0;
}

int VelApplication::reservedHook2()
{
    if (VelActivity* activity = VelActivity::current())
        activity->reservedHook2();
    return 0;
}

int VelApplication::windowActivated()
{
    if (VelActivity* activity = VelActivity::current())
        activity->windowActivated();
    return 0;
}

int VelApplication::windowDeactivated()
{
    if (VelActivity* activity = VelActivity::current())
        activity->windowDeactivated();
    return 0;
}

int VelApplication::willEnterFullscreen()
{
    return 0;
}

int VelApplication::didEnterFullscreen()
{
    return 0;
}

int VelApplication::willLeaveFullscreen()
{
    return 0;
}

int VelApplication::didLeaveFullscreen()
{
    return 0;
}

void VelApplication::displaySizeChanged(float oldWidth, float oldHeight, float oldScale, float newWidth,
                                        float newHeight, float newScale)
{
    if (VelActivity* activity = VelActivity::current())
        activity->displaySizeChanged(oldWidth, oldHeight, oldScale, newWidth, newHeight, newScale);
}

void VelApplication::finish()
{
    // Only sets the bit; the next step consumes it and returns StepFinished without rendering or
    // running the update manager.
    options_ |= OptionFinished;
}

void VelApplication::drawBlankFrame()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFlush();  // the end of the GL frame
}

void VelApplication::enterActivity(int32_t)
{
}

void VelApplication::leaveActivity(int32_t)
{
}

void VelApplication::requestActivity(int32_t id, uint8_t options)
{
    requestedActivityId_ = id;
    options_ |= options;
}

void VelApplication::applyRequestedActivity()
{
    // Id 0 means no request, and a request for the id already current returns without being
    // cleared.
    if (requestedActivityId_ == 0 || requestedActivityId_ == currentActivityId_)
        return;
    const int32_t oldId = currentActivityId_;
    const int32_t newId = requestedActivityId_;
    currentActivityId_ = requestedActivityId_;
    requestedActivityId_ = 0;
    // The switch consumes both bits. Example: requestActivity(5, OptionBlankFrame) makes the next
    // step draw the blank frame and clear the bit without switching, and activity 5 is entered one
    // step later.
    const bool leave = (options_ & OptionLeavePrevious) != 0;
    options_ &= static_cast<uint8_t>(~(OptionLeavePrevious | OptionBlankFrame));
    // leaveActivity gets the old id (0 on the first switch) before enterActivity gets the new one.
    if (leave)
        leaveActivity(oldId);
    enterActivity(newId);
}

VelObjectUpdateManager* VelApplication::updateManager(bool create)
{
    // Created only when create is true and none exists; null when allocation fails.
    if (!updateManager_ && create)
        updateManager_ = new (std::nothrow) VelObjectUpdateManager;
    return updateManager_;
}

void VelApplication::releaseUpdateManager()
{
    velRelease(std::exchange(updateManager_, nullptr));
}

void VelApplication::setZeroDelta(bool zero)
{
    if (zero)
        options_ |= OptionZeroDelta;
    else
        options_ &= static_cast<uint8_t>(~OptionZeroDelta);
}

int VelApplication::createPointerState(int32_t count)
{
    // The old state is freed first, so a failed allocation leaves no pointer state and pointer
    // events answer -1.
    delete std::exchange(pointerState_, nullptr);
    pointerState_ = new (std::nothrow) VelPointerState(count);
    return pointerState_ ? 0 : -1;
}
