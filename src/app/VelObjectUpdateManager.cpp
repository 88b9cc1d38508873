#include "app/VelObjectUpdateManager.h"

#include <algorithm>

#include "app/VelUpdater.h"

namespace {

void releaseAll(std::vector<VelObject*>& list)
{
    std::vector<VelObject*> entries;
    entries.swap(list);
    for (VelObject* entry : entries)
        velRelease(entry);
}

bool contains(const std::vector<VelObject*>& list, const VelObject* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

}  // namespace

VelObjectUpdateManager::~VelObjectUpdateManager()
{
    releaseAll(pendingAdd_);
    releaseAll(pendingRemove_);
    releaseAll(active_);
}

void VelObjectUpdateManager::addUpdater(VelObject* updater, bool immediate)
{
    if (!updater)
        return;
    if (immediate && !updating_) {
        if (!contains(active_, updater))
            active_.push_back(updater->retain());
        return;
    }
    pendingAdd_.push_back(updater->retain());
}

void VelObjectUpdateManager::removeUpdater(VelObject* updater, bool immediate)
{
    if (!updater)
        return;
    if (immediate && !updating_) {
        auto it = std::find(active_.begin(), active_.end(), updater);
        if (it != active_.end()) {
            active_.erase(it);
            velRelease(updater);
        }
        return;
    }
    // Queue the removal first: the reference it holds keeps the updater
    // alive while earlier queued additions of it are cancelled, so that an
    // add followed by a remove leaves it inactive.
    pendingRemove_.push_back(updater->retain());
    for (auto it = pendingAdd_.begin(); it != pendingAdd_.end();) {
        if (*it == updater) {
            it = pendingAdd_.erase(it);
            velRelease(updater);
        } else {
            ++it;
        }
    }
}

int32_t VelObjectUpdateManager::indexOfUpdater(const VelObject* updater) const
{
    if (!updater)
        return -1;
    auto it = std::find(active_.begin(), active_.end(), updater);
    return it == active_.end() ? -1 : static_cast<int32_t>(it - active_.begin());
}

void VelObjectUpdateManager::applyPending()
{
    // Each step takes its list first: releasing an entry may run destructors
    // that queue new requests, which then wait for the next update. The
    // taken list is a member, so the two lists trade their storage instead
    // of growing a new one every frame.
    taking_.swap(pendingRemove_);
    for (VelObject* p : taking_) {
        for (auto it = active_.begin(); it != active_.end();) {
            if (*it == p) {
                it = active_.erase(it);
                velRelease(p);  // the removal entry still holds it
            } else {
                ++it;
            }
        }
    }
    releaseTaken();

    taking_.swap(pendingAdd_);
    for (VelObject* p : taking_) {
        if (!contains(active_, p))
            active_.push_back(p->retain());
    }
    releaseTaken();
}

void VelObjectUpdateManager::releaseTaken()
{
    for (VelObject* entry : taking_)
        velRelease(entry);
    taking_.clear();
}

int VelObjectUpdateManager::update(VelObject* sender, double dt)
{
    if (updating_)
        return 1;  // a nested call would walk the list twice
    updating_ = true;
    applyPending();
    for (size_t i = 0; i < active_.size();) {
        VelObject* u = active_[i];
        if (u->update(sender, dt) == 2) {
            active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i));
            velRelease(u);
        } else {
            ++i;
        }
    }
    updating_ = false;
    return 1;
}

template <typename Fn>
void VelObjectUpdateManager::forEachUpdater(Fn fn)
{
    // A snapshot: stopping an updater can run target handlers that queue
    // requests, but it never changes the active list itself.
    const std::vector<VelObject*> snapshot = active_;
    for (VelObject* entry : snapshot) {
        if (entry->objectType() == VelObject::TypeUpdater)
            fn(static_cast<VelUpdater*>(entry));
    }
}

void VelObjectUpdateManager::stopUpdaters(uint16_t propertyId, int32_t index)
{
    forEachUpdater([&](VelUpdater* u) {
        if (u->propertyId() == propertyId && u->index() == index)
            u->removeAllTargets(false);
    });
}

void VelObjectUpdateManager::stopUpdatersOfTarget(uint16_t propertyId, int32_t index, VelObject* target)
{
    if (!target)
        return;
    forEachUpdater([&](VelUpdater* u) {
        if (u->propertyId() == propertyId && u->index() == index && u->indexOfTarget(target) >= 0)
            u->removeAllTargets(false);
    });
}

void VelObjectUpdateManager::stopPropertyUpdatersOfTarget(uint16_t propertyId, VelObject* target)
{
    if (!target)
        return;
    forEachUpdater([&](VelUpdater* u) {
        if (u->propertyId() == propertyId && u->indexOfTarget(target) >= 0)
            u->removeAllTargets(false);
    });
}

void VelObjectUpdateManager::removeTarget(VelObject* target, bool dropEmptied)
{
    if (!target)
        return;
    forEachUpdater([&](VelUpdater* u) {
        if (u->removeTarget(target, true) == 1 && dropEmptied && u->liveTargetCount() == 0)
            removeUpdater(u, false);
    });
}
