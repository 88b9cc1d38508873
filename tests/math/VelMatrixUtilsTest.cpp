/*
 * Checks matrixTranslation and matrixToEuler on column-major float matrices, whose translation
 * sits in elements 12 to 14 and whose angles come out in degrees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "math/VelMatrixUtils.h"

namespace {

// Compares exactly, with no tolerance.
void expectPoint(const VelPoint3F& p, float x, float y, float z)
{
    EXPECT_EQ(p.x(), x);
    EXPECT_EQ(p.y(), y);
    EXPECT_EQ(p.z(), z);
}

TEST(VelMatrixUtils, TranslationAndAngles)
{
    // Rotation of 90 degrees about z, translated by (1, 2, 3).
    const float m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    VelPoint3F position;
    // Nines mark the output, so the test sees every angle overwritten.
    VelPoint3F angles(9.0f, 9.0f, 9.0f);
    matrixToEuler(&position, &angles, m);
    expectPoint(position, 1.0f, 2.0f, 3.0f);
    EXPECT_NEAR(angles.x(), 0.0f, 1e-4f);
    EXPECT_NEAR(angles.y(), 0.0f, 1e-4f);
    EXPECT_NEAR(angles.z(), 90.0f, 1e-4f);

    VelPoint3F t;
    matrixTranslation(&t, m);
    expectPoint(t, 1.0f, 2.0f, 3.0f);
    // Null pointer arguments are ignored without a crash.
    matrixTranslation(nullptr, m);
    matrixTranslation(&t, nullptr);
    matrixToEuler(nullptr, &angles, nullptr);
}

TEST(VelMatrixUtils, SineJustPastOneGivesNinetyDegrees)
{
    // A rotation of 90 degrees about y whose m[8] came out a little over 1.
    const float m[16] = {0, 0, -1, 0, 0, 1, 0, 0, std::nextafter(1.0f, 2.0f), 0, 0, 0, 0, 0, 0, 1};
    VelPoint3F angles;
    // The arc sine of a value past ±1 is NaN; the clamp turns the slightly over-range sine into
    // exactly ±90 degrees.
    matrixToEuler(nullptr, &angles, m);
    EXPECT_FLOAT_EQ(angles.y(), 90.0f);
    VelPoint3F negative;
    float n[16];
    std::copy(m, m + 16, n);
    n[8] = -1.0000002f;
    matrixToEuler(nullptr, &negative, n);
    EXPECT_FLOAT_EQ(negative.y(), -90.0f);
}

}  // namespace
