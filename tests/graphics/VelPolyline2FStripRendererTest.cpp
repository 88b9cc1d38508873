/*
 * Tests for the strip renderer, which turns a two-dimensional polyline into a ribbon with two
 * vertices per point, each offset by half the width across the local direction. The first group
 * covers building and incremental update as the polyline grows or is cleared, path type checks,
 * and the colour and texture arrays that the flags switch on. The GL group draws into a small
 * window through the test context and reads pixels back. Reference counts confirm that the
 * renderer retains its path.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cstdio>
#include <vector>

#include "anim/VelBezier.h"
#include "anim/VelPolyline2F.h"
#include "core/VelRef.h"
#include "graphics/VelPolyline2FStripRenderer.h"
#include "support/GLTestContext.h"

namespace {

// Builds a polyline with the given capacity; adopt takes over the reference from new instead of
// adding one, so the handle alone owns it.
VelRef<VelPolyline2F> polyline(std::initializer_list<VelPoint2F> points, uint32_t capacity = 4)
{
    auto line = VelRef<VelPolyline2F>::adopt(new VelPolyline2F(capacity, 0));
    for (const VelPoint2F& p : points)
        line->appendPoint(&p);
    return line;
}

void expectVertex(const VelPolyline2FStripRenderer& r, uint32_t v, float x, float y)
{
    ASSERT_NE(r.vertices(), nullptr);
    EXPECT_NEAR(r.vertices()[v].x(), x, 1e-4f) << "vertex " << v;
    EXPECT_NEAR(r.vertices()[v].y(), y, 1e-4f) << "vertex " << v;
}

// Each point owns eight colour floats, one RGBA for each of its two vertices, so both halves are
// checked against the same rgba.
void expectPointColour(const VelPolyline2FStripRenderer& r, uint32_t i, const float (&rgba)[4])
{
    ASSERT_NE(r.colours(), nullptr);
    for (int k = 0; k < 8; ++k)
        EXPECT_FLOAT_EQ(r.colours()[8 * i + k], rgba[k % 4]) << "point " << i << " float " << k;
}

TEST(VelPolyline2FStripRenderer, BuildsAndFollowsAGrowingPolyline)
{
    auto line = polyline({{0, 0}, {10, 0}});
    VelPolyline2FStripRenderer ribbon;
    EXPECT_EQ(ribbon.numDimensions(), 2);
    EXPECT_EQ(ribbon.pathKind(), 1);
    ribbon.setWidth(2.0f);
    // Width 2 puts each vertex 1 unit either side of the line, so direction (1, 0) gives (0, 1)
    // and (0, -1) at the first point. size is 4, the polyline's capacity, not the two built
    // points.
    EXPECT_EQ(ribbon.setPath(line.get()), 0);
    EXPECT_EQ(line->retainCount(), 2);
    EXPECT_EQ(ribbon.builtCount(), 2u);
    EXPECT_EQ(ribbon.size(), 4u);
    expectVertex(ribbon, 0, 0, 1);
    expectVertex(ribbon, 1, 0, -1);
    expectVertex(ribbon, 2, 10, 1);
    expectVertex(ribbon, 3, 10, -1);
    // With no new point, update answers 2.
    EXPECT_EQ(ribbon.update(), 2);

    // The new point turns 90 degrees: point 1 goes across the 45-degree
    // sum of its segments.
    line->appendPoint(10, 10);
    EXPECT_EQ(ribbon.update(), 0);
    EXPECT_EQ(ribbon.builtCount(), 3u);
    // Point 1's direction is (1,0)+(0,1) normalised, (0.7071, 0.7071); the offset stays 1 long, at
    // (-0.7071, 0.7071).
    expectVertex(ribbon, 2, 10 - 0.70710678f, 0.70710678f);
    expectVertex(ribbon, 3, 10 + 0.70710678f, -0.70710678f);
    // Point 2 faces (0, 1), so its vertices sit at x 9 and 11.
    expectVertex(ribbon, 4, 9, 10);
    expectVertex(ribbon, 5, 11, 10);

    // Past the capacity the polyline grows and the arrays follow.
    line->appendPoint(20, 10);
    line->appendPoint(30, 10);
    EXPECT_EQ(ribbon.update(), 0);
    EXPECT_EQ(ribbon.size(), line->capacity());
    expectVertex(ribbon, 2, 10 - 0.70710678f, 0.70710678f);
    // Vertex 9 is the second vertex of point 4, one unit below (30, 10); point 1's vertices
    // survive the regrowth.
    expectVertex(ribbon, 9, 30, 9);

    line->reserve(8);
    line->appendPoint(1, 1);
    // After reserve and one more point, update answers 3 and only one point is built; after clear
    // it answers 1 and frees the arrays.
    EXPECT_EQ(ribbon.update(), 3);
    EXPECT_EQ(ribbon.builtCount(), 1u);
    line->clear();
    EXPECT_EQ(ribbon.update(), 1);
    EXPECT_EQ(ribbon.size(), 0u);
    EXPECT_EQ(ribbon.vertices(), nullptr);
}

TEST(VelPolyline2FStripRenderer, TakesOnlyTwoDimensionalPolylines)
{
    auto line = polyline({{0, 0}, {10, 0}});
    VelBezier bezier(4);
    VelPolyline2FStripRenderer ribbon(line.get());
    // A Bézier path is refused with -1 and the polyline stays. Setting the same polyline answers 1
    // without another retain, and null answers 0 and releases.
    EXPECT_EQ(ribbon.setPath(&bezier), -1);
    EXPECT_EQ(ribbon.polyline(), line.get());
    EXPECT_EQ(ribbon.setPath(line.get()), 1);
    EXPECT_EQ(line->retainCount(), 2);
    EXPECT_EQ(ribbon.setPath(nullptr), 0);
    EXPECT_EQ(line->retainCount(), 1);
    // Without a path, rebuilding and building both answer 1.
    EXPECT_EQ(ribbon.rebuildAll(), 1);
    EXPECT_EQ(ribbon.build(0, 1), 1);

    VelPolylineRenderer base;
    // The base renderer refuses this polyline.
    EXPECT_EQ(base.setPath(line.get()), -1);
}

TEST(VelPolyline2FStripRenderer, FlagsGiveBuiltPointsWhatBuildGives)
{
    auto line = polyline({{0, 0}, {10, 0}, {20, 0}});
    VelPolyline2FStripRenderer ribbon(line.get());
    const float white[4] = {1, 1, 1, 1};
    const float red[4] = {1, 0, 0, 0.5f};
    const VelColor4F redColour(1, 0, 0, 0.5f);

    // Turning the flags on fills arrays for the points already built: white colours when no own
    // colour is set, and texture coordinates with u running 0 to 1 across the ribbon, point 2's
    // pair being (0, 2) and (1, 2).
    ribbon.setFlags(VelPolyline2FStripRenderer::FlagColored | VelPolyline2FStripRenderer::FlagTextured);
    EXPECT_TRUE(ribbon.hasFlags(3));
    for (uint32_t i = 0; i < 3; ++i)
        expectPointColour(ribbon, i, white);
    ASSERT_NE(ribbon.texCoords(), nullptr);
    EXPECT_TRUE(ribbon.texCoords()[4].equals(0.0f, 2.0f));
    EXPECT_TRUE(ribbon.texCoords()[5].equals(1.0f, 2.0f));

    ribbon.setColor(&redColour);
    // Setting the flag again refills the colours from the own colour, red with alpha 0.5.
    ribbon.setFlags(VelPolyline2FStripRenderer::FlagColored);
    expectPointColour(ribbon, 2, red);

    // Built colours follow the own colour on the next build.
    ribbon.setColor(nullptr);
    // rebuildAll answers 0 when a path is set.
    EXPECT_EQ(ribbon.rebuildAll(), 0);
    expectPointColour(ribbon, 1, white);

    const VelColor4F blue(0, 0, 1, 1);
    const float blueRGBA[4] = {0, 0, 1, 1};
    // setPointColor changes only point 1's eight floats.
    EXPECT_EQ(ribbon.setPointColor(1, &blue), 0);
    expectPointColour(ribbon, 0, white);
    expectPointColour(ribbon, 1, blueRGBA);
    // A run of 10 from point 1 stops at the last built point, 2, and still answers 0.
    EXPECT_EQ(ribbon.setPointColors(1, 10, &redColour), 0);
    expectPointColour(ribbon, 2, red);
    // Index 3, past the three built points, a null colour and a zero count are each refused with
    // -1.
    EXPECT_EQ(ribbon.setPointColor(3, &blue), -1);
    EXPECT_EQ(ribbon.setPointColor(0, nullptr), -1);
    EXPECT_EQ(ribbon.setPointColors(0, 0, &blue), -1);

    // Clearing both flags frees both arrays, after which per-point colours are refused.
    ribbon.clearFlags(VelPolyline2FStripRenderer::FlagColored | VelPolyline2FStripRenderer::FlagTextured);
    EXPECT_EQ(ribbon.colours(), nullptr);
    EXPECT_EQ(ribbon.texCoords(), nullptr);
    EXPECT_EQ(ribbon.setPointColor(0, &blue), -1);

    // Without built points only the flags change.
    VelPolyline2FStripRenderer empty;
    empty.setFlags(VelPolyline2FStripRenderer::FlagColored);
    EXPECT_EQ(empty.colours(), nullptr);
    EXPECT_TRUE(empty.hasFlags(VelPolyline2FStripRenderer::FlagColored));
}

TEST(VelPolyline2FStripRenderer, ResizeKeepsBuiltPoints)
{
    auto line = polyline({{0, 0}, {10, 0}, {20, 0}});
    VelPolyline2FStripRenderer ribbon(line.get());
    ribbon.setFlags(VelPolyline2FStripRenderer::FlagColored);
    // The same size answers 1; shrinking to 2 answers 0 and drops point 2.
    EXPECT_EQ(ribbon.resize(4), 1);
    EXPECT_EQ(ribbon.resize(2), 0);
    EXPECT_EQ(ribbon.builtCount(), 2u);
    // Built with no width set, the vertices sit 0.5 from the line.
    expectVertex(ribbon, 3, 10, -0.5f);
    // Growing keeps the built vertices and the white colours.
    EXPECT_EQ(ribbon.resize(6), 0);
    expectVertex(ribbon, 3, 10, -0.5f);
    expectPointColour(ribbon, 1, {1, 1, 1, 1});
    // Zero answers 2, frees the arrays and empties the built points; building from nothing, or
    // from point 5, then answers 2.
    EXPECT_EQ(ribbon.resize(0), 2);
    EXPECT_EQ(ribbon.builtCount(), 0u);
    EXPECT_EQ(ribbon.vertices(), nullptr);
    EXPECT_EQ(ribbon.build(0, 0), 2);
    EXPECT_EQ(ribbon.build(5, 1), 2);
}

// Draws into the test context's square window with a projection of one unit per pixel.
class StripRendererGLTest : public veltest::GLTest {
protected:
    void SetUp() override
    {
        veltest::GLTest::SetUp();
        // glOrtho multiplies the current projection, so TearDown reloads the identity to stop the
        // next test stacking another.
        glMatrixMode(GL_PROJECTION);
        glOrtho(0, veltest::kGLWindowSize, 0, veltest::kGLWindowSize, -1, 1);
        glMatrixMode(GL_MODELVIEW);
    }
    void TearDown() override
    {
        // Drawing leaves depth writes off and blending on, which would otherwise carry into later
        // tests.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
    }

    static std::vector<unsigned char> pixel(int x, int y)
    {
        unsigned char rgba[4];
        veltest::readPixel(x, y, rgba);
        // Only RGB is compared; alpha is dropped.
        return {rgba[0], rgba[1], rgba[2]};
    }

    // The window as a PPM, for looking at.
    static void save(const char* path)
    {
        const int n = veltest::kGLWindowSize;
        std::vector<unsigned char> rgb(size_t(n * n * 3));
        // A pack alignment of 1 keeps each row at n*3 bytes with no padding, matching the file
        // layout.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, n, n, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        if (FILE* f = std::fopen(path, "wb")) {
            std::fprintf(f, "P6\n%d %d\n255\n", n, n);
            // GL returns the bottom row first while PPM starts at the top, so rows are written in
            // reverse.
            for (int y = n - 1; y >= 0; --y)
                std::fwrite(&rgb[size_t(y * n * 3)], 1, size_t(n * 3), f);
            std::fclose(f);
        }
    }
};

TEST_F(StripRendererGLTest, ColouredRibbonCoversItsCentreLine)
{
    // A bend: across the window at y 20, then up to the top.
    auto line = polyline({{0, 20}, {40, 20}, {40, 64}});
    VelPolyline2FStripRenderer ribbon;
    // Width 6 covers 3 either side. (10, 20) is on the horizontal run, (10, 26) is 6 above it, and
    // x 50 is 10 right of the vertical run at x 40.
    ribbon.setWidth(6.0f);
    const VelColor4F green(0, 1, 0, 1);
    ribbon.setColor(&green);
    ribbon.setPath(line.get());
    glEnable(GL_DEPTH_TEST);
    ribbon.draw();
    save("/tmp/vel-strip-ribbon.ppm");

    EXPECT_EQ(pixel(10, 20), (std::vector<unsigned char>{0, 255, 0}));
    EXPECT_EQ(pixel(40, 50), (std::vector<unsigned char>{0, 255, 0}));
    EXPECT_EQ(pixel(10, 26), (std::vector<unsigned char>{0, 0, 0}));
    EXPECT_EQ(pixel(50, 50), (std::vector<unsigned char>{0, 0, 0}));
    // After drawing, depth testing and depth writes are off, blending is on, and the vertex and
    // colour arrays are off.
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_EQ(depthMask, GL_FALSE);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
}

TEST_F(StripRendererGLTest, PerPointColoursReachThePicture)
{
    auto line = polyline({{0, 32}, {30, 32}, {64, 32}});
    VelPolyline2FStripRenderer ribbon(line.get());
    // The width takes effect at the next build.
    ribbon.setWidth(10.0f);
    // The vertices are still built at the default width, 0.5 above y 32.
    EXPECT_NEAR(ribbon.vertices()[0].y(), 32.5f, 1e-4f);
    ribbon.rebuildAll();
    ribbon.setFlags(VelPolyline2FStripRenderer::FlagColored);
    const VelColor4F red(1, 0, 0, 1);
    // After the rebuild the ribbon spans y 27 to 37, so (15, 40) is outside it.
    ribbon.setPointColors(0, 3, &red);
    ribbon.draw();
    save("/tmp/vel-strip-colours.ppm");
    EXPECT_EQ(pixel(15, 32), (std::vector<unsigned char>{255, 0, 0}));
    EXPECT_EQ(pixel(15, 40), (std::vector<unsigned char>{0, 0, 0}));
}

TEST_F(StripRendererGLTest, NothingBuiltDrawsNothing)
{
    VelPolyline2FStripRenderer ribbon;
    // With nothing built, blending stays off and no pixel is drawn.
    ribbon.draw();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(pixel(32, 32), (std::vector<unsigned char>{0, 0, 0}));
}

}  // namespace
