/*
 * Draws with the debug helpers into the GL test window and reads pixels back to check where lines
 * and rectangles land and which client states and capabilities each helper leaves set. Unless a
 * test loads its own projection, identity matrices map -1..1 onto the window, so toPixel with
 * extent 1 converts scene to window coordinates. TearDown disables the vertex, colour and
 * texture-coordinate arrays so no test inherits another's array state.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>

#include "math/VelDebugDraw.h"
#include "math/VelVolumes.h"
#include "support/GLTestContext.h"

namespace {

using veltest::kGLWindowSize;

// Any pixel within `r` of (x, y) (bottom-left origin) not black.
bool litNear(int x, int y, int r = 1)
{
    // Scans a (2r + 1)-pixel square; r = 0 checks the single pixel.
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            unsigned char rgba[4];
            veltest::readPixel(x + dx, y + dy, rgba);
            if (rgba[0] || rgba[1] || rgba[2])
                return true;
        }
    return false;
}

// Window pixel of a coordinate under an orthographic view of -extent..extent.
int toPixel(float v, float extent) { return int((v + extent) / (2 * extent) * kGLWindowSize); }

class DebugDrawTest : public veltest::GLTest {
protected:
    void TearDown() override
    {
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
};

TEST_F(DebugDrawTest, WireSphereRingsAndMeridians)
{
    // Extent 1.2 keeps the unit sphere's outline inside the window; toPixel maps −1.2 to 0 and 1.2
    // to kGLWindowSize.
    constexpr float e = 1.2f;
    glMatrixMode(GL_PROJECTION);
    glOrtho(-e, e, -e, e, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glEnableClientState(GL_COLOR_ARRAY);
    drawWireSphere(1.0f);
    // The equator and the 45-degree ring cross x = 0; nothing lies at y = 0.5.
    EXPECT_TRUE(litNear(toPixel(0, e), toPixel(0, e)));
    // 0.7071 is sin 45°, where the 45-degree ring crosses x = 0 in this view; x = 1.1 lies one
    // step past the outline and must be dark.
    EXPECT_TRUE(litNear(toPixel(0, e), toPixel(0.7071f, e)));
    EXPECT_FALSE(litNear(toPixel(0, e), toPixel(0.5f, e)));
    // The meridian through longitude 0 and 180 is the outline.
    EXPECT_TRUE(litNear(toPixel(1, e), toPixel(0, e)));
    EXPECT_FALSE(litNear(toPixel(1.1f, e), toPixel(0, e), 0));
    // The helper leaves the vertex array enabled and the colour array disabled, though the test
    // enabled it beforehand.
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    // The matrix is restored.
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    EXPECT_EQ(m[0], 1.0);
}

TEST_F(DebugDrawTest, BoxOutline)
{
    const VelBox3F box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
    // Only the outline is drawn: the centre stays dark within three pixels.
    box.drawWireframe();
    EXPECT_TRUE(litNear(toPixel(-0.5f, 1), toPixel(0.2f, 1)));
    EXPECT_TRUE(litNear(toPixel(0.5f, 1), toPixel(-0.3f, 1)));
    EXPECT_TRUE(litNear(toPixel(0.1f, 1), toPixel(0.5f, 1)));
    EXPECT_FALSE(litNear(toPixel(0, 1), toPixel(0, 1), 3));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
}

TEST_F(DebugDrawTest, CubeDrawsAroundTheCurrentOrigin)
{
    // The cube is centred at (0.6, 0.6, 0) but drawn around the current origin: after translating
    // by −0.5 its faces at ±0.25 show at x −0.75 and −0.25, and nothing appears near its own
    // centre.
    const VelCube3F cube(0.6f, 0.6f, 0, 0.25f, 0.25f, 0.25f);
    glTranslatef(-0.5f, 0, 0);
    cube.drawEdges();
    EXPECT_TRUE(litNear(toPixel(-0.75f, 1), toPixel(0, 1)));
    EXPECT_TRUE(litNear(toPixel(-0.25f, 1), toPixel(0.1f, 1)));
    EXPECT_FALSE(litNear(toPixel(0.6f, 1), toPixel(0.35f, 1), 3));
    EXPECT_FALSE(litNear(toPixel(-0.5f, 1), toPixel(0, 1), 3));
}

TEST_F(DebugDrawTest, RaysFadeFromGreenToRed)
{
    const VelPoint3F origin(-0.8f, 0.1f, 0), direction(1, 0, 0);
    glEnable(GL_TEXTURE_2D);
    // The ray spans x −0.8..0.8 at y 0.1; near its start green dominates, near its end red.
    // drawRay also turns 2D texturing off and leaves the colour array on.
    drawRay(&origin, &direction, 1.6f);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
    unsigned char start[4], end[4];
    const int row = toPixel(0.1f, 1);
    veltest::readPixel(toPixel(-0.75f, 1), row, start);
    veltest::readPixel(toPixel(0.75f, 1), row, end);
    EXPECT_GT(start[1], 200);
    EXPECT_LT(start[0], 60);
    EXPECT_GT(end[0], 200);
    EXPECT_LT(end[1], 60);

    glClear(GL_COLOR_BUFFER_BIT);
    const VelPoint3F v(0.1f, 0.8f, 0);
    // With a zero second argument nothing is lit near (0.1, 0.8).
    drawVector(&v, 0.0f);
    EXPECT_FALSE(litNear(toPixel(0.1f, 1), toPixel(0.8f, 1), 2));
}

TEST_F(DebugDrawTest, Rects)
{
    glEnable(GL_TEXTURE_2D);
    const VelPoint3F origin(-0.5f, -0.5f, 0);
    const VelSize2F size(0.4f, 1.0f);
    // Covers x −0.5..−0.1, y −0.5..0.5 and is filled, so (−0.3, 0.4) is lit and (0.1, 0) is not;
    // texturing ends disabled.
    drawRect(&origin, &size);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(litNear(toPixel(-0.3f, 1), toPixel(0.4f, 1), 0));
    EXPECT_FALSE(litNear(toPixel(0.1f, 1), toPixel(0, 1), 0));

    // Covers x 0.2..0.7, y −0.9..−0.4 and leaves the texture-coordinate array enabled.
    drawTexturedRect(0.2f, -0.9f, 0, 0.5f, 0.5f);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_TRUE(litNear(toPixel(0.4f, 1), toPixel(-0.6f, 1), 0));

    glMatrixMode(GL_PROJECTION);
    // A pixel-unit projection: the 10 × 8 rectangle at (40, 40) lights (45, 44) but not (45, 50)
    // above it or (38, 44) to its left.
    glOrtho(0, kGLWindowSize, 0, kGLWindowSize, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glClear(GL_COLOR_BUFFER_BIT);
    drawTexturedRectI(40, 40, 10, 8);
    EXPECT_TRUE(litNear(45, 44, 0));
    EXPECT_FALSE(litNear(45, 50, 0));
    EXPECT_FALSE(litNear(38, 44, 0));
}

}  // namespace
