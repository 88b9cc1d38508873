/*
 * Tests a float quaternion stored as x, y, z, w: construction, axis-angle and Euler conversion,
 * products, inverse, normalising, slerp, rotation matrices and point rotation. Helpers build turns
 * from an axis and degrees, and table-driven cases compare each result component by component,
 * with an absolute tolerance wherever an expected value may be zero. Several methods write into an
 * out-parameter and return a scale factor, which the tests check as well.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/VelQuaternion4F.h"

namespace {

void expectQuat(const VelQuaternion4F& q, float x, float y, float z, float w)
{
    EXPECT_FLOAT_EQ(q.x(), x);
    EXPECT_FLOAT_EQ(q.y(), y);
    EXPECT_FLOAT_EQ(q.z(), z);
    EXPECT_FLOAT_EQ(q.w(), w);
}

// Some expected components are zero: compare those with an absolute bound.
void expectQuatNear(const VelQuaternion4F& q, float x, float y, float z, float w,
                    float tol = 1e-6f)
{
    EXPECT_NEAR(q.x(), x, tol);
    EXPECT_NEAR(q.y(), y, tol);
    EXPECT_NEAR(q.z(), z, tol);
    EXPECT_NEAR(q.w(), w, tol);
}

// setAxisAngleDegrees fills an existing quaternion, so the helper starts from a default one and
// returns the filled copy.
VelQuaternion4F aboutAxis(float x, float y, float z, float degrees)
{
    VelQuaternion4F q;
    const VelPoint3F axis(x, y, z);
    q.setAxisAngleDegrees(&axis, degrees);
    return q;
}

TEST(VelQuaternion4F, DefaultIsZeroNotIdentity)
{
    // A default quaternion has all four components zero; only setIdentity gives w = 1.
    expectQuat(VelQuaternion4F(), 0, 0, 0, 0);
    VelQuaternion4F q(1, 2, 3, 4);
    q.setIdentity();
    expectQuat(q, 0, 0, 0, 1);
}

TEST(VelQuaternion4F, AxisAngleRoundTrip)
{
    const VelQuaternion4F q = aboutAxis(0, 0, 1, 90);
    // 90 degrees about Z has a half angle of 45 degrees, so z = sin 45° and w = cos 45°, both
    // about 0.70710677.
    expectQuat(q, 0, 0, 0.70710677f, 0.70710677f);
    EXPECT_FLOAT_EQ(q.angle(), float(M_PI / 2));
    VelPoint3F axis;
    q.axis(&axis);
    EXPECT_FLOAT_EQ(axis.z(), 1.0f);
    EXPECT_EQ(axis.x(), 0.0f);

    VelQuaternion4F identity;
    identity.setIdentity();
    identity.axis(&axis);
    // The identity carries no rotation, so its axis comes back as the zero vector and its angle as
    // 0.
    EXPECT_TRUE(axis.isZero());
    EXPECT_EQ(identity.angle(), 0.0f);
    // w beyond -1 (rounding) still answers a full half turn.
    EXPECT_FLOAT_EQ(VelQuaternion4F(0, 0, 0, -1.0000001f).angle(), 2.0f * 3.14159274f);
}

TEST(VelQuaternion4F, ProductOfQuarterTurns)
{
    const VelQuaternion4F rx = aboutAxis(1, 0, 0, 90);
    const VelQuaternion4F ry = aboutAxis(0, 1, 0, 90);
    VelQuaternion4F q;
    q.setProduct(&rx, &ry);
    // A quarter turn about X combined with a quarter turn about Y gives (0.5, 0.5, 0.5, 0.5).
    expectQuat(q, 0.5f, 0.5f, 0.5f, 0.5f);
    // Order matters: Y then X gives a different z.
    q.setProduct(&ry, &rx);
    expectQuat(q, 0.5f, 0.5f, -0.5f, 0.5f);
}

TEST(VelQuaternion4F, InverseDividesTheConjugateByTheLength)
{
    VelQuaternion4F out;
    // The returned 0.5 is the reciprocal of the length 2, and the written result is (0, 0, 0, 1).
    EXPECT_FLOAT_EQ(VelQuaternion4F(0, 0, 0, 2).inverse(&out), 0.5f);
    expectQuat(out, 0, 0, 0, 1);
    const VelQuaternion4F q = aboutAxis(0, 0, 1, 90);
    q.inverse(&out);
    // For a unit quaternion only the vector part changes sign.
    expectQuat(out, 0, 0, -0.70710677f, 0.70710677f);
    VelQuaternion4F rel;
    rel.setRelative(&q, &q);
    expectQuatNear(rel, 0, 0, 0, 1);
}

TEST(VelQuaternion4F, ZeroQuaternionStaysZero)
{
    VelQuaternion4F zero;
    // A zero quaternion returns 0 from normalize and keeps all components at zero.
    EXPECT_EQ(zero.normalize(), 0.0f);
    expectQuat(zero, 0, 0, 0, 0);
    VelQuaternion4F out(1, 2, 3, 4);
    EXPECT_EQ(zero.inverse(&out), 0.0f);
    // The zero inverse overwrites out completely, replacing the earlier (1, 2, 3, 4).
    expectQuat(out, 0, 0, 0, 0);

    VelQuaternion4F q(0, 3, 0, 4);
    // (0, 3, 0, 4) has length 5; the call returns 1/5 = 0.2 and scales the components to (0, 0.6,
    // 0, 0.8).
    EXPECT_FLOAT_EQ(q.normalize(), 0.2f);
    expectQuat(q, 0, 0.6f, 0, 0.8f);
}

TEST(VelQuaternion4F, SlerpTable)
{
    VelQuaternion4F identity;
    identity.setIdentity();
    const VelQuaternion4F quarter(0, 0, 0.7071068f, 0.7071068f);
    VelQuaternion4F smallTurn;
    const VelPoint3F z(0, 0, 1);
    // The expected values below treat this angle as radians, unlike the degree form used by
    // aboutAxis.
    smallTurn.setAxisAngle(&z, 0.01f);
    // Halfway from the identity to a quarter turn about Z is an eighth turn: z = sin 22.5° ≈
    // 0.38268 and w = cos 22.5° ≈ 0.92388. For the 0.01 rad turn the expected values are the plain
    // average: z = sin(0.005) / 2 and w = (1 + cos 0.005) / 2.
    const struct {
        VelQuaternion4F a, b;
        float t;
        VelQuaternion4F expected;
    } cases[] = {
        {identity, quarter, 0.5f, {0, 0, 0.38268346f, 0.92387956f}},
        {identity, quarter, 0.0f, identity},
        {identity, quarter, 1.0f, quarter},
        // Above the threshold the weights are linear; no normalising after.
        {identity, smallTurn, 0.5f, {0, 0, 0.0024999895f, 0.99999374f}},
    };
    for (const auto& c : cases) {
        VelQuaternion4F q;
        q.slerp(&c.a, &c.b, c.t);
        SCOPED_TRACE(c.t);
        expectQuatNear(q, c.expected.x(), c.expected.y(), c.expected.z(), c.expected.w(), 2e-7f);
    }
}

TEST(VelQuaternion4F, SlerpTowardTheNegationTakesTheShortArc)
{
    const VelQuaternion4F q = aboutAxis(0.6f, 0.8f, 0, 50);
    VelQuaternion4F minusQ(q);
    minusQ.negate();
    for (float t : {0.0f, 0.3f, 1.0f}) {
        VelQuaternion4F r;
        // q and -q stand for the same rotation, so every t must give back q itself.
        r.slerp(&q, &minusQ, t);
        SCOPED_TRACE(t);
        expectQuatNear(r, q.x(), q.y(), q.z(), q.w(), 1e-6f);
    }
    // The caller's quaternion is not negated.
    EXPECT_EQ(minusQ.w(), -q.w());
}

TEST(VelQuaternion4F, ToMatrix)
{
    double m[16];
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    VelQuaternion4F q;
    // Even the zero quaternion yields the identity matrix exactly.
    q.toMatrix(m);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], identity[i]) << "zero quaternion, element " << i;
    q.setIdentity();
    q.toMatrix(m);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], identity[i]) << "identity, element " << i;

    // 90 degrees about Z turns X into Y: column 0 is (0, 1, 0).
    aboutAxis(0, 0, 1, 90).toMatrix(m);
    EXPECT_NEAR(m[0], 0.0, 1e-6);
    EXPECT_NEAR(m[1], 1.0, 1e-6);
    // Elements 0 to 3 form column 0, so elements 1 and 4 hold sin 90° and -sin 90°.
    EXPECT_NEAR(m[4], -1.0, 1e-6);
    VelPoint3F p(1, 0, 0);
    aboutAxis(0, 0, 1, 90).rotatePoint(&p);
    EXPECT_NEAR(p.x(), 0.0f, 1e-6f);
    EXPECT_NEAR(p.y(), 1.0f, 1e-6f);
}

TEST(VelQuaternion4F, EulerAxesFollowTheFormula)
{
    // A lone z turns about X, a lone x about Y, a lone y about Z.
    const struct {
        VelPoint3F angles;
        VelQuaternion4F expected;
    } cases[] = {
        {{0, 0, 1}, {0.47942554f, 0, 0, 0.87758255f}},
        {{1, 0, 0}, {0, 0.47942554f, 0, 0.87758255f}},
        {{0, 1, 0}, {0, 0, 0.47942554f, 0.87758255f}},
    };
    for (const auto& c : cases) {
        VelQuaternion4F q;
        // Each Euler angle of 1 radian has a half angle of 0.5: sin 0.5 ≈ 0.4794 goes to the
        // matching component and cos 0.5 ≈ 0.8776 to w.
        q.setFromEulerRadians(&c.angles);
        expectQuatNear(q, c.expected.x(), c.expected.y(), c.expected.z(), c.expected.w());
    }
}

TEST(VelQuaternion4F, ToEulerOnFixedValues)
{
    const float s = 0.24740396f, c = 0.96891242f;  // half of 0.5 rad
    const struct {
        VelQuaternion4F q;
        float x, y, z;
    } cases[] = {
        {{s, 0, 0, c}, 0, -0.5f, 0},
        {{0, s, 0, c}, -0.5f, 0, 0},
        {{0, 0, s, c}, 0, 0, -0.5f},
    };
    for (const auto& k : cases) {
        VelPoint3F e;
        // A 0.5 rad turn reads back as -0.5 in another slot: a turn about X lands in y, about Y in
        // x and about Z in z.
        k.q.toEulerRadians(&e);
        EXPECT_NEAR(e.x(), k.x, 1e-6f);
        EXPECT_NEAR(e.y(), k.y, 1e-6f);
        EXPECT_NEAR(e.z(), k.z, 1e-6f);
    }
}

}  // namespace
