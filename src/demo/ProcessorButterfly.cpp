/*
 * Prepares the processor scene and animates the butterfly standing on it. takeScene checks that
 * the kept camera and all five named objects exist before it changes anything, so a scene it
 * rejects is left untouched. mount must only get a scene that takeScene accepted: it moves the
 * wings under the torso, moves torso and legs under the processor, and starts the processor's
 * endless turn. startWingPhase starts a wing-stroke updater and chains a random pause after it,
 * and the pause's finish callback hands control back to the owner.
 */
#include "demo/ProcessorButterfly.h"

#include <cstdio>
#include <new>

#include "anim/VelPointUpdaters.h"
#include "anim/VelProgress.h"
#include "anim/VelTimeUpdater.h"
#include "demo/DemoResource.h"
#include "demo/PartSupport.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"

namespace ProcessorButterfly {

namespace {

constexpr uint32_t kProcessorScene = 4;
constexpr uint16_t kWingStroke = 1;
constexpr float kPi = 3.14159274f;

// The objects rearranged, and the processor they end up on.
constexpr const char* kSceneObjects[] = {"butterfly_3_left_wing", "butterfly_3_right_wing", "butterfly_3_torso",
                                         "butterfly_3_legs", "processor"};

}  // namespace

VelRef<VelScene3D> takeScene(const char* keptCamera, const char* otherCamera, const char* screen)
{
    VelRef<VelScene3D> scene = takeDemoResource<VelScene3D>(kProcessorScene, "the processor scene", screen);
    if (!scene)
        return scene;
    // The kept camera is checked first, so it is the name reported when it is missing, whatever
    // else is missing; after that only the first missing object is kept.
    const char* missing = scene->cameraByName(keptCamera) ? nullptr : keptCamera;
    for (const char* name : kSceneObjects)
        if (!missing && !scene->objectByName(name))
            missing = name;
    if (missing) {
        std::fprintf(stderr, "wingdrift: resource %u has no \"%s\"; %s shows no butterfly\n", kProcessorScene,
                     missing, screen);
        return VelRef<VelScene3D>();
    }
    // The other camera is removed only after every check has passed.
    scene->removeCameraByName(otherCamera);
    return scene;
}

void mount(VelScene3D* scene, VelRef<VelObject3D>* left, VelRef<VelObject3D>* right, float turnSeconds)
{
    left->set(scene->objectByName("butterfly_3_left_wing"));
    right->set(scene->objectByName("butterfly_3_right_wing"));
    // Torso and legs are held by references for the whole move from the scene to the processor.
    const VelRef<VelObject3D> torso(scene->objectByName("butterfly_3_torso"));
    const VelRef<VelObject3D> legs(scene->objectByName("butterfly_3_legs"));
    VelObject3D* processor = scene->objectByName("processor");
    // The wings leave the scene first; left and right keep hold of them until they hang under the
    // torso.
    scene->removeObject(left->get());
    scene->removeObject(right->get());
    (*left)->setPositionXYZ(-0.01f, 0.0f, 0.0f);
    (*left)->setRotationXYZ(0, 0, 0);
    (*right)->setPositionXYZ(0.01f, 0.0f, 0.0f);
    (*right)->setRotationXYZ(0, 0, 0);
    torso->addChild(left->get());
    torso->addChild(right->get());
    processor->addChild(torso.get());
    processor->addChild(legs.get());
    scene->removeObject(torso.get());
    scene->removeObject(legs.get());
    // Rotation Y runs from 0 to 360 degrees over turnSeconds, with a count of 0 alongside
    // FlagInfinite.
    VelPoint1FUpdater::startLooped(VelObject3D::PropertyRotationY, processor, 0, VelProgress::FlagInfinite,
                                   turnSeconds, 0.0f, 360.0f);
}

void startWingPhase(VelObject* owner, bool closing, VelUpdater::FinishCallback pauseEnded)
{
    // The pause length is drawn first, between 0 and 3 seconds; with no shared randomizer it is 0.
    VelTimeUpdater* pause = new (std::nothrow) VelTimeUpdater(sharedFloatBetween(0.0f, 3.0f));
    if (!pause)
        return;
    // The pause's index tells the owner which phase it ended: closing or opening.
    pause->setIndex(closing ? kClosingPauseIndex : kOpeningPauseIndex);
    pause->setFinishCallback(owner, pauseEnded);
    // Example: a draw of 0.5 s gives 3 strokes unless the draw from 0 to 4 comes out 0. A draw of
    // 1.2 s always gives 1 stroke, and because && stops early, no integer is drawn at all.
    const float seconds = sharedFloatBetween(0.4f, 2.5f);
    // Short strokes come in threes, four times out of five.
    const uint32_t strokes = seconds <= 0.7f && sharedIntBetween(0, 4) > 0 ? 3 : 1;
    // Opening runs the value from pi up to 2 pi; closing runs it back from 2 pi down to pi.
    const float from = closing ? 2.0f * kPi : kPi;
    const float to = closing ? kPi : 2.0f * kPi;
    VelPoint1FUpdater* stroke =
        VelPoint1FUpdater::startLooped(kWingStroke, owner, strokes, VelProgress::FlagPingPong, seconds, from, to);
    // If the stroke cannot start, the pause is never chained, so no pauseEnded callback arrives
    // for this phase.
    if (stroke) {
        stroke->setIndex(kWingStrokeIndex);
        stroke->addNextUpdater(pause);
    }
    // Drops the reference that new gave; the pause stays alive only if addNextUpdater kept it.
    velRelease(pause);
}

}  // namespace ProcessorButterfly
