#include "math/VelRandomizer.h"

#include <cmath>
#include <ctime>
#include <new>
#include <utility>

namespace {

// The classic linear congruential rand/srand pair; the exact sequence
// matters because parts replay their effects from fixed seeds.
uint32_t generatorState = 1;
VelRandomizer* sharedRandomizer = nullptr;

int32_t draw()
{
    generatorState = generatorState * 1103515245u + 12345u;
    return static_cast<int32_t>(generatorState % 2147483647u);
}

uint32_t timeSeed()
{
    return static_cast<uint32_t>(std::time(nullptr));
}

// min + (draw mod span), with the span taken in 64 bits so that ranges
// wider than 2^31 neither overflow nor go negative.
int32_t drawBetween(int32_t min, int32_t max)
{
    const int64_t span = static_cast<int64_t>(max) - min;
    return static_cast<int32_t>(min + draw() % span);
}

}  // namespace

VelRandomizer::VelRandomizer() : VelRandomizer(timeSeed())
{
}

VelRandomizer::VelRandomizer(uint32_t seed)
{
    setSeed(seed);
}

void VelRandomizer::reseedFromTime()
{
    setSeed(timeSeed());
}

uint32_t VelRandomizer::sequenceState()
{
    return generatorState;
}

void VelRandomizer::restoreSequenceState(uint32_t state)
{
    generatorState = state;
}

void VelRandomizer::setSeed(uint32_t seed)
{
    seed_ = seed;
    generatorState = seed;
}

int32_t VelRandomizer::nextRaw()
{
    return draw();
}

float VelRandomizer::nextFloat()
{
    const float r = static_cast<float>(draw()) * 0x1p-31f;
    // Draws close to 2^31 round up to it in single precision; callers index
    // and scale with the result, so keep it below 1.
    return r < 1.0f ? r : std::nextafter(1.0f, 0.0f);
}

float VelRandomizer::nextFloatUpTo(float max)
{
    if (max <= 0.0f)
        return 0.0f;
    return nextFloat() * max;
}

float VelRandomizer::nextFloatBetween(float min, float max)
{
    if (max <= min)
        return min;
    return std::fma(nextFloat(), std::fabs(max - min), min);
}

float VelRandomizer::nextFloatInRange(const VelRange1F* range)
{
    if (!range)
        return 0.0f;
    return nextFloatBetween(range->min(), range->max());
}

int32_t VelRandomizer::nextInt(int32_t n)
{
    if (n < 1)
        return 0;
    return draw() % n;
}

int32_t VelRandomizer::nextIntBetween(int32_t min, int32_t max)
{
    if (max <= min)
        return min;
    return drawBetween(min, max);
}

int32_t VelRandomizer::nextIntInRange(const VelRange1I* range)
{
    if (!range)
        return 0;
    if (range->max() <= range->min())
        return range->min();
    return drawBetween(range->min(), range->max());
}

void VelRandomizer::initShared(bool create, uint32_t seed)
{
    releaseShared();
    if (create)
        sharedRandomizer = new (std::nothrow) VelRandomizer(seed);
}

void VelRandomizer::setShared(VelRandomizer* r)
{
    // Retain first: setting the current one again must not free it.
    velRetain(r);
    velRelease(std::exchange(sharedRandomizer, r));
}

VelRandomizer* VelRandomizer::shared()
{
    return sharedRandomizer;
}

void VelRandomizer::releaseShared()
{
    velRelease(std::exchange(sharedRandomizer, nullptr));
}
