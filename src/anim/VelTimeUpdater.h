// A countdown: runs a progress over its duration in seconds and delivers
// the remaining time (code 15). Without a target and with a finish
// callback it is the engine's timer, calling an operation after a given
// number of seconds.
#pragma once

#include <cstdint>

#include "anim/VelProgress.h"
#include "app/VelUpdater.h"

class VelObjectUpdateManager;

class VelTimeUpdater : public VelUpdater {
public:
    VelTimeUpdater() : VelTimeUpdater(0.0f) {}
    explicit VelTimeUpdater(float duration) : VelTimeUpdater(1, 0, duration) {}
    VelTimeUpdater(uint32_t loops, uint8_t flags, float duration);

    // A fresh progress over the duration.
    void initProgress(uint32_t loops, uint8_t flags, float duration);

    int32_t advance(float dt) override;
    // Rewinds without delivering anything.
    void reset() override;
    int32_t setPaused(bool paused) override;
    bool isPaused() const override { return progress_.isPaused(); }
    const void* value() const override { return &remaining_; }
    // Scales the speed so that the countdown lasts that many seconds;
    // seconds <= 0 gives the duration itself, a zero duration 1.0.
    void setDuration(float seconds) override;

    float remaining() const { return remaining_; }
    VelProgress* progress() { return &progress_; }

    static VelTimeUpdater* start(VelObject* target, float duration);
    static VelTimeUpdater* callAfter(VelObject* callbackObject, FinishCallback callback, float duration);
    static VelTimeUpdater* startWithCallback(VelObject* target, VelObject* callbackObject, FinishCallback callback,
                                             float duration);
    static VelTimeUpdater* startLoopedWithCallback(uint32_t loops, uint8_t flags, VelObject* target,
                                                   VelObject* callbackObject, FinishCallback callback,
                                                   float duration);
    // The core: the given manager, or the current one when null.
    static VelTimeUpdater* startInManager(VelObjectUpdateManager* manager, uint32_t loops, uint8_t flags,
                                          VelObject* target, VelObject* callbackObject, FinishCallback callback,
                                          float duration);

private:
    float remaining_ = 0.0f;
    VelProgress progress_;
};
