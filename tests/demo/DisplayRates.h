// The display rates the view checks play the parts at: motion that
// depends on the frame's length shows at one of them and not the others.
// A varying clock stands for a loaded machine: periods a quarter either
// side of 60 Hz.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FrameClock.h"

namespace demotest {

struct DisplayRate {
    double hz;
    double spread;

    FrameClock clock(uint32_t seed = 1) const { return FrameClock(hz, spread, seed); }
    // GoogleTest's instance name: Hz60, Hz60Varying.
    std::string label() const { return "Hz" + std::to_string(int(hz)) + (spread > 0.0 ? "Varying" : ""); }
};

inline const std::vector<DisplayRate>& displayRates()
{
    static const std::vector<DisplayRate> rates = {{30, 0}, {60, 0}, {144, 0}, {60, 0.25}};
    return rates;
}

// What GoogleTest prints of a case's rate: "60 Hz varying".
inline void PrintTo(const DisplayRate& rate, std::ostream* out) { *out << rate.clock().name(); }

inline std::string displayRateName(const testing::TestParamInfo<DisplayRate>& info) { return info.param.label(); }

}  // namespace demotest
