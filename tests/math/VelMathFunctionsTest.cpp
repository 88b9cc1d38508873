#include <gtest/gtest.h>

#include <cmath>

#include "math/VelMathFunctions.h"

namespace {

TEST(VelMathFunctions, FastAtan2IsExactOnTheAxesAndDiagonals)
{
    const struct {
        double y, x, expected;
    } cases[] = {
        {0, 1, 0},
        {1, 1, M_PI / 4},
        {1, 0, M_PI / 2},
        {1, -1, 3 * M_PI / 4},
        {-1, 1, -M_PI / 4},
        {-1, 0, -M_PI / 2},
        {-1, -1, -3 * M_PI / 4},
        {0, -1, 3 * M_PI / 4 + M_PI / 4},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(fastAtan2(c.y, c.x), c.expected, 1e-12) << c.y << "," << c.x;
    EXPECT_TRUE(std::isnan(fastAtan2(0, 0)));
}

TEST(VelMathFunctions, FastAtan2StaysCloseToTheLibrary)
{
    for (int deg = -179; deg < 180; deg += 7) {
        const double a = deg * M_PI / 180;
        EXPECT_NEAR(fastAtan2(std::sin(a), std::cos(a)), a, 0.075) << deg;
    }
}

}  // namespace
