// Runs a set of updaters once per frame and drops those that finish. Adds
// and removes are queued and applied at the start of the next update, so
// the list being walked never changes under the walk. Entries are objects
// following the updater protocol (update: 0 not mine, 1 running,
// 2 finished); the stop operations only touch real updaters.
#pragma once

#include <cstdint>
#include <vector>

#include "core/VelObject.h"

class VelUpdater;

class VelObjectUpdateManager : public VelObject {
public:
    VelObjectUpdateManager() = default;
    ~VelObjectUpdateManager() override;

    // The frame step; always 1. sender is passed on to every updater.
    int update(VelObject* sender, double dt) override;

    // Immediate requests made while this manager updates are queued like
    // deferred ones, so a running updater is never deleted under the walk.
    void addUpdater(VelObject* updater, bool immediate = false);
    void removeUpdater(VelObject* updater, bool immediate = false);
    int32_t indexOfUpdater(const VelObject* updater) const;
    const std::vector<VelObject*>& updaters() const { return active_; }
    bool isUpdating() const { return updating_; }

    // Matching updaters lose all their targets and so finish silently at
    // their next update.
    void stopUpdaters(uint16_t propertyId, int32_t index);
    void stopUpdatersOfTarget(uint16_t propertyId, int32_t index, VelObject* target);
    void stopPropertyUpdatersOfTarget(uint16_t propertyId, VelObject* target);
    // Takes target out of every updater; with dropEmptied, an updater left
    // without any live target is queued for removal.
    void removeTarget(VelObject* target, bool dropEmptied);

private:
    // Active real updaters, for the stop and target operations.
    template <typename Fn>
    void forEachUpdater(Fn fn);
    void applyPending();
    // Releases and empties taking_, keeping its storage.
    void releaseTaken();

    std::vector<VelObject*> pendingAdd_;
    std::vector<VelObject*> pendingRemove_;
    std::vector<VelObject*> active_;
    std::vector<VelObject*> taking_;  // the pending list being applied
    bool updating_ = false;
};
