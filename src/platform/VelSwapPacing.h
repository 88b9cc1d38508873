// What paces the frames on screen: the main loop's own hold, which shows a
// frame a period after its tick, or the display's vertical blank when the
// buffer swap waits for it. Holding a frame as well as waiting for the blank
// would make a hold that ends just after a blank cost a whole period more,
// so while the swaps are seen to wait for the blank, frames are swapped as
// soon as they are drawn. Only a swap interval in effect lets the swaps be
// taken for that; a few swaps in a row must then agree before the pacing
// changes, so a single slow swap changes nothing.
#pragma once

#include <cstdint>

class VelSwapPacing {
public:
    // Swaps in a row that must show the other pacing before it is taken.
    static constexpr int kEvidence = 4;

    // Back to the held pacing, for a display with the given swap interval
    // in effect.
    void start(int swapInterval);
    bool holdsFrames() const { return !blankPaced_; }
    // One swap: when it was asked for and when it returned, against the
    // frame period.
    void swapped(uint64_t calledAt, uint64_t returnedAt, uint64_t period);

private:
    bool mayWait_ = false;
    bool blankPaced_ = false;
    int evidence_ = 0;
    uint64_t lastReturn_ = 0;
};
