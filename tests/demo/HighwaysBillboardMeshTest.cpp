// The flare billboards: quad layout and colours, corners from the view,
// the three flicker slots, and the dimmed colours reaching the screen
// through an object that shares the mesh's colours.

#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cmath>
#include <set>

#include "core/VelRef.h"
#include "demo/HighwaysBillboardMesh.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "math/VelGLMatrix4x4.h"
#include "math/VelRandomizer.h"
#include "scene/SceneTestUtil.h"
#include "scene/VelObject3D.h"

namespace {

// Builds a source with only vertex positions, one per light. Building a billboard over it adds an
// RGBA colour layer to this source.
VelRef<VelMesh> lights(std::initializer_list<VelPoint3F> points)
{
    auto mesh = VelRef<VelMesh>::adopt(new VelMesh);
    mesh->allocVertices(uint32_t(points.size()));
    uint32_t i = 0;
    for (const VelPoint3F& p : points)
        mesh->vertices()[i++] = p;
    return mesh;
}

// width 7 puts each quad corner 3.5 from its light along both view axes.
VelRef<HighwaysBillboardMesh> billboard(VelMesh* source, float width = 7.0f)
{
    auto b = VelRef<HighwaysBillboardMesh>::adopt(new HighwaysBillboardMesh(source, width));
    EXPECT_EQ(b->build(), 0);
    return b;
}

// The billboard keeps 3 floats per vertex and 4 vertices per light, so light i, corner k starts at
// float 12 i + 3 k. For example, light 2, corner 1 starts at float 27.
const float* quadColor(const HighwaysBillboardMesh* b, uint32_t light, uint32_t corner = 0)
{
    return b->vertexColorLayer(0)->values() + 12 * light + 3 * corner;
}

class BillboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared randomizer is seeded so that flicker choices repeat between runs.
        VelRandomizer::initShared(true, 99);
        identity_.setIdentity();
    }
    void TearDown() override { VelRandomizer::releaseShared(); }
    VelGLMatrix4x4 identity_;
};

TEST_F(BillboardTest, BuildLaysOutQuadsAndDrawsColoursInOrder)
{
    auto source = lights({{0, 0, 0}, {1, 2, 3}, {-4, 0, 1}});
    auto b = billboard(source.get());
    ASSERT_EQ(b->vertexCount(), 12u);
    ASSERT_EQ(b->triangleCount(), 6u);
    // Light i owns vertices 4i to 4i + 3 and two triangles, (4i, 4i+2, 4i+1) and (4i, 4i+3, 4i+2).
    const int expected[][3] = {{0, 2, 1}, {0, 3, 2}, {4, 6, 5}, {4, 7, 6}, {8, 10, 9}, {8, 11, 10}};
    for (uint32_t t = 0; t < 6; ++t) {
        EXPECT_EQ(b->triangles()[t].x(), expected[t][0]);
        EXPECT_EQ(b->triangles()[t].y(), expected[t][1]);
        EXPECT_EQ(b->triangles()[t].z(), expected[t][2]);
    }
    ASSERT_EQ(b->textureLayerCount(), 1);
    const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (uint32_t v = 0; v < 12; ++v) {
        EXPECT_EQ(b->textureLayer(0)->uvs()[v].x(), uvs[v % 4][0]);
        EXPECT_EQ(b->textureLayer(0)->uvs()[v].y(), uvs[v % 4][1]);
    }

    // Colours come from a randomizer seeded with kSeed, which makes four draws per light. The
    // first is alpha in [0.12, 0.24], then red, green and blue, each from its own range. The
    // source stores RGBA with that alpha, and every corner gets the RGB multiplied by alpha.
    VelRandomizer reference(HighwaysBillboardMesh::kSeed);
    const VelMeshVertexColorsLayer* base = source->vertexColorLayer(0);
    ASSERT_EQ(base->components(), 4);
    for (uint32_t i = 0; i < 3; ++i) {
        const float a = reference.nextFloatBetween(0.12f, 0.24f);
        const float rgb[3] = {reference.nextFloatBetween(0.55f, 1.0f), reference.nextFloatBetween(0.35f, 0.8f),
                              reference.nextFloatBetween(0.05f, 0.35f)};
        EXPECT_EQ(base->values()[4 * i + 3], a);
        for (uint32_t k = 0; k < 4; ++k)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(quadColor(b.get(), i, k)[c], a * rgb[c]) << i << "/" << k;
    }

    // Rebuilding, or a second row, gives the same colours light by light.
    std::vector<float> first(quadColor(b.get(), 0), quadColor(b.get(), 0) + 36);
    // The shared randomizer is advanced first to show that it does not affect the colours. A row
    // of two lights must then match the first 24 floats of this one.
    VelRandomizer::shared()->nextRaw();
    ASSERT_EQ(b->build(), 0);
    EXPECT_EQ(std::vector<float>(quadColor(b.get(), 0), quadColor(b.get(), 0) + 36), first);
    auto other = lights({{5, 5, 5}, {6, 6, 6}});
    auto row2 = billboard(other.get());
    EXPECT_EQ(std::vector<float>(quadColor(row2.get(), 0), quadColor(row2.get(), 0) + 24),
              std::vector<float>(first.begin(), first.begin() + 24));
}

TEST_F(BillboardTest, CornersFaceTheView)
{
    VelGLMatrix4x4 turned;  // the view of a camera turned 90 degrees about y
    turned.setIdentity();
    double* m = turned.data();
    // Only the x and z entries of the identity change, and the expected corners show the quad's
    // right edge running along -z.
    m[0] = 0, m[2] = 1, m[8] = -1, m[10] = 0;
    const struct {
        const VelGLMatrix4x4* view;
        float corners[4][3];
    } cases[] = {
        {&identity_, {{-3.5f, -3.5f, 0}, {3.5f, -3.5f, 0}, {3.5f, 3.5f, 0}, {-3.5f, 3.5f, 0}}},
        {&turned, {{0, -3.5f, 3.5f}, {0, -3.5f, -3.5f}, {0, 3.5f, -3.5f}, {0, 3.5f, 3.5f}}},
    };
    auto source = lights({{1, 2, 3}, {0, 0, -10}});
    auto b = billboard(source.get());
    for (const auto& c : cases) {
        // Each corner is the light plus 3.5 times a sign along the view's right and up axes. With
        // the identity view, corner 0 is the light plus (-3.5, -3.5, 0).
        b->update(c.view, 0.01f);
        for (uint32_t i = 0; i < 2; ++i) {
            for (int k = 0; k < 4; ++k) {
                const VelPoint3F& v = b->vertices()[4 * i + k];
                const VelPoint3F& s = source->vertices()[i];
                EXPECT_FLOAT_EQ(v.x(), s.x() + c.corners[k][0]) << i << "/" << k;
                EXPECT_FLOAT_EQ(v.y(), s.y() + c.corners[k][1]) << i << "/" << k;
                EXPECT_FLOAT_EQ(v.z(), s.z() + c.corners[k][2]) << i << "/" << k;
            }
        }
    }
}

TEST_F(BillboardTest, FlickerDimsUpToThreeLightsAtATime)
{
    auto source = lights({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}});
    auto b = billboard(source.get());
    // This saves all 8 x 12 corner floats before any flicker runs.
    std::vector<float> base(quadColor(b.get(), 0), quadColor(b.get(), 0) + 8 * 12);
    b->update(&identity_, 0.01f);
    std::set<int32_t> dimmed;
    // Each slot holds a light in 0..7 and a duration in [0.02, 0.2). Slots may share a light, so
    // there can be fewer than three dimmed lights.
    for (int s = 0; s < HighwaysBillboardMesh::kFlickerSlots; ++s) {
        const auto& slot = b->flickerSlot(s);
        ASSERT_GE(slot.light, 0);
        ASSERT_LT(slot.light, 8);
        EXPECT_GE(slot.seconds, 0.02f);
        EXPECT_LT(slot.seconds, 0.2f);
        dimmed.insert(slot.light);
    }
    for (uint32_t i = 0; i < 8; ++i) {
        for (int c = 0; c < 12; ++c) {
            const float now = quadColor(b.get(), i)[c];
            const float was = base[12 * i + c];
            // A dimmed light shows at most half its base colour, and every other light keeps its
            // base colour exactly.
            if (dimmed.count(int32_t(i)))
                EXPECT_LE(now, was * 0.5f) << i;
            else
                EXPECT_EQ(now, was) << i;
        }
    }

    // At 0.25 s a step every slot ends and takes a new light at once.
    for (int frame = 0; frame < 20; ++frame) {
        // A step of 0.25 s is longer than any slot's duration, so every slot expires on each
        // update and must be refilled in the same call.
        b->update(&identity_, 0.25f);
        for (int s = 0; s < HighwaysBillboardMesh::kFlickerSlots; ++s) {
            ASSERT_GE(b->flickerSlot(s).light, 0);
            ASSERT_GE(b->flickerSlot(s).seconds, 0.02f);
        }
    }
}

TEST_F(BillboardTest, OneLightAndNoLight)
{
    auto one = lights({{0, 0, 0}});
    auto b = billboard(one.get());
    const float full = quadColor(b.get(), 0)[0];
    b->update(&identity_, 0.01f);
    // With a single light, all three slots must pick light 0.
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(b->flickerSlot(s).light, 0);
    EXPECT_LE(quadColor(b.get(), 0)[0], full * 0.5f);

    auto none = VelRef<VelMesh>::adopt(new VelMesh);
    auto empty = billboard(none.get());
    EXPECT_EQ(empty->vertexCount(), 0u);
    // Reseeding with 99 before and after reading one raw value shows that update on an empty
    // billboard makes no draws.
    VelRandomizer::initShared(true, 99);
    const int32_t before = VelRandomizer::shared()->nextRaw();
    VelRandomizer::initShared(true, 99);
    empty->update(&identity_, 0.5f);
    EXPECT_EQ(VelRandomizer::shared()->nextRaw(), before);  // nothing drawn
    EXPECT_EQ(empty->flickerSlot(0).light, -1);

    auto orphan = VelRef<HighwaysBillboardMesh>::adopt(new HighwaysBillboardMesh(nullptr, 7));
    // With no source, build returns -1, and update is still called on the result.
    EXPECT_EQ(orphan->build(), -1);
    orphan->update(&identity_, 0.1f);

    // A source emptied after the build is not read past its end.
    auto shrinking = lights({{0, 0, 0}, {1, 1, 1}});
    auto built = billboard(shrinking.get());
    // After a two-light build, the source is cut to one vertex before the update.
    shrinking->allocVertices(1);
    built->update(&identity_, 0.1f);
}

class BillboardGLTest : public veltest::SceneGLTest {};

TEST_F(BillboardGLTest, DimmedLightsDrawDarkerThroughTheSharedColours)
{
    // Seed 5 sets which lights flicker in these six frames.
    VelRandomizer::initShared(true, 5);
    auto source = lights({{-1.2f, 0, 0}, {-0.4f, 0, 0}, {0.4f, 0, 0}, {1.2f, 0, 0}});
    auto mesh = billboard(source.get(), 0.6f);
    VelObject3D flare;
    flare.setMesh(mesh.get());
    // The object draws the mesh's current vertex colours, so the flicker dimming reaches the
    // pixels. With no depth test and additive blending, each pixel should match the quad colour
    // times 255 within 2.5.
    flare.setSharesMeshColors(true);
    flare.disableDepthTest();
    flare.disableDepthWrite();
    flare.setFaceVisibility(true, true);
    flare.setBlending(VelObject3D::BlendAdditive);

    bool sawDimmed = false;
    VelGLMatrix4x4 view;
    for (int frame = 0; frame < 6; ++frame) {
        clearFrame();
        camera_->applyProjection();
        // The object is updated before the view matrix is applied. The view is then read back from
        // GL and passed to the mesh, so the quads face the camera.
        flare.updateWithParent(nullptr, nullptr, nullptr, 1.0f / 30);
        camera_->applyViewMatrix();
        view.loadFromGL();
        mesh->update(&view, 1.0f / 30);
        flare.renderWithChildren();
        glDisable(GL_BLEND);
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // Light i sits at pixel x = 32 + 15.45 * x_i.
        for (uint32_t i = 0; i < 4; ++i) {
            // 5 tan(pi / 8) is about 2.071. For example, light x -1.2 gives 32 - 18.54 = 13.46,
            // which rounds to pixel 13, and x 0.4 gives 38.
            const int px = int(std::lround(32 + source->vertices()[i].x() * 32 / (5 * std::tan(M_PI / 8))));
            const auto pixel = veltest::pixelAt(px, 32);
            const float* now = quadColor(mesh.get(), i);
            const float* base = source->vertexColorLayer(0)->values() + 4 * i;
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(pixel[c], now[c] * 255, 2.5) << "frame " << frame << " light " << i << " c " << c;
            // A light counts as dimmed when its mesh colour is at most half of base red times
            // alpha and its pixel is more than 3 below the undimmed value. At least one frame must
            // show this.
            if (now[0] < base[0] * base[3] * 0.5f + 1e-6f && pixel[0] + 3 < base[0] * base[3] * 255)
                sawDimmed = true;
        }
    }
    EXPECT_TRUE(sawDimmed);
}

}  // namespace
