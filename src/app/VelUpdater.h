// Base of every animator: holds its targets weakly, advances once per frame
// by the manager's time step times its speed, and delivers each new value
// to every live target through handleMessage (property code, index, value).
// On finishing it sends its end event, calls its finish callback and starts
// its chained updaters. Subclasses supply the value and its computation.
#pragma once

#include <cstdint>
#include <vector>

#include "core/VelObject.h"

class VelEvent;
class VelObjectUpdateManager;

class VelUpdater : public VelObject {
public:
    // A member function of the callback object, called with (0, updater).
    using FinishCallback = void (VelObject::*)(int32_t code, VelUpdater* updater);

    // Codes of advance, as a progress reports them.
    enum AdvanceResult : int32_t {
        AdvanceIdle = 0,
        AdvanceRunning = 1,
        AdvanceBounced = 4,
        AdvanceWrapped = 5,
        AdvanceFinished = 6,
    };
    // Codes of update.
    enum UpdateResult : int8_t {
        UpdateNotMine = 0,
        UpdateRunning = 1,
        UpdateFinished = 2,
    };

    VelUpdater() = default;
    explicit VelUpdater(uint16_t propertyId) : propertyId_(propertyId) {}
    VelUpdater(uint16_t propertyId, int32_t index) : propertyId_(propertyId), index_(index) {}
    ~VelUpdater() override;

    int update(VelObject* sender, double dt) override;
    int objectType() const override { return TypeUpdater; }

    // Moves the animation by dt seconds; the base finishes at once.
    virtual int32_t advance(float dt);
    // Rewinds; subclasses then show the start value with sendValueToTargets.
    virtual void reset();
    // 0 when the paused state changed, 1 when it already was so; the base
    // has nothing to pause.
    virtual int32_t setPaused(bool paused);
    virtual bool isPaused() const;
    // Recomputes the value from the current position without moving it.
    virtual void refreshValue();
    virtual uint16_t propertyId() const { return propertyId_; }
    // What the targets receive; the base has none.
    virtual const void* value() const;
    // Scales the speed so that one run lasts that many seconds.
    virtual void setDuration(float seconds);

    int32_t tag() const { return tag_; }
    void setTag(int32_t tag) { tag_ = tag; }
    // Tags this updater and every updater of its chain.
    void setTagRecursive(int32_t tag);
    void setPropertyId(uint16_t propertyId) { propertyId_ = propertyId; }
    int32_t index() const { return index_; }
    void setIndex(int32_t index) { index_ = index; }
    float speed() const { return speed_; }
    VelUpdater* setSpeed(float speed);
    // When set, only updates sent by that object run (not retained).
    VelObject* owner() const { return owner_; }
    void setOwner(VelObject* owner) { owner_ = owner; }

    // Targets are held weakly, once each. While the targets are being
    // walked, erasing only empties slots; they are dropped after the walk.
    void addTarget(VelObject* target);
    // -1 null target, 0 not a target, 1 removed.
    int32_t removeTarget(VelObject* target, bool erase);
    // 0 when there was no slot, else 1.
    int32_t removeAllTargets(bool clearList);
    int32_t indexOfTarget(const VelObject* target) const;
    VelObject* targetAt(uint32_t i) const;
    // Slots, empty and dead ones included.
    uint32_t targetCount() const { return static_cast<uint32_t>(targets_.size()); }
    uint32_t liveTargetCount() const;
    void sendValueToTargets();

    // Replaces the end event; null when it cannot be allocated.
    VelEvent* setEndEvent(uint16_t type, uint32_t param);
    VelEvent* endEvent() const { return endEvent_; }
    void clearEndEvent();

    void setFinishCallback(VelObject* object, FinishCallback callback);
    template <typename T>
    void setFinishCallback(T* object, void (T::*callback)(int32_t, VelUpdater*))
    {
        setFinishCallback(static_cast<VelObject*>(object), static_cast<FinishCallback>(callback));
    }

    // Retained; started in the current manager each time this one finishes.
    void addNextUpdater(VelUpdater* next);
    const std::vector<VelUpdater*>& nextUpdaters() const { return nextUpdaters_; }

    // Where new updaters start: the current activity's manager, else the
    // application's (created when missing); null when neither exists.
    static VelObjectUpdateManager* currentManager();

    // A plain updater that calls the callback in the next update of the
    // current manager (silently dropped if the target has died by then).
    // Returns it while the manager holds it; null when nothing could.
    static VelUpdater* createCallback(VelObject* target, VelObject* callbackObject, FinishCallback callback);
    static VelUpdater* createCallback(VelObject* callbackObject, FinishCallback callback);
    static VelUpdater* createCallback(VelObject* target);

    static void stopInCurrentActivity(uint16_t propertyId, int32_t index, VelObject* target);
    static void stopPropertyInCurrentActivity(uint16_t propertyId, VelObject* target);

private:
    // Keeps target slots in place while handlers run; drops emptied slots
    // when the outermost walk ends.
    class TargetWalk;
    void compactTargets();
    void pruneTargets();
    template <typename Fn>
    void forEachLiveTarget(Fn fn);
    void finish();

    int32_t tag_ = 0;
    uint16_t propertyId_ = 0;
    int32_t index_ = 0;
    float speed_ = 1.0f;
    VelObject* owner_ = nullptr;
    VelEvent* endEvent_ = nullptr;
    VelWeakRef* callbackObject_ = nullptr;
    FinishCallback callback_ = nullptr;
    std::vector<VelWeakRef*> targets_;
    std::vector<VelUpdater*> nextUpdaters_;
    int walkDepth_ = 0;
};
