/*
 * Checks the tunnel mesh built from a scene's numbered ring objects: its vertex, triangle, UV and
 * colour layout, the depth-to-ring lookup, and the visible window that setVisibleRange cuts from
 * the full triangle list. Broken ring sets and bad segment counts must end in an empty or
 * geometry-free mesh with exactly one report entry. In each warning check the counter is built
 * after the scene and before the mesh, so only the mesh constructor's reports are counted. The GL
 * fixture then drives the tunnel object through update and render, first from inside the tunnel
 * and then from past its end, and finally with a plain mesh.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "demo/CrashTunnelMesh.h"
#include "demo/CrashTunnelObject3D.h"
#include "demo/CrashTunnel.h"
#include "demo/SetupReport.h"
#include "demo/TunnelTestScenes.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "scene/SceneTestUtil.h"

namespace {

using veltest::addRing;
using veltest::makeTunnelScene;

// Tolerance for computed floats; the seam check below compares exactly instead.
constexpr float kTol = 1e-5f;

// Starts from a clear report, so a repeated message counts again.
struct WarningCounter {
    WarningCounter() { CrashTunnel::report().clear(); }
    // Counts misses since construction, so it must be made after the scene and before the mesh to
    // see only the mesh's reports.
    uint32_t added() const { return CrashTunnel::report().misses(); }
};

// The constructor reads the ring objects, and every ring warning in these tests is raised there.
VelRef<CrashTunnelMesh> meshOf(VelScene3D* scene)
{
    return VelRef<CrashTunnelMesh>::adopt(new CrashTunnelMesh(scene));
}

// The base tunnel: 100 rings of radius 1.5 every 0.5 units, 24 segments.
VelRef<CrashTunnelMesh> baseTunnel()
{
    auto scene = makeTunnelScene(100, 0.5f, 1.5f);
    return meshOf(scene.get());
}

TEST(CrashTunnelMesh, BaseTunnelCountsAndLayout)
{
    WarningCounter warnings;
    auto mesh = baseTunnel();
    EXPECT_EQ(warnings.added(), 0u);
    EXPECT_EQ(mesh->ringCount(), 100u);
    EXPECT_EQ(mesh->segments(), 24u);
    EXPECT_FLOAT_EQ(mesh->spacing(), 0.5f);
    // 25 vertices per ring, 24 segments plus a seam vertex repeating the first: 100 * 25 = 2500,
    // and the UV and colour layers match that one to one.
    EXPECT_EQ(mesh->vertexCount(), 2500u);
    // Two triangles per segment in each gap between neighbouring rings: 99 gaps * 24 * 2 = 4752.
    EXPECT_EQ(mesh->triangleCount(), 4752u);
    ASSERT_EQ(mesh->textureLayerCount(), 1u);
    ASSERT_EQ(mesh->textureLayer(0)->uvCount(), 2500u);
    ASSERT_EQ(mesh->vertexColorLayerCount(), 1u);
    ASSERT_EQ(mesh->vertexColorLayer(0)->count(), 2500u);
    EXPECT_EQ(mesh->vertexColorLayer(0)->components(), 3u);

    struct Tri { uint32_t index; int32_t a, b, c; };
    // Triangle i lies in gap i / 48 at segment (i % 48) / 2, and its first vertex is gap * 25 +
    // segment; for triangle 94 that is gap 1, segment 23, so 25 + 23 = 48, with 73 and 74 on the
    // next ring.
    const Tri tris[] = {{0, 0, 25, 26},       {1, 0, 26, 1},         {94, 48, 73, 74},
                        {95, 48, 74, 49},     {4750, 2473, 2498, 2499}, {4751, 2473, 2499, 2474}};
    for (const Tri& t : tris) {
        const VelPoint3I& got = mesh->triangles()[t.index];
        EXPECT_EQ(got.x(), t.a) << "triangle " << t.index;
        EXPECT_EQ(got.y(), t.b) << "triangle " << t.index;
        EXPECT_EQ(got.z(), t.c) << "triangle " << t.index;
    }

    const VelPoint3F* v = mesh->vertices();
    // Vertex 0 is at the top of ring 0 (y = radius) and vertex 6, a quarter of 24 segments later,
    // is on +x, so each ring winds from +y towards +x.
    EXPECT_NEAR(v[0].x(), 0.0f, kTol);
    EXPECT_NEAR(v[0].y(), 1.5f, kTol);
    EXPECT_NEAR(v[0].z(), 0.0f, kTol);
    EXPECT_NEAR(v[6].x(), 1.5f, kTol);
    EXPECT_NEAR(v[6].y(), 0.0f, kTol);
    // Every ring closes on its first vertex exactly, or the seam leaks.
    for (uint32_t i = 0; i < 100; ++i) {
        EXPECT_EQ(v[25 * i + 24].x(), v[25 * i].x()) << "ring " << i;
        EXPECT_EQ(v[25 * i + 24].y(), v[25 * i].y()) << "ring " << i;
        EXPECT_EQ(v[25 * i + 24].z(), v[25 * i].z()) << "ring " << i;
    }

    const VelPoint2F* uv = mesh->textureLayer(0)->uvs();
    // The seam vertex takes u = 1, not 0, so the texture wraps once around each ring; vertex 80 is
    // ring 3, segment 5, giving u = 5/24 = 0.208333.
    EXPECT_FLOAT_EQ(uv[24].x(), 1.0f);
    EXPECT_NEAR(uv[80].x(), 0.208333f, kTol);
    EXPECT_NEAR(uv[80].y(), 0.3f, kTol);

    const float* c = mesh->vertexColorLayer(0)->values();
    EXPECT_NEAR(c[0], 0.746734f, kTol);
    EXPECT_NEAR(c[1], 0.781957f, kTol);
    EXPECT_NEAR(c[2], 0.576556f, kTol);
    EXPECT_NEAR(mesh->ring(0)->brightness, 0.493240f, kTol);
    EXPECT_NEAR(mesh->ring(1)->brightness, 0.595949f, kTol);
}

TEST(CrashTunnelMesh, RingAtTruncatesTowardsZero)
{
    auto mesh = baseTunnel();
    struct Case { float depth; int ring; };
    // ringAt divides the depth by the 0.5 spacing and truncates towards zero: -0.1 gives -0.2 and
    // so ring 0, 49.99 gives ring 99, while -0.6 gives -1 and 50.0 gives ring 100, both outside;
    // NaN and huge depths also give null.
    const Case cases[] = {{-0.1f, 0}, {0.25f, 0}, {0.5f, 1}, {49.99f, 99}, {-0.6f, -1}, {50.0f, -1},
                          {std::numeric_limits<float>::quiet_NaN(), -1}, {1e30f, -1}, {-1e30f, -1}};
    for (const Case& c : cases) {
        const CrashTunnelRing* ring = mesh->ringAt(c.depth);
        if (c.ring < 0)
            EXPECT_EQ(ring, nullptr) << "depth " << c.depth;
        else
            EXPECT_EQ(ring, mesh->ring(uint32_t(c.ring))) << "depth " << c.depth;
    }
}

TEST(CrashTunnelMesh, VisibleRangeIsClippedToTheTunnel)
{
    auto mesh = baseTunnel();
    struct Case { float cameraZ; uint32_t first, count; };
    // With depth = -cameraZ, the window starts at ring(depth) * 48 and runs to ring(depth + 34),
    // clipped to rings 0..99. At z -40 ring 80 leaves 19 gaps, so 912 triangles. At z 3 the start
    // clips to 0 and the end ring is 62, so 2976. From z -49.6 on, ring 99 has no gap after it.
    const Case cases[] = {{0.0f, 0, 3264},     {-10.2f, 960, 3264}, {-40.0f, 3840, 912}, {-49.4f, 4704, 48},
                          {3.0f, 0, 2976},     {-49.6f, 4752, 0},   {-60.0f, 4752, 0},   {-1e9f, 4752, 0},
                          {1e9f, 0, 0}};
    for (const Case& c : cases) {
        // The tunnel runs down -z, while depths are positive.
        mesh->setVisibleRange(-c.cameraZ, 34.0f);
        EXPECT_EQ(mesh->visibleFirstTriangle(), c.first) << "camera z " << c.cameraZ;
        EXPECT_EQ(mesh->triangleCount(), c.count) << "camera z " << c.cameraZ;
        if (c.count > 0) {
            // triangles() is moved to the first visible triangle, whose first vertex opens its
            // gap's ring, gap * 25.
            EXPECT_EQ(mesh->triangles()->x(), int32_t(c.first / 48 * 25)) << "camera z " << c.cameraZ;
        }
    }
    // A NaN depth leaves no window at all: zero triangles and a null triangle pointer.
    mesh->setVisibleRange(std::numeric_limits<float>::quiet_NaN(), 34.0f);
    EXPECT_EQ(mesh->triangleCount(), 0u);
    EXPECT_EQ(mesh->triangles(), nullptr);
}

TEST(CrashTunnelMesh, RebuildKeepsGeometryAndResetsTheRange)
{
    auto mesh = baseTunnel();
    mesh->setVisibleRange(10.2f, 34.0f);
    // rebuild regenerates from the stored rings and gives back all 4752 triangles, dropping the
    // earlier window.
    mesh->rebuild();
    EXPECT_EQ(mesh->vertexCount(), 2500u);
    EXPECT_EQ(mesh->triangleCount(), 4752u);
    EXPECT_NEAR(mesh->ring(1)->brightness, 0.595949f, kTol);
}

TEST(CrashTunnelMesh, ProceduralRings)
{
    // 3 rings of 4 segments give 3 * 5 = 15 vertices and 2 gaps * 4 * 2 = 16 triangles; ring 1
    // sits at z -0.5 with its centre off the axis.
    auto mesh = VelRef<CrashTunnelMesh>::adopt(new CrashTunnelMesh(3, 4, 0.5f, 1.0f));
    EXPECT_EQ(mesh->vertexCount(), 15u);
    EXPECT_EQ(mesh->triangleCount(), 16u);
    const CrashTunnelRing* ring = mesh->ring(1);
    ASSERT_NE(ring, nullptr);
    EXPECT_NEAR(ring->centre.x(), 0.272144f, kTol);
    EXPECT_NEAR(ring->centre.y(), 0.356447f, kTol);
    EXPECT_NEAR(ring->centre.z(), -0.5f, kTol);
    // 0.75 / 0.5 = 1.5 truncates to ring 1.
    EXPECT_EQ(mesh->ringAt(0.75f), ring);
}

// Bad ring sets: one warning each, never a crash or a read past the rings.
TEST(CrashTunnelMesh, BadRingsWarnOnceAndStayEmpty)
{
    {
        SCOPED_TRACE("one ring");
        // A single ring has no gap: no triangles, spacing 0, and no ring is found at any depth.
        auto scene = makeTunnelScene(1, 0.5f, 1.0f);
        WarningCounter warnings;
        auto mesh = meshOf(scene.get());
        EXPECT_EQ(warnings.added(), 1u);
        EXPECT_EQ(mesh->triangleCount(), 0u);
        EXPECT_EQ(mesh->triangles(), nullptr);
        EXPECT_FLOAT_EQ(mesh->spacing(), 0.0f);
        for (float depth : {-1.0f, 0.0f, 0.25f, 1.0f})
            EXPECT_EQ(mesh->ringAt(depth), nullptr);
    }
    {
        SCOPED_TRACE("no ring object");
        auto scene = makeTunnelScene(0, 0.5f, 1.0f);
        // A bare circle object carries no index and yields no ring.
        veltest::addSceneObject(scene.get(), "circle", 0, 0, 0);
        WarningCounter warnings;
        auto mesh = meshOf(scene.get());
        EXPECT_EQ(warnings.added(), 1u);
        EXPECT_EQ(mesh->ringCount(), 0u);
        EXPECT_EQ(mesh->triangleCount(), 0u);
        EXPECT_EQ(mesh->ringAt(0.0f), nullptr);
    }
    {
        SCOPED_TRACE("two rings at one depth");
        // A spacing of 0 puts both rings at depth 0; ringAt and the visible range then treat every
        // depth as outside.
        auto scene = makeTunnelScene(2, 0.0f, 1.0f);
        WarningCounter warnings;
        auto mesh = meshOf(scene.get());
        EXPECT_EQ(warnings.added(), 1u);
        EXPECT_FLOAT_EQ(mesh->spacing(), 0.0f);
        EXPECT_EQ(mesh->ringAt(0.0f), nullptr);
        mesh->setVisibleRange(0.0f, 34.0f);
        EXPECT_EQ(mesh->triangleCount(), 0u);
    }
    {
        SCOPED_TRACE("a NaN ring position");
        auto scene = makeTunnelScene(0, 0.5f, 1.0f);
        addRing(scene.get(), "circle.0", 0.0f, 1.0f);
        // A NaN z on ring 1 leaves the same empty result as rings at one depth.
        addRing(scene.get(), "circle.1", std::numeric_limits<float>::quiet_NaN(), 1.0f);
        WarningCounter warnings;
        auto mesh = meshOf(scene.get());
        EXPECT_EQ(warnings.added(), 1u);
        EXPECT_EQ(mesh->ringAt(0.0f), nullptr);
        mesh->setVisibleRange(0.0f, 34.0f);
        EXPECT_EQ(mesh->triangleCount(), 0u);
    }
}

TEST(CrashTunnelMesh, GapsAndOddNames)
{
    {
        SCOPED_TRACE("circle.5 missing");
        auto scene = makeTunnelScene(0, 0.5f, 1.0f);
        for (int i = 0; i <= 9; ++i)
            if (i != 5)
                addRing(scene.get(), "circle." + std::to_string(i), -0.5f * float(i), 1.0f);
        WarningCounter warnings;
        auto mesh = meshOf(scene.get());
        EXPECT_EQ(warnings.added(), 1u);
        // Slots 0..8 make 9 rings, so circle.9 falls outside them and is dropped, while slot 5
        // stays unfilled with radius 0.
        EXPECT_EQ(mesh->ringCount(), 9u);
        EXPECT_FALSE(mesh->ring(5)->filled);
        EXPECT_FLOAT_EQ(mesh->ring(5)->radius, 0.0f);
        // 2.6 / 0.5 = 5.2 lands in the unfilled ring 5 and gives null; 3.1 lands in ring 6.
        EXPECT_EQ(mesh->ringAt(2.6f), nullptr);
        EXPECT_NE(mesh->ringAt(3.1f), nullptr);
        EXPECT_FLOAT_EQ(mesh->ring(8)->centre.z(), -4.0f);  // "circle.9" ignored
    }
    {
        SCOPED_TRACE("circle.7x");
        auto scene = makeTunnelScene(7, 0.5f, 1.0f);
        // Characters after the digits still give index 7, without a warning.
        addRing(scene.get(), "circle.7x", -3.5f, 1.25f);
        WarningCounter warnings;
        auto mesh = meshOf(scene.get());
        EXPECT_EQ(warnings.added(), 0u);
        ASSERT_EQ(mesh->ringCount(), 8u);
        EXPECT_TRUE(mesh->ring(7)->filled);
        EXPECT_FLOAT_EQ(mesh->ring(7)->radius, 1.25f);
    }
    {
        SCOPED_TRACE("a 300-character name");
        auto scene = makeTunnelScene(3, 0.5f, 1.0f);
        // 7 + 293 characters make a 300-character name; it warns once and leaves ring 3 unfilled,
        // yet all 3 gaps keep their 48 triangles.
        addRing(scene.get(), "circle." + std::string(293, '9'), -1.5f, 1.0f);
        WarningCounter warnings;
        auto mesh = meshOf(scene.get());
        EXPECT_EQ(warnings.added(), 1u);
        ASSERT_EQ(mesh->ringCount(), 4u);
        EXPECT_FALSE(mesh->ring(3)->filled);
        EXPECT_EQ(mesh->triangleCount(), 3u * 24u * 2u);
    }
}

TEST(CrashTunnelMesh, BadSegmentCountKeepsRingsWithoutGeometry)
{
    struct Case { const char* what; int kind; double value; const char* text; };
    const Case cases[] = {{"missing", 0, 0, nullptr}, {"0", 1, 0, nullptr},       {"-5", 1, -5, nullptr},
                          {"\"abc\"", 3, 0, "abc"},   {"70000", 1, 70000, nullptr}, {"NaN", 2, NAN, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto scene = makeTunnelScene(10, 0.5f, 1.0f, -1);
        if (c.kind == 1)
            scene->properties()->setInt("num_circuit_vertices", int32_t(c.value));
        else if (c.kind == 2)
            scene->properties()->setFloat("num_circuit_vertices", float(c.value));
        else if (c.kind == 3)
            scene->properties()->setString("num_circuit_vertices", c.text);
        WarningCounter warnings;
        auto mesh = meshOf(scene.get());
        EXPECT_EQ(warnings.added(), 1u);
        EXPECT_EQ(mesh->vertexCount(), 0u);
        EXPECT_EQ(mesh->triangleCount(), 0u);
        // The rings survive without geometry: ringAt still finds ring 0 at depth 0.25, while the
        // visible window stays empty.
        EXPECT_EQ(mesh->ringAt(0.25f), mesh->ring(0));
        ASSERT_NE(mesh->ring(0), nullptr);
        mesh->setVisibleRange(0.0f, 34.0f);
        EXPECT_EQ(mesh->triangleCount(), 0u);
    }
}

class CrashTunnelGLTest : public veltest::SceneGLTest {};

TEST_F(CrashTunnelGLTest, ObjectDrawsTheStretchAheadFromInside)
{
    auto object = VelRef<CrashTunnelObject3D>::adopt(new CrashTunnelObject3D);
    auto mesh = baseTunnel();
    object->setMesh(mesh.get());
    object->setFaceVisibility(true, false);
    camera_->setFovY(60);
    camera_->setClipPlanes(0.1f, 100);

    // At z -10.2 update sets the same window as depth 10.2 with range 34: first triangle 960, 3264
    // triangles.
    camera_->setPositionXYZ(0, 0, -10.2f);
    clearFrame();
    camera_->applyProjection();
    object->update(nullptr, 0.0);
    EXPECT_EQ(mesh->visibleFirstTriangle(), 960u);
    EXPECT_EQ(mesh->triangleCount(), 3264u);
    camera_->applyViewMatrix();
    object->render();
    const int mid = veltest::kGLWindowSize / 2;
    const int edge = veltest::kGLWindowSize - 2;
    for (auto [x, y] : {std::pair{mid, 1}, {mid, edge}, {1, mid}, {edge, mid}}) {
        const auto p = veltest::pixelAt(x, y);
        EXPECT_GT(p[0] + p[1] + p[2], 60) << x << "," << y;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // At z -60 the camera is past the last ring, so update leaves no triangles and every sampled
    // pixel stays black.
    camera_->setPositionXYZ(0, 0, -60);
    clearFrame();
    camera_->applyProjection();
    object->update(nullptr, 0.0);
    EXPECT_EQ(mesh->triangleCount(), 0u);
    camera_->applyViewMatrix();
    object->render();
    for (int x = 0; x < veltest::kGLWindowSize; x += 7)
        for (int y = 0; y < veltest::kGLWindowSize; y += 7) {
            const auto p = veltest::pixelAt(x, y);
            EXPECT_EQ(p[0] + p[1] + p[2], 0) << x << "," << y;
        }
}

TEST_F(CrashTunnelGLTest, PlainMeshSkipsTheRangeStep)
{
    auto object = VelRef<CrashTunnelObject3D>::adopt(new CrashTunnelObject3D);
    // A plain quad is no tunnel mesh: update still returns 1 and keeps its 2 triangles, but
    // reports one warning.
    auto quad = veltest::makeQuad();
    object->setMesh(quad.get());
    WarningCounter warnings;
    camera_->applyProjection();
    EXPECT_EQ(object->update(nullptr, 0.0), 1);
    EXPECT_EQ(quad->triangleCount(), 2u);
    EXPECT_EQ(warnings.added(), 1u);
}

}  // namespace
