/*
 * Tests 4x4 double-matrix inversion, point projection and unprojection, and the calls that build
 * or multiply GL projection and modelview matrices. Matrices are 16 doubles in column-major order,
 * so a translation sits in elements 12 to 14. Pure math cases run as plain tests, while cases that
 * change GL state use the GLTest fixture and read the result back with glGetDoublev.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>

#include "math/VelProjection.h"
#include "support/GLTestContext.h"

namespace {

const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void expectMatrix(const double* got, const double* want, double tol = 0.0)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i], want[i], tol) << "element " << i;
}

// Reads whichever modelview matrix is current, so it needs the GL context that the fixture
// provides.
void modelView(double* m) { glGetDoublev(GL_MODELVIEW_MATRIX, m); }

TEST(VelProjection, InvertMatrix)
{
    double out[16] = {};
    EXPECT_EQ(invertMatrix4x4d(kIdentity, out), 1);
    expectMatrix(out, kIdentity);

    const double scaleMove[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    // Scale 2 with translation (1, 2, 3) inverts to scale 0.5 with translation -0.5 times (1, 2,
    // 3), that is (-0.5, -1, -1.5).
    const double inverse[16] = {0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0.5, 0, -0.5, -1, -1.5, 1};
    EXPECT_EQ(invertMatrix4x4d(scaleMove, out), 1);
    expectMatrix(out, inverse);

    double inPlace[16];
    std::copy(scaleMove, scaleMove + 16, inPlace);
    // Source and destination may be the same array; the result matches the separate-buffer case.
    EXPECT_EQ(invertMatrix4x4d(inPlace, inPlace), 1);
    expectMatrix(inPlace, inverse);

    // Row 1 all zero: singular, dst untouched.
    const double zeroRow[16] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 1, 0, 4, 0, 0, 1};
    double untouched[16];
    std::copy(kIdentity, kIdentity + 16, untouched);
    EXPECT_EQ(invertMatrix4x4d(zeroRow, untouched), 0);
    expectMatrix(untouched, kIdentity);
}

TEST(VelProjection, ProjectAndUnproject)
{
    const int32_t viewport[4] = {0, 0, 100, 100};
    double x = 0, y = 0, z = 0;
    // With identity matrices the origin maps to normalised (0, 0, 0): window x is (0 + 1) / 2 *
    // 100 = 50, likewise y, and depth is (0 + 1) / 2 = 0.5.
    ASSERT_EQ(projectGL(0, 0, 0, kIdentity, kIdentity, viewport, &x, &y, &z), 1);
    EXPECT_DOUBLE_EQ(x, 50);
    EXPECT_DOUBLE_EQ(y, 50);
    EXPECT_DOUBLE_EQ(z, 0.5);
    double ox = 9, oy = 9, oz = 9;
    ASSERT_EQ(unprojectGL(x, y, z, kIdentity, kIdentity, viewport, &ox, &oy, &oz), 1);
    EXPECT_NEAR(ox, 0, 1e-12);
    EXPECT_NEAR(oy, 0, 1e-12);
    EXPECT_NEAR(oz, 0, 1e-12);
    // w = 0 after projection.
    const double flat[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(projectGL(0, 0, 0, kIdentity, flat, viewport, &x, &y, &z), 0);
}

class VelProjectionGL : public veltest::GLTest {
};

TEST_F(VelProjectionGL, PerspectiveAndLookAt)
{
    glMatrixMode(GL_PROJECTION);
    perspectiveGL(90, 1, 1, 10);
    double p[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    // GL keeps its matrices in single precision.
    EXPECT_NEAR(p[0], 1.0, 1e-6);
    // With fovy 90, aspect 1, near 1 and far 10, element 0 is 1 / tan 45° = 1, element 10 is (10 +
    // 1) / (1 - 10) = -11/9 and element 14 is 2 * 10 * 1 / (1 - 10) = -20/9.
    EXPECT_NEAR(p[10], -11.0 / 9.0, 1e-6);
    EXPECT_NEAR(p[14], -20.0 / 9.0, 1e-6);
    EXPECT_EQ(p[11], -1.0);
    glMatrixMode(GL_MODELVIEW);
    lookAtGL(0, 0, 5, 0, 0, 0, 0, 1, 0);
    double m[16];
    modelView(m);
    const double back[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1};
    expectMatrix(m, back, 1e-6);
}

TEST_F(VelProjectionGL, MultiplyBasis)
{
    glTranslatef(1, 2, 3);
    const VelPoint3F x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // The earlier translation survives, so the basis is multiplied onto the current matrix rather
    // than loaded.
    multiplyBasisGL(&z, &x, &y);
    double m[16];
    modelView(m);
    const double moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    expectMatrix(m, moved);

    // The columns are x, y and z in that order.
    glLoadIdentity();
    multiplyBasisGL(&x, &y, &z);
    modelView(m);
    // Read back, column 0 holds the second argument, column 1 the third and column 2 the first.
    const double swapped[16] = {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    expectMatrix(m, swapped);
}

TEST_F(VelProjectionGL, OrientTowards)
{
    const VelPoint3F eye(0, 0, 5), origin(0, 0, 0), up(0, 1, 0);
    orientTowardsGL(&eye, &origin, &up);
    double m[16];
    modelView(m);
    const double translation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1};
    expectMatrix(m, translation);

    // Without an eye, only the rotation that looks along -target.
    glLoadIdentity();
    const VelPoint3F ahead(1, 0, 0);
    orientTowardsGL(nullptr, &ahead, &up);
    modelView(m);
    const double turned[16] = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1};
    expectMatrix(m, turned);

    // An up vector leaning toward the view still gives unit X and up axes.
    glLoadIdentity();
    const VelPoint3F leaning(0, 1, 1);
    // For the view direction (0, 0, -1), crossing with (0, 1, 1) gives (1, 0, 0), so a unit X axis
    // and an up of (0, 1, 0) are expected although the given up has length √2.
    orientTowardsGL(&eye, &origin, &leaning);
    modelView(m);
    EXPECT_FLOAT_EQ(float(m[0]), 1.0f);
    EXPECT_FLOAT_EQ(float(m[5]), 1.0f);
    EXPECT_FLOAT_EQ(float(m[14]), -5.0f);
}

}  // namespace
