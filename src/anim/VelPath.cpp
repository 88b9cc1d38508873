/*
 * Default behaviour of the path base: no dimensions, the plain kind, and capacity calls that
 * succeed without doing anything. The name is held as a heap copy, and segmentIndexIn finds which
 * segment of a cumulative length table holds a given distance.
 */
#include "anim/VelPath.h"

#include <cmath>
#include <cstring>
#include <new>

VelPath::~VelPath() = default;

int32_t VelPath::numDimensions() const
{
    return 0;
}

int32_t VelPath::pathKind() const
{
    return KindPlain;
}

int32_t VelPath::reserve(uint32_t)
{
    return 0;
}

int32_t VelPath::grow()
{
    return 0;
}

void VelPath::clear()
{
}

void VelPath::setName(const char* text)
{
    if (!text) {
        name_.reset();
        return;
    }
    const size_t size = std::strlen(text) + 1;
    // On allocation failure the old name is already deleted, so the path is left with no name.
    name_.reset(new (std::nothrow) char[size]);
    if (name_)
        std::memcpy(name_.get(), text, size);
}

uint32_t VelPath::segmentIndexIn(const float* lengths, uint32_t count, float d)
{
    if (!lengths || count <= 2 || d == 0.0f)
        return 0;
    const float total = lengths[count - 1];
    if (d >= total)
        return count - 2;
    if (d < 0.0f)
        return 0;
    // Infinite or NaN lengths (coordinates that overflowed) or a NaN
    // distance leave no usable guess.
    const float guess = d / total * float(count);
    // Example: count 5, total 10 and d 4 give a guess of 2.0, so the scan starts at entry 2.
    if (!std::isfinite(guess))
        return 0;
    const uint32_t g = guess >= float(count) ? count : uint32_t(guess);
    const float atGuess = g < count ? lengths[g] : 0.0f;
    if (d >= atGuess) {
        for (uint32_t i = g; i < count - 1; ++i)
            if (lengths[i] <= d && d < lengths[i + 1])
                return i;
        return g;
    }
    // When d lies below the guessed entry, the scan runs downward from g - 1; i-- > 0 stops after
    // entry 0 without wrapping.
    for (uint32_t i = g; i-- > 0;)
        if (lengths[i] <= d && d < lengths[i + 1])
            return i;
    return g;
}
