// Conversions of numbers read from data files, where any double may
// arrive: out-of-range values saturate instead of being undefined.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

// Truncates toward zero, clamped to the int32 range; NaN gives 0.
inline int32_t saturatingInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Rounds to float, clamping magnitudes beyond the float range to the
// largest finite float; NaN stays NaN.
inline float saturatingFloat(double value)
{
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(value);
}
