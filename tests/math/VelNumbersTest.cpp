/*
 * Checks clamped interpolation, float multiply and divide, stepping toward a target, and focal
 * length from a field of view.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/VelNumbers.h"

namespace {

TEST(VelNumbers, LerpClampsItsParameter)
{
    const struct {
        float t, expected;
    } cases[] = {{-1.0f, 2.0f}, {0.0f, 2.0f}, {0.25f, 3.0f}, {0.5f, 4.0f}, {1.0f, 6.0f}, {7.0f, 6.0f}};
    // t is clamped to [0, 1]; 0.25 gives 2 + 0.25 * 4 = 3.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(lerpClamped(2.0f, 6.0f, c.t), c.expected) << c.t;
    EXPECT_EQ(multiplyFloat(1.5f, 4.0f), 6.0f);
    EXPECT_EQ(divideFloat(1.0f, 4.0f), 0.25f);
}

TEST(VelNumbers, StepTowardStopsAtTheTarget)
{
    float v = 0.9f;
    // Returns 1 when the value moved; 0.9 + 0.25 stops at 1. A zero or negative step, or a null
    // pointer, does nothing and returns 0.
    EXPECT_EQ(stepToward(&v, 1.0f, 0.25f), 1);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(stepToward(&v, 1.0f, 0.25f), 0);
    EXPECT_EQ(stepToward(&v, 0.0f, 0.25f), 1);
    EXPECT_EQ(v, 0.75f);
    EXPECT_EQ(stepToward(&v, -5.0f, 0.0f), 0);
    EXPECT_EQ(stepToward(&v, -5.0f, -1.0f), 0);
    EXPECT_EQ(v, 0.75f);
    EXPECT_EQ(stepToward(nullptr, 1.0f, 0.25f), 0);
}

TEST(VelNumbers, FocalLength)
{
    // Both cases fit 16 / tan(fov / 2): tan 45° = 1 and tan 30° = 1 / √3.
    EXPECT_NEAR(focalLengthFromFov(static_cast<float>(M_PI / 2)), 16.0f, 1e-5f);
    EXPECT_NEAR(focalLengthFromFov(static_cast<float>(M_PI / 3)), 16.0f * std::sqrt(3.0f), 1e-4f);
}

}  // namespace
