/*
 * The constructors set the name, user value and updater. reset and update move the action through
 * waiting, running and finished, and the scene's update drives them with the time line position.
 * buildTimeLineFromAction turns a key-frame action into time line points.
 */
#include "scene/VelScene3DAction.h"

#include "anim/VelFrameAnimUpdater.h"
#include "anim/VelTimeLine.h"
#include "app/VelUpdater.h"

VelScene3DAction::VelScene3DAction(uint32_t userValue, VelUpdater* updater) : userValue_(userValue)
{
    setUpdater(updater);
}

VelScene3DAction::VelScene3DAction(const char* name, VelUpdater* updater)
{
    setName(name);
    setUpdater(updater);
}

VelScene3DAction::VelScene3DAction(const char* name, uint32_t userValue, VelUpdater* updater)
    : userValue_(userValue)
{
    setName(name);
    setUpdater(updater);
}

VelScene3DAction::~VelScene3DAction() = default;

void VelScene3DAction::setUpdater(VelUpdater* updater)
{
    updater_.set(updater);
}

void VelScene3DAction::setName(const char* name)
{
    if (name)
        name_ = std::make_unique<std::string>(name);
}

void VelScene3DAction::reset()
{
    if (updater_)
        updater_->reset();
    state_ = StateWaiting;
}

int8_t VelScene3DAction::update(VelObject* owner, double dt, double timeLinePosition)
{
    // Without an updater nothing happens and the state does not change.
    if (!updater_ || state_ == StateFinished)
        return 0;
    int result;
    if (state_ == StateRunning) {
        result = updater_->update(owner, dt);
    } else {
        // Example: with a start time of 2 s and a position of 2.5 s, the first run passes 0.5 s
        // instead of dt, so the updater catches up on the late start.
        if (double(startTime_) > timeLinePosition)
            return 0;
        state_ = StateRunning;
        result = updater_->update(owner, timeLinePosition - double(startTime_));
    }
    // Once finished, every later call returns 0 until reset.
    if (result == VelUpdater::UpdateFinished)
        state_ = StateFinished;
    return int8_t(result);
}

int8_t buildTimeLineFromAction(VelTimeLine* timeLine, const VelScene3DAction* action)
{
    if (!action || !timeLine)
        return -1;
    auto* updater = dynamic_cast<VelFrameAnimUpdater*>(action->updater());
    if (!updater)
        return -2;
    // Only the updater's first target becomes the listener.
    return timeLine->buildFromFrameAnim(updater->frameAnim(), updater->targetAt(0), action->startTime());
}
