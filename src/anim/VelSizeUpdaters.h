// The size updaters: each owns a size transition and delivers its value
// every frame it moves (code 4 for a 2-D size, 5 for a 3-D one). One run
// takes the requested seconds; the start operations place the updater in
// the current activity's update manager (else the application's) and
// answer it while the manager holds it, or null.
#pragma once

#include <cstdint>

#include "anim/VelSizeTrans.h"
#include "anim/VelTransitionUpdater.h"

class VelSize2FUpdater : public VelTransitionUpdater<VelSize2FTrans> {
public:
    VelSize2FUpdater();
    VelSize2FUpdater(const VelSize2F* from, const VelSize2F* to, float seconds);
    VelSize2FUpdater(const VelSize2F* from, const VelSize2F* to, uint32_t loops, uint8_t flags, float seconds);

    void initTransition(const VelSize2F* from, const VelSize2F* to, uint32_t loops, uint8_t flags, float seconds);

    static VelSize2FUpdater* start(VelSize2F from, VelSize2F to, VelObject* target, float seconds);
    static VelSize2FUpdater* startWithCallback(VelSize2F from, VelSize2F to, VelObject* target,
                                               VelObject* callbackObject, FinishCallback callback, float seconds);
    static VelSize2FUpdater* startLooped(VelSize2F from, VelSize2F to, VelObject* target, uint32_t loops,
                                         uint8_t flags, float seconds);
    static VelSize2FUpdater* startLoopedWithCallback(VelSize2F from, VelSize2F to, VelObject* target,
                                                     uint32_t loops, uint8_t flags, VelObject* callbackObject,
                                                     FinishCallback callback, float seconds);
};

class VelSize3FUpdater : public VelTransitionUpdater<VelSize3FTrans> {
public:
    VelSize3FUpdater();
    VelSize3FUpdater(const VelSize3F* from, const VelSize3F* to, float seconds);
    VelSize3FUpdater(const VelSize3F* from, const VelSize3F* to, uint32_t loops, uint8_t flags, float seconds);

    void initTransition(const VelSize3F* from, const VelSize3F* to, uint32_t loops, uint8_t flags, float seconds);

    static VelSize3FUpdater* start(VelSize3F from, VelSize3F to, VelObject* target, float seconds);
    static VelSize3FUpdater* startWithCallback(VelSize3F from, VelSize3F to, VelObject* target,
                                               VelObject* callbackObject, FinishCallback callback, float seconds);
    static VelSize3FUpdater* startLooped(VelSize3F from, VelSize3F to, VelObject* target, uint32_t loops,
                                         uint8_t flags, float seconds);
    static VelSize3FUpdater* startLoopedWithCallback(VelSize3F from, VelSize3F to, VelObject* target,
                                                     uint32_t loops, uint8_t flags, VelObject* callbackObject,
                                                     FinishCallback callback, float seconds);
};
