// The frame times a display gives a program: the period of its refresh
// rate, or periods that vary at random about it, as on a loaded machine
// that misses a blank and catches up. The variation comes from a sequence
// of its own, so the show's shared random sequence is left as it would be.
#pragma once

#include <cstdint>
#include <string>

class FrameClock {
public:
    // A frame always takes some time.
    static constexpr double kMostSpread = 0.9;

    // hz: frames a second; spread: each period is drawn between
    // (1 - spread) and (1 + spread) periods, 0 for a steady display, at
    // most kMostSpread.
    explicit FrameClock(double hz, double spread = 0.0, uint32_t seed = 1);

    // The next frame's time, without taking it.
    double peek() const { return next_; }
    // Takes the next frame's time.
    double take();

    double hz() const { return hz_; }
    double spread() const { return spread_; }
    // "60 Hz", or "60 Hz varying" with a spread.
    std::string name() const;

private:
    double draw();

    double hz_, spread_;
    uint64_t state_;
    double next_;
};
