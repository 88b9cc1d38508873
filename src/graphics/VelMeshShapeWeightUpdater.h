// Moves the weight of one shape of a shaped mesh from one value to another
// over a number of seconds: code 37 with the shape's name hash as index.
#pragma once

#include <cstdint>

#include "anim/VelPointTrans.h"
#include "anim/VelTransitionUpdater.h"

class VelMeshShapeWeightUpdater : public VelTransitionUpdater<VelPoint1FTrans> {
public:
    static constexpr uint16_t kPropertyShapeWeight = 37;

    // Index 0, from 0 to 0.
    VelMeshShapeWeightUpdater();
    VelMeshShapeWeightUpdater(int32_t index, float seconds, float from, float to);
    VelMeshShapeWeightUpdater(int32_t index, uint16_t loops, uint8_t flags, float seconds, float from, float to);
    ~VelMeshShapeWeightUpdater() override;

    // A new transition, then the speed for the seconds.
    void initTransition(uint16_t loops, uint8_t flags, float seconds, float from, float to);

    // Each answers the updater while a manager holds it, or null.
    static VelMeshShapeWeightUpdater* start(int32_t index, VelObject* target, float seconds, float from, float to);
    static VelMeshShapeWeightUpdater* startWithCallback(int32_t index, VelObject* target, VelObject* callbackObject,
                                                        FinishCallback callback, float seconds, float from,
                                                        float to);
    static VelMeshShapeWeightUpdater* startLooped(int32_t index, VelObject* target, uint16_t loops, uint8_t flags,
                                                  float seconds, float from, float to);
    static VelMeshShapeWeightUpdater* startLoopedWithCallback(int32_t index, VelObject* target, uint16_t loops,
                                                              uint8_t flags, VelObject* callbackObject,
                                                              FinishCallback callback, float seconds, float from,
                                                              float to);
};
