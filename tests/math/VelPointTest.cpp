/*
 * Exercises VelPoint in 2D and 3D, float and integer forms: construction, null handling, integer
 * wrap and division, tolerant and rounded comparison, angles, interpolation, vector algebra,
 * rotations, Euler angles of directions, seeded random directions and memory layout.
 * Pointer-taking members are expected to do nothing, return false or return -1 on null. One test
 * leaves the shared randomizer set to null.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "math/VelRandomizer.h"
#include "math/VelPoint.h"

namespace {

void expectPoint(const VelPoint3F& p, float x, float y, float z, float tol = 1e-5f)
{
    EXPECT_NEAR(p.x(), x, tol);
    EXPECT_NEAR(p.y(), y, tol);
    EXPECT_NEAR(p.z(), z, tol);
}

TEST(VelPoint, ConstructorsFillMissingComponents)
{
    // A lone argument fills only x and leaves the rest zero; a null source point gives zero.
    EXPECT_TRUE(VelPoint2F(3.0f).equals(3.0f, 0.0f));
    expectPoint(VelPoint3F(3.0f), 3, 0, 0);
    expectPoint(VelPoint3F(3.0f, 4.0f), 3, 4, 0);
    expectPoint(VelPoint3F(static_cast<const VelPoint3F*>(nullptr)), 0, 0, 0);
    const double xyz[3] = {1.5, -2.25, 8.0};
    expectPoint(VelPoint3F(xyz), 1.5f, -2.25f, 8.0f);
    // One value for all only through set.
    VelPoint3F p;
    p.set(2.0f);
    expectPoint(p, 2, 2, 2);
    // at returns 0 for an index past the last component.
    EXPECT_EQ(VelPoint3I(7).at(2), 7);
    EXPECT_EQ(VelPoint3I(1, 2, 3).at(5), 0);
}

TEST(VelPoint, NullPointersAreIgnored)
{
    VelPoint2F p(1.0f, 2.0f);
    p.set(static_cast<const VelPoint2F*>(nullptr));
    p.set(static_cast<const VelPoint3F*>(nullptr));
    p.add(static_cast<const VelPoint2F*>(nullptr));
    p.copyTo(nullptr);
    EXPECT_TRUE(p.equals(1.0f, 2.0f));
    EXPECT_FALSE(p.equals(static_cast<const VelPoint2F*>(nullptr)));
    EXPECT_FALSE(p.equalsWithin(nullptr, 10.0f));
    // The int-returning tests give -1 for invalid input, apart from their 0 and 1 answers.
    EXPECT_EQ(p.lineSideTest(nullptr, &p), -1);
    EXPECT_EQ(VelPoint2F::isInTriangle(&p, &p, nullptr, &p), -1);
}

TEST(VelPoint, IntegerArithmeticWrapsAndTruncates)
{
    VelPoint2S s(30000, 0);
    // 30000 + 10000 = 40000 does not fit int16 and wraps to 40000 - 65536 = -25536.
    s.add(10000, 0);
    EXPECT_EQ(s.x(), -25536);

    VelPoint3US u(1, 2, 3);
    u.subtract(2);
    EXPECT_EQ(u.x(), 65535);  // low 16 bits, zero-extended
    u.set(65535, 65535, 9);
    // 65535 * 65535 = 4294836225 is above INT_MAX; modulo 65536 it is 1.
    u.scale(65535);  // no signed overflow on the way
    EXPECT_EQ(u.x(), 1);
    u.set(65535, 7, 9);
    u.divide(2);
    EXPECT_EQ(u.x(), 32767);  // unsigned division

    VelPoint3S s3(-7, 7, -32768);
    // Division truncates toward zero: -7 / 2 is -3, not -4.
    s3.divide(2);
    EXPECT_EQ(s3.x(), -3);  // toward zero
    EXPECT_EQ(s3.y(), 3);
    EXPECT_EQ(s3.z(), -16384);
}

TEST(VelPoint, IntegerDivisionByZeroLeavesComponent)
{
    VelPoint2I p(10, 20);
    // A zero divisor skips only its own component; the other is still divided, as in 20 / 5 = 4.
    p.divide(0);
    EXPECT_TRUE(p.equals(VelPoint2I(10, 20)));
    p.divide(0, 5);
    EXPECT_TRUE(p.equals(VelPoint2I(10, 4)));
    p.divideY(0);
    EXPECT_EQ(p.y(), 4);

    VelPoint3I t(9, 9, 9);
    t.divide(VelPoint3I(3, 0, -3));
    EXPECT_EQ(t.x(), 3);
    EXPECT_EQ(t.y(), 9);
    EXPECT_EQ(t.z(), -3);

    VelPoint2I low(std::numeric_limits<int32_t>::min(), 1);
    low.divide(-1);  // no trap on the one overflowing quotient
    EXPECT_EQ(low.y(), -1);
}

TEST(VelPoint, EqualsWithinIsStrict)
{
    const VelPoint2I base(10, 10);
    struct Case { int x, y, tol; bool within; };
    const Case cases[] = {
        {10, 10, 0, false}, {10, 10, 1, true}, {12, 10, 2, false},
        {11, 9, 2, true},   {10, 13, 2, false},
    };
    // A difference equal to the tolerance counts as outside, so tolerance 0 rejects even identical
    // points and (12, 10) fails at 2; the int and float forms agree.
    for (const Case& c : cases) {
        EXPECT_EQ(VelPoint2I(c.x, c.y).equalsWithin(&base, c.tol), c.within)
            << c.x << "," << c.y << " tol " << c.tol;
        const VelPoint2F baseF(10.0f, 10.0f);
        EXPECT_EQ(VelPoint2F(float(c.x), float(c.y)).equalsWithin(&baseF, float(c.tol)), c.within);
    }
}

TEST(VelPoint, FlooredAndRoundedComparison)
{
    const VelPoint2F a(1.2f, 2.6f);
    // Floored, (1.2, 2.6) is (1, 2); rounded it is (1, 3), so (1.6, 3.0), which rounds to (2, 3),
    // fails.
    EXPECT_TRUE(a.equalsFloored(VelPoint2F(1.9f, 2.1f)));
    EXPECT_FALSE(a.equalsFloored(VelPoint2F(0.9f, 2.1f)));
    EXPECT_TRUE(a.equalsRounded(VelPoint2F(0.6f, 3.4f)));
    EXPECT_FALSE(a.equalsRounded(VelPoint2F(1.6f, 3.0f)));
    EXPECT_FALSE(a.equalsRounded(static_cast<const VelPoint2F*>(nullptr)));
}

TEST(VelPoint, Angles2D)
{
    struct Case { float x, y, degrees; };
    const Case cases[] = {{1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, -1, 315}};
    // Angles run counter-clockwise from +x in [0, 360), so (0, -1) gives 270 rather than -90.
    for (const Case& c : cases)
        EXPECT_NEAR(VelPoint2F(c.x, c.y).angleDegrees(), c.degrees, 1e-4f) << c.x << "," << c.y;

    VelPoint2F p(1.0f, 0.0f);
    // false turns counter-clockwise; true turns clockwise, taking (1, 0) to (0, -1).
    p.rotateDegrees(90.0f, false);
    EXPECT_NEAR(p.x(), 0.0f, 1e-6f);
    EXPECT_NEAR(p.y(), 1.0f, 1e-6f);
    p.set(1.0f, 0.0f);
    p.rotateDegrees(90.0f, true);
    EXPECT_NEAR(p.y(), -1.0f, 1e-6f);

    // Degrees come first, then length: 2 * (cos 60°, sin 60°) = (1, √3).
    p.setFromAngle(60.0f, 2.0f);
    EXPECT_NEAR(p.x(), 1.0f, 1e-5f);
    EXPECT_NEAR(p.y(), std::sqrt(3.0f), 1e-5f);
}

TEST(VelPoint, VectorHelpers2D)
{
    const VelPoint2F from(1, 2), to(4, 6);
    VelPoint2F p(9, 9);
    // The result is the second point minus the first: (4 - 1, 6 - 2) = (3, 4); a null operand
    // gives zero.
    p.setDifference(&from, &to);
    EXPECT_TRUE(p.equals(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(p.length(), 5.0f);
    EXPECT_FLOAT_EQ(from.distance(to), 5.0f);
    EXPECT_FLOAT_EQ(from.distanceSquared(to), 25.0f);
    EXPECT_FLOAT_EQ(to.distanceX(from), 3.0f);
    EXPECT_FLOAT_EQ(from.distanceY(to), 4.0f);
    p.normalize();
    EXPECT_NEAR(p.x(), 0.6f, 1e-6f);
    EXPECT_NEAR(p.y(), 0.8f, 1e-6f);
    p.setDifference(nullptr, &to);
    EXPECT_TRUE(p.isZero());
    p.normalize();
    EXPECT_TRUE(p.isZero());

    p.setLerp(from, to, 0.5f);
    EXPECT_TRUE(p.equals(2.5f, 4.0f));
    // t is the last argument over the one before it: 3 / 4 of (3, 4) from (1, 2) is (3.25, 5).
    p.setLerpRatio(from, to, 4.0f, 3.0f);
    EXPECT_TRUE(p.equals(3.25f, 5.0f));

    // Scaling about a pivot keeps the pivot fixed.
    p.set(3.0f, 0.0f);
    // The result is pivot + (p - pivot) * factor: (1, 2) + (2, -2) * 2 = (5, -2); a null pivot
    // changes nothing.
    p.scaleAbout(&from, 2.0f);
    EXPECT_TRUE(p.equals(5.0f, -2.0f));
    p.scaleAbout(nullptr, 3.0f);
    p.scaleAbout(&to, 1.0f);
    EXPECT_TRUE(p.equals(5.0f, -2.0f));

    VelPoint3F out(7, 7, 7);
    // z is set to 0, replacing the 7.
    to.toPoint3F(&out);
    expectPoint(out, 4, 6, 0);
    const float xy[] = {1.0f, 1.0f};
    p.setFromArray(xy);
    EXPECT_TRUE(p.isOne());
}

TEST(VelPoint, AnglesBetweenVectorsAreNeverNaN)
{
    // Normalised, this vector's dot product with itself is a rounding step
    // above 1.
    const VelPoint3F a(5.56778431f, 6.01489258f, 4.31941032f);
    // Clamping the cosine keeps this at exactly 0 rather than NaN.
    EXPECT_EQ(VelPoint3F::angleDegrees(&a, &a), 0.0f);

    const VelPoint3F over(1.0000001f, 0.0f, 0.0f);
    EXPECT_EQ(over.angleRadiansTo(VelPoint3F(1.0000001f, 0.0f, 0.0f)), 0.0f);
    EXPECT_NEAR(over.angleDegreesTo(VelPoint3F(-1.0000001f, 0.0f, 0.0f)), 180.0f, 1e-4f);

    const VelPoint2F u(1.0000001f, 0.0f);
    EXPECT_EQ(u.angleTo(u), 0.0f);
    EXPECT_FALSE(std::isnan(VelPoint2F::angleRadiansBetween(&u, &u)));

    // A zero or missing vector gives a right angle.
    EXPECT_NEAR(VelPoint3F::angleDegrees(&a, nullptr), 90.0f, 1e-4f);
    EXPECT_NEAR(VelPoint2F::angleDegreesBetween(nullptr, &u), 90.0f, 1e-4f);
    const VelPoint2F v(0.0f, 3.0f);
    EXPECT_NEAR(VelPoint2F::angleDegreesBetween(&u, &v), 90.0f, 1e-4f);
}

TEST(VelPoint, TriangleAndLineSide)
{
    const VelPoint2F a(0, 0), b(10, 0), c(0, 10);
    struct Case { float x, y; int8_t inside; };
    const Case cases[] = {{2, 2, 1}, {6, 6, 0}, {-1, 2, 0}, {0.1f, 9.8f, 1}, {5, -0.1f, 0}};
    for (const Case& k : cases) {
        const VelPoint2F p(k.x, k.y);
        EXPECT_EQ(p.isInTriangle(&a, &b, &c), k.inside) << k.x << "," << k.y;
        // Swapping b and c reverses the winding, and the answer must not change.
        EXPECT_EQ(p.isInTriangle(&a, &c, &b), k.inside) << "reversed winding";
    }
    // Going up +y, the positive side is +x; on the line is not positive.
    EXPECT_TRUE(VelPoint2F(1, 5).lineSideTest(0, 0, 0, 10));
    EXPECT_FALSE(VelPoint2F(-1, 5).lineSideTest(0, 0, 0, 10));
    EXPECT_FALSE(VelPoint2F(0, 5).lineSideTest(0, 0, 0, 10));
}

TEST(VelPoint, VectorAlgebra)
{
    VelPoint3F n;
    n.setNormal(VelPoint3F(0, 0, 0), VelPoint3F(1, 0, 0), VelPoint3F(0, 1, 0));
    expectPoint(n, 0, 0, 1);
    // planeNormal is the unnormalised cross product, so edges of length 2 give (0, 0, 4).
    expectPoint(VelPoint3F::planeNormal(VelPoint3F(0, 0, 0), VelPoint3F(2, 0, 0),
                                        VelPoint3F(0, 2, 0)),
                0, 0, 4);
    expectPoint(VelPoint3F(1, 0, 0).cross(VelPoint3F(0, 1, 0)), 0, 0, 1);

    VelPoint3F v(3, 0, 4);
    EXPECT_FLOAT_EQ(v.length(), 5.0f);
    // The sum is fused, z z + (x x + y y); written out it rounds to 10.059948.
    EXPECT_EQ(VelPoint3F(2.0f, 7.41300011f, 6.49999952f).length(), 10.0599489f);
    v.normalize();
    expectPoint(v, 0.6f, 0, 0.8f);
    VelPoint3F zero;
    zero.normalize();
    EXPECT_TRUE(zero.isZero());

    VelPoint3F d;
    const VelPoint3F from(1, 2, 3), to(4, 6, 3);
    d.set(1.0f);
    d.setDifference(&from, nullptr);
    EXPECT_TRUE(d.isZero());
    d.setDifference(&from, &to);
    expectPoint(d, 3, 4, 0);
    EXPECT_FLOAT_EQ(from.distance(to), 5.0f);
    // With two arguments z counts as 0: sqrt(9 + 16 + 49).
    EXPECT_FLOAT_EQ(VelPoint3F(3, 4, 7).distanceTo(0, 0), std::sqrt(74.0f));

    VelPoint3F l;
    l.setLerp(from, to, 0.5f);
    expectPoint(l, 2.5f, 4, 3);
    // Here t = 1 / 4: (1, 2, 3) + (3, 4, 0) / 4 = (1.75, 3, 3).
    l.setLerpRatio(from, to, 4.0f, 1.0f);
    expectPoint(l, 1.75f, 3, 3);

    // All three components must be negated; mixed signs do not match.
    EXPECT_TRUE(VelPoint3F(1, -2, 3).equalsOrNegated(VelPoint3F(-1, 2, -3)));
    EXPECT_FALSE(VelPoint3F(1, -2, 3).equalsOrNegated(VelPoint3F(-1, 2, 3)));
    EXPECT_FLOAT_EQ(VelPoint3F(1, 5, 5).maxComponent(), 5.0f);

    VelPoint3F sum = VelPoint3F::sum(from, to);
    sum /= VelPoint3F(5, 8, 6);
    expectPoint(sum, 1, 1, 1);
    expectPoint(VelPoint3F::quotient(to, 2.0f), 2, 3, 1.5f);
}

TEST(VelPoint, Rotations3D)
{
    const float half = float(M_PI / 2);
    VelPoint3F p(0, 1, 0);
    // Quarter turns are right-handed: y to z about X, z to x about Y, x to y about Z.
    p.rotateX(half);
    expectPoint(p, 0, 0, 1);
    p.rotateY(half);
    expectPoint(p, 1, 0, 0);
    p.rotateZ(half);
    expectPoint(p, 0, 1, 0);

    // The axes are the columns of Rx * Ry * Rz: turning about Z by 90 degrees.
    VelPoint3F angles(0, 0, half), xa, ya, za;
    angles.rotationAxes(&xa, &ya, &za);
    expectPoint(xa, 0, 1, 0);
    expectPoint(ya, -1, 0, 0);
    expectPoint(za, 0, 0, 1);
    // Null outputs are skipped.
    angles.rotationAxes(nullptr, nullptr, nullptr);
}

TEST(VelPoint, EulerAnglesOfDirections)
{
    struct Case { VelPoint3F dir; float pitch, yaw; };
    const Case cases[] = {
        {{0, 1, 0}, 270, 0}, {{1, 0, 0}, 0, 90}, {{0, 0, -1}, 0, 180},
        {{0, -1, 0}, 90, 0}, {{0, 0, 1}, 0, 0},  {{-1, 0, 0}, 0, 270},
    };
    for (const Case& c : cases) {
        VelPoint3F out;
        // Degrees wrap into [0, 360), so +y is pitch 270, while the radian form below gives -π/2.
        c.dir.toAnglesDegrees(&out);
        expectPoint(out, c.pitch, c.yaw, 0, 1e-3f);
    }
    VelPoint3F out;
    VelPoint3F(0, 1, 0).toAnglesRadians(&out);
    expectPoint(out, -float(M_PI / 2), 0, 0);
}

TEST(VelPoint, RandomDirectionFollowsTheSeed)
{
    VelRandomizer angles(7);
    VelPoint3F expected(0, 0, 1);
    // Two draws turn (0, 0, 1) about X and then Y; the seeded constructor must match this with
    // zero tolerance.
    expected.rotateX(angles.nextFloatUpTo(6.2831855f));
    expected.rotateY(angles.nextFloatUpTo(6.2831855f));

    VelRandomizer seeded(7);
    const VelPoint3F dir(&seeded);
    expectPoint(dir, expected.x(), expected.y(), expected.z(), 0.0f);
    EXPECT_NEAR(dir.length(), 1.0f, 1e-5f);

    // Without a randomizer, whether passed as null or as the shared one, the result is (0, 0, 1).
    expectPoint(VelPoint3F(static_cast<VelRandomizer*>(nullptr)), 0, 0, 1);
    VelRandomizer::setShared(nullptr);
    VelPoint3F p(5, 5, 5);
    p.setRandomDirection();
    expectPoint(p, 0, 0, 1);
}

TEST(VelPoint, Point3FIsThreeConsecutiveFloats)
{
    static_assert(sizeof(VelPoint3F) == 3 * sizeof(float));
    static_assert(sizeof(VelPoint2S) == 4);
    EXPECT_EQ(VelPoint3F(1, 2, 3).data()[2], 3.0f);
    // The source may overlap the point: components are copied one by one.
    float arr[4] = {1, 2, 3, 4};
    auto* q = reinterpret_cast<VelPoint3F*>(arr + 1);
    // arr + 1 overlaps the source: x takes arr[0] = 1, then y reads arr[1], already 1, and z reads
    // arr[2], also 1.
    q->setFromArray(arr);
    EXPECT_EQ(arr[1], 1.0f);
    EXPECT_EQ(arr[2], 1.0f);
    EXPECT_EQ(arr[3], 1.0f);
}

}  // namespace
