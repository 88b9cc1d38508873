/*
 * Tests how a particle pool turns its live particles into quads and draws them with OpenGL.
 * buildLayerQuads fills pool->quads() for one layer with four vertices and six indices per
 * particle, plus per-vertex colours and texture coordinates when the layer and pool supply them.
 * Quad size, colour and texture frame come from each layer's keys, interpolated by particle age.
 * Corners follow the shape type and the modelview passed in, and quad order follows the sorting
 * type. The draw tests render on a 64 x 64 fixture and read pixels back. They check which GL state
 * draw and VelParticlesSystem::drawAll leave behind, and that a pool without live particles,
 * layers or an enabled layer makes no GL call. The camera tests check sorting against a current
 * VelCamera3D, with and without a view frustum.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ParticlesTestFiles.h"
#include "scene/SceneTestUtil.h"
#include "core/VelRef.h"
#include "graphics/VelTexture.h"
#include "graphics/VelTextureContainer.h"
#include "math/VelRandomizer.h"
#include "scene/VelParticlesEmiterPoint.h"
#include "scene/VelParticlesPool.h"
#include "scene/VelParticlesSystem.h"
#include "support/GLTestContext.h"

namespace {

// A column-major identity modelview: the camera's right is world x and its up is world y.
const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A pool of unsorted, unregistered records placed by hand.
VelParticlesPool* makePool(std::initializer_list<VelPoint3F> positions, float age = 0.0f)
{
    // Room for exactly as many records as positions, with one layer.
    auto* pool = new VelParticlesPool(int32_t(positions.size()), 1, false);
    int32_t i = 0;
    for (const VelPoint3F& p : positions) {
        VelParticle* record = pool->particle(i++);
        record->position = p;
        record->age = age;
    }
    // Marks the first i records live.
    pool->addAlive(i);
    return pool;
}

// The modelview of a camera at eye looking at the origin.
std::vector<double> lookAt(double ex, double ey, double ez, double ux, double uy, double uz)
{
    // The push and pop leave the caller's modelview unchanged; only the matrix built by gluLookAt
    // is read back.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(ex, ey, ez, 0, 0, 0, ux, uy, uz);
    std::vector<double> m(16);
    glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
    glPopMatrix();
    return m;
}

class ParticlesQuadsTest : public veltest::GLTest {};

TEST_F(ParticlesQuadsTest, SizeKeysScaleTheQuad)
{
    // At age 1, halfway to the size key at time 2, the size interpolates from 1 to 2, so each
    // corner lies 1 from the centre in x and y.
    auto pool = VelRef<VelParticlesPool>::adopt(makePool({{1.0f, 2.0f, 3.0f}}, 1.0f));
    pool->setShapeType(VelParticlesPool::ShapePlaneXY);
    VelParticlesLayer* layer = pool->layer(0);
    layer->setSizeKeyCount(2);
    layer->setSizeKeyValue(0, 1.0f);
    layer->setSizeKeyValue(1, 3.0f);
    layer->setSizeKeyTime(1, 2.0f);
    ASSERT_EQ(pool->buildLayerQuads(0, kIdentity), 1);
    const auto& q = pool->quads();
    // Corners run counter-clockwise from the bottom left.
    const float dx[4] = {-1, 1, 1, -1}, dy[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(q.vertices[k].x(), 1.0f + dx[k]);
        EXPECT_FLOAT_EQ(q.vertices[k].y(), 2.0f + dy[k]);
        EXPECT_FLOAT_EQ(q.vertices[k].z(), 3.0f);
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(q.indices[k], indices[k]);
    // No colour keys and no texture, so neither array is filled.
    EXPECT_FALSE(q.colored);
    EXPECT_FALSE(q.textured);
}

TEST_F(ParticlesQuadsTest, PlanesStayOnTheirAxesAndBillboardsFaceTheCamera)
{
    auto pool = VelRef<VelParticlesPool>::adopt(makePool({{0.0f, 0.0f, 0.0f}}));
    // Three eyes with different up vectors, so a billboard's corners differ in each view.
    const std::vector<double> views[] = {lookAt(3, 4, 5, 0, 1, 0), lookAt(-2, 1, 0, 0, 0, 1),
                                         lookAt(0, 0, 5, 1, 1, 0)};
    for (const auto& m : views) {
        pool->setShapeType(VelParticlesPool::ShapePlaneXY);
        ASSERT_EQ(pool->buildLayerQuads(0, m.data()), 1);
        // An XY plane ignores the view: every corner keeps the particle's z of 0.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(pool->quads().vertices[k].z(), 0.0f);

        pool->setShapeType(VelParticlesPool::ShapeBillboard);
        ASSERT_EQ(pool->buildLayerQuads(0, m.data()), 1);
        // The first two rows of the view's rotation, read column-major, are the camera's right and
        // up axes in world space.
        VelPoint3F r{float(m[0]), float(m[4]), float(m[8])};
        VelPoint3F u{float(m[1]), float(m[5]), float(m[9])};
        r.normalize();
        u.normalize();
        const auto& v = pool->quads().vertices;
        // Corner 0 bottom left, corner 2 top right, as the camera sees them.
        for (int a = 0; a < 3; ++a) {
            // With the default size the half-extent is 0.5, so corner 0 sits at -0.5 * (right +
            // up).
            EXPECT_NEAR(v[0].data()[a], -0.5f * (r.data()[a] + u.data()[a]), 1e-6f);
            EXPECT_NEAR(v[2].data()[a], 0.5f * (r.data()[a] + u.data()[a]), 1e-6f);
            // Corner 1, bottom right, is +0.5 right and -0.5 up.
            EXPECT_NEAR(v[1].data()[a], 0.5f * (r.data()[a] - u.data()[a]), 1e-6f);
        }
    }
}

TEST_F(ParticlesQuadsTest, SortedPoolsDrawTheLargestKeyFirst)
{
    VelParticlesSystem system;
    const struct {
        uint8_t sorting;
        std::initializer_list<VelPoint3F> positions;
        float firstZ[3];
    } cases[] = {
        {VelParticlesPool::SortAxisZ, {{0, 0, 1}, {0, 0, 5}, {0, 0, 3}}, {5, 3, 1}},
        // No camera frustum: the depth in front of the eye decides.
        {VelParticlesPool::SortCameraDistance, {{0, 0, -1}, {0, 0, -5}, {0, 0, -3}}, {-5, -3, -1}},
        {VelParticlesPool::SortNone, {{0, 0, 1}, {0, 0, 5}, {0, 0, 3}}, {1, 5, 3}},
    };
    for (const auto& c : cases) {
        auto pool = VelRef<VelParticlesPool>::adopt(makePool(c.positions));
        pool->setSortingType(c.sorting);
        pool->setShapeType(VelParticlesPool::ShapePoint);
        // Drawn before any system update: the scratch grows to fit.
        ASSERT_EQ(pool->buildLayerQuads(0, kIdentity), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pool->quads().vertices[4 * i].z(), c.firstZ[i]) << int(c.sorting);
    }
}

TEST_F(ParticlesQuadsTest, ColourVariesPerParticleWithTwoKeys)
{
    // Ages 1 and 2 against a black key at time 0 and a white key at time 2: particle 0 gets 0.5
    // grey and particle 1 full white.
    auto pool = VelRef<VelParticlesPool>::adopt(makePool({{0, 0, 0}, {1, 0, 0}}, 1.0f));
    pool->particle(1)->age = 2.0f;
    VelParticlesLayer* layer = pool->layer(0);
    layer->setColorComponents(3);
    layer->setColorKeyCount(2);
    const float black[3] = {0, 0, 0}, white[3] = {1, 1, 1};
    layer->setColorKeyValue(0, black);
    layer->setColorKeyValue(1, white);
    layer->setColorKeyTime(1, 2.0f);
    ASSERT_EQ(pool->buildLayerQuads(0, kIdentity), 2);
    const auto& colors = pool->quads().colors;
    ASSERT_TRUE(pool->quads().colored);
    // Colours are four floats per vertex, 16 per quad: index 4 * k holds red, 4 * k + 3 holds
    // alpha (1 for an RGB key), and 16 + 4 * k is the second quad.
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(colors[4 * k], 0.5f);
        EXPECT_FLOAT_EQ(colors[4 * k + 3], 1.0f);
        EXPECT_FLOAT_EQ(colors[16 + 4 * k], 1.0f);
    }
    layer->setDisabled(true);
    // A disabled layer builds nothing.
    EXPECT_EQ(pool->buildLayerQuads(0, kIdentity), 0);
    // The pool has only layer 0, so layer 1 builds nothing either.
    EXPECT_EQ(pool->buildLayerQuads(1, kIdentity), 0);
}

TEST_F(ParticlesQuadsTest, TextureFramesComeFromTheKeys)
{
    // Ages 0.5, 1.5 and 2.5 pick texture keys 0, 1 and 2, whose values are 0, 1 and 9.
    auto pool = VelRef<VelParticlesPool>::adopt(makePool({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0.5f));
    pool->particle(1)->age = 1.5f;
    pool->particle(2)->age = 2.5f;
    VelParticlesLayer* layer = pool->layer(0);
    layer->setTextureKeyCount(3);  // times 0, 1, 2
    layer->setTextureKeyValue(1, 1);
    layer->setTextureKeyValue(2, 9);  // past the table
    // A 2 x 2 table holds frames 0 to 3, so the value 9 ends on frame 3, as the frames array below
    // expects.
    ASSERT_EQ(pool->setTextureFramesMatrix(2, 2), 0);
    ASSERT_EQ(pool->buildLayerQuads(0, kIdentity), 3);
    EXPECT_FALSE(pool->quads().textured);  // no texture to draw with

    VelTexture* texture = nullptr;
    ASSERT_EQ(createTexture("particle frames", &texture, VelShareShareable, defaultTextureFlags, 2, 2,
                            VelTexture::FormatRGB), 0);
    pool->setTexture(texture);
    // The draws below rely on the pool keeping its own reference to the texture.
    velRelease(texture);
    ASSERT_EQ(pool->buildLayerQuads(0, kIdentity), 3);
    ASSERT_TRUE(pool->quads().textured);
    const uint16_t frames[3] = {0, 1, 3};
    for (int q = 0; q < 3; ++q)
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(pool->quads().texCoords[4 * q + k].equals(pool->frame(frames[q])->corners[k])) << q;

    // Without a table every quad shows the whole texture.
    pool->freeFrames();
    ASSERT_EQ(pool->buildLayerQuads(0, kIdentity), 3);
    const VelPoint2F whole[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(pool->quads().texCoords[8 + k].equals(whole[k]));
}

// Drawing on the 64 x 64 fixture with a perspective looking down -z.
class ParticlesDrawTest : public veltest::GLTest {
protected:
    // A 90 degree field of view with square aspect, near 0.1 and far 100; the modelview stack is
    // left current for the tests.
    void SetUp() override
    {
        veltest::GLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        gluPerspective(90.0, 1.0, 0.1, 100.0);
        glMatrixMode(GL_MODELVIEW);
    }
    // One additive particle at p with one colour key per layer.
    VelRef<VelParticlesPool> redParticle(const VelPoint3F& p, uint8_t layers = 1)
    {
        // The colours table has two rows, so at most two layers get a key.
        auto pool = VelRef<VelParticlesPool>::adopt(new VelParticlesPool(1, layers, false));
        pool->particle(0)->position = p;
        pool->particle(0)->age = 0.0f;
        pool->addAlive(1);
        // Layer 0 gets red and layer 1 green, each fully lit.
        const float colors[2][3] = {{1, 0, 0}, {0, 1, 0}};
        for (uint8_t i = 0; i < layers; ++i) {
            pool->layer(i)->setColorComponents(3);
            pool->layer(i)->setColorKeyCount(1);
            pool->layer(i)->setColorKeyValue(0, colors[i]);
        }
        return pool;
    }
    void expectPixel(int x, int y, unsigned char r, unsigned char g, unsigned char b)
    {
        unsigned char rgba[4];
        veltest::readPixel(x, y, rgba);
        EXPECT_EQ(rgba[0], r) << x << "," << y;
        EXPECT_EQ(rgba[1], g) << x << "," << y;
        EXPECT_EQ(rgba[2], b) << x << "," << y;
    }
};

TEST_F(ParticlesDrawTest, NoLiveParticlesMakeNoGLCall)
{
    // No live particles; a live one without layers (a file without
    // "layer_1"); a live one in a disabled layer.
    enum Case { NoneAlive, NoLayers, LayerDisabled };
    for (Case c : {NoneAlive, NoLayers, LayerDisabled}) {
        SCOPED_TRACE(c);
        auto pool = c == NoneAlive ? VelRef<VelParticlesPool>::adopt(new VelParticlesPool(4, 1, false))
                                   : redParticle({0.0f, 0.0f, -2.0f}, c == NoLayers ? 0 : 1);
        if (c == LayerDisabled)
            pool->layer(0)->setDisabled(true);
        // Sentinel state set before draw: the checks below show draw changed neither the current
        // colour nor the colour array, enabled no depth test or blending, and wrote no pixel.
        glColor4f(0.25f, 0.5f, 0.75f, 0.125f);
        glEnableClientState(GL_COLOR_ARRAY);
        pool->draw();
        float color[4];
        glGetFloatv(GL_CURRENT_COLOR, color);
        EXPECT_EQ(color[0], 0.25f);
        EXPECT_EQ(color[3], 0.125f);
        EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        expectPixel(32, 32, 0, 0, 0);
        glDisableClientState(GL_COLOR_ARRAY);
    }
}

TEST_F(ParticlesDrawTest, BillboardInFrontOfTheCamera)
{
    // Two units in front of the eye, on the view axis.
    auto pool = redParticle({0.0f, 0.0f, -2.0f});
    glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
    pool->draw();
    expectPixel(32, 32, 255, 0, 0);
    // With the default size 1 at depth 2 and a 90 degree view, the quad covers half of a 4 unit
    // wide view, about pixels 16 to 48, so pixel (2, 2) stays black.
    expectPixel(2, 2, 0, 0, 0);
    float color[4];
    glGetFloatv(GL_CURRENT_COLOR, color);
    // Draw leaves the key's colour current, with alpha 1 because the key has three components.
    EXPECT_EQ(color[3], 1.0f);  // an rgb key is opaque
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    // Depth testing and blending stay on with depth writes off after draw; drawAll turns depth
    // writes back on.
    EXPECT_FALSE(mask);
    VelParticlesSystem::drawAll();
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_TRUE(mask);
}

TEST_F(ParticlesDrawTest, PlaneSeenEdgeOnCoversNothing)
{
    // The eye on the +x axis sees the XY plane edge-on, so nothing is drawn across the middle row,
    // while a billboard still faces the eye.
    gluLookAt(2, 0, 0, 0, 0, 0, 0, 1, 0);
    auto pool = redParticle({0.0f, 0.0f, 0.0f});
    pool->setShapeType(VelParticlesPool::ShapePlaneXY);
    pool->draw();
    for (int x = 0; x < 64; x += 4)
        expectPixel(x, 32, 0, 0, 0);
    pool->setShapeType(VelParticlesPool::ShapeBillboard);
    pool->draw();
    expectPixel(32, 32, 255, 0, 0);
}

TEST_F(ParticlesDrawTest, TwoAdditiveLayersMix)
{
    auto pool = redParticle({0.0f, 0.0f, -2.0f}, 2);
    pool->draw();
    // Red from layer 0 plus green from layer 1 adds up to yellow.
    expectPixel(32, 32, 255, 255, 0);
}

TEST_F(ParticlesDrawTest, FixturePoolStepsAndDraws)
{
    veltest::TempDir dir;
    const std::string path = dir.file("every_key.vpr");
    {
        // The fixture is copied into the temporary directory next to the white TGA written below,
        // and the pool loads from the copy; loading it yields a texture, as asserted.
        std::ifstream in(std::string(VEL_FIXTURES_DIR) + "/particles/every_key.vpr");
        std::ofstream(path) << in.rdbuf();
    }
    ASSERT_TRUE(writeWhiteTGA(dir.file("flare.tga")));
    // Sets up the shared randomizer, released at the end of the test.
    VelRandomizer::initShared(true, 5);
    VelParticlesSystem system;
    auto* pool = new VelParticlesPool();
    ASSERT_EQ(pool->loadFile(path.c_str()), 0);
    ASSERT_NE(pool->texture(), nullptr);
    auto* emitter = new VelParticlesEmiterPoint();
    emitter->setPool(pool);
    emitter->setPosition(0.0f, 0.0f, -1.5f);
    pool->start();
    // Twenty-five steps of 0.04 s simulate one second.
    for (int frame = 0; frame < 25; ++frame)
        system.update(nullptr, 0.04);
    EXPECT_GT(pool->liveCount(), 30);
    VelParticlesSystem::drawAll();
    std::vector<unsigned char> pixels(64 * 64 * 4);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        lit += pixels[i] > 0 ? 1 : 0;
    // More than 100 of the 4096 pixels have red above zero, while the corner pixel stays dark.
    EXPECT_GT(lit, 100);
    unsigned char far[4];
    veltest::readPixel(0, 0, far);
    EXPECT_EQ(far[0], 0);
    // After drawAll, texturing stays enabled and the texture-coordinate array is disabled;
    // texturing is turned off by hand.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    glDisable(GL_TEXTURE_2D);
    // Releases the references taken by the two new calls.
    velRelease(emitter);
    velRelease(pool);
    VelRandomizer::releaseShared();
}

// The scene fixture: a 64 x 64 display, a current matrix stack and a
// perspective camera; particles are drawn after the camera's view as the
// tunnel draws them.
class ParticlesCameraTest : public veltest::SceneGLTest {
protected:
    void TearDown() override
    {
        glDisable(GL_TEXTURE_2D);
        veltest::SceneGLTest::TearDown();
    }
    // A camera at eye with the given rotation about y, made current.
    void useCamera(uint16_t flags, float turnY)
    {
        // Each call replaces the fixture's camera, made current so drawing reads it.
        camera_ = VelRef<VelCamera3D>::adopt(new VelCamera3D(flags));
        camera_->setFovY(45);
        camera_->setClipPlanes(1, 100);
        camera_->setPositionXYZ(0, 0, 5);
        camera_->setRotationXYZ(0, turnY, 0);
        VelCamera::setCurrent(camera_.get());
    }
    void beginFrame()
    {
        clearFrame();
        camera_->applyProjection();
        camera_->applyViewMatrix();
    }
    // Record indices in the order the first layer's quads are drawn under
    // the current modelview.
    static std::vector<int32_t> drawOrder(VelParticlesPool& pool)
    {
        std::vector<int32_t> order;
        const auto view = veltest::glMatrixNow(GL_MODELVIEW_MATRIX);
        pool.buildLayerQuads(0, view.data());
        const auto& q = pool.quads();
        for (int32_t k = 0; k < q.count; ++k)
            for (int32_t i = 0; i < pool.maxParticles(); ++i)
                if (pool.particle(i)->position.equals(q.vertices[size_t(k) * 4]))
                    order.push_back(i);
        return order;
    }
};

TEST_F(ParticlesCameraTest, SortedPoolsDrawInTheOrderOfTheirKeys)
{
    // Seen from (0, 0, 5) turned 30 degrees about y, at depths 2, 6, 4, 3
    // in front of the eye, off the view axis by different amounts.
    const VelPoint3F eye(0.0f, 0.0f, 5.0f);
    // Turning 30 degrees about y gives forward (-sin 30, 0, -cos 30) and right (cos 30, 0, -sin
    // 30).
    const VelPoint3F forward(-0.5f, 0.0f, -0.8660254f), right(0.8660254f, 0.0f, -0.5f), up(0.0f, 1.0f, 0.0f);
    const struct {
        float depth, across, above;
    } placed[] = {{2.0f, 1.5f, 0.0f}, {6.0f, -1.0f, 0.0f}, {4.0f, 0.0f, 0.5f}, {3.0f, -2.0f, 0.0f}};
    const struct {
        uint8_t sorting;
        uint16_t cameraFlags;
        std::vector<int32_t> order;
    } cases[] = {
        {VelParticlesPool::SortCameraDistance, VelCamera::FlagViewFrustum, {1, 2, 3, 0}},
        // The demo's cameras have no view frustum: the eye depth decides.
        {VelParticlesPool::SortCameraDistance, 0, {1, 2, 3, 0}},
        {VelParticlesPool::SortCameraDistanceX, 0, {1, 3, 2, 0}},
        {VelParticlesPool::SortCameraDistanceZ, VelCamera::FlagViewFrustum, {1, 2, 0, 3}},
        // Equal keys keep the record order.
        {VelParticlesPool::SortAxisY, 0, {2, 0, 1, 3}},
    };
    VelParticlesSystem system;
    auto pool = VelRef<VelParticlesPool>::adopt(new VelParticlesPool(4, 1, false));
    for (int32_t i = 0; i < 4; ++i) {
        VelPoint3F p = eye;
        for (int a = 0; a < 3; ++a)
            p.data()[a] += placed[i].depth * forward.data()[a] + placed[i].across * right.data()[a] +
                           placed[i].above * up.data()[a];
        pool->particle(i)->position = p;
        pool->particle(i)->age = 0.0f;
    }
    pool->addAlive(4);
    pool->setShapeType(VelParticlesPool::ShapePoint);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sorting " << int(c.sorting) << " flags " << c.cameraFlags);
        useCamera(c.cameraFlags, 30.0f);
        // Only a camera made with the frustum flag has a view frustum.
        ASSERT_EQ(camera_->viewFrustum() != nullptr, c.cameraFlags != 0);
        pool->setSortingType(c.sorting);
        beginFrame();
        EXPECT_EQ(drawOrder(*pool), c.order);
    }
}

TEST_F(ParticlesCameraTest, APoolGrownSinceTheLastUpdateDrawsEveryParticle)
{
    VelParticlesSystem system;
    auto* pool = new VelParticlesPool(3, 1, true);
    pool->setSortingType(VelParticlesPool::SortAxisZ);
    pool->setShapeType(VelParticlesPool::ShapePoint);
    system.update(nullptr, 0.0);
    // After the update the scratch holds as many entries as the pool's three records.
    ASSERT_EQ(VelParticlesSystem::scratchSize(), 3);

    // The pool grows to 40 after the last update; drawAll must grow the scratch itself.
    ASSERT_EQ(pool->setMaxParticles(40), 0);
    for (int32_t i = 0; i < 40; ++i) {
        // 17 and 40 share no factor, so (i * 17) % 40 visits each of 0 to 39 once: 40 distinct
        // depths in scrambled record order.
        pool->particle(i)->position.set(0.0f, 0.0f, -float((i * 17) % 40));
        pool->particle(i)->age = 0.0f;
    }
    pool->addAlive(40);
    beginFrame();
    VelParticlesSystem::drawAll();
    EXPECT_GE(VelParticlesSystem::scratchSize(), 40);
    const std::vector<int32_t> order = drawOrder(*pool);
    ASSERT_EQ(order.size(), 40u);
    for (size_t k = 1; k < order.size(); ++k)
        EXPECT_GT(pool->particle(order[k - 1])->position.z(), pool->particle(order[k])->position.z());
    velRelease(pool);
}

TEST_F(ParticlesCameraTest, TextureFramesOnScreen)
{
    // Eight texels: four red, then four green.
    auto texture = VelRef<VelTexture>::adopt(new VelTexture);
    texture->setFormatCode(VelTexture::FormatRGB);
    // An 8 x 1 image: the first four texels red, the last four green.
    ASSERT_EQ(texture->allocatePixels(8, 1), 0);
    const uint8_t red[3] = {255, 0, 0}, green[3] = {0, 255, 0};
    for (uint32_t x = 0; x < 8; ++x)
        texture->setPixelBytes(x, 0, x < 4 ? red : green);

    // One particle at the origin, a quad of edge 2 over the centre columns.
    auto pool = VelRef<VelParticlesPool>::adopt(new VelParticlesPool(1, 1, false));
    pool->particle(0)->age = 0.0f;
    pool->addAlive(1);
    pool->setTexture(texture.get());
    VelParticlesLayer* layer = pool->layer(0);
    layer->setSizeKeyCount(1);
    layer->setSizeKeyValue(0, 2.0f);
    layer->setTextureKeyCount(1);

    const struct {
        bool table;
        uint16_t frame;
        unsigned char left, right;  // red at the quad's left and right quarter
    } cases[] = {
        {true, 0, 255, 255},
        {true, 1, 0, 0},
        {true, 9, 0, 0},    // past the table: the last frame
        {false, 1, 255, 0},  // no table: the whole texture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "table " << c.table << " frame " << c.frame);
        if (c.table)
            ASSERT_EQ(pool->setTextureFramesMatrix(2, 1), 0);
        else
            pool->freeFrames();
        layer->setTextureKeyValue(0, c.frame);
        beginFrame();
        pool->draw();
        // Columns 24 and 40 fall in the quad's left and right quarters; column 4 is outside it and
        // must show no green.
        const auto left = veltest::pixelAt(24, 32), right = veltest::pixelAt(40, 32);
        EXPECT_EQ(left[0], c.left);
        EXPECT_EQ(left[1], 255 - c.left);
        EXPECT_EQ(right[0], c.right);
        EXPECT_EQ(right[1], 255 - c.right);
        EXPECT_EQ(veltest::pixelAt(4, 32)[1], 0);
    }
}

}  // namespace
