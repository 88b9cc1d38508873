/*
 * Implements the base animator. A per-frame update advances the animation and pushes its value to
 * targets held by weak reference. On finishing it notifies through the end event, the finish
 * callback and chained updaters. Targets live in a vector of weak-reference slots. A depth counter
 * held by TargetWalk keeps slots in place while handlers run, marking erased slots with a shared
 * placeholder, and compacts them after the outermost walk. The static helpers create and stop
 * updaters in whichever update manager is current.
 */
#include "app/VelUpdater.h"

#include <new>

#include "app/VelActivity.h"
#include "app/VelApplication.h"
#include "app/VelEvent.h"
#include "app/VelObjectUpdateManager.h"

namespace {

// Stands in a slot erased while the targets are walked; reads as an empty
// slot and is taken out when the walk ends. Never dropped.
VelWeakRef erasedSlot{1, nullptr};

VelObject* liveObject(const VelWeakRef* slot)
{
    return slot ? slot->object : nullptr;
}

void dropSlot(VelWeakRef* slot)
{
    if (slot != &erasedSlot)
        VelWeakRef::drop(slot);
}

}  // namespace

class VelUpdater::TargetWalk {
public:
    explicit TargetWalk(VelUpdater* updater) : updater_(updater) { ++updater_->walkDepth_; }
    ~TargetWalk()
    {
        // Only the outermost walk compacts, so a handler that starts a nested delivery cannot
        // shift indices under the outer loop.
        if (--updater_->walkDepth_ == 0)
            updater_->compactTargets();
    }
    TargetWalk(const TargetWalk&) = delete;
    TargetWalk& operator=(const TargetWalk&) = delete;

private:
    VelUpdater* updater_;
};

VelUpdater::~VelUpdater()
{
    owner_ = nullptr;
    clearEndEvent();
    VelWeakRef::drop(callbackObject_);
    callbackObject_ = nullptr;
    callback_ = nullptr;
    std::vector<VelUpdater*> chain;
    // The chain is moved out before the releases, so nextUpdaters_ is already empty if a release
    // reaches back into this updater.
    chain.swap(nextUpdaters_);
    for (VelUpdater* next : chain)
        velRelease(next);
    for (VelWeakRef* slot : targets_)
        dropSlot(slot);
    targets_.clear();
}

int32_t VelUpdater::advance(float)
{
    return AdvanceFinished;
}

void VelUpdater::reset()
{
}

int32_t VelUpdater::setPaused(bool)
{
    return 1;
}

bool VelUpdater::isPaused() const
{
    return false;
}

void VelUpdater::refreshValue()
{
}

const void* VelUpdater::value() const
{
    return nullptr;
}

void VelUpdater::setDuration(float)
{
}

void VelUpdater::setTagRecursive(int32_t tag)
{
    tag_ = tag;
    for (VelUpdater* next : nextUpdaters_)
        next->setTagRecursive(tag);
}

VelUpdater* VelUpdater::setSpeed(float speed)
{
    speed_ = speed;
    return this;
}

void VelUpdater::addTarget(VelObject* target)
{
    if (!target || indexOfTarget(target) >= 0)
        return;
    VelWeakRef* block = target->weakRef();
    if (!block)
        return;
    targets_.push_back(VelWeakRef::take(block));
}

int32_t VelUpdater::removeTarget(VelObject* target, bool erase)
{
    if (!target)
        return -1;
    const int32_t i = indexOfTarget(target);
    if (i < 0)
        return 0;
    // Without erase the slot is only emptied and still counts in targetCount. During a walk the
    // placeholder keeps later indices where the walking loop expects them.
    auto& slot = targets_[static_cast<size_t>(i)];
    dropSlot(slot);
    if (!erase)
        slot = nullptr;
    else if (walkDepth_ > 0)
        slot = &erasedSlot;
    else
        targets_.erase(targets_.begin() + i);
    return 1;
}

int32_t VelUpdater::removeAllTargets(bool clearList)
{
    if (targets_.empty())
        return 0;
    for (VelWeakRef*& slot : targets_) {
        dropSlot(slot);
        // Same three outcomes as removeTarget, applied to every slot. The result is 0 only when
        // the list was already empty.
        slot = (clearList && walkDepth_ > 0) ? &erasedSlot : nullptr;
    }
    if (clearList && walkDepth_ == 0)
        targets_.clear();
    return 1;
}

int32_t VelUpdater::indexOfTarget(const VelObject* target) const
{
    if (!target)
        return -1;
    for (size_t i = 0; i < targets_.size(); ++i) {
        if (liveObject(targets_[i]) == target)
            return static_cast<int32_t>(i);
    }
    return -1;
}

VelObject* VelUpdater::targetAt(uint32_t i) const
{
    return i < targets_.size() ? liveObject(targets_[i]) : nullptr;
}

uint32_t VelUpdater::liveTargetCount() const
{
    uint32_t n = 0;
    for (const VelWeakRef* slot : targets_)
        n += liveObject(slot) ? 1 : 0;
    return n;
}

void VelUpdater::compactTargets()
{
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (*it == &erasedSlot)
            it = targets_.erase(it);
        else
            ++it;
    }
}

template <typename Fn>
void VelUpdater::forEachLiveTarget(Fn fn)
{
    TargetWalk walk(this);
    // Targets added by a handler first hear from the next delivery.
    const size_t count = targets_.size();
    for (size_t i = 0; i < count; ++i) {
        if (VelObject* target = liveObject(targets_[i]))
            fn(target);
    }
}

void VelUpdater::sendValueToTargets()
{
    forEachLiveTarget([this](VelObject* target) {
        target->handleMessage(this, propertyId(), static_cast<uint32_t>(index_), value());
    });
}

// Drops empty and dead slots; only outside a walk.
void VelUpdater::pruneTargets()
{
    // Erasing here during a walk would shift the indices the walking loop is using.
    if (walkDepth_ > 0)
        return;
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (liveObject(*it)) {
            ++it;
        } else {
            dropSlot(*it);
            it = targets_.erase(it);
        }
    }
}

int VelUpdater::update(VelObject* sender, double dt)
{
    if (owner_ && owner_ != sender)
        return UpdateNotMine;

    // An updater that never had targets, such as one from createCallback without a target, keeps
    // running. One whose targets have all died stops here.
    const bool hadTargets = !targets_.empty();
    pruneTargets();
    if (hadTargets && targets_.empty())
        return UpdateFinished;  // every target gone: stop without the finish sequence

    // Example: speed 2 and dt 0.016 advance by 0.032.
    const auto step = static_cast<float>(static_cast<double>(speed_) * dt);
    const auto r = static_cast<int8_t>(advance(step));
    // AdvanceIdle leaves the targets untouched. Running, Bounced and Wrapped deliver a value and
    // continue, and only AdvanceFinished delivers and then finishes. The base advance returns
    // AdvanceFinished, so a plain updater finishes on its first update.
    if (r <= 0)
        return UpdateRunning;
    sendValueToTargets();
    if (r != AdvanceFinished)
        return UpdateRunning;
    finish();
    return UpdateFinished;
}

void VelUpdater::finish()
{
    if (endEvent_) {
        pruneTargets();
        const VelEvent* event = endEvent_;
        forEachLiveTarget([this, event](VelObject* target) {
            target->handleMessage(this, event->type(), event->param(), event->payload());
        });
    }
    VelObject* callbackObject = liveObject(callbackObject_);
    if (callbackObject && callback_)
        (callbackObject->*callback_)(0, this);
    // The chain stays retained, so each finish adds the same updaters to the manager again. With
    // no manager they are not started.
    if (!nextUpdaters_.empty()) {
        VelObjectUpdateManager* manager = currentManager();
        for (VelUpdater* next : nextUpdaters_) {
            if (manager)
                manager->addUpdater(next, false);
        }
    }
}

VelEvent* VelUpdater::setEndEvent(uint16_t type, uint32_t param)
{
    clearEndEvent();
    endEvent_ = new (std::nothrow) VelEvent(type, param);
    return endEvent_;
}

void VelUpdater::clearEndEvent()
{
    delete endEvent_;
    endEvent_ = nullptr;
}

void VelUpdater::setFinishCallback(VelObject* object, FinishCallback callback)
{
    VelWeakRef* block = object ? object->weakRef() : nullptr;
    // Taking the new reference before dropping the old one, and only when they differ, leaves the
    // counts alone when the same object is set again.
    if (block != callbackObject_) {
        VelWeakRef::take(block);
        VelWeakRef::drop(callbackObject_);
        callbackObject_ = block;
    }
    callback_ = callback;
}

void VelUpdater::addNextUpdater(VelUpdater* next)
{
    if (next)
        nextUpdaters_.push_back(velRetain(next));
}

VelObjectUpdateManager* VelUpdater::currentManager()
{
    if (VelActivity* activity = VelActivity::current())
        return activity->updateManager(true);
    if (VelApplication* application = VelApplication::shared())
        return application->updateManager(true);
    return nullptr;
}

VelUpdater* VelUpdater::createCallback(VelObject* target, VelObject* callbackObject, FinishCallback callback)
{
    // With the base advance this updater finishes on its first update: the target receives a null
    // value, then the callback runs.
    auto* updater = new (std::nothrow) VelUpdater;
    if (!updater)
        return nullptr;
    updater->addTarget(target);
    updater->setFinishCallback(callbackObject, callback);
    if (VelObjectUpdateManager* manager = currentManager())
        manager->addUpdater(updater, false);
    // The creation reference is given up here. A positive count left means the manager kept the
    // updater; otherwise null is returned.
    return velRelease(updater) > 0 ? updater : nullptr;
}

VelUpdater* VelUpdater::createCallback(VelObject* callbackObject, FinishCallback callback)
{
    return createCallback(nullptr, callbackObject, callback);
}

VelUpdater* VelUpdater::createCallback(VelObject* target)
{
    return createCallback(target, nullptr, nullptr);
}

void VelUpdater::stopInCurrentActivity(uint16_t propertyId, int32_t index, VelObject* target)
{
    if (VelObjectUpdateManager* manager = currentManager())
        manager->stopUpdatersOfTarget(propertyId, index, target);
}

void VelUpdater::stopPropertyInCurrentActivity(uint16_t propertyId, VelObject* target)
{
    if (VelObjectUpdateManager* manager = currentManager())
        manager->stopPropertyUpdatersOfTarget(propertyId, target);
}
