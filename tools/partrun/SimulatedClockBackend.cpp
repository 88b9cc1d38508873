/*
 * Time moves only forward: sleeping jumps to the wake time, and an empty wait adds its whole
 * timeout.
 */
#include "SimulatedClockBackend.h"

#include <algorithm>

void SimulatedClockBackend::sleepUntil(uint64_t micros)
{
    now_ = std::max(now_, micros);
}

bool SimulatedClockBackend::waitEvent(SDL_Event* event, int timeoutMs)
{
    if (SDL_PollEvent(event))
        return true;
    if (timeoutMs > 0)
        now_ += static_cast<uint64_t>(timeoutMs) * 1000;
    return false;
}
