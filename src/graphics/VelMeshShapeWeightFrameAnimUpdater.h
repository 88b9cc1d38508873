// Animates the weight of one shape of a shaped mesh from key frames:
// code 37 with the shape's name hash as index, the value a float. Keys
// play by the one-float key-frame rules.
#pragma once

#include <cstdint>

#include "anim/VelKeyFrameUpdaters.h"

class VelMeshShapeWeightFrameAnimUpdater : public VelPoint1FFrameAnimUpdater {
public:
    static constexpr uint16_t kPropertyShapeWeight = 37;

    // Code 37 by default; index = the shape name's djb2 hash.
    explicit VelMeshShapeWeightFrameAnimUpdater(uint16_t propertyId = kPropertyShapeWeight, int32_t index = 0);
    ~VelMeshShapeWeightFrameAnimUpdater() override;

    VelMeshShapeWeightFrameAnimUpdater* retain();
};
