/*
 * Tests VelRotation3F, which keeps an optional axis and angle, a quaternion and a 4x4 matrix, with
 * flag bits marking which derived form is out of date. Setters mark forms stale, and reading
 * quaternion() or matrix() rebuilds what is stale and clears its flag, even on a const object.
 * copyFrom, copy construction and pointer construction each produce a rotation that can change
 * without affecting its source.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/VelRotation3F.h"

namespace {

constexpr uint8_t kBoth = VelRotation3F::QuaternionStale | VelRotation3F::MatrixStale;

TEST(VelRotation3F, HalfTurnAboutY)
{
    const VelRotation3F r(VelPoint3F(0, 1, 0), float(M_PI));
    const double* m = r.matrix();
    EXPECT_NEAR(m[0], -1.0, 1e-6);
    EXPECT_NEAR(m[5], 1.0, 1e-6);
    EXPECT_NEAR(m[10], -1.0, 1e-6);
    // Once matrix() has been read, no flag is left set.
    EXPECT_EQ(r.flags(), 0);
}

TEST(VelRotation3F, FlagsFollowChangesAndReads)
{
    VelRotation3F r;
    // A new rotation has no axis and only its matrix marked stale.
    EXPECT_EQ(r.flags(), VelRotation3F::MatrixStale);
    EXPECT_EQ(r.axis(), nullptr);
    // The zero quaternion's matrix is the identity.
    EXPECT_EQ(r.matrix()[0], 1.0);
    EXPECT_EQ(r.flags(), 0);

    const VelPoint3F z(0, 0, 1);
    r.setAxis(&z);
    // Setting an axis marks both the quaternion and the matrix stale.
    EXPECT_EQ(r.flags(), kBoth);
    r.setAngle(float(M_PI / 2));
    r.quaternion();
    // Reading the quaternion rebuilds it and clears only its own flag.
    EXPECT_EQ(r.flags(), VelRotation3F::MatrixStale);
    EXPECT_FLOAT_EQ(r.quaternion()->z(), 0.70710677f);
    EXPECT_NEAR(r.matrix()[1], 1.0, 1e-6);
    EXPECT_EQ(r.flags(), 0);

    // A set quaternion is fresh and drops the axis.
    const VelQuaternion4F q(1, 0, 0, 0);
    r.setQuaternion(&q);
    EXPECT_EQ(r.axis(), nullptr);
    EXPECT_EQ(r.flags(), VelRotation3F::MatrixStale);
    EXPECT_NEAR(r.matrix()[5], -1.0, 1e-6);

    // Without an axis an angle keeps the current quaternion.
    r.setAngle(0.3f);
    // Both flags are set, yet the quaternion reads back unchanged because there is no axis to
    // rebuild it from.
    EXPECT_EQ(r.flags(), kBoth);
    EXPECT_TRUE(r.quaternion()->equals(q));
    EXPECT_NEAR(r.matrix()[5], -1.0, 1e-6);

    r.setQuaternion(nullptr);
    EXPECT_TRUE(r.quaternion()->equals(q));
}

TEST(VelRotation3F, NullAxisCreatesTheZeroAxis)
{
    VelRotation3F r;
    r.setAxis(nullptr);
    ASSERT_NE(r.axis(), nullptr);
    EXPECT_TRUE(r.axis()->isZero());
    const VelRotation3F fromNull(static_cast<const VelPoint3F*>(nullptr), 1.0f);
    ASSERT_NE(fromNull.axis(), nullptr);
    EXPECT_TRUE(fromNull.axis()->isZero());
}

TEST(VelRotation3F, CopyFromRefreshesTheSource)
{
    VelRotation3F source(VelPoint3F(0, 0, 1), 0.0f);
    source.setAngle(float(M_PI / 2));
    ASSERT_EQ(source.flags(), kBoth);

    VelRotation3F copy;
    copy.copyFrom(&source);
    // copyFrom brings the source up to date first, so both end with no flags set.
    EXPECT_EQ(source.flags(), 0);
    EXPECT_EQ(copy.flags(), 0);
    ASSERT_NE(copy.axis(), nullptr);
    EXPECT_TRUE(copy.axis()->equals(VelPoint3F(0, 0, 1)));
    EXPECT_EQ(copy.angle(), source.angle());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(copy.matrix()[i], source.matrix()[i]) << i;

    // Copies own their parts: changing one leaves the other.
    VelRotation3F byValue = copy;
    byValue.setAngle(0.0f);
    EXPECT_NEAR(byValue.matrix()[0], 1.0, 1e-6);
    EXPECT_NEAR(copy.matrix()[0], 0.0, 1e-6);

    const VelRotation3F fromPointer(&source);
    EXPECT_TRUE(fromPointer.quaternion()->equals(*source.quaternion()));
    copy.copyFrom(nullptr);
    // A null source leaves the copy, axis included, as it was.
    EXPECT_NE(copy.axis(), nullptr);
}

}  // namespace
