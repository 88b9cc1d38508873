// Walks a polyline: a progress whose position is the distance along the
// points, with the segment that holds it.
#pragma once

#include "anim/VelPolyline.h"
#include "anim/VelTypedPathLocator.h"

class VelPolylineLocator : public VelTypedPathLocator<VelPolyline, VelPath::KindPolyline> {
public:
    using VelTypedPathLocator::VelTypedPathLocator;
};
