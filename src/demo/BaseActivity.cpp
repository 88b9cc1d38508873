/*
 * Shared helpers for the demo's screens. Some move or resume a scene's own time line, and one sets
 * up a 3D camera for the 16:9 letterboxed picture. Another builds each screen's root view. On a
 * part's first frame, syncSceneOnFirstFrame puts the scene's time line at the part clock's time
 * since the current point, and it does this only once per part.
 */
#include "demo/BaseActivity.h"

#include <new>

#include "anim/VelProgress.h"
#include "core/VelRef.h"
#include "demo/PartClock.h"
#include "scene/VelCamera3D.h"
#include "scene/VelScene3D.h"
#include "ui/VelUIView.h"
#include "ui/VelViewFlags.h"

void BaseActivity::setSceneTime(VelScene3D* scene, double seconds)
{
    // The seconds are narrowed to float for the time line, so very long times lose precision.
    if (scene && scene->timeLine())
        scene->timeLine()->setPosition(static_cast<float>(seconds));
}

void BaseActivity::resumeScene(VelScene3D* scene)
{
    if (scene && scene->timeLine())
        scene->timeLine()->clearReversedAndPaused();
}

void BaseActivity::prepareSceneCamera(VelCamera3D* camera)
{
    if (!camera)
        return;
    // Any display shape gets the fixed 16:9 aspect, with auto-fit doing the letterboxing.
    camera->setFixedAspect(kWideAspect);
    camera->disableFeatures(VelCamera::FlagProjectionFrustum | VelCamera::FlagViewFrustum);
    camera->setAutoFit(true);
}

void BaseActivity::activateSceneCamera(VelCamera3D* camera)
{
    if (!camera)
        return;
    prepareSceneCamera(camera);
    camera->makeCurrent();
}

void BaseActivity::setUpScreen()
{
    // With nothrow, a failed allocation hands a null view to setRootView.
    auto root = VelRef<VelUIView>::adopt(new (std::nothrow)
                                             VelUIView(VelViewFlags::fillWidth | VelViewFlags::fillHeight));
    setRootView(root.get());
    setClearMask(FlagClearColor | FlagClearDepth);
}

void BaseActivity::syncSceneOnFirstFrame(VelScene3D* scene)
{
    if (!firstFrame)
        return;
    // Called every frame, this does work only while firstFrame is set.
    setSceneTime(scene, partTimeSinceCurrentPoint());
    firstFrame = 0;
}
