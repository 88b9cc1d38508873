/*
 * Every constructor funnels into the two-argument one, which hands the code to the one-float
 * key-frame base and then sets the shape index. retain returns the object typed as this class, for
 * chaining.
 */
#include "graphics/VelMeshShapeWeightFrameAnimUpdater.h"

VelMeshShapeWeightFrameAnimUpdater::VelMeshShapeWeightFrameAnimUpdater()
    : VelMeshShapeWeightFrameAnimUpdater(kPropertyShapeWeight, 0)
{
}

VelMeshShapeWeightFrameAnimUpdater::VelMeshShapeWeightFrameAnimUpdater(int32_t index)
    : VelMeshShapeWeightFrameAnimUpdater(kPropertyShapeWeight, index)
{
}

VelMeshShapeWeightFrameAnimUpdater::VelMeshShapeWeightFrameAnimUpdater(uint16_t propertyId, int32_t index)
    : VelPoint1FFrameAnimUpdater(propertyId)
{
    setIndex(index);
}

VelMeshShapeWeightFrameAnimUpdater::~VelMeshShapeWeightFrameAnimUpdater() = default;

VelMeshShapeWeightFrameAnimUpdater* VelMeshShapeWeightFrameAnimUpdater::retain()
{
    VelObject::retain();
    return this;
}
