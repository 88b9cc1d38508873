// Animates the weight of one shape of a shaped mesh from key frames:
// code 37 with the shape's name hash as index, the value a float. Keys
// play by the one-float key-frame rules.
#pragma once

#include <cstdint>

#include "anim/VelKeyFrameUpdaters.h"

class VelMeshShapeWeightFrameAnimUpdater : public VelPoint1FFrameAnimUpdater {
public:
    static constexpr uint16_t kPropertyShapeWeight = 37;

    // The index is the shape name's djb2 hash; code 37 unless given. No
    // one-argument code form: a lone number is always the index.
    VelMeshShapeWeightFrameAnimUpdater();
    explicit VelMeshShapeWeightFrameAnimUpdater(int32_t index);
    VelMeshShapeWeightFrameAnimUpdater(uint16_t propertyId, int32_t index);
    ~VelMeshShapeWeightFrameAnimUpdater() override;

    VelMeshShapeWeightFrameAnimUpdater* retain();
};
