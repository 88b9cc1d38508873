// Time and frames spent in one labelled stretch of the run (the demo keeps
// one per part). The first frame only starts the clock, so n frames seen
// report n - 1 frames over the time between the first and the last.
#pragma once

#include <cstdint>

struct VelAppReportSection {
    uint32_t id = 0;
    double seconds = -1.0;  // below 0: no frame seen yet
    uint32_t frames = 0;

    VelAppReportSection() = default;
    explicit VelAppReportSection(uint32_t sectionId) : id(sectionId) {}

    void addFrame(double dt)
    {
        if (!(seconds >= 0.0)) {  // also catches NaN
            seconds = 0.0;
            return;
        }
        seconds += dt;
        ++frames;
    }
};
