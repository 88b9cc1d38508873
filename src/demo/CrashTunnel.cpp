/*
 * Prepares the loaded tunnel scene once, then drives the tunnel part each frame. setupScene links
 * the loaded objects together. It swaps the tunnel's mesh for one built from the ring objects,
 * hangs the small balls under the big ball, and hangs the big ball and the lightnings under the
 * flying object. It also tints each vent by its ring's brightness and dresses the butterflies.
 * activated finds those objects again by tag and name, makes the emitters, and starts the
 * butterflies, particle pools and lightning cycle. render updates the scene and particles, moves
 * the vent emitter and the ball effects by the tunnel's rings, and then draws.
 */
#include "demo/CrashTunnel.h"

#include <GL/gl.h>

#include <cstdio>
#include <new>

#include "anim/VelColorUpdaters.h"
#include "anim/VelPointUpdaters.h"
#include "anim/VelTimeUpdater.h"
#include "app/VelEvent.h"
#include "app/VelObjectUpdateManager.h"
#include "demo/ButterflyObject3D.h"
#include "demo/CrashTunnelMesh.h"
#include "demo/PartSupport.h"
#include "demo/SetupReport.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "graphics/VelModifiableMesh.h"
#include "graphics/VelTexture.h"
#include "math/VelColor4F.h"
#include "scene/VelCamera3D.h"
#include "scene/VelObject3D.h"
#include "scene/VelParticlesEmiterPoint.h"
#include "scene/VelParticlesPool.h"
#include "scene/VelParticlesSystem.h"
#include "scene/VelScene3D.h"

namespace {

constexpr uint8_t kWrapExtend = 1;
constexpr uint16_t kVentilationMeshFlags = VelMesh::PartVertexColorLayers;
// Both the spin and the fall of a crashed small ball last this long, so the ball hides just as it
// reaches the point near the ring's centre.
constexpr float kCrashSeconds = 2.0f;
// How long a crash emitter sprays before crashEmitterTimeout pauses it.
constexpr float kCrashBurstSeconds = 0.9f;
// Small balls are named ball_<row>_<k> for rows 1 to 20 and k 1 to 4; the product also sizes
// crashed_ in activated.
constexpr int kSmallBallRows = 20;
constexpr int kSmallBallsPerRow = 4;

// Wrap modes (1, 1) on the first texture layer of the object's mesh.
void extendTexture(VelObject3D* object)
{
    // Objects for which the report finds no texture layer are left as they are.
    if (VelMeshTextureLayer* layer = CrashTunnel::report().textureLayerOf(object))
        layer->setWrapModes(kWrapExtend, kWrapExtend);
}

VelObject3D* findObject(VelScene3D* scene, const char* name)
{
    // Goes through the part's report, so a missing name can be recorded; scene->objectByName is
    // used where an absent object is not to be reported.
    return CrashTunnel::report().object(scene, name);
}

// Moves a top-level object under a parent: added before it leaves the
// scene, whose removal releases the scene's reference.
void reparent(VelScene3D* scene, VelObject3D* object, VelObject3D* parent)
{
    // The object leaves the scene only when addChild returns 0; if it fails, the object stays at
    // top level instead of being lost.
    if (parent->addChild(object) == 0)
        scene->removeObject(object);
}

void setUpTunnel(VelScene3D* scene)
{
    auto mesh = VelRef<CrashTunnelMesh>::adopt(new (std::nothrow) CrashTunnelMesh(scene));
    // Without memory the tunnel keeps its loaded mesh, and the circle objects stay too.
    if (!mesh)
        return;
    mesh->allocTextures(1);
    VelRef<VelTexture> texture = CrashTunnel::report().resource<VelTexture>(CrashTunnel::ResourceTunnelTexture);
    mesh->setTexture(0, texture.get());
    if (VelObject3D* tunnel = findObject(scene, "tunnel_object")) {
        // setupScene and activated find the tunnel again by this tag.
        tunnel->setTag(CrashTunnel::TagTunnel);
        tunnel->setMesh(mesh.get());
        tunnel->setFaceVisibility(true, false);
    }
    // Runs only after the mesh constructor above has read the ring objects from the scene.
    scene->removeObjectsByName("circle");
}

void setUpBalls(VelScene3D* scene)
{
    // If either lookup fails, the big ball stays at top level.
    VelObject3D* flying = findObject(scene, "flying_object_1");
    VelObject3D* ball = findObject(scene, "ball");
    if (ball) {
        extendTexture(ball);
        ball->setTag(CrashTunnel::TagBall);
    }
    // The small balls first: moving the big ball takes it out of the scene.
    char name[32];
    for (int i = 1; i <= kSmallBallRows; ++i)
        for (int k = 1; k <= kSmallBallsPerRow; ++k) {
            // Names run ball_1_1 to ball_20_4; a missing one is skipped and the loop goes on.
            std::snprintf(name, sizeof name, "ball_%d_%d", i, k);
            VelObject3D* small = findObject(scene, name);
            if (!small)
                continue;
            extendTexture(small);
            // Without a big ball, the small balls keep their wrap modes but stay in the scene.
            if (ball)
                reparent(scene, small, ball);
        }
    if (ball && flying)
        reparent(scene, ball, flying);
}

void setUpLightnings(VelScene3D* scene)
{
    // A plain lookup; if it fails, the lightnings stay at top level, and activated later reports
    // each one missing from the flying object.
    VelObject3D* flying = scene->objectByName("flying_object_1");
    char name[32];
    for (uint32_t k = 1; k <= CrashTunnel::kLightnings; ++k) {
        std::snprintf(name, sizeof name, "lightning_%u", k);
        VelObject3D* lightning = findObject(scene, name);
        if (!lightning)
            continue;
        // lightning_1 to lightning_3 get tags 91 to 93, and activated looks for them by these tags
        // among the flying object's children.
        lightning->setTag(int32_t(CrashTunnel::TagFirstLightning - 1 + k));
        // Black and hidden until scheduleLightning shows one and flashes its grey.
        lightning->setColorRGB(0.0f, 0.0f, 0.0f);
        lightning->hide();
        if (flying)
            reparent(scene, lightning, flying);
    }
}

void setUpVentilations(VelScene3D* scene, CrashTunnelMesh* tunnel)
{
    char name[32];
    for (uint32_t k = 1; k <= CrashTunnel::kVentilations; ++k) {
        std::snprintf(name, sizeof name, "ventilation_%u", k);
        VelObject3D* vent = findObject(scene, name);
        if (!vent)
            continue;
        vent->setTag(int32_t(CrashTunnel::TagFirstVentilation - 1 + k));
        vent->hide();
        // Rings run along -z, so the depth is minus the z position. For example, with a spacing of
        // 2 a vent at z -5 is at depth 5, which gives ring 2.
        const CrashTunnelRing* ring = tunnel ? tunnel->ringAt(-vent->positionZ()) : nullptr;
        if (!ring) {
            CrashTunnel::report().miss(std::string("no ring at \"") + name + "\"");
            continue;
        }
        // A vent without a mesh is left as loaded.
        if (!CrashTunnel::report().meshOf(vent))
            continue;
        if (!vent->mesh()->vertexColorLayer(0)) {
            CrashTunnel::report().miss(std::string("\"") + name + "\" has no mesh with vertex colours");
            continue;
        }
        // Vertex colours are multiplied by 0.8 times the ring's brightness; a ring of brightness
        // 0.9 gives a grey of 0.72.
        auto tinted = VelRef<VelModifiableMesh>::adopt(new (std::nothrow) VelModifiableMesh(kVentilationMeshFlags));
        if (!tinted)
            continue;
        tinted->setSourceMesh(vent->mesh());
        const float c = 0.8f * ring->brightness;
        const VelColor4F shade(c, c, c, 1.0f);
        if (VelMeshVertexColorsLayer* colours = tinted->vertexColorLayer(0))
            colours->applyColor(&shade, VelMeshVertexColorsLayer::ModeMultiply);
        vent->setMesh(tinted.get());
    }
}

void setUpButterflies(VelScene3D* scene)
{
    SetupReport& r = CrashTunnel::report();
    // The three meshes are scaled once and shared by every butterfly.
    constexpr float kScale = 0.85f;
    VelRef<VelMesh> meshes[3];
    for (uint32_t k = 0; k < 3; ++k)
        meshes[k] = ButterflyObject3D::scaledCopy(
            r.resource<VelMesh>(CrashTunnel::ResourceButterflyMeshes + k).get(), kScale);
    for (uint32_t i = 0; i < CrashTunnel::kButterflies; ++i) {
        ButterflyObject3D* b = r.butterfly(scene, "butterfly_" + std::to_string(i + 1));
        if (!b)
            continue;
        b->setMeshes(meshes[0].get(), meshes[1].get(), meshes[2].get());
        // Rotation about Y with a duration of 0.1, toValue -75 and fromValue 75.
        b->setFlapParameters(VelObject3D::PropertyRotationY, 0.1f, -75, 75);
        b->setFlightRadius(0.09f);
        // Tags 131 and 132; activated starts the animations of the objects that carry them.
        b->setTag(int32_t(CrashTunnel::TagFirstButterfly + i));
    }
}

}  // namespace

CrashTunnel::CrashTunnel()
{
    setUpScreen();
}

CrashTunnel::~CrashTunnel() = default;

SetupReport& CrashTunnel::report()
{
    // One report, made on first use, shared by the part and the static setup helpers.
    static SetupReport report("tunnel");
    return report;
}

void CrashTunnel::setupScene(VelScene3D* scene)
{
    if (!scene)
        return;
    // The tunnel comes first: the vent set-up reads ring depths from its mesh, which is found by
    // the tag set here.
    setUpTunnel(scene);
    VelObject3D* tunnelObject = scene->objectByTag(TagTunnel);
    setUpBalls(scene);
    setUpLightnings(scene);
    // dynamic_cast gives null when the tunnel object's mesh is not a CrashTunnelMesh, for example
    // when setUpTunnel could not make one; each vent then reports that it has no ring.
    setUpVentilations(scene, tunnelObject ? dynamic_cast<CrashTunnelMesh*>(tunnelObject->mesh()) : nullptr);
    setUpButterflies(scene);
    // The billboards are optional.
    for (const char* name : {"spike_ball_billboard_1", "spike_ball_billboard_2"})
        if (VelObject3D* billboard = scene->objectByName(name))
            billboard->disableDepthWrite();
}

int CrashTunnel::activated(bool firstTime)
{
    const int base = BaseActivity::activated(firstTime);
    // A positive base result ends the activation with 1 before any set-up.
    if (base > 0)
        return 1;
    // Later activations reuse what the first one set up.
    if (!firstTime)
        return 0;

    SetupReport& r = report();
    scene_ = r.resource<VelScene3D>(ResourceScene);
    VelScene3D* scene = scene_.get();
    if (scene) {
        camera_.set(r.camera(scene, "camera_1"));
    }
    activateSceneCamera(camera_.get());

    if (scene) {
        // The same objects setupScene prepared, found again by tag and name and held by reference
        // for the part's lifetime.
        tunnelObject_.set(scene->objectByTag(TagTunnel));
        if (tunnelObject_)
            tunnelMesh_.set(dynamic_cast<CrashTunnelMesh*>(tunnelObject_->mesh()));
        if (!tunnelMesh_)
            r.miss("no tunnel object with a tunnel mesh");
        flyingObject_.set(findObject(scene, "flying_object_1"));
    }

    crashPool_ = r.resource<VelParticlesPool>(ResourceCrashPool);
    ventilationPool_ = r.resource<VelParticlesPool>(ResourceVentilationPool);
    trailPool_ = r.resource<VelParticlesPool>(ResourceTrailPool);

    // The emitters are made even when a pool is missing; they are then left without a pool.
    ventilationEmitter_ = VelRef<VelParticlesEmiterPoint>::adopt(new (std::nothrow) VelParticlesEmiterPoint);
    if (ventilationEmitter_ && ventilationPool_)
        ventilationEmitter_->setPool(ventilationPool_.get());
    for (auto& emitter : trailEmitters_) {
        emitter = VelRef<VelParticlesEmiterPoint>::adopt(new (std::nothrow) VelParticlesEmiterPoint);
        if (emitter && trailPool_)
            emitter->setPool(trailPool_.get());
    }

    for (uint32_t k = 0; k < kLightnings; ++k) {
        // Index k holds the child tagged 91 + k, where setupScene moved lightning k + 1.
        lightnings_[k].set(flyingObject_ ? flyingObject_->childByTag(int32_t(TagFirstLightning + k)) : nullptr);
        if (!lightnings_[k])
            r.sceneMiss(scene, "no lightning " + std::to_string(k + 1) + " on the flying object");
    }
    for (uint32_t k = 0; k < kVentilations; ++k) {
        ventilationObjects_[k].set(scene ? scene->objectByTag(int32_t(TagFirstVentilation + k)) : nullptr);
        if (!ventilationObjects_[k])
            r.sceneMiss(scene, "no ventilation object " + std::to_string(k + 1));
    }
    // The big ball's grey; updateEffects retargets it to the brightness of the ring under the
    // ball.
    ballBrightness_.reset(new (std::nothrow) VelColor1FTrans(1, 0, 0.0f, 0.0f));
    // Room for every small ball, so a frame in which all of them crash does not grow the vector.
    crashed_.reserve(kSmallBallRows * kSmallBallsPerRow);

    // -1 never equals the index updateVentilation picks (0 to 4), so its first run always shows a
    // vent or records that none is ahead.
    currentVentilation_ = -1;
    for (uint32_t i = 0; i < kButterflies; ++i)
        if (auto* b = dynamic_cast<ButterflyObject3D*>(r.objectByTag(scene, int32_t(TagFirstButterfly + i))))
            b->startAnimations();
    // Starts the endless flash-and-pause cycle: each pause calls scheduleLightning again when it
    // ends.
    scheduleLightning();
    for (VelParticlesPool* pool : {crashPool_.get(), ventilationPool_.get(), trailPool_.get()})
        if (pool)
            pool->start();
    resumeScene(scene);
    return 0;
}

int8_t CrashTunnel::render(double dt)
{
    const int8_t r = VelActivity::render(dt);
    // A result of 1 from the base ends the frame before the scene is updated or drawn.
    if (r == 1)
        return r;
    VelScene3D* scene = scene_.get();
    syncSceneOnFirstFrame(scene);
    if (!scene || !camera_)
        return r;
    scene->update(this, dt);
    camera_->applyProjection();
    scene->updateObjects(this, nullptr, nullptr, float(dt));
    if (VelParticlesSystem* particles = VelParticlesSystem::instance())
        particles->update(this, dt);
    // Once every vent is behind the camera (index 4), the check stops for the rest of the part; -1
    // to 3 still run it.
    if (currentVentilation_ <= int8_t(kVentilations - 1))
        updateVentilation();
    updateEffects(float(dt));
    camera_->applyViewMatrix();
    scene->renderObjects();
    VelParticlesSystem::drawAll();
    glDepthMask(GL_TRUE);
    return r;
}

void CrashTunnel::updateVentilation()
{
    if (!camera_)
        return;
    const float z = camera_->positionZ();
    // Picks the first vent, in index order, whose z is below the camera's, i.e. ahead along -z.
    // For example, with the camera at -10 and vents at -5, -15, -25 and -35, it picks vent 1; 4
    // means none is ahead.
    int8_t i = int8_t(kVentilations);
    for (uint32_t k = 0; k < kVentilations; ++k)
        if (ventilationObjects_[k] && ventilationObjects_[k]->positionZ() < z) {
            i = int8_t(k);
            break;
        }
    if (i == currentVentilation_)
        return;
    // The shown vent is hidden before the next one shows, so at most one vent is visible.
    if (currentVentilation_ >= 0 && currentVentilation_ < int8_t(kVentilations) &&
        ventilationObjects_[currentVentilation_])
        ventilationObjects_[currentVentilation_]->hide();
    currentVentilation_ = i;
    // Past the last vent nothing shows, and the emitter keeps its last place.
    if (i == int8_t(kVentilations))
        return;
    VelObject3D* vent = ventilationObjects_[i].get();
    vent->show();
    const VelPoint3F p = vent->position() ? *vent->position() : VelPoint3F(0.0f, 0.0f, 0.0f);
    const CrashTunnelRing* ring = tunnelMesh_ ? tunnelMesh_->ringAt(-p.z()) : nullptr;
    if (!ring || !ventilationEmitter_)
        return;
    ventilationEmitter_->setPosition(&p);
    // Particles leave the vent towards the ring's centre at speed 1.2.
    const VelPoint3F unit = unitTowards(p, ring->centre);
    ventilationEmitter_->setVelocity(VelPoint3F(1.2f * unit.x(), 1.2f * unit.y(), 1.2f * unit.z()));
}

void CrashTunnel::crash(VelObject3D* b, const CrashTunnelRing* ring, const VelPoint3F& p)
{
    // The retain keeps the ball alive while updateEffects takes it off the big ball; updateEffects
    // releases it after adding it to the scene.
    b->retain();
    crashed_.push_back(b);

    // The world position becomes its own position, and the flying object's rotation is added, so
    // the ball keeps its place and heading once it is at top level.
    b->setPosition(&p);
    if (const VelPoint3F* turn = flyingObject_->rotation())
        b->rotate(turn);
    const VelPoint3F from = b->rotation() ? *b->rotation() : VelPoint3F(0.0f, 0.0f, 0.0f);
    // The ball spins by 540 to 720 more on x and on y during the crash.
    const float a = sharedFloatBetween(540.0f, 720.0f);
    const float c = sharedFloatBetween(540.0f, 720.0f);
    const VelPoint3F spin(from.x() + a, from.y() + c, from.z());
    VelPoint3FUpdater::start(VelObject3D::PropertyRotation, from, spin, b, kCrashSeconds);

    // The fall ends one unit along +z from the ring's centre, where the end event hides the ball.
    const VelPoint3F centre(ring->centre.x(), ring->centre.y(), ring->centre.z() + 1.0f);
    if (VelPoint3FUpdater* fall = VelPoint3FUpdater::start(VelObject3D::PropertyPositionAlt, p, centre, b, kCrashSeconds))
        if (VelEvent* hide = fall->setEndEvent(VelObject3D::PropertyHide, 0))
            hide->setData(int8_t(1));

    auto emitter = VelRef<VelParticlesEmiterPoint>::adopt(new (std::nothrow) VelParticlesEmiterPoint);
    // Without memory for an emitter, the ball still spins and falls but gives no particles.
    if (!emitter)
        return;
    emitter->setPosition(&p);
    emitter->setVelocity(unitTowards(p, ring->centre));
    if (crashPool_)
        emitter->setPool(crashPool_.get());
    // The timer's target is the emitter; crashEmitterTimeout pauses it after 0.9 seconds.
    VelTimeUpdater::startWithCallback(emitter.get(), this,
                                      static_cast<VelUpdater::FinishCallback>(&CrashTunnel::crashEmitterTimeout),
                                      kCrashBurstSeconds);
    crashEmitters_.push_back(emitter);
}

void CrashTunnel::updateEffects(float dt)
{
    if (!flyingObject_ || !tunnelMesh_ || !tunnelObject_)
        return;
    VelObject3D* ball = flyingObject_->childByTag(TagBall);
    const VelPoint3F flying = flyingObject_->worldPosition();
    const VelPoint3F tunnel = tunnelObject_->worldPosition();
    // The flying object's position relative to the tunnel; the trail emitters are placed around
    // it.
    const VelPoint3F f(flying.x() - tunnel.x(), flying.y() - tunnel.y(), flying.z() - tunnel.z());

    if (ball && ballBrightness_) {
        // The grey is pushed to the ball and, recursively, to its children at grey index 1 only
        // when update returns above 0.
        if (ballBrightness_->update(dt) > 0)
            ball->setGrayRecursive(1, ballBrightness_->value());
        const CrashTunnelRing* ring = tunnelMesh_->ringAt(-ball->worldPosition().z());
        if (!ring) {
            report().miss("no ring at the big ball's depth");
        } else if (ring->brightness != ballBrightness_->to()) {
            ballBrightness_->setRange(ballBrightness_->value(), ring->brightness);
            // From where the grey is now, at one unit per second.
            ballBrightness_->reset();
            ballBrightness_->progress()->clearReversedAndPaused();
        }
    }

    if (ball && ball->children()) {
        // Crashing balls are collected first and moved after the loop, since removing children
        // while iterating ball->children() would disturb the iteration.
        crashed_.clear();
        for (VelObject3D* b : *ball->children()) {
            const VelPoint3F p = b->worldPosition();
            const CrashTunnelRing* ring = tunnelMesh_->ringAt(-p.z());
            if (!ring)
                continue;
            const float dx = ring->centre.x() - p.x();
            const float dy = ring->centre.y() - p.y();
            // Still inside the ring's radius in x and y. For example, with radius 2 (square 4), an
            // offset of (1.5, 1.5) gives 4.5, which is not below 4, so the ball crashes.
            if (dx * dx + dy * dy < ring->radiusSquared)
                continue;
            crash(b, ring, p);
        }
        for (VelObject3D* b : crashed_) {
            ball->removeChild(b);
            // Now at top level in the scene; the release balances the retain in crash.
            scene_->addObject(b);
            velRelease(b);
        }
        crashed_.clear();
    }

    // The trail emitters move only while the trail pool runs. Each frame, each emitter gets an
    // upward speed from 0.28 to 0.48 and a spot half a unit from the flying object, in a random
    // direction whose y is positive.
    if (trailPool_ && trailPool_->state() != VelParticlesPool::StateStopped)
        for (auto& emitter : trailEmitters_) {
            if (!emitter)
                continue;
            emitter->setVelocity(VelPoint3F(0.0f, sharedFloatBetween(0.28f, 0.48f), 0.0f));
            const float x = sharedFloatBetween(-0.5f, 0.5f);
            const float y = sharedFloatBetween(0.1f, 0.5f);
            const float z = sharedFloatBetween(-0.5f, 0.5f);
            const VelPoint3F d = unitTowards(VelPoint3F(0.0f, 0.0f, 0.0f), VelPoint3F(x, y, z));
            emitter->setPosition(f.x() + 0.5f * d.x(), f.y() + 0.5f * d.y(), f.z() + 0.5f * d.z());
        }
}

void CrashTunnel::scheduleLightning(int32_t, VelUpdater*)
{
    const float pause = sharedFloatBetween(0.5f, 1.0f);
    const float flash = sharedFloatBetween(0.03f, 0.08f);
    // Between one and three flashes.
    const int32_t n = sharedIntBetween(1, 3);
    const int32_t k = sharedInt(int32_t(kLightnings));

    VelObjectUpdateManager* manager = updateManager(true);
    auto timer = VelRef<VelTimeUpdater>::adopt(new (std::nothrow) VelTimeUpdater(pause));
    // If either is missing, the cycle ends for good, because no pause is left to call back.
    if (!manager || !timer)
        return;
    // The pause's callback is this method, which keeps the cycle going.
    timer->setFinishCallback(this, &CrashTunnel::scheduleLightning);
    VelObject3D* lightning = lightnings_[k].get();
    if (!lightning) {
        // The cycle goes on past a missing lightning.
        manager->addUpdater(timer.get(), false);
        return;
    }
    // 2 * n ping-pong runs between 0 and 1; for example, n = 2 goes up, down, up, down.
    lightning->show();
    // Grey index 0 for every lightning: objects take grey only at 0 and 1.
    auto flashes = VelRef<VelColor1FUpdater>::adopt(new (std::nothrow) VelColor1FUpdater(
        VelObject3D::PropertyGrayAlt, 0, uint32_t(2 * n), VelProgress::FlagPingPong, flash, 0.0f, 1.0f));
    if (!flashes) {
        manager->addUpdater(timer.get(), false);
        return;
    }
    flashes->addTarget(lightning);
    // The lightning hides again when its flashes end.
    if (VelEvent* hide = flashes->setEndEvent(VelObject3D::PropertyHide, 0))
        hide->setData(int8_t(1));
    // The pause starts only after the flashes, so the next lightning is chosen after this one has
    // hidden.
    flashes->addNextUpdater(timer.get());
    manager->addUpdater(flashes.get(), false);
}

void CrashTunnel::crashEmitterTimeout(int32_t, VelUpdater* updater)
{
    // The burst ends; the emitter stays listed until the part ends.
    if (auto* emitter = dynamic_cast<VelParticlesEmiter*>(updater ? updater->targetAt(0) : nullptr))
        emitter->pause();
}
