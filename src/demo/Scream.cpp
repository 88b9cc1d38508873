/*
 * Runs the scream part. The static setupScene configures the loaded scene once: the butterfly's
 * meshes and flapping, and the background's wrap. activated takes the scene, camera and sky mesh
 * from prepared resources on the first activation only. render advances the scene, shifts the sky
 * texture and draws. Every lookup goes through the part's shared SetupReport, so absent data skips
 * a step instead of stopping the part.
 */
#include "demo/Scream.h"

#include "demo/ButterflyObject3D.h"
#include "demo/SetupReport.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshTextureLayer.h"
#include "scene/VelCamera3D.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"

Scream::Scream()
{
    setUpScreen();
}

Scream::~Scream() = default;

SetupReport& Scream::report()
{
    static SetupReport report("scream");
    return report;
}

void Scream::setupScene(VelScene3D* scene)
{
    if (!scene)
        return;
    SetupReport& r = report();
    // The three meshes are resources 24, 25 and 26. A missing one reaches setMeshes as null and is
    // reported once by the report.
    auto body = r.resource<VelMesh>(kButterflyMeshes);
    auto left = r.resource<VelMesh>(kButterflyMeshes + 1);
    auto right = r.resource<VelMesh>(kButterflyMeshes + 2);
    if (ButterflyObject3D* b = r.butterfly(scene, "butterfly_1")) {
        b->setMeshes(body.get(), left.get(), right.get());
        // The tag lets activated find the butterfly again by tag rather than by name.
        b->setFlapParameters(VelObject3D::PropertyRotationY, 0.15f, -75, 75);
        b->setTag(kButterflyTag);
        b->setScaleUniform(2.0f);
    }
    if (VelMeshTextureLayer* layer = r.textureLayerOf(r.object(scene, "background")))
        layer->setWrapModes(0, 1);
}

int Scream::activated(bool firstTime)
{
    if (BaseActivity::activated(firstTime) > 0)
        return 1;
    if (!firstTime)
        return 0;
    SetupReport& r = report();
    scene_ = r.resource<VelScene3D>(kSceneResource);
    camera_.set(r.camera(scene_.get(), "camera_1"));
    activateSceneCamera(camera_.get());
    if (VelObject3D* sky = r.object(scene_.get(), "sky")) {
        skyMesh_.set(r.meshOf(sky));
        if (VelMeshTextureLayer* layer = r.textureLayerOf(sky))
            layer->setWrapModes(0, 1);
    }
    if (auto* b = dynamic_cast<ButterflyObject3D*>(r.objectByTag(scene_.get(), kButterflyTag)))
        b->startAnimations();
    resumeScene(scene_.get());
    return 0;
}

int8_t Scream::render(double dt)
{
    if (BaseActivity::render(dt) != 0)
        return 1;
    syncSceneOnFirstFrame(scene_.get());
    if (!scene_ || !camera_)
        return 0;
    scene_->update(this, dt);
    camera_->applyProjection();
    // The sky drifts with real time, whatever the scene's time line does.
    if (VelMeshTextureLayer* layer = skyMesh_ ? skyMesh_->textureLayer(0) : nullptr)
        layer->translateU(float(dt) * kSkySpeed);
    // The sky's shift above scales with dt: at kSkySpeed -0.04, a 0.5 s frame moves it -0.02 in U.
    scene_->updateObjects(this, nullptr, nullptr, float(dt));
    camera_->applyViewMatrix();
    scene_->renderObjects();
    return 0;
}
