// Small helpers the parts share: the show's time since its current point,
// typed resources from the shared resource manager (a miss is warned
// about), unit vectors that stay finite, and random draws that answer the
// lower bound without a shared randomizer.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/VelRef.h"
#include "demo/DemoWarnings.h"
#include "io/VelResourceManager.h"
#include "math/VelPoint.h"
#include "math/VelRandomizer.h"

// Where the music is since the show's latest time point; 0 without the
// demo application or its time line, so a part also runs alone.
double showTimeSinceCurrentPoint();

// The resource prepared (textures uploaded now, not in the middle of the
// part) with a reference for the caller; empty, with a warning, when it is
// missing or of another type.
template <typename T>
VelRef<T> preparedResource(const char* part, uint32_t index)
{
    VelResourceManager* manager = VelResourceManager::shared();
    VelObject* object = manager ? manager->getPrepared(index) : nullptr;
    T* typed = dynamic_cast<T*>(object);
    if (!typed) {
        velRelease(object);
        demoWarn(part, "no resource %u of the expected type", index);
        return {};
    }
    return VelRef<T>::adopt(typed);
}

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
