#include "Vec.h"

#include <algorithm>

namespace datagen {

Vec3 aimAlong(const Vec3& direction)
{
    Vec3 d = direction.normalized();
    double rx = deg(std::asin(std::clamp(d.y, -1.0, 1.0)));
    // Straight up or down has no heading: 0. Headings in (-180, 180].
    double ry = std::fabs(d.x) < 1e-12 && std::fabs(d.z) < 1e-12 ? 0.0 : deg(std::atan2(-d.x, -d.z));
    if (ry <= -180.0)
        ry += 360.0;
    if (ry == 0.0)
        ry = 0.0; // no -0 in files
    return {rx, ry, 0.0};
}

} // namespace datagen
