/*
 * Produces frame periods one frame ahead: the constructor draws the first period, and take returns
 * it while drawing the next, so peek always shows what take will return. With zero spread every
 * period is 1/hz. Otherwise the period is 1/hz scaled by a factor in [1 - spread, 1 + spread),
 * drawn from the clock's own xorshift64* state.
 */
#include "FrameClock.h"

#include <algorithm>
#include <cstdio>

FrameClock::FrameClock(double hz, double spread, uint32_t seed)
    : hz_(hz > 0.0 ? hz : 30.0), spread_(std::clamp(spread, 0.0, kMostSpread)), state_(seed * 2654435761ull + 1)
{
    next_ = draw();
}

double FrameClock::take()
{
    const double dt = next_;
    next_ = draw();
    return dt;
}

double FrameClock::draw()
{
    if (spread_ == 0.0)
        return 1.0 / hz_;
    // xorshift64*: enough for frame jitter, the same on every machine.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const double unit = double((state_ * 0x2545F4914F6CDD1Dull) >> 11) / double(1ull << 53);
    return (1.0 + spread_ * (2.0 * unit - 1.0)) / hz_;
}

std::string FrameClock::name() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%g Hz%s", hz_, spread_ > 0.0 ? " varying" : "");
    return text;
}
