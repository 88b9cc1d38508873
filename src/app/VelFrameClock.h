// The engine's one notion of the present: the platform sets it once per
// frame from the system time, and everything that measures per-frame time
// (the application's delta) reads it.
#pragma once

#include <cstdint>

class VelFrameClock {
public:
    // Both readings back to 0.
    static void init();
    static void shutdown();

    static void setSeconds(double seconds) { seconds_ = seconds; }
    static double seconds() { return seconds_; }
    static void setMillis(uint64_t millis) { millis_ = static_cast<int64_t>(millis); }
    static uint64_t millis() { return static_cast<uint64_t>(millis_); }

private:
    static inline double seconds_ = 0.0;
    static inline int64_t millis_ = 0;
};
