#include "Vec.h"

#include <algorithm>

namespace datagen {

Vec3 aimAlong(const Vec3& direction)
{
    Vec3 d = direction.normalized();
    double rx = deg(std::asin(std::clamp(d.y, -1.0, 1.0)));
    double ry = deg(std::atan2(-d.x, -d.z));
    // atan2 of two zeros (looking straight up or down) and -0 both give 0.
    if (ry == 0.0)
        ry = 0.0;
    return {rx, ry, 0.0};
}

} // namespace datagen
