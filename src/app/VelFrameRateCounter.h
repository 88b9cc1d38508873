// Frame rate over windows of at least one second: the window closes on the
// frame that brings its time to 1 s or more, and its rate stays readable
// until the next window closes.
#pragma once

#include <cstdint>

struct VelFrameRateCounter {
    double seconds = 0.0;
    uint32_t frames = 0;
    float framesPerSecond = 0.0f;

    void addFrame(double dt)
    {
        seconds += dt;
        ++frames;
        if (seconds >= 1.0) {
            framesPerSecond = static_cast<float>(frames / seconds);
            frames = 0;
            seconds = 0.0;
        }
    }
};
