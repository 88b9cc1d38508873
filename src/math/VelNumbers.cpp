/*
 * Float helpers: clamped interpolation through a fused multiply-add, a step toward a target that
 * never overshoots, and a focal length from a field of view.
 */
#include "math/VelNumbers.h"

#include <cmath>

float multiplyFloat(float a, float b)
{
    return a * b;
}

float divideFloat(float a, float b)
{
    return a / b;
}

float lerpClamped(float a, float b, float t)
{
    if (t <= 0.0f)
        return a;
    if (t >= 1.0f)
        return b;
    return std::fma(b - a, t, a);
}

int8_t stepToward(float* value, float target, float step)
{
    if (!value || step <= 0.0f || *value == target)
        return 0;
    if (*value < target)
        *value = std::fmin(*value + step, target);
    else
        *value = std::fmax(*value - step, target);
    return 1;
}

float focalLengthFromFov(float angle)
{
    // pi/2 gives 16 / tan(pi/4) = 16.
    return 16.0f / std::tan(angle / 2.0f);
}
