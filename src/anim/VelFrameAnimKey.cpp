/*
 * Turns a key time in seconds into milliseconds; a NaN time, like a negative one, gives 0.
 */
#include "anim/VelFrameAnimKey.h"

#include <cstdint>

uint32_t VelFrameAnimKey::timeMs() const
{
    const float ms = time_ * 1000.0f;
    if (!(ms > 0.0f))
        return 0;
    if (ms >= 4294967296.0f)
        return UINT32_MAX;
    return static_cast<uint32_t>(ms);
}
