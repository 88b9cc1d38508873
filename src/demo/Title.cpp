/*
 * Runs the title part with two scenes. activated takes both from prepared resources, hooks scene
 * actions so their updaters send messages to this part, and shows the first scene. render switches
 * to the second once the first's time line finishes. handleMessage dispatches messages by index:
 * one starts the other butterflies, and three start or stop the scrolling of three strips, whose
 * texture offsets handleMessage and render advance together. On the first scene, outlined objects
 * and the lead butterfly each show one random mesh variant, reshuffled every kShuffleSeconds.
 * Overlays are built once and drawn over either scene.
 */
#include "demo/Title.h"

#include <algorithm>
#include <new>

#include "anim/VelColorUpdaters.h"
#include "anim/VelFrameAnimUpdater.h"
#include "anim/VelProgress.h"
#include "demo/ButterflyObject3D.h"
#include "demo/PartClock.h"
#include "demo/SetupReport.h"
#include "demo/TitleSetup.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelTexture.h"
#include "math/VelRandomizer.h"
#include "scene/VelCamera3D.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "scene/VelScene3DAction.h"
#include "ui/VelUIView.h"
#include "ui/VelViewFlags.h"

// Texture U per second, indexed by strip 0 to 2 as in handleMessage.
const float Title::kScrollSpeeds[3] = {5.4f, 4.6f, 3.3f};

Title::Title()
{
    VelUIView* root = new (std::nothrow) VelUIView(VelViewFlags::fillWidth | VelViewFlags::fillHeight);
    setRootView(root);
    velRelease(root);
    setClearMask(FlagClearColor | FlagClearDepth);
}

Title::~Title() = default;

SetupReport& Title::report()
{
    static SetupReport report("title");
    return report;
}

void Title::setupScene1(VelScene3D* scene)
{
    TitleSetup::setupScene1(scene, report());
}

void Title::setupScene2(VelScene3D* scene)
{
    TitleSetup::setupScene2(scene, report());
}

void Title::setUpCamera(VelScene3D* scene)
{
    prepareSceneCamera(report().camera(scene, "camera_1"));
}

void Title::hookScrollActions()
{
    // Each hide action's updater sends to this part with index kFirstScrollIndex + i, so strip i
    // arrives under that index in handleMessage.
    for (int i = 0; i < 3; ++i) {
        const char* names[] = {"scroll_1_action", "scroll_2_action", "scroll_3_action"};
        VelScene3DAction* action = report().action(secondScene_.get(), names[i], VelObject3D::PropertyHide);
        if (VelUpdater* updater = action ? action->updater() : nullptr) {
            updater->addTarget(this);
            updater->setIndex(kFirstScrollIndex + i);
        }
    }
}

void Title::hookStartAction()
{
    VelScene3DAction* action = report().action(firstScene_.get(), "start_butterflies", VelObject3D::PropertyInt32);
    if (VelUpdater* updater = action ? action->updater() : nullptr) {
        updater->addTarget(this);
        // With the scene removed as a target, the start value is handled here by startButterflies.
        updater->removeTarget(firstScene_.get(), false);
        updater->setIndex(kStartButterfliesIndex);
    }
}

int Title::activated(bool firstTime)
{
    if (BaseActivity::activated(firstTime) > 0)
        return 1;
    if (!firstTime)
        return 0;
    SetupReport& r = report();
    overlays_.start();
    currentScene_.reset();
    variantTimer_ = 0.0;

    secondScene_ = r.resource<VelScene3D>(kSecondSceneResource);
    if (secondScene_) {
        setUpCamera(secondScene_.get());
        hookScrollActions();
    }
    firstScene_ = r.resource<VelScene3D>(kFirstSceneResource);
    if (firstScene_) {
        setUpCamera(firstScene_.get());
        if (VelCamera3D* camera = firstScene_->cameraByName("camera_1"))
            camera->makeCurrent();
        if (!firstScene_->timeLine())
            r.miss("the first scene has no time line: the second never comes");
        if (VelObject3D* lead = r.objectByTag(firstScene_.get(), TitleSetup::kLeadButterflyTag)) {
            // leadMeshes_ holds the body, then the left and right wing meshes, each possibly null,
            // for shuffleVariants.
            leadMeshes_[0].set(lead->mesh());
            const int32_t wings[] = {ButterflyObject3D::kLeftWingTag, ButterflyObject3D::kRightWingTag};
            for (int i = 0; i < 2; ++i) {
                VelObject3D* wing = lead->childByTag(wings[i]);
                leadMeshes_[i + 1].set(wing ? wing->mesh() : nullptr);
            }
        }
        hookStartAction();
    }
    // A null first scene leaves no current scene and no camera, so render draws nothing.
    setScene(firstScene_.get());

    VelCamera* camera = camera_.get();
    auto vignette = r.resource<VelTexture>(kVignetteTexture);
    auto scratches = r.resource<VelTexture>(kScratchTexture);
    // Without a camera, the overlays fall back to 0.5625 as inverse aspect.
    overlays_.build(camera ? camera->inverseAspect() : 0.5625f, vignette.get(), scratches.get(), r);

    // The timer starts at 0.06 s. If kShuffleSeconds were at or below that, variants would be
    // shuffled before the first frame.
    variantTimer_ += 0.06;
    if (variantTimer_ >= kShuffleSeconds)
        shuffleVariants();
    if (auto* lead = dynamic_cast<ButterflyObject3D*>(
            r.objectByTag(firstScene_.get(), TitleSetup::kLeadButterflyTag)))
        lead->startAnimations();
    resumeScene(currentScene_.get());
    return 0;
}

void Title::setScene(VelScene3D* scene)
{
    currentScene_.set(scene);
    camera_.set(scene ? report().cameraAt(scene, 0) : nullptr);
    if (camera_)
        camera_->makeCurrent();
}

void Title::startButterflies(int32_t first, int32_t count)
{
    // Visits tags lead + first up to lead + first + count - 1; handleMessage passes 1 and 5, which
    // gives lead + 1 through lead + 5.
    for (int32_t tag = TitleSetup::kLeadButterflyTag + first;
         tag < TitleSetup::kLeadButterflyTag + first + count; ++tag) {
        // The data has five butterflies, 500 to 504: 505 may be absent.
        VelObject3D* object = tag < TitleSetup::kLeadButterflyTag + 5
                                  ? report().objectByTag(firstScene_.get(), tag)
                                  : report().optionalObjectByTag(firstScene_.get(), tag);
        // A tag whose object is not a butterfly is skipped without a line.
        if (auto* b = dynamic_cast<ButterflyObject3D*>(object))
            b->startAnimations();
    }
}

void Title::showOneVariant(VelMesh* mesh, int32_t n)
{
    if (!mesh)
        return;
    // Child meshes 0 to kVariants - 1 are the variants. Only child n stays visible, and absent
    // children are skipped.
    for (int32_t i = 0; i < TitleSetup::kVariants; ++i)
        if (VelMesh* child = mesh->child(uint32_t(i)))
            child->setVisible(i == n);
}

void Title::shuffleVariants()
{
    VelRandomizer* random = VelRandomizer::shared();
    if (random && firstScene_) {
        // Draws one variant per outlined object and per lead mesh. Without a randomizer or a first
        // scene, only the timer resets.
        for (VelObject3D* object : firstScene_->objects())
            if (object->tag() == TitleSetup::kOutlinedTag)
                showOneVariant(object->mesh(), random->nextInt(TitleSetup::kVariants));
        for (const auto& mesh : leadMeshes_)
            if (mesh)
                showOneVariant(mesh.get(), random->nextInt(TitleSetup::kVariants));
    }
    variantTimer_ = 0.0;
}

namespace {

// How long ago, within this frame, the key that sent a value began: the
// strip turned then, not at the frame's start. Negative when not known: a
// sender without keys, or keys played to their end, which leaves no time
// in the last one (the scene's hide keys end on a key that lasts).
double secondsSinceKey(VelObject* sender)
{
    auto* updater = dynamic_cast<VelFrameAnimUpdater*>(sender);
    VelFrameAnimController* controller = updater ? updater->controller() : nullptr;
    if (!controller || controller->hasPlayedAllLoops())
        return -1.0;
    return double(controller->timeInKey());
}

}  // namespace

void Title::scrollStrip(int strip, double seconds)
{
    // Strip 0 over 0.5 s moves 5.4 × 0.5 = 2.7 in U. A strip without a mesh or first layer is
    // skipped.
    if (VelMeshTextureLayer* layer = scrollMeshes_[strip] ? scrollMeshes_[strip]->textureLayer(0) : nullptr)
        layer->translateU(kScrollSpeeds[strip] * float(seconds));
}

void Title::handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value)
{
    // Messages without a value go to the base.
    if (!value) {
        BaseActivity::handleMessage(sender, code, index, value);
        return;
    }
    if (int32_t(index) == kStartButterfliesIndex) {
        // Only a value of 1 starts the butterflies; any other value on this index is ignored.
        if (*static_cast<const int32_t*>(value) == 1)
            startButterflies(1, 5);
        return;
    }
    // Indices outside the three strips are dropped.
    const int32_t strip = int32_t(index) - kFirstScrollIndex;
    if (strip < 0 || strip > 2)
        return;
    // A strip runs exactly as long as it is shown, whatever the frames'
    // lengths: its scene carries it along by the time line, and a part of
    // a frame gained or lost at each show would pile up show after show.
    const double sinceKey = frameSeconds_ > 0.0 ? secondsSinceKey(sender) : -1.0;
    // frameSeconds_ is dt only while render's scene update runs, so messages at other times get no
    // catch-up. The strip moves from the frame's start, or from its own start this frame, until
    // the key began. With dt 0.04 s, shown 0.04 s and sinceKey 0.01 s, it scrolls 0.03 s.
    if (sinceKey >= 0.0) {
        const double shown = shownThisFrame_[strip] >= 0.0 ? std::min(shownThisFrame_[strip], frameSeconds_)
                                                           : frameSeconds_;
        scrollStrip(strip, std::max(0.0, shown - sinceKey));
    }
    // Every message ends the strip's current scrolling; only a zero value starts it again below.
    scrollMeshes_[strip].reset();
    shownThisFrame_[strip] = -1.0;
    // A nonzero value is a hide, so the strip stays stopped.
    if (*static_cast<const int8_t*>(value) != 0)
        return;
    VelObject3D* object = report().objectByTag(secondScene_.get(), TitleSetup::kFirstStripTag + strip);
    if (!object)
        return;
    // Starts an alpha updater on the strip, then keeps its mesh for scrolling. shownThisFrame_
    // records how far back in the frame it began, so render scrolls only that part.
    VelColor1FUpdater::start(VelObject3D::PropertyAlpha, 1, object, 1.0f, 1.0f, 0.0f);
    scrollMeshes_[strip].set(object->mesh());
    shownThisFrame_[strip] = sinceKey;
}

int8_t Title::render(double dt)
{
    // The switch happens before the base render, so the second scene resumes on the same frame the
    // first's time line is found finished.
    if (currentScene_ && currentScene_.get() == firstScene_.get() && firstScene_->timeLine() &&
        firstScene_->timeLine()->isFinished()) {
        setScene(secondScene_.get());
        resumeScene(secondScene_.get());
    }
    if (BaseActivity::render(dt) != 0)
        return 1;
    if (firstFrame) {
        // On the first frame the scene's time is set to the part's time since the current point,
        // so it starts in step with the part's clock.
        setSceneTime(currentScene_.get(), partTimeSinceCurrentPoint());
        firstFrame = 0;
    }
    // Without a camera there is nothing to draw the scene or overlays in.
    VelCamera3D* camera = camera_.get();
    VelScene3D* scene = currentScene_.get();
    if (!camera)
        return 0;
    if (scene) {
        // handleMessage tells in-frame messages from others by a non-zero frameSeconds_, which is
        // dt only during this update.
        frameSeconds_ = dt;
        scene->update(this, dt);
        frameSeconds_ = 0.0;
        camera->applyProjection();
        scene->updateObjects(this, nullptr, nullptr, float(dt));
        if (scene == firstScene_.get()) {
            variantTimer_ += dt;
            if (variantTimer_ >= kShuffleSeconds)
                shuffleVariants();
        } else {
            // Shown strips get the rest of the frame: a full dt, or for a strip started this frame
            // min(sinceKey, dt). Stopped strips have no mesh and do not move. The marks then reset
            // for the next frame.
            for (int i = 0; i < 3; ++i) {
                scrollStrip(i, shownThisFrame_[i] >= 0.0 ? std::min(shownThisFrame_[i], dt) : dt);
                shownThisFrame_[i] = -1.0;
            }
        }
    }
    // Scratches and flicker advance even without a scene. The overlays draw last, in the unit
    // ortho, over the scene.
    overlays_.updateScratches(camera->inverseAspect());
    overlays_.stepFlicker();
    if (scene) {
        camera->applyViewMatrix();
        scene->renderObjects();
    }
    camera->applyUnitOrtho();
    overlays_.draw();
    return 0;
}
