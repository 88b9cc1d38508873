// The updater part every value updater shares: it owns one transition,
// advances it by the frame's step times its speed, and hands the
// transition's value to its targets. Pausing pauses the transition's
// progress.
#pragma once

#include <cstdint>

#include "anim/VelUpdaterStart.h"
#include "app/VelUpdater.h"

template <typename Trans>
class VelTransitionUpdater : public VelUpdater {
public:
    using VelUpdater::VelUpdater;

    int32_t advance(float dt) override { return transition_.update(dt); }
    // Rewinds and delivers the start value at once.
    void reset() override
    {
        transition_.reset();
        sendValueToTargets();
    }
    int32_t setPaused(bool paused) override { return transition_.progress()->setPaused(paused); }
    bool isPaused() const override { return transition_.progress()->isPaused(); }
    void refreshValue() override { transition_.refresh(); }
    const void* value() const override { return transition_.valuePointer(); }
    void setDuration(float seconds) override { setSpeed(velTransitionSpeed(transition_.duration(), seconds)); }

    Trans* transition() { return &transition_; }
    const Trans* transition() const { return &transition_; }

protected:
    Trans transition_;
};
