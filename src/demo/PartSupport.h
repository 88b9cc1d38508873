// Small helpers the parts share: unit vectors that stay finite, and random
// draws that answer the lower bound without a shared randomizer.
#pragma once

#include <cmath>
#include <cstdint>

#include "math/VelPoint.h"
#include "math/VelRandomizer.h"

// The unit vector from `from` to `to`; zero when they coincide.
inline VelPoint3F unitTowards(const VelPoint3F& from, const VelPoint3F& to)
{
    const float dx = to.x() - from.x();
    const float dy = to.y() - from.y();
    const float dz = to.z() - from.z();
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(length > 0.0f) || !std::isfinite(length))
        return VelPoint3F(0.0f, 0.0f, 0.0f);
    return VelPoint3F(dx / length, dy / length, dz / length);
}

inline float sharedFloatBetween(float min, float max)
{
    VelRandomizer* r = VelRandomizer::shared();
    return r ? r->nextFloatBetween(min, max) : min;
}

inline int32_t sharedIntBetween(int32_t min, int32_t max)
{
    VelRandomizer* r = VelRandomizer::shared();
    return r ? r->nextIntBetween(min, max) : min;
}

inline int32_t sharedInt(int32_t n)
{
    VelRandomizer* r = VelRandomizer::shared();
    return r ? r->nextInt(n) : 0;
}
