/*
 * Tests VelGLMatrix4x4, sixteen doubles in column-major order with the translation in elements
 * 12–14. It covers setup and copying, point transforms and basis vectors, rotation-only and full
 * inversion, and, on the GL fixture, loading and multiplying the GL matrix stacks and reading them
 * back.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>

#include "math/VelGLMatrix4x4.h"
#include "support/GLTestContext.h"

namespace {

const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// 90 degrees about Z, translated by (1, 2, 3).
const double kTurnZ[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};

void expectMatrix(const double* got, const double* want)
{
    // Exact equality: every expected element is exactly representable.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(got[i], want[i]) << "element " << i;
}

TEST(VelGLMatrix4x4, StartsAtZeroAndSetsTheIdentity)
{
    // A new matrix is all zeros; setIdentity(true) resets the 3x3 part and keeps the translation,
    // false resets both; init(nullptr) zeros everything.
    VelGLMatrix4x4 m;
    const double zeros[16] = {};
    expectMatrix(m.data(), zeros);
    m.setData(kTurnZ);
    m.setIdentity(true);
    const double kept[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    expectMatrix(m.data(), kept);
    m.setIdentity(false);
    expectMatrix(m.data(), kIdentity);
    // init over existing values starts again from the source.
    m.init(nullptr);
    expectMatrix(m.data(), zeros);
    m.init(kTurnZ);
    expectMatrix(m.data(), kTurnZ);

    // Copies own their elements.
    VelGLMatrix4x4 copy = m;
    // Clearing the copy's translation leaves the original's z at 3.
    copy.clearTranslation();
    EXPECT_EQ(m.translationZ(), 3.0);
}

TEST(VelGLMatrix4x4, VectorsAndTransformedPoints)
{
    VelGLMatrix4x4 m;
    m.setIdentity();
    m.translationData()[0] = 1;
    m.translationData()[1] = 2;
    m.translationData()[2] = 3;
    const VelPoint3F p(1, 1, 1);
    // (1, 1, 1) + (1, 2, 3) = (2, 3, 4); the out-parameter form and VelPoint3F::transform agree.
    EXPECT_TRUE(m.transformPoint(&p).equals(VelPoint3F(2, 3, 4)));
    VelPoint3F out;
    m.transformPoint(&out, &p);
    EXPECT_TRUE(out.equals(VelPoint3F(2, 3, 4)));
    VelPoint3F moved(p);
    moved.transform(&m);
    EXPECT_TRUE(moved.equals(VelPoint3F(2, 3, 4)));

    const VelGLMatrix4x4 turn(kTurnZ);
    EXPECT_TRUE(turn.translation().equals(VelPoint3F(1, 2, 3)));
    // Right, up and forward are the 3x3 rows, forward negated: rows (0, −1, 0), (1, 0, 0), (0, 0,
    // 1).
    EXPECT_TRUE(turn.rightVector().equals(VelPoint3F(0, -1, 0)));
    turn.upVector(&out);
    EXPECT_TRUE(out.equals(VelPoint3F(1, 0, 0)));
    EXPECT_TRUE(turn.forwardVector().equals(VelPoint3F(0, 0, -1)));
    const VelPoint3F x(1, 0, 0);
    // x rotates to (0, 1, 0), then moves by (1, 2, 3) to (1, 3, 3).
    EXPECT_TRUE(turn.transformPoint(&x).equals(VelPoint3F(1, 3, 3)));
}

TEST(VelGLMatrix4x4, InvertRotation)
{
    VelGLMatrix4x4 m(kTurnZ);
    // The rotation inverse is its transpose; true also zeroes the translation, false keeps it.
    ASSERT_TRUE(m.invertRotation(true));
    const double transposed[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    expectMatrix(m.data(), transposed);

    VelGLMatrix4x4 kept(kTurnZ);
    ASSERT_TRUE(kept.invertRotation(false));
    EXPECT_EQ(kept.translationY(), 2.0);

    // 1/det is rounded to single precision: 1/3 is not the double third.
    VelGLMatrix4x4 scaled;
    scaled.setIdentity();
    scaled.data()[0] = 3;
    ASSERT_TRUE(scaled.invertRotation(true));
    // Each element is cofactor × 1/det with det 3: cofactors 1 and 3.
    EXPECT_EQ(scaled.data()[0], double(1.0f / 3.0f));
    EXPECT_EQ(scaled.data()[5], 3.0 * double(1.0f / 3.0f));

    // A singular 3x3 part (column 2 is zero) changes nothing.
    double singular[16] = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 0, 7, 1, 2, 3, 1};
    VelGLMatrix4x4 s(singular);
    EXPECT_FALSE(s.invertRotation(true));
    expectMatrix(s.data(), singular);
}

TEST(VelGLMatrix4x4, FullInverse)
{
    VelGLMatrix4x4 m(kTurnZ);
    // The inverse takes the turned x back to (1, 0, 0); an all-zero matrix is singular, so invert
    // returns false.
    ASSERT_TRUE(m.invert());
    const VelPoint3F moved(1, 3, 3);
    EXPECT_TRUE(m.transformPoint(&moved).equals(VelPoint3F(1, 0, 0)));
    VelGLMatrix4x4 zero;
    EXPECT_FALSE(zero.invert());
}

class VelGLMatrix4x4GL : public veltest::GLTest {
};

TEST_F(VelGLMatrix4x4GL, LoadsAndMultipliesOnTheStacks)
{
    const VelGLMatrix4x4 turn(kTurnZ);
    glMatrixMode(GL_PROJECTION);
    // loadIntoGL selects modelview before loading, although projection was selected.
    turn.loadIntoGL();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    double back[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, back);
    expectMatrix(back, kTurnZ);
    VelGLMatrix4x4 read;
    read.loadFromGL();
    expectMatrix(read.data(), kTurnZ);

    // The turn times itself: 180 degrees with the translation turned once.
    turn.multiplyGL();
    read.loadFromGL();
    const double twice[16] = {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, -1, 3, 6, 1};
    expectMatrix(read.data(), twice);

    // The projection forms leave projection selected, so the last line selects modelview again.
    turn.loadProjectionIntoGL();
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);
    turn.multiplyProjectionGL();
    VelGLMatrix4x4 projection;
    projection.loadProjectionFromGL();
    expectMatrix(projection.data(), twice);
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace
