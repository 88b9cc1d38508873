/*
 * Reads the translation and Euler angles in degrees from a 16-float column-order matrix.
 * matrixToEuler writes the position before it checks angles, so a null angles pointer still yields
 * the translation.
 */
#include "math/VelMatrixUtils.h"

#include <algorithm>
#include <cmath>

#include "math/VelMathFunctions.h"

namespace {

constexpr double degreesPerRadian = 57.29577951308232;

}  // namespace

void matrixTranslation(VelPoint3F* out, const float* m)
{
    if (out && m)
        out->set(m[12], m[13], m[14]);
}

void matrixToEuler(VelPoint3F* position, VelPoint3F* angles, const float* m)
{
    if (!m)
        return;
    matrixTranslation(position, m);
    if (!angles)
        return;
    // Rounding can push a unit-length element just past 1; asin would give NaN.
    const float sinY = std::clamp(m[8], -1.0f, 1.0f);
    // The x and z angles come from the coarse fastAtan2, while the y angle uses the exact asin of
    // the clamped element.
    angles->set(static_cast<float>(fastAtan2(-m[9], m[10]) * degreesPerRadian),
                static_cast<float>(std::asin(sinY) * degreesPerRadian),
                static_cast<float>(fastAtan2(-m[4], m[0]) * degreesPerRadian));
}
