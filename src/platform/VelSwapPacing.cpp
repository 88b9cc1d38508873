#include "platform/VelSwapPacing.h"

void VelSwapPacing::start(int swapInterval)
{
    mayWait_ = swapInterval != 0;
    blankPaced_ = false;
    evidence_ = 0;
    lastReturn_ = 0;
}

void VelSwapPacing::swapped(uint64_t calledAt, uint64_t returnedAt, uint64_t period)
{
    if (!mayWait_)
        return;
    // A held swap that takes a quarter of a period waited for a blank: a
    // swap of a finished frame only presents. Swaps that do not wait let
    // frames follow each other as fast as they are drawn, so under the
    // blank's pacing one that returns well within a period of the one
    // before did not wait.
    const bool otherPacing = blankPaced_ ? returnedAt - lastReturn_ < period - period / 8
                                         : returnedAt - calledAt >= period / 4;
    lastReturn_ = returnedAt;
    evidence_ = otherPacing ? evidence_ + 1 : 0;
    if (evidence_ < kEvidence)
        return;
    blankPaced_ = !blankPaced_;
    evidence_ = 0;
}
