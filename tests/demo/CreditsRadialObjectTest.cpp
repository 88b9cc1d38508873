/*
 * Unit tests for CreditsRadialObjectMesh and CreditsRadialObject3D, plus one GL render check. The
 * mesh turns each source point into a quad whose size and texture column depend on a blur level
 * from 0 to 15. levelAt maps distance from the focus plane to that level, build makes the
 * per-level corner and UV tables and the triangles, update places the quads through a matrix with
 * optional shake, and the random-point and jitter helpers edit the source mesh. The object
 * forwards float property codes to the mesh.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/VelRef.h"
#include "demo/CreditsRadialObject3D.h"
#include "demo/CreditsRadialObjectMesh.h"
#include "graphics/VelMeshTextureLayer.h"
#include "math/VelGLMatrix4x4.h"
#include "math/VelRandomizer.h"
#include "scene/SceneTestUtil.h"

namespace {

// Tolerance for positions and UVs computed in float.
constexpr float kTol = 1e-5f;

VelRef<VelMesh> pointsMesh(const std::vector<VelPoint3F>& points)
{
    auto mesh = VelRef<VelMesh>::adopt(new VelMesh);
    mesh->allocVertices(uint32_t(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        mesh->vertices()[i] = points[i];
    return mesh;
}

VelRef<CreditsRadialObjectMesh> cloudOver(VelMesh* source)
{
    return VelRef<CreditsRadialObjectMesh>::adopt(new CreditsRadialObjectMesh(source));
}

VelGLMatrix4x4 identity()
{
    VelGLMatrix4x4 m;
    m.setIdentity();
    return m;
}

// Seeds the shared randomizer with a fixed value before each test and releases it after, so update
// runs against a known sequence.
class SharedRandomizer : public ::testing::Test {
protected:
    void SetUp() override { VelRandomizer::initShared(true, 1234); }
    void TearDown() override { VelRandomizer::releaseShared(); }
};

TEST(CreditsRadialObjectMesh, LevelFollowsTheDistanceFromTheFocusPlane)
{
    auto cloud = cloudOver(nullptr);
    cloud->setBlurDistance(2.0f);
    struct Case { float distance; uint32_t level; };
    // With blur 2 the level is floor(|d| * 16 / blur), clamped to 15. For example, 0.125 * 16 / 2
    // = 1, 1.0 gives 8, 1.8749 gives 14.999 (so 14), 50 clamps to 15, and -1 gives 8 through the
    // absolute value.
    const Case cases[] = {{0.0f, 0},   {0.1249f, 0},  {0.125f, 1},  {1.0f, 8},  {1.8749f, 14},
                          {1.875f, 15}, {50.0f, 15}, {-1.0f, 8},   {1e30f, 15}};
    for (const Case& c : cases)
        EXPECT_EQ(cloud->levelAt(c.distance), c.level) << "distance " << c.distance;

    // Blur 0 or below: the limit of the formula.
    for (float blur : {0.0f, -1.0f}) {
        // At zero or negative blur only distance 0 stays sharp; any other distance, however small,
        // gives the top level.
        cloud->setBlurDistance(blur);
        EXPECT_EQ(cloud->levelAt(0.0f), 0u) << "blur " << blur;
        EXPECT_EQ(cloud->levelAt(0.001f), 15u) << "blur " << blur;
    }
    cloud->setBlurDistance(2.0f);
    // A NaN distance, or a NaN blur below, lands on level 15 instead of some arbitrary level.
    EXPECT_EQ(cloud->levelAt(std::numeric_limits<float>::quiet_NaN()), 15u);
    cloud->setBlurDistance(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(cloud->levelAt(1.0f), 15u);
}

TEST(CreditsRadialObjectMesh, BuildMakesOneQuadPerPointAndTheLevelTables)
{
    auto source = pointsMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    auto cloud = cloudOver(source.get());
    // Arguments are the base quad size and the growth per level: each point gives 4 vertices, 4
    // UVs and 2 triangles, so 3 points give 12, 12 and 6.
    cloud->build(0.16f, 0.028f);
    EXPECT_EQ(cloud->vertexCount(), 12u);
    EXPECT_EQ(cloud->triangleCount(), 6u);
    ASSERT_EQ(cloud->textureLayerCount(), 1u);
    EXPECT_EQ(cloud->textureLayer(0)->uvCount(), 12u);

    struct Level { uint32_t level; float half; };
    // Half size is (size + level * growth) / 2: level 0 gives 0.16 / 2 = 0.08, level 1 gives
    // 0.094, and level 15 gives 0.08 + 15 * 0.014 = 0.29. Corners go top-left, top-right,
    // bottom-right, bottom-left.
    for (const Level& l : {Level{0, 0.08f}, Level{1, 0.094f}, Level{15, 0.29f}}) {
        const VelPoint3F* c = cloud->corners(l.level);
        const float h = l.half;
        const float expected[4][2] = {{-h, h}, {h, h}, {h, -h}, {-h, -h}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(c[i].x(), expected[i][0], kTol) << "level " << l.level << " corner " << i;
            EXPECT_NEAR(c[i].y(), expected[i][1], kTol) << "level " << l.level << " corner " << i;
            EXPECT_EQ(c[i].z(), 0.0f);
        }
    }
    const VelPoint2F* t = cloud->textureCorners(15);
    // The texture is split into 16 columns, one per level, so level 15 spans u from 15/16 = 0.9375
    // to 1, with v 1 at the top and 0 at the bottom.
    const float uv[4][2] = {{0.9375f, 1}, {1, 1}, {1, 0}, {0.9375f, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(t[i].x(), uv[i][0], kTol);
        EXPECT_NEAR(t[i].y(), uv[i][1], kTol);
    }
    const VelPoint3I* tri = cloud->triangles();
    // The second point's quad starts at vertex 4 and is split into (b, b+2, b+1) and (b, b+3,
    // b+2).
    EXPECT_EQ(tri[2].x(), 4);
    EXPECT_EQ(tri[2].y(), 6);
    EXPECT_EQ(tri[2].z(), 5);
    EXPECT_EQ(tri[3].x(), 4);
    EXPECT_EQ(tri[3].y(), 7);
    EXPECT_EQ(tri[3].z(), 6);

    // A null source builds an empty mesh.
    auto empty = cloudOver(nullptr);
    empty->build(0.16f, 0.028f);
    EXPECT_EQ(empty->vertexCount(), 0u);
    EXPECT_EQ(empty->triangleCount(), 0u);
}

TEST_F(SharedRandomizer, UpdatePlacesQuadsByLevel)
{
    // One point lies on the focus plane and one lies 3 away from it; with blur 2 that is 24 before
    // the clamp, so level 15.
    auto source = pointsMesh({{0, 0, -3}, {0, 0, 0}});
    auto cloud = cloudOver(source.get());
    cloud->build(0.16f, 0.028f);
    cloud->setFocus(-3.0f);  // "focus_pos_z" 3
    cloud->setBlurDistance(2.0f);
    const VelGLMatrix4x4 m = identity();
    cloud->update(&m);
    const VelPoint3F* v = cloud->vertices();
    const float expected[4][2] = {{-0.08f, 0.08f}, {0.08f, 0.08f}, {0.08f, -0.08f}, {-0.08f, -0.08f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].x(), expected[i][0], kTol);
        EXPECT_NEAR(v[i].y(), expected[i][1], kTol);
        EXPECT_NEAR(v[i].z(), -3.0f, kTol);
    }
    // The origin is 3 from the focus plane: level 15.
    EXPECT_NEAR(v[4].x(), -0.29f, kTol);
    // Each quad's UVs follow its level: column 15 for the far point and column 0 for the sharp
    // one.
    EXPECT_NEAR(cloud->textureLayer(0)->uvs()[4].x(), 0.9375f, kTol);
    EXPECT_NEAR(cloud->textureLayer(0)->uvs()[0].x(), 0.0f, kTol);
}

TEST_F(SharedRandomizer, ShakeMovesRunsOfSixPointsTogether)
{
    std::vector<VelPoint3F> points;
    for (int i = 0; i < 12; ++i)
        points.emplace_back(float(i), 0.5f * float(i), -1.0f);
    auto source = pointsMesh(points);
    auto cloud = cloudOver(source.get());
    cloud->build(0.16f, 0.028f);
    // With blur 1000 the distance of 1 gives level 0 (16 / 1000 floors to 0), so every quad has
    // half size 0.08.
    cloud->setBlurDistance(1000.0f);
    VelGLMatrix4x4 m = identity();
    m.data()[12] = 2.0;  // a translation, so M x point is not the point

    cloud->update(&m);
    for (int i = 0; i < 12; ++i) {
        // Shake 0: exactly M x point + corner.
        EXPECT_EQ(cloud->vertices()[4 * i].x(), float(i) + 2.0f - 0.08f) << i;
        EXPECT_EQ(cloud->vertices()[4 * i].y(), 0.5f * float(i) + 0.08f) << i;
    }

    // Shake is applied on a second update of the same matrix, and each offset is measured from the
    // unshaken position.
    cloud->setShake(0.05f);
    cloud->update(&m);
    // z is at -1, so adding 1 leaves only the shake's z offset, which must be 0.
    auto offset = [&](int i) {
        const VelPoint3F& v = cloud->vertices()[4 * i];
        return VelPoint3F(v.x() - (float(i) + 2.0f - 0.08f), v.y() - (0.5f * float(i) + 0.08f), v.z() + 1.0f);
    };
    for (int i = 0; i < 12; ++i) {
        const VelPoint3F d = offset(i);
        // Points 0 to 5 must share point 0's offset, and points 6 to 11 must share point 6's.
        const VelPoint3F first = offset(i < 6 ? 0 : 6);
        EXPECT_NEAR(d.x(), first.x(), kTol) << i;
        EXPECT_NEAR(d.y(), first.y(), kTol) << i;
        EXPECT_LE(std::fabs(d.x()), 0.05f + kTol);
        EXPECT_LE(std::fabs(d.y()), 0.05f + kTol);
        EXPECT_EQ(d.z(), 0.0f);
    }
    // The two runs must get different offsets, so shake is not one offset for the whole cloud.
    EXPECT_NE(offset(0).x(), offset(6).x());
}

TEST(CreditsRadialObjectMesh, RandomPointsAndJitter)
{
    const std::vector<VelPoint3F> old = {{5, 5, 5}, {-5, 0, 1}};
    auto source = pointsMesh(old);
    auto cloud = cloudOver(source.get());
    VelRandomizer rnd(23071985);
    // Zero and negative counts add nothing.
    for (int32_t count : {0, -3}) {
        cloud->addRandomPoints(&rnd, count, 1.0f);
        EXPECT_EQ(source->vertexCount(), 2u);
    }
    // The 60 new points are appended after the two existing ones, which stay unchanged.
    cloud->addRandomPoints(&rnd, 60, 3.7f);
    ASSERT_EQ(source->vertexCount(), 62u);
    EXPECT_TRUE(source->vertices()[0].equals(old[0]));
    EXPECT_TRUE(source->vertices()[1].equals(old[1]));
    std::vector<VelPoint3F> first(source->vertices(), source->vertices() + 62);
    for (uint32_t i = 2; i < 62; ++i) {
        const VelPoint3F& p = first[i];
        // Every new point lies within the radius of the origin.
        EXPECT_LE(std::sqrt(p.x() * p.x() + p.y() * p.y() + p.z() * p.z()), 3.7f + kTol) << i;
    }

    auto again = pointsMesh(old);
    auto cloud2 = cloudOver(again.get());
    VelRandomizer rnd2(23071985);
    // A randomizer with the same seed reproduces the same 62 points.
    cloud2->addRandomPoints(&rnd2, 60, 3.7f);
    for (uint32_t i = 0; i < 62; ++i)
        EXPECT_TRUE(again->vertices()[i].equals(first[i])) << i;

    // The first randomizer keeps its state from the additions; jitter moves each coordinate by at
    // most 0.15.
    cloud->jitterSource(&rnd, 0.15f);
    for (uint32_t i = 0; i < 62; ++i) {
        const VelPoint3F& p = source->vertices()[i];
        EXPECT_LE(std::fabs(p.x() - first[i].x()), 0.15f + kTol) << i;
        EXPECT_LE(std::fabs(p.y() - first[i].y()), 0.15f + kTol) << i;
        EXPECT_LE(std::fabs(p.z() - first[i].z()), 0.15f + kTol) << i;
    }
}

TEST(CreditsRadialObject3D, FloatCodesSetFocusBlurAndShake)
{
    auto source = pointsMesh({{0, 0, 0}});
    auto cloud = cloudOver(source.get());
    auto object = VelRef<CreditsRadialObject3D>::adopt(new CreditsRadialObject3D);
    object->setMesh(cloud.get());
    const float v = 2.5f;
    // The focus code negates its value, while blur and shake take it as given.
    object->handleMessage(nullptr, VelObject3D::PropertyFloat, CreditsRadialObject3D::IndexFocus, &v);
    object->handleMessage(nullptr, VelObject3D::PropertyFloat, CreditsRadialObject3D::IndexBlurDistance, &v);
    EXPECT_EQ(cloud->shake(), 0.0f);
    object->handleMessage(nullptr, VelObject3D::PropertyFloat, CreditsRadialObject3D::IndexShake, &v);
    EXPECT_EQ(cloud->focus(), -2.5f);
    EXPECT_EQ(cloud->blurDistance(), 2.5f);
    EXPECT_EQ(cloud->shake(), 2.5f);
    // setFocus stores its argument without the negation that the message path applies.
    object->setFocus(1.5f);
    EXPECT_EQ(cloud->focus(), 1.5f);
}

class CreditsRadialGLTest : public veltest::SceneGLTest {};

// The cloud's quads are already in world space: drawing must not turn them
// a second time.
TEST_F(CreditsRadialGLTest, TransformIsAppliedOnce)
{
    // Seeds the shared randomizer directly because this fixture is not SharedRandomizer, and
    // releases it at the end.
    VelRandomizer::initShared(true, 1);
    auto source = pointsMesh({{1, 0, 0}});
    auto cloud = cloudOver(source.get());
    // Growth 0 and blur 1000 keep the quad at half size 0.25.
    cloud->build(0.5f, 0.0f);
    cloud->setBlurDistance(1000.0f);
    auto object = VelRef<CreditsRadialObject3D>::adopt(new CreditsRadialObject3D);
    object->setMesh(cloud.get());
    object->setFaceVisibility(true, true);
    // A 90-degree turn about y takes (1,0,0) to (0,0,-1); turning it a second time would take it
    // to (-1,0,0), the pixel that must stay dark.
    object->setRotationXYZ(0, 90, 0);
    object->setColor(1, 1, 1, 1);

    clearFrame();
    camera_->applyProjection();
    object->update(nullptr, 0.0);
    camera_->applyViewMatrix();
    object->render();

    auto projectX = [&](float x, float z) {
        // (x, 0, z) seen from (0, 0, 5) with fov 45 on 64 pixels.
        const float ndc = x / ((5.0f - z) * std::tan(22.5f * float(M_PI) / 180.0f));
        // For x = -1 and z = 0, ndc is about -1 / (5 * 0.414) = -0.48, which is column 16 of 64.
        // For x = 0 the column is 32.
        return int((ndc + 1.0f) * 0.5f * veltest::kGLWindowSize);
    };
    const int mid = veltest::kGLWindowSize / 2;
    const auto lit = veltest::pixelAt(projectX(0, -1), mid);
    const auto dark = veltest::pixelAt(projectX(-1, 0), mid);
    EXPECT_GT(lit[0], 200);
    EXPECT_EQ(dark[0], 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    VelRandomizer::releaseShared();
}

}  // namespace
