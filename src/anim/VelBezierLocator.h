// Walks a Bezier path: a progress whose position is the distance along
// the curve, with the segment that holds it.
#pragma once

#include "anim/VelBezier.h"
#include "anim/VelTypedPathLocator.h"

class VelBezierLocator : public VelTypedPathLocator<VelBezier, VelPath::KindBezier> {
public:
    using VelTypedPathLocator::VelTypedPathLocator;
};
