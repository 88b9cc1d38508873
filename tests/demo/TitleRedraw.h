// Draws the title's current moment again without stepping time, the film
// overlays' flicker brought round and their random draws repeated, so two
// drawings of one moment differ only in what the caller changed between
// them.
#pragma once

#include <cstdint>

#include "PartRun.h"
#include "ViewFrame.h"
#include "math/VelRandomizer.h"

namespace titleview {

inline viewframe::Frame redraw(PartRun& runner, uint32_t seed)
{
    // The veil flickers through five steps, one a frame.
    for (int i = 0; i < 4; ++i)
        runner.step(0.0, false);
    VelRandomizer::shared()->setSeed(seed);
    runner.step(0.0, true);
    return viewframe::Frame::grab();
}

}  // namespace titleview
