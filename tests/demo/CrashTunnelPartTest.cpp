/*
 * Runs the tunnel part against a scene built by makeTunnelPart. setupScene regroups the scene: the
 * rings go into the tunnel mesh, the ball with its 80 small balls and the lightnings go under the
 * flying object, and the vents are hidden and tinted. run then registers three particle pools, the
 * butterfly meshes and the scene as resources before starting the part. The tests step frames and
 * check ball crashes against the ring radius, the crash emitters and their pool, the ventilation
 * that follows the camera, the lightning cycle, the ball's grey, the trail emitters and the
 * butterflies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "demo/ButterflyObject3D.h"
#include "demo/CrashTunnel.h"
#include "demo/CrashTunnelMesh.h"
#include "demo/CrashTunnelObject3D.h"
#include "demo/PartTestSupport.h"
#include "demo/TunnelTestScenes.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "math/VelColor4F.h"
#include "scene/SceneTestUtil.h"
#include "scene/VelParticlesEmiterPoint.h"
#include "scene/VelParticlesPool.h"

namespace {

using veltest::addSceneObject;

// One textured quad is shared by the ball and all small balls.
VelRef<VelMesh> texturedQuad()
{
    auto mesh = veltest::makeQuad(0.05f, false);
    mesh->allocTextureLayers(1);
    return mesh;
}

VelRef<VelMesh> colouredQuad()
{
    auto mesh = veltest::makeQuad(0.2f, false);
    mesh->allocVertexColorLayers(1);
    mesh->vertexColorLayer(0)->alloc(4, 3);
    mesh->vertexColorLayer(0)->fillOnes();
    return mesh;
}

// The object pointers stay owned by the scene; butterflyMeshes keep the source meshes that the
// butterflies' copies are compared against.
struct TunnelPart {
    VelRef<VelScene3D> scene;
    VelCamera3D* camera = nullptr;
    VelObject3D* flying = nullptr;
    std::vector<VelObject3D*> smallBalls;
    VelRef<VelMesh> butterflyMeshes[3];
};

// Rings of radius 1 every 0.5 units on the z axis, the flying object at
// z -2.2 with the ball and its 80 small balls at its centre, three
// lightnings, four vents on the wall at the given depths and the two
// butterflies as the scene delegate makes them.
TunnelPart makeTunnelPart(uint32_t rings, std::vector<float> ventZ = {-1.0f, -2.0f, -3.0f, -4.0f},
                          bool withRing5 = true)
{
    TunnelPart part;
    part.scene = veltest::makeTunnelScene(rings, 0.5f, 1.0f, 8);
    VelScene3D* scene = part.scene.get();
    if (!withRing5)
        scene->removeObject(scene->objectByName("circle.5"));
    auto camera = VelRef<VelCamera3D>::adopt(new VelCamera3D);
    camera->setName("camera_1");
    camera->setFovY(60);
    camera->setClipPlanes(0.05f, 60);
    scene->addCamera(camera.get());
    part.camera = camera.get();
    auto tunnel = VelRef<CrashTunnelObject3D>::adopt(new CrashTunnelObject3D);
    tunnel->setName("tunnel_object");
    scene->addObject(tunnel.get());
    part.flying = addSceneObject(scene, "flying_object_1", 0, 0, -2.2f);
    auto quad = texturedQuad();
    addSceneObject(scene, "ball", 0, 0, 0)->setMesh(quad.get());
    // The balls are named ball_i_k in i-then-k order, and the setup test expects the ball's
    // children in this same order.
    for (int i = 1; i <= 20; ++i)
        for (int k = 1; k <= 4; ++k) {
            VelObject3D* b = addSceneObject(scene, "ball_" + std::to_string(i) + "_" + std::to_string(k), 0, 0, 0);
            b->setMesh(quad.get());
            part.smallBalls.push_back(b);
        }
    for (int k = 1; k <= 3; ++k)
        addSceneObject(scene, "lightning_" + std::to_string(k), 0, 0.3f, 0);
    auto vent = colouredQuad();
    for (size_t k = 0; k < ventZ.size(); ++k)
        addSceneObject(scene, "ventilation_" + std::to_string(k + 1), 0.8f, 0, ventZ[k])->setMesh(vent.get());
    for (int i = 1; i <= 2; ++i) {
        auto butterfly = VelRef<ButterflyObject3D>::adopt(new ButterflyObject3D(3));
        butterfly->setName(("butterfly_" + std::to_string(i)).c_str());
        scene->addObject(butterfly.get());
    }
    for (auto& mesh : part.butterflyMeshes)
        mesh = veltest::makeQuad(1.0f, false);
    return part;
}

class CrashTunnelPart : public veltest::PartTest {
protected:
    // Set up as the resource manager would, then activated and its first
    // frame skipped.
    void run(TunnelPart& tunnel)
    {
        // Pools go to indices 32 to 34; the tests read 33 for crash particles and stop 34 to
        // freeze the trail.
        for (uint32_t index : {32u, 33u, 34u}) {
            auto pool = VelRef<VelParticlesPool>::adopt(new VelParticlesPool(4000, 1, true));
            pool->setParticlesPerSecond(60.0f);
            pool->setLifeTime(false, 20.0f);
            resources_->put(index, pool.get());
        }
        for (uint32_t k = 0; k < 3; ++k)
            resources_->put(CrashTunnel::ResourceButterflyMeshes + k, tunnel.butterflyMeshes[k].get());
        // setupScene runs before the scene is stored, so the part gets an already regrouped scene
        // when start activates it.
        CrashTunnel::setupScene(tunnel.scene.get());
        resources_->put(CrashTunnel::ResourceScene, tunnel.scene.get());
        part_ = VelRef<CrashTunnel>::adopt(new CrashTunnel);
        start(part_.get());
    }
    VelParticlesPool* pool(uint32_t index)
    {
        // The static_cast relies on the entry being one of the pools that run stored.
        return static_cast<VelParticlesPool*>(resources_->entry(index)->object());
    }
    CrashTunnelMesh* tunnelMesh(VelScene3D* scene)
    {
        // The dynamic_cast gives null if the tagged object's mesh is no tunnel mesh.
        return dynamic_cast<CrashTunnelMesh*>(scene->objectByTag(CrashTunnel::TagTunnel)->mesh());
    }
    void TearDown() override
    {
        // The current activity is cleared before the part is released, the same order the
        // crash-case loop uses between cases.
        VelActivity::setCurrent(nullptr);
        part_.reset();
        veltest::PartTest::TearDown();
    }

    VelRef<CrashTunnel> part_;
};

TEST_F(CrashTunnelPart, SetupMovesTheSwarmOntoTheFlyingObject)
{
    TunnelPart tunnel = makeTunnelPart(20);
    // Called without run, so only the regrouping is checked.
    CrashTunnel::setupScene(tunnel.scene.get());
    VelScene3D* scene = tunnel.scene.get();
    for (VelObject3D* object : scene->objects())
        EXPECT_NE(std::string(object->name()).rfind("circle", 0), 0u) << object->name();
    CrashTunnelMesh* mesh = tunnelMesh(scene);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->ringCount(), 20u);
    EXPECT_FALSE(scene->objectByTag(CrashTunnel::TagTunnel)->isBackVisible());

    VelObject3D* ball = tunnel.flying->childByTag(CrashTunnel::TagBall);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(scene->objectByName("ball"), nullptr);
    ASSERT_EQ(ball->childCount(), 80u);
    for (uint32_t i = 0; i < 80; ++i)
        EXPECT_EQ(ball->childAt(i), tunnel.smallBalls[i]);
    EXPECT_EQ(ball->mesh()->textureLayer(0)->wrapMode(0), 1);
    for (int32_t tag = 91; tag <= 93; ++tag) {
        VelObject3D* lightning = tunnel.flying->childByTag(tag);
        ASSERT_NE(lightning, nullptr);
        EXPECT_TRUE(lightning->isHidden());
        EXPECT_EQ(lightning->color()->red(), 0.0f);
    }
    for (int32_t k = 0; k < 4; ++k) {
        VelObject3D* vent = scene->objectByTag(200 + k);
        ASSERT_NE(vent, nullptr);
        EXPECT_TRUE(vent->isHidden());
        // Vents at z -1 to -4 are at depths 1 to 4, which are rings 2, 4, 6 and 8.
        const float c = 0.8f * mesh->ringAt(-vent->positionZ())->brightness;
        EXPECT_NEAR(vent->mesh()->vertexColorLayer(0)->values()[0], c, 1e-6f);
    }
}

TEST_F(CrashTunnelPart, SetupSkipsMissingPiecesAndKeepsObjects)
{
    TunnelPart tunnel = makeTunnelPart(20);
    VelScene3D* scene = tunnel.scene.get();
    scene->removeObject(tunnel.flying);
    scene->objectByName("ventilation_2")->releaseMesh();
    CrashTunnel::setupScene(scene);
    // With the flying object gone and vent 2 meshless, setup reports at least two misses and
    // carries on.
    EXPECT_GE(CrashTunnel::report().misses(), 2u);
    // Without the flying object the ball and lightnings stay in the scene.
    ASSERT_NE(scene->objectByName("ball"), nullptr);
    EXPECT_EQ(scene->objectByName("ball")->childCount(), 80u);
    EXPECT_NE(scene->objectByName("lightning_1"), nullptr);
    EXPECT_EQ(scene->objectByName("ventilation_2")->mesh(), nullptr);
}

// Small balls placed by hand around the big ball: the first frame decides.
TEST_F(CrashTunnelPart, BallsCrashFromTheRingRadiusOn)
{
    struct Case { const char* what; float x, z; bool crashes; bool withRing5 = true; };
    // The tunnel ends at depth 9.5, so local z -20 below the flying object at -2.2 is past every
    // ring; z -0.5 gives depth 2.7, ring 5, removed in the last case.
    const Case cases[] = {
        {"0.99 from the centre", 0.99f, 0.0f, false},
        {"exactly on the radius", 1.0f, 0.0f, true},
        {"1.01 from the centre", 1.01f, 0.0f, true},
        {"beyond the last ring", 1.5f, -20.0f, false},
        {"in a missing ring", 1.5f, -0.5f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TunnelPart tunnel = makeTunnelPart(20, {-1.0f, -2.0f, -3.0f, -4.0f}, c.withRing5);
        // The flying object sits in ring 4; the ball under test at (x, 0, z).
        tunnel.smallBalls[0]->setPositionXYZ(c.x, 0.0f, c.z);
        run(tunnel);
        step(part_.get(), 1);
        // A crash takes the ball out of the big ball, leaving 79 children, and adds one emitter.
        EXPECT_EQ(part_->crashEmitters().size(), c.crashes ? 1u : 0u);
        const VelObject3D* ball = tunnel.flying->childByTag(CrashTunnel::TagBall);
        EXPECT_EQ(ball->childCount(), c.crashes ? 79u : 80u);
        VelActivity::setCurrent(nullptr);
        part_.reset();
    }
}

TEST_F(CrashTunnelPart, CrashedBallSpinsToTheCentreAndVanishesOnce)
{
    TunnelPart tunnel = makeTunnelPart(20);
    // A 10 degree yaw on the flying object moves the ball's world position off the x axis.
    tunnel.flying->setRotationXYZ(0, 10, 0);
    VelObject3D* b = tunnel.smallBalls[5];
    b->setPositionXYZ(1.2f, 0.0f, 0.0f);
    run(tunnel);
    step(part_.get(), 1);
    VelScene3D* scene = tunnel.scene.get();
    ASSERT_EQ(part_->crashEmitters().size(), 1u);
    EXPECT_EQ(scene->objectByName("ball_2_2"), b);
    // The crashed ball is back at scene level under its own name, with a single reference.
    EXPECT_EQ(b->retainCount(), 1);

    // The emitter starts at the ball, aimed at its ring's centre (0, 0, -2).
    VelParticlesEmiterPoint* emitter = part_->crashEmitters()[0].get();
    const VelPoint3F at = emitter->position();
    ASSERT_NE(emitter->velocity(), nullptr);
    const float dx = -at.x(), dy = -at.y(), dz = -2.0f - at.z();
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    EXPECT_NEAR(emitter->velocity()->x(), dx / length, 1e-5f);
    EXPECT_NEAR(emitter->velocity()->y(), dy / length, 1e-5f);
    EXPECT_NEAR(emitter->velocity()->z(), dz / length, 1e-5f);
    // The emitter starts more than 1 from the axis, outside the ring radius.
    EXPECT_GT(std::sqrt(dx * dx + dy * dy), 1.0f);
    const float startYaw = b->rotationY();

    // 0.9 s and a frame later the burst is over: the pool stops growing.
    step(part_.get(), 28);
    EXPECT_FALSE(emitter->isRunning());
    const int32_t live = pool(33)->liveCount();
    EXPECT_GT(live, 0);
    // Thirty more frames add no live particles.
    step(part_.get(), 30);
    EXPECT_EQ(pool(33)->liveCount(), live);

    // Three frames later the spin has ended: the ball is hidden at z -1 and has turned between one
    // and a half and two turns about both x and y.
    step(part_.get(), 3);
    EXPECT_TRUE(b->isHidden());
    EXPECT_NEAR(b->positionX(), 0.0f, 1e-5f);
    EXPECT_NEAR(b->positionY(), 0.0f, 1e-5f);
    EXPECT_NEAR(b->positionZ(), -2.0f + 1.0f, 1e-5f);
    const float a = b->rotationX(), c = b->rotationY() - startYaw;
    EXPECT_GE(a, 540.0f);
    EXPECT_LT(a, 720.0f);
    EXPECT_GE(c, 540.0f);
    EXPECT_LT(c, 720.0f);
    // Later frames add no second emitter for the same ball.
    step(part_.get(), 30);
    EXPECT_EQ(part_->crashEmitters().size(), 1u);
}

TEST_F(CrashTunnelPart, TwoBallsInOneFrameGetAnEmitterAndTimerEach)
{
    TunnelPart tunnel = makeTunnelPart(20);
    tunnel.smallBalls[0]->setPositionXYZ(1.1f, 0.0f, 0.0f);
    tunnel.smallBalls[1]->setPositionXYZ(0.0f, -1.1f, 0.0f);
    run(tunnel);
    step(part_.get(), 1);
    // Both balls crash in the same first frame, and each emitter stops on its own timer.
    ASSERT_EQ(part_->crashEmitters().size(), 2u);
    step(part_.get(), 29);
    EXPECT_FALSE(part_->crashEmitters()[0]->isRunning());
    EXPECT_FALSE(part_->crashEmitters()[1]->isRunning());
}

TEST_F(CrashTunnelPart, VentilationFollowsTheCamera)
{
    // 240 rings reach depth 119.5, so every vent and camera position lies inside the tunnel.
    TunnelPart tunnel = makeTunnelPart(240, {-25.0f, -55.0f, -85.0f, -115.0f});
    run(tunnel);
    VelScene3D* scene = tunnel.scene.get();
    auto shown = [&] {
        std::vector<int> out;
        for (int k = 0; k < 4; ++k)
            if (!scene->objectByTag(200 + k)->isHidden())
                out.push_back(k);
        return out;
    };
    struct Case { float cameraZ; int current; std::vector<int> shown; };
    // currentVentilation counts the vents already passed: at z -30 only the vent at -25 is behind,
    // so vent 1 is current and the only one shown; at z -120 all four are passed and none shows.
    const Case cases[] = {{-0.5f, 0, {0}}, {-30.0f, 1, {1}}, {-90.0f, 3, {3}}, {-120.0f, 4, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameraZ);
        tunnel.camera->setPositionXYZ(0, 0, c.cameraZ);
        step(part_.get(), 1);
        EXPECT_EQ(part_->currentVentilation(), c.current);
        EXPECT_EQ(shown(), c.shown);
        // Once every vent is passed, the emitter stays at the last one, tag 203.
        const VelObject3D* vent = scene->objectByTag(200 + std::min(c.current, 3));
        const VelParticlesEmiterPoint* emitter = part_->ventilationEmitter();
        EXPECT_EQ(emitter->position().z(), vent->positionZ());
        // The emitter blows along -x, from the vents at x 0.8 towards the axis.
        EXPECT_NEAR(emitter->velocity()->x(), -1.2f, 1e-5f);
        EXPECT_NEAR(emitter->velocity()->y(), 0.0f, 1e-5f);
    }
    // All passed: no further update, even with the camera back at the start.
    tunnel.camera->setPositionXYZ(0, 0, -0.5f);
    step(part_.get(), 1);
    EXPECT_EQ(part_->currentVentilation(), 4);
    EXPECT_TRUE(shown().empty());
}

TEST_F(CrashTunnelPart, LightningCycleFlashesEveryLightningOneAtATime)
{
    TunnelPart tunnel = makeTunnelPart(20);
    run(tunnel);
    VelObject3D* lightnings[3];
    for (int k = 0; k < 3; ++k)
        lightnings[k] = tunnel.flying->childByTag(91 + k);
    float peak[3] = {};
    int flashes[3] = {};
    bool wasShown[3] = {};
    // 120 frames a second for 12 s is 1440 frames.
    const double dt = 1.0 / 120.0;
    for (int frame = 0; frame < 12 * 120; ++frame) {
        step(part_.get(), 1, dt);
        int shownCount = 0;
        for (int k = 0; k < 3; ++k) {
            const bool isShown = !lightnings[k]->isHidden();
            shownCount += isShown;
            if (isShown)
                peak[k] = std::max(peak[k], lightnings[k]->color()->red());
            if (wasShown[k] && !isShown) {
                ++flashes[k];
                // A flash counts when a lightning hides again, and its brightest red while shown
                // must pass 0.5.
                EXPECT_GT(peak[k], 0.5f) << "lightning " << k + 1 << " frame " << frame;
                peak[k] = 0.0f;
            }
            wasShown[k] = isShown;
        }
        ASSERT_LE(shownCount, 1) << "frame " << frame;
    }
    // A flash and its pause last at most 1.32 s: at least 9 in 12 s.
    EXPECT_GE(flashes[0] + flashes[1] + flashes[2], 9);
    for (int k = 0; k < 3; ++k)
        EXPECT_GT(flashes[k], 0) << "lightning " << k + 1;
}

TEST_F(CrashTunnelPart, BallTakesTheTunnelBrightness)
{
    TunnelPart tunnel = makeTunnelPart(20);
    CrashTunnel::setupScene(tunnel.scene.get());
    CrashTunnelMesh* mesh = tunnelMesh(tunnel.scene.get());
    // Every ring brightness is set to 0.5 after setup and before the part starts, so the ball's
    // target grey is 0.5.
    for (uint32_t i = 0; i < mesh->ringCount(); ++i)
        mesh->ring(i)->brightness = 0.5f;
    resources_->put(CrashTunnel::ResourceScene, tunnel.scene.get());
    for (uint32_t index : {32u, 33u, 34u})
        resources_->put(index, VelRef<VelParticlesPool>::adopt(new VelParticlesPool(100, 1, true)).get());
    part_ = VelRef<CrashTunnel>::adopt(new CrashTunnel);
    start(part_.get());
    VelObject3D* ball = tunnel.flying->childByTag(CrashTunnel::TagBall);
    auto grey = [](const VelObject3D* o) { return o->color() ? o->color()->red() : -1.0f; };
    // One unit a second: 0.5 s from grey 0.
    step(part_.get(), 14);
    EXPECT_LT(grey(ball), 0.5f);
    EXPECT_GT(grey(ball), 0.4f);
    // The fifteenth frame reaches 0.5 s and thus the target; the small balls share the same grey.
    step(part_.get(), 1);
    EXPECT_NEAR(grey(ball), 0.5f, 1e-5f);
    EXPECT_NEAR(grey(tunnel.smallBalls[10]), 0.5f, 1e-5f);

    // Outside every ring the grey stays where it was, with one warning.
    CrashTunnel::report().clear();
    // At z 5 the depth is -5, before ring 0, so no ring is found.
    tunnel.flying->setPositionXYZ(0, 0, 5);
    step(part_.get(), 10);
    EXPECT_NEAR(grey(ball), 0.5f, 1e-5f);
    // reported() is a set, so ten frames of the same miss leave one entry.
    EXPECT_EQ(CrashTunnel::report().reported(), std::set<std::string>{"no ring at the big ball's depth"});
}

TEST_F(CrashTunnelPart, TrailFollowsWhileItsPoolRuns)
{
    TunnelPart tunnel = makeTunnelPart(20);
    run(tunnel);
    // Each frame both trail emitters must move while staying 0.5 from the flying object's centre
    // at (0, 0, -2.2).
    VelPoint3F last[2] = {part_->trailEmitter(0)->position(), part_->trailEmitter(1)->position()};
    for (int frame = 0; frame < 5; ++frame) {
        step(part_.get(), 1);
        for (uint32_t i = 0; i < 2; ++i) {
            const VelPoint3F p = part_->trailEmitter(i)->position();
            EXPECT_FALSE(p.equals(last[i])) << "emitter " << i << " frame " << frame;
            // Half a unit from the flying object.
            const float d = std::sqrt(p.x() * p.x() + p.y() * p.y() + (p.z() + 2.2f) * (p.z() + 2.2f));
            EXPECT_NEAR(d, 0.5f, 1e-4f);
            last[i] = p;
        }
    }
    // Stopping pool 34 freezes both trail emitters where they were.
    pool(34)->stop();
    step(part_.get(), 3);
    for (uint32_t i = 0; i < 2; ++i)
        EXPECT_TRUE(part_->trailEmitter(i)->position().equals(last[i]));
}

TEST_F(CrashTunnelPart, ButterfliesGetShrunkMeshesAndStartFlying)
{
    TunnelPart tunnel = makeTunnelPart(20);
    run(tunnel);
    for (int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto* b = dynamic_cast<ButterflyObject3D*>(tunnel.scene->objectByTag(CrashTunnel::TagFirstButterfly + i));
        ASSERT_NE(b, nullptr);
        EXPECT_STREQ(b->name(), ("butterfly_" + std::to_string(i + 1)).c_str());
        // Copies scaled to 0.85: the stored meshes stay as they were.
        VelMesh* parts[3] = {b->mesh(), b->childByTag(11)->mesh(), b->childByTag(12)->mesh()};
        for (int k = 0; k < 3; ++k) {
            ASSERT_NE(parts[k], nullptr);
            EXPECT_NE(parts[k], tunnel.butterflyMeshes[k].get());
            const VelPoint3F& source = tunnel.butterflyMeshes[k]->vertices()[1];
            EXPECT_FLOAT_EQ(parts[k]->vertices()[1].x(), 0.85f * source.x());
            EXPECT_FLOAT_EQ(parts[k]->vertices()[1].y(), 0.85f * source.y());
        }
        ASSERT_NE(b->flapBlock(), nullptr);
        // The flap swings rotation Y from 75 to -75 in 0.1 s; the hover has radius 0.09.
        EXPECT_EQ(b->flapBlock()->propertyCode, VelObject3D::PropertyRotationY);
        EXPECT_FLOAT_EQ(b->flapBlock()->duration, 0.1f);
        EXPECT_EQ(b->flapBlock()->toValue, -75.0f);
        EXPECT_EQ(b->flapBlock()->fromValue, 75.0f);
        ASSERT_NE(b->flightBlock(), nullptr);
        EXPECT_FLOAT_EQ(b->flightBlock()->radius, 0.09f);
        // Activation started both wings and the hover.
        EXPECT_NE(b->wingUpdater(0), nullptr);
        EXPECT_NE(b->wingUpdater(1), nullptr);
        EXPECT_NE(b->flightLeg(), nullptr);
    }
    // No report line may mention a butterfly after a full setup.
    for (const std::string& line : CrashTunnel::report().reported())
        EXPECT_EQ(line.find("butterfl"), std::string::npos) << line;
}

}  // namespace
