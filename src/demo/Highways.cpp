/*
 * Runs the highway part: cars drive on a scrolling road under flare billboards, and a backdrop
 * flies away at the start. The static setupScene hands the loaded scene, with its butterfly meshes
 * and flare texture, to HighwaysSetup. On the first activation, activated loads the scene and
 * camera, starts the intro, the wheel spin and a road-sign sprite. It also retargets two scene
 * actions to this part, whose values arrive in handleMessage as the wheel speed and the road's
 * scroll speed. Each frame, render scrolls the road and sign, turns the billboards to the view,
 * draws the scene, then draws the intro backdrop with its own camera and the sprite.
 */
#include "demo/Highways.h"

#include <GL/gl.h>

#include <new>
#include <string>

#include "anim/VelColorUpdaters.h"
#include "anim/VelPointUpdaters.h"
#include "anim/VelTimeUpdater.h"
#include "app/VelEvent.h"
#include "app/VelObjectUpdateManager.h"
#include "demo/HighwaysBillboardMesh.h"
#include "demo/HighwaysSetup.h"
#include "demo/PartClock.h"
#include "demo/SetupReport.h"
#include "graphics/VelBlendMode.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelTexture.h"
#include "scene/VelCamera3D.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "scene/VelScene3DAction.h"
#include "scene/VelSprite2D.h"
#include "ui/VelUIView.h"
#include "ui/VelViewFlags.h"

namespace {

constexpr uint16_t kPropertyFloat = VelObject3D::PropertyFloat;
constexpr uint16_t kHideEvent = VelObject3D::PropertyHide;

}  // namespace

Highways::Highways()
{
    VelUIView* root = new (std::nothrow) VelUIView(VelViewFlags::fillWidth | VelViewFlags::fillHeight);
    setRootView(root);
    velRelease(root);
    viewMatrix_.setIdentity();
    setClearMask(FlagClearColor | FlagClearDepth);
}

Highways::~Highways()
{
    // The wheels stop with the part, not with the manager's next pass.
    if (wheelUpdater_)
        wheelUpdater_->removeAllTargets(false);
}

// A function-local static report, separate from the greetings part's, created on first use.
SetupReport& Highways::report()
{
    static SetupReport report("highways");
    return report;
}

void Highways::setupScene(VelScene3D* scene)
{
    if (!scene)
        return;
    SetupReport& r = report();
    // Resources that cannot be found are passed to HighwaysSetup as null.
    auto body = r.resource<VelMesh>(kButterflyMeshes);
    auto left = r.resource<VelMesh>(kButterflyMeshes + 1);
    auto right = r.resource<VelMesh>(kButterflyMeshes + 2);
    auto flares = r.resource<VelTexture>(kFlareTexture);
    HighwaysSetup::setupScene(scene, r, body.get(), left.get(), right.get(), flares.get());
}

// Called only when camera_ is set, since the intro camera copies its field of view.
void Highways::startIntro()
{
    SetupReport& r = report();
    introObject_.set(r.objectByTag(scene_.get(), HighwaysSetup::kBackdropTag));
    // Without a backdrop there is nothing to fly away: no intro at all.
    if (!introObject_)
        return;
    // The backdrop is removed from the scene so that the main pass does not draw it. introObject_
    // still holds it for the overlay in render.
    scene_->removeObjectsByTag(HighwaysSetup::kBackdropTag);
    introCamera_ = VelRef<VelCamera3D>::adopt(new (std::nothrow) VelCamera3D);
    if (introCamera_) {
        introCamera_->setFixedAspect(kWideAspect);
        introCamera_->setAutoFit(true);
        introCamera_->setPositionXYZ(-1.96162f, -0.316689f, 3.68537f);
        introCamera_->setFovY(camera_->fovY());
        introCamera_->setClipPlanes(0.1f, 20.0f);
    }
    const VelPoint3F p = introObject_->position() ? *introObject_->position() : VelPoint3F();
    const VelPoint3F to(p.x() - 0.05f, p.y() + 0.2f, p.z() + 4.0f);
    // The backdrop moves from its position by (−0.05, 0.2, 4), while its gray goes from 1 to 0.
    // When the move ends, introFinished drops both references and the overlay stops.
    VelPoint3FUpdater::startWithCallback(VelObject3D::PropertyPositionAlt, p, to, introObject_.get(), this,
                                         static_cast<VelUpdater::FinishCallback>(&Highways::introFinished), 1.6f);
    VelColor1FUpdater::start(VelObject3D::PropertyGrayAlt, 1, introObject_.get(), 0.85f, 1.0f, 0.0f);
}

void Highways::startWheels()
{
    wheelUpdater_ = VelRef<VelPoint1FUpdater>::adopt(new (std::nothrow) VelPoint1FUpdater(1, 8, 1.0f, 0, -360));
    if (!wheelUpdater_)
        return;
    wheelUpdater_->setPropertyId(VelObject3D::PropertyRotationX);
    // handleMessage rescales this speed to v × 1000, so 1000 corresponds to a factor of 1.
    wheelUpdater_->setSpeed(1000);
    // Only the direct wheel children of objects tagged as cars are targeted.
    for (VelObject3D* object : scene_->objects()) {
        if (object->tag() != HighwaysSetup::kCarTag)
            continue;
        for (int32_t tag : {HighwaysSetup::kFrontWheelsTag, HighwaysSetup::kBackWheelsTag})
            if (VelObject3D* wheels = object->childByTag(tag))
                wheelUpdater_->addTarget(wheels);
    }
    updateManager(true)->addUpdater(wheelUpdater_.get());
}

void Highways::hookAction(const char* name, int32_t index)
{
    // A missing action leaves its value at the default set in activated.
    VelScene3DAction* action = report().action(scene_.get(), name, kPropertyFloat);
    VelUpdater* updater = action ? action->updater() : nullptr;
    if (!updater)
        return;
    updater->addTarget(this);
    // After this, the action's values arrive in handleMessage under the given index rather than
    // going to the scene.
    updater->removeTarget(scene_.get(), false);
    updater->setIndex(index);
}

void Highways::buildSignSprite()
{
    auto texture = report().resource<VelTexture>(kSignTexture);
    if (!texture)
        return;
    signSprite_ = VelRef<VelSprite2D>::adopt(new (std::nothrow) VelSprite2D);
    if (!signSprite_)
        return;
    VelSprite2D* s = signSprite_.get();
    s->setTexture(texture.get());
    s->resetTexCoords();
    // The sprite sits at (0.96, 0.04), rotated −45 and hidden.
    s->setPosition(0.96f, 0.04f);
    s->setPivotX(0.5f);
    s->setSize(0.5f, 0.0625f);
    s->setColor(0.15f, 0.3f, 0.5f, 1.0f);
    s->setRotation(-45);
    s->setHidden(1);
    const VelPoint2F at = s->position();
    // The move runs diagonally, 0.22 before to 0.22 past its position. From (0.96, 0.04), it goes
    // from (1.18, 0.26) to (0.74, −0.18).
    const VelPoint2F from(at.x() + 0.22f, at.y() + 0.22f);
    const VelPoint2F to(at.x() - 0.22f, at.y() - 0.22f);
    auto move = VelRef<VelPoint2FUpdater>::adopt(new (std::nothrow) VelPoint2FUpdater(from, to, 1.5f));
    VelTimeUpdater* wait = VelTimeUpdater::start(s, 1.5f);
    if (move && wait) {
        move->setPropertyId(VelObject3D::PropertyPositionXYAlt);
        move->addTarget(s);
        if (VelEvent* hide = move->setEndEvent(kHideEvent, 0))
            hide->setData(int8_t(1));
        wait->addNextUpdater(move.get());
        // The end of the 1.5 s wait shows the sprite as the move begins, and the end of the move
        // hides it again.
        if (VelEvent* show = wait->setEndEvent(kHideEvent, 0))
            show->setData(int8_t(0));
    }
    // The sprite is placed at the move's start, so that it appears there when it is first shown.
    s->setPositionFrom(from);
}

int Highways::activated(bool firstTime)
{
    if (BaseActivity::activated(firstTime) > 0)
        return 1;
    if (!firstTime)
        return 0;
    SetupReport& r = report();
    // The road starts scrolling at full speed until the action sends a value.
    uvSpeed_ = 1.0f;
    scene_ = r.resource<VelScene3D>(kSceneResource);
    camera_.set(r.camera(scene_.get(), "camera_1"));
    activateSceneCamera(camera_.get());
    if (scene_) {
        if (camera_)
            startIntro();
        else
            r.miss("no intro without a camera");
        for (int i = 0; i < 2; ++i) {
            // The flare rows carry tags kFlareTag + 1 and kFlareTag + 2.
            flares_[i].set(r.objectByTag(scene_.get(), HighwaysSetup::kFlareTag + 1 + i));
            if (flares_[i] && !dynamic_cast<HighwaysBillboardMesh*>(flares_[i]->mesh()))
                r.miss("flare row " + std::to_string(i + 1) + " has no billboard mesh");
        }
        highwayMesh_.set(r.meshOf(r.object(scene_.get(), "highway_1")));
        startWheels();
        hookAction("wheels_speed_factor", kWheelSpeedIndex);
        hookAction("highway_1_uv_speed", kUVSpeedIndex);
        roadSign_.set(r.object(scene_.get(), "road_sign"));
    }
    buildSignSprite();
    resumeScene(scene_.get());
    return 0;
}

void Highways::handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value)
{
    // Messages without a value go to the base class. Any other index that has a value is dropped.
    if (!value) {
        BaseActivity::handleMessage(sender, code, index, value);
        return;
    }
    const float v = *static_cast<const float*>(value);
    // For example, 0.5 sets the wheel speed to 500.
    if (int32_t(index) == kWheelSpeedIndex) {
        if (wheelUpdater_)
            wheelUpdater_->setSpeed(v * 1000.0f);
    } else if (int32_t(index) == kUVSpeedIndex) {
        uvSpeed_ = v;
    }
}

void Highways::introFinished(int32_t, VelUpdater*)
{
    ++introFinishedCount_;
    introObject_.reset();
    introCamera_.reset();
}

int8_t Highways::render(double dt)
{
    if (BaseActivity::render(dt) != 0)
        return 1;
    // On the first frame, the scene's time is aligned with the part clock, once.
    if (firstFrame) {
        setSceneTime(scene_.get(), partTimeSinceCurrentPoint());
        firstFrame = 0;
    }
    const float step = float(dt);
    if (scene_ && camera_) {
        scene_->update(this, dt);
        camera_->applyProjection();
        // Road and sign stand still unless the road moves forward.
        if (uvSpeed_ > 0.0f) {
            // The road scrolls by uvSpeed_ × dt along v. At speed 1 and 60 frames per second, that
            // is 1/60 of the texture per frame.
            if (VelMeshTextureLayer* layer = highwayMesh_ ? highwayMesh_->textureLayer(0) : nullptr)
                layer->translateUVs(0, uvSpeed_ * step);
            if (roadSign_ && !roadSign_->isHidden()) {
                float z = roadSign_->positionZ() + step * kSignSpeed * uvSpeed_;
                // The sign travels along z at the road's speed. Once it passes kSignWrapAbove, it
                // jumps back to kSignRestart and comes around again.
                if (z > kSignWrapAbove)
                    z = kSignRestart;
                roadSign_->setPositionZ(z);
            }
        }
        scene_->updateObjects(this, nullptr, nullptr, step);
        camera_->applyViewMatrix();
        // The view matrix is captured after it is applied, so each billboard faces this frame's
        // camera.
        viewMatrix_.loadFromGL();
        for (const auto& flare : flares_) {
            if (!flare || flare->isHidden())
                continue;
            if (auto* billboard = dynamic_cast<HighwaysBillboardMesh*>(flare->mesh()))
                billboard->update(&viewMatrix_, step);
        }
        scene_->renderObjects();
        if (introCamera_ && introObject_) {
            // The backdrop is drawn over the scene with its own camera. The main camera is then
            // made current again for the next frame.
            introCamera_->makeCurrent();
            introCamera_->applyProjection();
            introObject_->update(this, dt);
            introCamera_->applyViewMatrix();
            introObject_->renderWithChildren();
            camera_->makeCurrent();
        }
    }
    if (signSprite_ && !signSprite_->isHidden()) {
        // The sprite uses whichever camera is current after the passes above.
        if (VelCamera* camera = VelCamera::currentCamera())
            camera->applyUnitOrtho();
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        applyBlendMode(3);
        signSprite_->draw();
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }
    return 0;
}
