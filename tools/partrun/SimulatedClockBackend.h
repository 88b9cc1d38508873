// The SDL backend on virtual time, for running the whole program headless
// and repeatably: sleeping and waiting for events move the clock instead of
// passing real time, and the display ticks at a chosen rate (30 Hz unless
// told).
#pragma once

#include <cstdint>

#include "platform/VelSDLBackend.h"

class SimulatedClockBackend : public VelSDLBackend {
public:
    explicit SimulatedClockBackend(int hz = 30) : hz_(hz) {}
    int refreshRate() override { return hz_; }
    uint64_t nowMicros() override { return now_; }
    void sleepUntil(uint64_t micros) override;
    bool waitEvent(SDL_Event* event, int timeoutMs) override;

private:
    int hz_;
    uint64_t now_ = 1000000;
};
