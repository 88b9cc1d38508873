/*
 * Forwards the conversions and the distance to pointToSpherical, sphericalToPoint and
 * greatCircleDistance, turning a null argument into no change or a distance of 0.
 */
#include "math/VelSphericalCoords2F.h"

#include "math/VelGreatCircle.h"

void VelSphericalCoords2F::setFromPoint(const VelPoint3F* p)
{
    if (p)
        pointToSpherical(p, this);
}

VelPoint3F VelSphericalCoords2F::toPoint(float radius) const
{
    VelPoint3F out;
    sphericalToPoint(this, &out, radius);
    return out;
}

float VelSphericalCoords2F::distanceTo(const VelSphericalCoords2F* other, float radius) const
{
    return other ? greatCircleDistance(this, other, radius) : 0.0f;
}

float VelSphericalCoords2F::distanceTo(float longitude, float latitude, float radius) const
{
    // A temporary position lets the coordinate form reuse the pointer form.
    const VelSphericalCoords2F other(longitude, latitude);
    return distanceTo(&other, radius);
}
