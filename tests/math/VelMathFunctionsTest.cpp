/*
 * Exercises the free math helpers: fast arc tangent, square-root approximations, degree wrapping,
 * float modulo, tolerances, numeric-text checks, vector angles and rotations, segment and sphere
 * tests, quaternion and Euler conversion, and random points in a triangle. Edge cases are pinned
 * throughout: NaN for non-finite input, clamping before inverse trig, null arguments, and outputs
 * left alone when there is nothing to write. One test changes the locale, and one seeds and then
 * releases the shared randomizer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "math/VelLine.h"
#include "math/VelMathFunctions.h"
#include "math/VelQuaternion4F.h"
#include "math/VelRandomizer.h"
#include "math/VelTriangle2F.h"
#include "math/VelVolumes.h"
#include "support/CommaLocale.h"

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
    // Negative x with zero y must give +π, not -π, and the origin has no angle, so it gives NaN.
    for (const auto& c : cases)
        EXPECT_NEAR(fastAtan2(c.y, c.x), c.expected, 1e-12) << c.y << "," << c.x;
    EXPECT_TRUE(std::isnan(fastAtan2(0, 0)));
}

TEST(VelMathFunctions, FastAtan2StaysCloseToTheLibrary)
{
    for (int step = -1799; step < 1800; ++step) {
        const double a = step * M_PI / 1800;
        EXPECT_NEAR(fastAtan2(std::sin(a), std::cos(a)), a, 0.0712) << step;
    }
}

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(VelMathFunctions, SquareRootApproximations)
{
    const struct {
        float x, expected;
    } fast[] = {{0.25f, 0.5f}, {1, 1}, {4, 2}, {16, 4}, {2, 1.5f}, {9, 3.125f}};
    // These powers of four come out exact, but 2 gives 1.5 and 9 gives 3.125, so fastSqrt is
    // coarse between them.
    for (const auto& c : fast)
        EXPECT_EQ(fastSqrt(c.x), c.expected) << c.x;

    const struct {
        float x, expected;
    } approx[] = {{0, 0},           {-1, 0},
                  {1, 1},           {4, 2},
                  {100, 10.0009861f}, {0.01f, 0.100009866f},
                  {kInf, kInf}};
    // Zero and negative input give 0, and infinity passes through; at 100 the result is just under
    // 1e-4 high in relative terms.
    for (const auto& c : approx)
        EXPECT_FLOAT_EQ(approxSqrt(c.x), c.expected) << c.x;
    for (float x = 1e-3f; x <= 1e5f; x *= 1.37f)
        EXPECT_NEAR(approxSqrt(x) / std::sqrt(x), 1.0f, 1e-4f) << x;
    // Extreme finite inputs end after a bounded number of reductions.
    EXPECT_NEAR(approxSqrt(3e38f) / std::sqrt(3e38f), 1.0f, 1e-4f);
    EXPECT_GT(approxSqrt(1e-40f), 0.0f);
}

TEST(VelMathFunctions, AngleWrapping)
{
    const struct {
        float (*wrap)(float);
        float a, expected;
    } cases[] = {
        {wrapDegrees360, -30, 330},  {wrapDegrees360, 720, 0},    {wrapDegrees360, 359.5f, 359.5f},
        {wrapDegrees360, -720, 0},   {wrapDegrees360, 1e10f, 280}, {wrapDegrees180, 180, -180},
        {wrapDegrees180, -180, -180}, {wrapDegrees180, 540, -180}, {wrapDegrees180, -190, 170},
        {wrapDegrees180, -1e10f, -280 + 360},
    };
    // 1e10 is exact in float and leaves 280 after 27777777 turns of 360; -1e10 leaves -280, which
    // wrapDegrees180 lifts to 80. Both +180 and -180 wrap to -180, so that range is [-180, 180).
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.wrap(c.a), c.expected) << c.a;
    // The cases fit the second angle minus the first, wrapped: 10 - 350 = -340 gives 20, and 1e10
    // leaves 280, giving -80. At exactly half a turn the input's sign is kept.
    EXPECT_FLOAT_EQ(angleDifferenceDegrees(0, 180), 180);
    EXPECT_FLOAT_EQ(angleDifferenceDegrees(0, -180), -180);
    EXPECT_FLOAT_EQ(angleDifferenceDegrees(350, 10), 20);
    EXPECT_FLOAT_EQ(angleDifferenceDegrees(0, 1e10f), -80);
    // Infinities and NaN have no wrapped value, so each angle helper returns NaN.
    for (float bad : {kInf, -kInf, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(wrapDegrees360(bad)));
        EXPECT_TRUE(std::isnan(wrapDegrees180(bad)));
        EXPECT_TRUE(std::isnan(angleDifferenceDegrees(0, bad)));
    }
    // Arguments just outside [-1, 1] are clamped before the arc cosine: 1.0000001 gives 0 and -1.5
    // gives π.
    EXPECT_FLOAT_EQ(safeAcos(1.0000001f), 0.0f);
    EXPECT_FLOAT_EQ(safeAcos(-1.5f), 3.14159274f);
}

TEST(VelMathFunctions, FloatModInt)
{
    const struct {
        float x;
        int n;
        float expected;
    } cases[] = {{7.5f, 4, 3.5f}, {-7.5f, 4, -3.5f}, {7.5f, -4, 3.5f}, {3.25f, 4, 3.25f},
                 {-2147483648.0f, -1, 0.0f}};
    // The remainder takes the sign of x and ignores the sign of n; -2147483648 mod -1 gives 0
    // instead of an overflowing integer quotient.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(floatModInt(c.x, c.n), c.expected) << c.x << " mod " << c.n;
    // n = 0, values outside the int32 range such as ±3e9, infinity and NaN all give NaN.
    for (float x : {7.5f, 3e9f, -3e9f, kInf, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_TRUE(std::isnan(floatModInt(x, x == 7.5f ? 0 : 4))) << x;
}

TEST(VelMathFunctions, TolerancesAndRemap)
{
    // The zero threshold lies between 9e-9 and 1e-8, NaN is never nearly zero, and 1 against the
    // next float above it is not nearly equal.
    EXPECT_FALSE(isNearlyZero(1e-8f));
    EXPECT_TRUE(isNearlyZero(-9e-9f));
    EXPECT_FALSE(isNearlyZero(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(isNearlyEqual(1.0f, 1.0f));
    EXPECT_FALSE(isNearlyEqual(1.0f, 1.0000001f));
    // Arguments are input range, value, output range: 5 is halfway through 0..10, giving 150; on
    // the reversed range 10..0, 2.5 is (2.5 - 10) / (0 - 10) = 0.75 of the way.
    EXPECT_FLOAT_EQ(remapValue(0, 10, 5, 100, 200), 150);
    EXPECT_FLOAT_EQ(remapValue(10, 0, 2.5f, 0, 1), 0.75f);
}

TEST(VelMathFunctions, NumericText)
{
    const struct {
        const char* text;
        bool digits, integer, numeric;
    } cases[] = {
        {"", true, true, true},          {"123", true, true, true},
        {"+", false, true, true},         {"-1", false, true, true},
        {"1-2", false, false, false},     {"1.5", false, false, true},
        {"-.5", false, false, true},      {"1.2.3", false, false, false},
        {"1e5", false, false, false},     {"+-1", false, false, false},
    };
    // The empty string passes all three checks, a lone sign counts as an integer, and exponents
    // and doubled signs are rejected.
    for (const auto& c : cases) {
        EXPECT_EQ(isDigitString(c.text), c.digits) << c.text;
        EXPECT_EQ(isIntegerString(c.text), c.integer) << c.text;
        EXPECT_EQ(isNumericString(c.text), c.numeric) << c.text;
    }
    EXPECT_FALSE(isDigitString(nullptr));
    EXPECT_FALSE(isIntegerString(nullptr));
    EXPECT_FALSE(isNumericString(nullptr));
}

TEST(VelMathFunctions, NumericTextFollowsTheLocaleDecimalPoint)
{
    veltest::CommaLocale comma;
    // A comma decimal point may not be available, so the test is skipped rather than failed.
    if (!comma.active())
        GTEST_SKIP() << "no decimal-comma locale";
    EXPECT_TRUE(isNumericString("1,5"));
    EXPECT_FALSE(isNumericString("1.5"));
}

TEST(VelMathFunctions, AnglesBetweenVectors)
{
    // Normalised (6, 4) dotted with itself rounds to 1.00000012.
    const VelPoint2F a(6, 4);
    // Exactly 0 needs the dot product clamped to 1 before the arc cosine; the 2D helpers give
    // degrees.
    EXPECT_EQ(angleBetweenVectors2D(&a, &a), 0.0f);
    const VelPoint2F x(1, 0), y(0, 1), minusX(-1, 0);
    EXPECT_FLOAT_EQ(angleBetweenUnitVectors2D(&x, &y), 90.0f);
    EXPECT_FLOAT_EQ(angleBetweenVectors2D(&a, &minusX), float(180.0 - std::atan2(4.0, 6.0) * 180.0 / M_PI));

    const VelPoint3F ux(1, 0, 0), uy(0, 2, 0), uz(0, 0, 1), minusZ(0, 0, -1);
    // The 3D helpers give radians and accept non-unit input: uy has length 2.
    EXPECT_FLOAT_EQ(angleBetweenVectors(&ux, &uy), float(M_PI / 2));
    EXPECT_FLOAT_EQ(signedAngleBetweenVectors(&ux, &uy, &uz), float(M_PI / 2));
    EXPECT_FLOAT_EQ(signedAngleBetweenVectors(&ux, &uy, &minusZ), float(-M_PI / 2));
    // The sign follows the reference normal: -z flips it, and no normal leaves it positive.
    EXPECT_FLOAT_EQ(signedAngleBetweenVectors(&ux, &uy, nullptr), float(M_PI / 2));

    VelPoint3F out;
    const VelPoint3F p(2, 0, 0);
    rotateDirectionAroundAxis(&p, &uz, float(M_PI / 2), &out);
    // The input has length 2 but the result has length 1, so the rotated direction comes back
    // normalised.
    EXPECT_NEAR(out.x(), 0.0f, 1e-6f);
    EXPECT_NEAR(out.y(), 1.0f, 1e-6f);
    EXPECT_NEAR(out.z(), 0.0f, 1e-6f);
}

TEST(VelMathFunctions, TransformPointByMatrix)
{
    const double m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    const VelPoint3F p(1, 1, 1);
    // The matrix is column-major with the translation in elements 12 to 14: x = -1 + 1 = 0, y = 1
    // + 2 = 3, z = 1 + 3 = 4.
    const VelPoint3F q = transformPointByMatrix(m, &p);
    EXPECT_TRUE(q.equals(VelPoint3F(0, 3, 4)));
}

TEST(VelMathFunctions, SegmentsIntersect2D)
{
    const struct {
        VelPoint2F a, b, c, d;
        bool expected;
    } cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true},   // crossing
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, false},  // collinear, apart
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, true},   // collinear, overlapping
        {{0, 0}, {1, 0}, {1, 0}, {1, 1}, true},   // touching end points
        {{0, 0}, {1, 1}, {0, 1}, {0.4f, 0.6f}, false},
    };
    // In the last case the second segment lies on x + y = 1 and would meet y = x at (0.5, 0.5),
    // past its end at (0.4, 0.6), so they miss.
    for (const auto& c : cases)
        EXPECT_EQ(segmentsIntersect2D(&c.a, &c.b, &c.c, &c.d), c.expected)
            << c.c.x() << "," << c.c.y();
}

TEST(VelMathFunctions, LineSphereIntersections)
{
    const VelSphereF unit(0, 0, 0, 1);
    const struct {
        VelLine3F line;
        int8_t count;
        VelPoint3F first, second;
    } cases[] = {
        {{-2, 0, 0, 2, 0, 0}, 2, {-1, 0, 0}, {1, 0, 0}},
        // The points may lie outside the segment.
        {{3, 0, 0, 5, 0, 0}, 2, {-1, 0, 0}, {1, 0, 0}},
        {{-2, 1, 0, 2, 1, 0}, 1, {0, 1, 0}, {9, 9, 9}},
        {{-2, 2, 0, 2, 2, 0}, 0, {9, 9, 9}, {9, 9, 9}},
        // No direction: nothing, rather than NaN coordinates.
        {{0.5f, 0, 0, 0.5f, 0, 0}, 0, {9, 9, 9}, {9, 9, 9}},
    };
    // Only as many points as the count are written; the rest keep the (9, 9, 9) marker, and a
    // tangent fills only the first.
    for (const auto& c : cases) {
        VelPoint3F first(9, 9, 9), second(9, 9, 9);
        EXPECT_EQ(lineSphereIntersections(&c.line, &unit, &first, &second), c.count);
        EXPECT_TRUE(first.equals(c.first)) << first.x() << "," << first.y() << "," << first.z();
        EXPECT_TRUE(second.equals(c.second)) << second.x() << "," << second.y();
    }
    const VelLine3F across(-2, 0, 0, 2, 0, 0);
    EXPECT_EQ(lineSphereIntersections(&across, &unit, nullptr, nullptr), 2);
}

TEST(VelMathFunctions, LinesAndSegmentsTouchingSpheres)
{
    const VelSphereF unit(0, 0, 0, 1);
    const VelLine3F beside(5, 0.5f, 0, 6, 0.5f, 0);
    // The infinite line at y = 0.5 crosses the unit sphere, but the segment from x = 5 to 6 stays
    // outside it.
    EXPECT_TRUE(lineTouchesSphere(&beside, &unit));
    EXPECT_FALSE(segmentTouchesSphere(&beside, &unit));
    const VelLine3F through(-5, 0.5f, 0, 6, 0.5f, 0);
    EXPECT_TRUE(segmentTouchesSphere(&through, &unit));
    const VelLine3F point(0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(lineTouchesSphere(&point, &unit));
    EXPECT_FALSE(lineTouchesSphere(nullptr, &unit));
}

TEST(VelMathFunctions, RotationBetweenVectors)
{
    const struct {
        VelPoint3F from, to;
        VelQuaternion4F expected;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 0.70710677f, 0.70710677f}},
        {{2, 0, 0}, {3, 0, 0}, {0, 0, 0, 1}},
        {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0, 0}},
        // Opposite along Z: the axis falls back to X x from.
        {{0, 0, 1}, {0, 0, -1}, {0, -1, 0, 0}},
    };
    for (const auto& c : cases) {
        // Copies are passed because the inputs are normalised in place, as the length check below
        // shows.
        VelPoint3F from(c.from), to(c.to);
        VelQuaternion4F q;
        // The output pointer is returned, and components run x, y, z, w, so a quarter turn about z
        // has z = w = sin 45°, and a half turn has w = 0.
        EXPECT_EQ(rotationBetweenVectors(&q, &from, &to), &q);
        EXPECT_NEAR(q.x(), c.expected.x(), 1e-6f);
        EXPECT_NEAR(q.y(), c.expected.y(), 1e-6f);
        EXPECT_NEAR(q.z(), c.expected.z(), 1e-6f);
        EXPECT_NEAR(q.w(), c.expected.w(), 1e-6f);
        // The caller's vectors are normalised in place.
        EXPECT_FLOAT_EQ(from.length(), 1.0f);
    }
}

TEST(VelMathFunctions, EulerAndQuaternionConversions)
{
    const struct {
        VelPoint3F e;
        VelQuaternion4F q;
    } toQuat[] = {
        {{0, 0, 0.5f}, {0.24740396f, 0, 0, 0.96891242f}},
        {{0.3f, 0.2f, 0.1f}, {0.034270797f, 0.15343931f, 0.091157556f, 0.98334748f}},
    };
    for (const auto& c : toQuat) {
        VelQuaternion4F q;
        // For half a radian about X alone, x is sin 0.25 and w is cos 0.25, so the third Euler
        // component drives X.
        eulerToQuaternion(&c.e, &q);
        EXPECT_NEAR(q.x(), c.q.x(), 1e-7f);
        EXPECT_FLOAT_EQ(q.y(), c.q.y());
        EXPECT_NEAR(q.z(), c.q.z(), 1e-7f);
        EXPECT_FLOAT_EQ(q.w(), c.q.w());
    }
    // (0.3, 0.2, 0.1) is Z by 0.2, then Y by 0.3, then X by 0.1.
    VelQuaternion4F rz, ry, rx, zy, zyx;
    const VelPoint3F x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    rz.setAxisAngle(&z, 0.2f);
    ry.setAxisAngle(&y, 0.3f);
    rx.setAxisAngle(&x, 0.1f);
    zy.setProduct(&rz, &ry);
    zyx.setProduct(&zy, &rx);
    EXPECT_NEAR(zyx.x(), 0.034270797f, 1e-6f);
    EXPECT_NEAR(zyx.y(), 0.15343931f, 1e-6f);
    EXPECT_NEAR(zyx.z(), 0.091157556f, 1e-6f);

    // Not the inverse: 0.5 rad about X, Y and Z on fixed values.
    const float s = std::sin(0.25f), c = std::cos(0.25f);
    const struct {
        VelQuaternion4F q;
        VelPoint3F e;
    } toEuler[] = {
        {{s, 0, 0, c}, {0, -0.5f, 0}},
        {{0, s, 0, c}, {-0.5f, 0, 0}},
        {{0, 0, s, c}, {0, 0, -0.5f}},
        // Past the pole the arc sine's argument (1.0003) is clamped.
        {{0, 0.7072f, 0, -0.7072f}, {float(M_PI / 2), float(M_PI), float(M_PI)}},
    };
    for (const auto& k : toEuler) {
        VelPoint3F e;
        // Each single-axis quaternion lands on another Euler component with the sign reversed.
        quaternionToEuler(&k.q, &e);
        EXPECT_NEAR(e.x(), k.e.x(), 1e-6f);
        EXPECT_NEAR(e.y(), k.e.y(), 1e-6f);
        EXPECT_NEAR(e.z(), k.e.z(), 1e-6f);
    }
}

TEST(VelMathFunctions, RandomPointInTriangleStaysInside)
{
    VelRandomizer::initShared(true, 1234);
    const VelPoint2F a(0, 0), b(4, 0), c(1, 3);
    const VelTriangle2F triangle(&a, &b, &c);
    float minX = 10, maxX = -10;
    for (int i = 0; i < 500; ++i) {
        VelPoint2F p(-1, -1);
        randomPointInTriangle(&a, &b, &c, &p);
        ASSERT_TRUE(triangle.containsPoint(&p)) << p.x() << "," << p.y();
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
    }
    EXPECT_LT(minX, 0.5f);
    EXPECT_GT(maxX, 3.0f);
    VelRandomizer::releaseShared();
    VelPoint2F untouched(7, 7);
    // With the shared randomizer released, no point is written and (7, 7) stays.
    randomPointInTriangle(&a, &b, &c, &untouched);
    EXPECT_TRUE(untouched.equals(7, 7));
}

}  // namespace
