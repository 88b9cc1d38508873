// The SDL backend on virtual time, for running the whole program headless
// and repeatably: sleeping and waiting for events move the clock instead of
// passing real time, and the display ticks at 30 Hz.
#pragma once

#include <cstdint>

#include "platform/VelSDLBackend.h"

class SimulatedClockBackend : public VelSDLBackend {
public:
    int refreshRate() override { return 30; }
    uint64_t nowMicros() override { return now_; }
    void sleepUntil(uint64_t micros) override;
    bool waitEvent(SDL_Event* event, int timeoutMs) override;

private:
    uint64_t now_ = 1000000;
};
