/*
 * Runs the greetings part: a framed picture in a mirrored room cycles through greeting textures
 * while it flickers and tears. The static setupScene must prepare the loaded scene first. It swaps
 * the picture's mesh for a GreetzImageMesh, tags the picture kTagImage and configures the
 * butterflies; activated then finds all of these by tag or name. On the first activation,
 * activated gathers the camera, textures and objects, starts a field-of-view zoom and hands off to
 * scheduleGreetz. scheduleGreetz queues timers whose callbacks (showGreet, flickerImage,
 * distortImage) change the picture, and the last two reschedule themselves. The tearing amount
 * reaches the mesh through handleMessage, and render draws the scene twice: reflected, then
 * normally.
 */
#include "demo/Greetings.h"

#include <GL/gl.h>

#include <algorithm>
#include <new>

#include "anim/VelColorUpdaters.h"
#include "anim/VelFrameAnim.h"
#include "anim/VelFrameAnimUpdater.h"
#include "anim/VelPointUpdaters.h"
#include "anim/VelTimeUpdater.h"
#include "app/VelEvent.h"
#include "demo/ButterflyObject3D.h"
#include "demo/GreetzImageMesh.h"
#include "demo/PartSupport.h"
#include "demo/SetupReport.h"
#include "graphics/VelBlendMode.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelTexture.h"
#include "math/VelColorFloat.h"
#include "scene/VelCamera3D.h"
#include "scene/VelMatrixStack.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "scene/VelScene3DAction.h"
#include "scene/VelSprite2D.h"

namespace {

// The objects hidden during the reflected pass. The order matches the four slots of
// mirrorObjects_, which activated fills from this list.
constexpr const char* kMirrorNames[4] = {"mirror", "mirror_wall", "graffiti_1", "drawing_on_mirror"};

// Every caller treats a null result as "not in the scene" and skips that object.
VelObject3D* findObject(VelScene3D* scene, const char* name)
{
    return Greetings::report().object(scene, name);
}

// Attaches a hide event carrying the given flag to the end of the updater. The callers pass 0 to
// show and 1 to hide. If setEndEvent returns null, nothing is attached.
void setHideEvent(VelUpdater* updater, int8_t hidden)
{
    if (VelEvent* event = updater->setEndEvent(VelObject3D::PropertyHide, 0))
        event->setData(hidden);
}

}  // namespace

Greetings::Greetings()
{
    setUpScreen();
}

Greetings::~Greetings() = default;

// All four butterflies share the same three scaled copies, so the meshes are scaled once rather
// than once per butterfly.
void Greetings::setUpButterflies(VelScene3D* scene)
{
    SetupReport& r = report();
    constexpr float kScale = 2.4f;
    VelRef<VelMesh> meshes[3];
    // Resources 24, 25 and 26 are scaled by 2.4. A missing resource still produces a call to
    // scaledCopy, with a null mesh.
    for (uint32_t k = 0; k < 3; ++k)
        meshes[k] = ButterflyObject3D::scaledCopy(r.resource<VelMesh>(ResourceButterflyMeshes + k).get(), kScale);
    // Its own seed: the same flaps and hover ranges on every run.
    VelRandomizer random(23071985);
    // Each butterfly draws two values from the seeded sequence, in a fixed order. Adding a draw,
    // or reordering the calls, changes the values of every butterfly that follows.
    for (uint32_t i = 0; i < kButterflies; ++i) {
        ButterflyObject3D* b = r.butterfly(scene, "butterfly_" + std::to_string(i + 1));
        // A missing butterfly gets no tag, so the tag lookup in activated will not find it and its
        // animations never start.
        if (!b)
            continue;
        b->setMeshes(meshes[0].get(), meshes[1].get(), meshes[2].get());
        b->setFlapParameters(VelObject3D::PropertyRotationY, random.nextFloatBetween(0.09f, 0.12f), -75, 75);
        b->setFlightRadius(random.nextFloatBetween(0.09f, 0.1f));
        // The tags run from 81 to 84. activated looks the butterflies up by these tags.
        b->setTag(int32_t(kTagFirstButterfly + i));
    }
}

// A function-local static: it is created on the first call and then shared by setupScene,
// activated and GreetzImageMesh::buildRows.
SetupReport& Greetings::report()
{
    static SetupReport report("greetings");
    return report;
}

void Greetings::setupScene(VelScene3D* scene)
{
    if (!scene)
        return;
    if (VelObject3D* image = findObject(scene, "image")) {
        if (VelMeshTextureLayer* layer = report().textureLayerOf(image)) {
            layer->setWrapModes(1, 1);
            // If this allocation fails, the picture keeps its original mesh. activated then
            // reports that the image has no image mesh, and every effect that uses imageMesh_ is
            // skipped.
            auto torn = VelRef<GreetzImageMesh>::adopt(new (std::nothrow) GreetzImageMesh);
            if (torn) {
                torn->setSourceMesh(image->mesh());
                // The rows are built before the mesh replaces the picture's own. This way, render
                // and rebuild only ever see a mesh whose table has already been decided.
                torn->buildRows();
                if (VelMeshTextureLayer* own = torn->textureLayer(0))
                    own->setWrapModes(1, 1);
                image->setMesh(torn.get());
            }
        }
        // The tag is set even when the replacement failed. The picture is still found by tag,
        // keeps its face setting, and takes part in the fade and flicker.
        image->setTag(kTagImage);
        // Both the picture and its reflection start black. The fade in scheduleGreetz lightens
        // them later through their gray value.
        image->setColor(0.0f, 0.0f, 0.0f, 1.0f);
    }
    if (VelObject3D* reflection = findObject(scene, "image_ref")) {
        if (VelMeshTextureLayer* layer = report().textureLayerOf(reflection))
            layer->setWrapModes(1, 1);
        reflection->setColor(0.0f, 0.0f, 0.0f, 1.0f);
    }
    setUpButterflies(scene);
    // With depth writes off, the graffiti cannot hide anything that is drawn after it.
    if (VelObject3D* graffiti = findObject(scene, "graffiti_1"))
        graffiti->disableDepthWrite();
}

// Returns 1 when the base class returns a positive value. Otherwise it returns 0, and only the
// first activation loads anything.
int Greetings::activated(bool firstTime)
{
    const int base = BaseActivity::activated(firstTime);
    if (base > 0)
        return 1;
    if (!firstTime)
        return 0;
    scene_ = report().resource<VelScene3D>(ResourceScene);
    VelScene3D* scene = scene_.get();
    // Without a scene, nothing is scheduled. render then returns early on every frame.
    if (!scene)
        return 0;
    camera_.set(scene->cameraByName("camera_1"));
    // activateSceneCamera runs even when the camera is null; the miss is reported afterwards.
    activateSceneCamera(camera_.get());
    if (!camera_)
        report().miss("no camera \"camera_1\"");
    for (uint32_t i = 0; i < kGreetings; ++i)
        greetingTextures_[i] = report().resource<VelTexture>(ResourceFirstGreeting + i);

    image_.set(scene->objectByTag(kTagImage));
    if (image_) {
        // The picture keeps this face setting in both render passes, because the flips in render
        // skip kTagImage.
        image_->setFaceVisibility(true, false);
        // The dynamic_cast gives null when setupScene could not install a GreetzImageMesh.
        imageMesh_.set(dynamic_cast<GreetzImageMesh*>(image_->mesh()));
    } else {
        report().miss("no image object");
    }
    if (!imageMesh_)
        report().miss("the image has no image mesh");
    imageReflection_.set(findObject(scene, "image_ref"));
    for (uint32_t i = 0; i < kButterflies; ++i)
        if (auto* b = dynamic_cast<ButterflyObject3D*>(report().objectByTag(scene, int32_t(kTagFirstButterfly + i))))
            b->startAnimations();
    // The bound is the array size, 4, which equals the number of entries in kMirrorNames.
    for (uint32_t i = 0; i < mirrorObjects_.size(); ++i)
        mirrorObjects_[i].set(findObject(scene, kMirrorNames[i]));

    if (camera_) {
        const float f = camera_->fovY();
        // The field of view goes from 6× the scene's value down to 0.4×, then settle returns it to
        // the value itself. For example, with a scene value of 45: 270, then 18, then 45.
        VelPoint1FUpdater* zoom = VelPoint1FUpdater::start(VelObject3D::PropertyFovY, camera_.get(), 0.5f, 6.0f * f, 0.4f * f);
        auto settle = VelRef<VelPoint1FUpdater>::adopt(new (std::nothrow) VelPoint1FUpdater(0.15f, 0.4f * f, f));
        // If settle cannot be created, the zoom ends at 0.4× and stays there.
        if (zoom && settle) {
            settle->setPropertyId(VelObject3D::PropertyFovY);
            settle->addTarget(camera_.get());
            zoom->addNextUpdater(settle.get());
        }
    }

    titleSprite_ = VelRef<VelSprite2D>::adopt(new (std::nothrow) VelSprite2D);
    if (titleSprite_) {
        VelRef<VelTexture> title = report().resource<VelTexture>(ResourceTitle);
        if (title) {
            titleSprite_->setTexture(title.get());
            titleSprite_->resetTexCoords();
        }
        titleSprite_->setPosition(0.01f, 0.04f);
        titleSprite_->setSize(0.3f, 0.075f);
        titleSprite_->setColor(0.0f, 0.0f, 0.0f, 1.0f);
        // The sprite starts hidden and black. The blink chain in scheduleGreetz shows it, turns it
        // yellow and hides it again.
        titleSprite_->setHidden(1);
        // Without a title texture, the sprite is dropped. scheduleGreetz then skips the blink, and
        // render skips drawing it.
        if (!title)
            titleSprite_.reset();
    }
    // This call has to come after image_, imageReflection_ and titleSprite_ are set, because the
    // schedule adds them as targets.
    scheduleGreetz();
    resumeScene(scene);
    return 0;
}

void Greetings::scheduleGreetz()
{
    VelScene3D* scene = scene_.get();
    VelScene3DAction* action = scene ? scene->findAction("greetz_time", VelObject3D::PropertyInt32) : nullptr;
    VelUpdater* updater = action ? action->updater() : nullptr;
    if (!updater) {
        report().miss("no action \"greetz_time\": no greetings scheduled");
        return;
    }
    // The action's values now come to this part under kIndexGreetzTime instead of going to the
    // scene. handleMessage ignores that index, so the action is used only for its timing.
    updater->addTarget(this);
    updater->removeTarget(scene, false);
    updater->setIndex(int32_t(kIndexGreetzTime));
    const float s = action->startTime();
    const auto* keyed = dynamic_cast<const VelFrameAnimUpdater*>(updater);
    const VelFrameAnim* keys = keyed ? keyed->frameAnim() : nullptr;
    const float total = keys ? keys->totalTime() : 0.0f;
    // The greetings are spread evenly over the action's keyed length. For example, with s = 10 and
    // total = 14, step is 2 and greetings 0 to 6 fire at 10, 12, …, 22. Without frame keys, total
    // is 0 and all seven timers fire at s.
    const float step = total / float(kGreetings);
    // A wait below zero starts at once.
    auto wait = [](float seconds) { return std::max(seconds, 0.0f); };

    for (uint32_t i = 0; i < kGreetings; ++i)
        if (VelTimeUpdater* timer = VelTimeUpdater::callAfter(
                this, static_cast<VelUpdater::FinishCallback>(&Greetings::showGreet), wait(s + float(i) * step)))
            timer->setTag(int32_t(i));

    VelTimeUpdater* fadeWait = VelTimeUpdater::start(nullptr, wait(s));
    auto fade = VelRef<VelColor1FUpdater>::adopt(
        new (std::nothrow) VelColor1FUpdater(VelObject3D::PropertyGrayAlt, 0, 1, 0, 0.5f, 0.0f, 1.0f));
    if (fadeWait && fade) {
        fade->addTarget(image_.get());
        fade->addTarget(imageReflection_.get());
        // When the fade ends, flickerImage starts a loop that keeps rescheduling itself.
        fade->setFinishCallback(this, &Greetings::flickerImage);
        fadeWait->addNextUpdater(fade.get());
    }

    // The tearing begins at half the greetings' start time. At its end, it hands over to the
    // self-rescheduling distortImage loop.
    VelTimeUpdater* tearWait = VelTimeUpdater::start(nullptr, wait(s * 0.5f));
    auto tear = VelRef<VelPoint1FUpdater>::adopt(new (std::nothrow) VelPoint1FUpdater(2, VelProgress::FlagPingPong, 0.3f, 0.0f, 0.5f));
    if (tearWait && tear) {
        tear->addTarget(this);
        tear->setIndex(int32_t(kIndexDistortion));
        tear->setFinishCallback(this, &Greetings::distortImage);
        tearWait->addNextUpdater(tear.get());
    }

    if (!titleSprite_)
        return;
    // The blink begins 0.4 s before the greetings; the wait is clamped at zero when s is less than
    // 0.4.
    VelTimeUpdater* blinkWait = VelTimeUpdater::start(titleSprite_.get(), wait(s - 0.4f));
    const VelColor3F black(0.0f, 0.0f, 0.0f);
    const VelColor3F yellow(1.0f, 1.0f, 0.0f);
    auto blink = VelRef<VelColor3FUpdater>::adopt(
        new (std::nothrow) VelColor3FUpdater(10, &black, &yellow, 20, VelProgress::FlagPingPong, 0.04f));
    if (blinkWait && blink) {
        // The wait's end shows the sprite, and the blink's end hides it again.
        setHideEvent(blinkWait, 0);
        blink->addTarget(titleSprite_.get());
        setHideEvent(blink.get(), 1);
        blinkWait->addNextUpdater(blink.get());
    }
}

void Greetings::showGreet(int32_t, VelUpdater* timer)
{
    // A missing timer gives -1, which the range check rejects.
    const int32_t i = timer ? timer->tag() : -1;
    if (i < 0 || i >= int32_t(kGreetings) || !imageMesh_)
        return;
    VelTexture* texture = greetingTextures_[i].get();
    // A missing greeting keeps the previous picture.
    if (texture)
        imageMesh_->setTexture(0, texture);
}

// Each pass draws a random pause, a swing time and a dim level from the shared randomizer. It then
// pulses the gray value of the picture and its reflection 2×m times, between 1.0 and the dim
// level, and re-arms itself at the end. Unlike the butterflies, this sequence is not seeded and
// differs between runs.
void Greetings::flickerImage(int32_t, VelUpdater*)
{
    const float wait = sharedFloatBetween(0.01f, 0.3f);
    const float swing = sharedFloatBetween(0.01f, 0.1f);
    const float level = sharedFloatBetween(0.1f, 0.8f);
    const int32_t m = sharedIntBetween(1, 3);
    VelTimeUpdater* pause = VelTimeUpdater::start(nullptr, wait);
    auto flicker = VelRef<VelColor1FUpdater>::adopt(new (std::nothrow) VelColor1FUpdater(
        VelObject3D::PropertyGrayAlt, 0, uint32_t(2 * m), VelProgress::FlagPingPong, swing, 1.0f, level));
    if (!pause || !flicker)
        return;
    flicker->addTarget(image_.get());
    flicker->addTarget(imageReflection_.get());
    flicker->setFinishCallback(this, &Greetings::flickerImage);
    pause->addNextUpdater(flicker.get());
}

void Greetings::distortImage(int32_t, VelUpdater*)
{
    // The distortion is reset to zero first, so the picture is whole during the random pause
    // before the next tear.
    if (imageMesh_)
        imageMesh_->setDistortion(0.0f);
    const float wait = sharedFloatBetween(0.2f, 0.9f);
    const float swing = sharedFloatBetween(0.03f, 0.08f);
    const float amount = sharedFloatBetween(0.03f, 0.5f);
    const int32_t m = sharedIntBetween(1, 2);
    // The tear then swings 2×m times between 0 and the drawn amount. Its values reach the mesh
    // through handleMessage under kIndexDistortion.
    VelTimeUpdater* pause = VelTimeUpdater::start(nullptr, wait);
    auto tear = VelRef<VelPoint1FUpdater>::adopt(
        new (std::nothrow) VelPoint1FUpdater(uint32_t(2 * m), VelProgress::FlagPingPong, swing, 0.0f, amount));
    if (!pause || !tear)
        return;
    tear->addTarget(this);
    tear->setIndex(int32_t(kIndexDistortion));
    tear->setFinishCallback(this, &Greetings::distortImage);
    pause->addNextUpdater(tear.get());
}

void Greetings::handleMessage(VelObject*, uint32_t, uint32_t index, const void* value)
{
    // The value is read as a float. Every other index, including the greetings action's own, is
    // ignored.
    if (index == kIndexDistortion && value && imageMesh_)
        imageMesh_->setDistortion(*static_cast<const float*>(value));
}

int8_t Greetings::render(double dt)
{
    const int8_t r = VelActivity::render(dt);
    if (r == 1)
        return r;
    VelScene3D* scene = scene_.get();
    // Called every frame before the early return, with the scene pointer possibly null.
    syncSceneOnFirstFrame(scene);
    if (!scene || !camera_)
        return r;
    scene->update(this, dt);
    // Geometry is refreshed once, before both passes, so the reflection and the picture show the
    // same tear.
    if (imageMesh_)
        imageMesh_->refreshGeometry();
    camera_->applyProjection();

    // The reflection: mirrored, so the other faces show.
    VelMatrixStack::pushCurrent();
    for (VelObject3D* object : scene->objects())
        if (object->tag() != kTagImage)
            object->setFaceVisibilityRecursive(false, true, 1);
    // The mirror and the drawings on it are hidden, so that they do not block or appear in the
    // reflected image.
    for (auto& mirror : mirrorObjects_)
        if (mirror)
            mirror->hide();
    scene->updateObjects(this, nullptr, nullptr, float(dt));
    camera_->applyViewMatrix();
    // The scale is applied after the view matrix, so each object is mirrored across the world
    // plane z = 0 before being viewed.
    glScalef(1.0f, 1.0f, -1.0f);
    scene->renderObjects();
    VelMatrixStack::popCurrent();

    // Only depth is cleared. The reflected colours stay visible, while the normal pass can draw
    // over them.
    glClear(GL_DEPTH_BUFFER_BIT);

    for (VelObject3D* object : scene->objects())
        if (object->tag() != kTagImage)
            object->setFaceVisibilityRecursive(true, false, 1);
    for (auto& mirror : mirrorObjects_)
        if (mirror)
            mirror->show();
    // Face visibility and mirrors were restored just above. Objects are updated again before the
    // normal draw.
    scene->updateObjects(nullptr, nullptr, nullptr, float(dt));
    camera_->applyViewMatrix();
    scene->renderObjects();

    if (titleSprite_ && !titleSprite_->isHidden()) {
        // The title is drawn in unit orthographic space over the finished scene, with depth off,
        // and the depth state is restored afterwards.
        camera_->applyUnitOrtho();
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        applyBlendMode(3);
        titleSprite_->draw();
        // The sprite leaves its arrays on; the frame ends with vertices only.
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }
    return r;
}
