// One part alone in real time, for profiling: the part as the application
// runs it (PartRun) drawing into a 1280 x 720 framebuffer, each frame's
// step the time since the last began, frames back to back with glFinish.
#pragma once

#include <cstdint>

class PartTiming {
public:
    // The part's length in the show, in seconds; 0 for a part outside 1-7.
    static double partLength(int32_t part);

    // Plays part 1-7 for the seconds (0: its length in the show) and prints
    // its frame rate and the machine; false when it cannot be run.
    static bool run(int32_t part, double seconds);
};
