#include "demo/BaseActivity.h"

#include "anim/VelProgress.h"
#include "scene/VelScene3D.h"

void BaseActivity::setSceneTime(VelScene3D* scene, double seconds)
{
    if (scene && scene->timeLine())
        scene->timeLine()->setPosition(static_cast<float>(seconds));
}

void BaseActivity::resumeScene(VelScene3D* scene)
{
    if (scene && scene->timeLine())
        scene->timeLine()->clearReversedAndPaused();
}
