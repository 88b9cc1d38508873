// A timed action of a scene: an updater (a key-frame animation of some
// property of its targets) that starts when the scene's time line reaches
// its start time, catching up on the time it started late.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/VelUpdater.h"
#include "core/VelObject.h"
#include "core/VelRef.h"

class VelTimeLine;

class VelScene3DAction : public VelObject {
public:
    enum State : int8_t {
        StateWaiting = 0,
        StateRunning = 1,
        StateFinished = 2,
    };

    VelScene3DAction() = default;
    explicit VelScene3DAction(uint32_t userValue) : userValue_(userValue) {}
    explicit VelScene3DAction(VelUpdater* updater) { setUpdater(updater); }
    VelScene3DAction(uint32_t userValue, VelUpdater* updater);
    explicit VelScene3DAction(const char* name) { setName(name); }
    VelScene3DAction(const char* name, VelUpdater* updater);
    VelScene3DAction(const char* name, uint32_t userValue, VelUpdater* updater);
    ~VelScene3DAction() override;

    // Retains the new updater, releases the old.
    void setUpdater(VelUpdater* updater);
    VelUpdater* updater() const { return updater_.get(); }
    void setStartTime(float seconds) { startTime_ = seconds; }
    float startTime() const { return startTime_; }
    void setName(const char* name);  // null is ignored
    const char* name() const { return name_ ? name_->c_str() : nullptr; }
    void setUserValue(uint32_t value) { userValue_ = value; }
    uint32_t userValue() const { return userValue_; }
    int8_t state() const { return state_; }

    using VelObject::update;
    // The updater's reset, then waiting again.
    void reset();
    // Runs the updater once the time line position reaches the start
    // time; the first run advances it by the time since the start. The
    // updater's result, 0 while waiting or without updater.
    int8_t update(VelObject* owner, double dt, double timeLinePosition);

    VelScene3DAction* retain() { VelObject::retain(); return this; }

private:
    int8_t state_ = StateWaiting;
    VelRef<VelUpdater> updater_;
    float startTime_ = 0.0f;
    std::unique_ptr<std::string> name_;
    uint32_t userValue_ = 0;
};

// Fills the time line with one point per key of the action's key-frame
// animation, from its start time, with the updater's first target as
// listener: 0; -1 null action; -2 no key-frame updater.
int8_t buildTimeLineFromAction(VelTimeLine* timeLine, const VelScene3DAction* action);
