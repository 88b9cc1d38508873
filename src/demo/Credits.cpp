/*
 * Sets up and runs the credits part. setupScene runs once on the loaded scene and turns the
 * objects tagged 301 to 303 into point clouds, and the role strips into meshes whose texture layer
 * can be rewritten. On first activation the part finds the camera, strips and clouds, and points
 * the scene's float actions at them. The clouds' focus, blur and shake actions go straight to the
 * clouds, while the two scroll actions come back to the part's own handleMessage. render updates
 * the scene, turns two of the clouds and draws everything.
 */
#include "demo/Credits.h"

#include <GL/gl.h>

#include <new>

#include "app/VelUpdater.h"
#include "core/VelPropertyMap.h"
#include "core/VelPropertyValue.h"
#include "demo/CreditsRadialObject3D.h"
#include "demo/CreditsRadialObjectMesh.h"
#include "demo/SetupReport.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelModifiableMesh.h"
#include "graphics/VelTexture.h"
#include "math/VelRandomizer.h"
#include "math/VelPoint.h"
#include "scene/VelCamera3D.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "scene/VelScene3DAction.h"

namespace {

// One seed for every setup, so the same scene always gives the same clouds.
constexpr uint32_t kSetupSeed = 23071985;

// How each cloud is shaped: extra points (count, radius) twice, jitter,
// quad size and growth per level.
struct CloudRecipe {
    int32_t count1;
    float radius1;
    int32_t count2;
    float radius2;
    float jitter;
    float size;
    float sizeStep;
};
// Picked by tag minus TagFirstRadialObject. The third cloud adds no points and only jitters the
// points its mesh already has.
constexpr CloudRecipe kRecipes[3] = {
    {60, 3.7f, 10, 0.8f, 0.15f, 0.16f, 0.028f},
    {40, 3.7f, 8, 0.45f, 0.1f, 0.14f, 0.026f},
    {0, 0.0f, 0, 0.0f, 0.4f, 0.13f, 0.027f},
};

struct SceneValues {
    const VelPropertyValue* focus;
    const VelPropertyValue* blur;
    const VelPropertyValue* shake;
};

// A missing property is reported and gives null, and the caller then leaves that value unset on
// the cloud.
const VelPropertyValue* sceneValue(VelScene3D* scene, const char* name)
{
    const VelPropertyValue* value = scene->properties() ? scene->properties()->value(name) : nullptr;
    if (!value)
        Credits::report().miss(std::string("no scene property \"") + name + "\"");
    return value;
}

void noDepth(VelObject3D* object)
{
    object->disableDepthTest();
    object->disableDepthWrite();
}

void setUpCloud(VelObject3D* object, const CloudRecipe& recipe, VelRandomizer* rnd, const SceneValues& values,
                VelTexture* texture)
{
    // Returns early when meshOf yields nothing for the object, so the object keeps its mesh.
    if (!Credits::report().meshOf(object))
        return;
    // The cloud keeps the object's current mesh as its source, and the object then draws the cloud
    // in its place.
    auto cloud = VelRef<CreditsRadialObjectMesh>::adopt(new (std::nothrow) CreditsRadialObjectMesh(object->mesh()));
    if (!cloud)
        return;
    // Points are added before the jitter, so the jitter also moves them, and both come before
    // build, which makes one quad for each source point there is at that moment. For recipe 0 that
    // is 60 + 10 points plus the mesh's own.
    cloud->addRandomPoints(rnd, recipe.count1, recipe.radius1);
    cloud->addRandomPoints(rnd, recipe.count2, recipe.radius2);
    cloud->jitterSource(rnd, recipe.jitter);
    cloud->build(recipe.size, recipe.sizeStep);
    if (values.focus)
        cloud->setFocus(-values.focus->toFloat());
    if (values.blur)
        cloud->setBlurDistance(values.blur->toFloat());
    if (values.shake)
        cloud->setShake(values.shake->toFloat());
    cloud->allocTextures(1);
    cloud->setTexture(0, texture);
    noDepth(object);
    object->setMesh(cloud.get());
    object->setFaceVisibility(true, true);
}

void setUpRole(VelObject3D* object)
{
    VelMeshTextureLayer* layer = Credits::report().textureLayerOf(object);
    if (!layer)
        return;
    layer->setWrapModes(1, 1);
    // A modifiable mesh with its own texture layer over the untouched source, so handleMessage can
    // write shifted coordinates into it from the source's original ones.
    auto strip = VelRef<VelModifiableMesh>::adopt(new (std::nothrow) VelModifiableMesh(VelMesh::PartTextureLayers));
    if (!strip)
        return;
    strip->setSourceMesh(object->mesh());
    if (VelMeshTextureLayer* own = strip->textureLayer(0))
        own->setWrapModes(1, 1);
    object->setMesh(strip.get());
    noDepth(object);
}

// The action's updater now drives the targets with the index, not the scene.
void redirectAction(VelScene3D* scene, const char* name, VelObject* const* targets, uint32_t count, int32_t index)
{
    VelScene3DAction* action = scene->findAction(name, VelObject3D::PropertyFloat);
    VelUpdater* updater = action ? action->updater() : nullptr;
    if (!updater) {
        Credits::report().miss(std::string("no action \"") + name + "\"");
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
        if (targets[i])
            updater->addTarget(targets[i]);
    // Once the scene is removed and the index set, the action's values arrive at the targets'
    // handleMessage under that index.
    updater->removeTarget(scene, false);
    updater->setIndex(index);
}

}  // namespace

Credits::Credits()
{
    setUpScreen();
}

Credits::~Credits() = default;

SetupReport& Credits::report()
{
    // Created on first use and shared by every Credits instance and by the static setup.
    static SetupReport report("credits");
    return report;
}

void Credits::setupScene(VelScene3D* scene)
{
    if (!scene)
        return;
    // Restarts the shared sequence: the clouds come out the same every run.
    VelRandomizer rnd(kSetupSeed);
    const SceneValues values{sceneValue(scene, "focus_pos_z"), sceneValue(scene, "max_blur_distance"),
                             sceneValue(scene, "radial_object_shake")};
    VelRef<VelTexture> texture = report().resource<VelTexture>(ResourcePointTexture);
    for (VelObject3D* object : scene->objects()) {
        const int32_t tag = object->tag();
        // Tags 301, 302 and 303 pick recipes 0, 1 and 2.
        if (tag >= TagFirstRadialObject && tag < TagFirstRadialObject + 3) {
            setUpCloud(object, kRecipes[tag - TagFirstRadialObject], &rnd, values, texture.get());
        } else if (tag == TagRole1 || tag == TagRole2) {
            setUpRole(object);
        } else if (tag == TagRoleBackground) {
            if (VelMeshTextureLayer* layer = report().textureLayerOf(object))
                layer->setWrapModes(0, 1);
            noDepth(object);
        }
    }
}

int Credits::activated(bool firstTime)
{
    const int base = BaseActivity::activated(firstTime);
    // A positive base result ends the activation with 1; only the first activation gathers the
    // objects and starts the scene.
    if (base > 0)
        return 1;
    if (!firstTime)
        return 0;
    scene_ = report().resource<VelScene3D>(ResourceScene);
    VelScene3D* scene = scene_.get();
    if (!scene)
        return 0;
    camera_.set(scene->cameraByName("camera_1"));
    activateSceneCamera(camera_.get());
    if (!camera_)
        report().miss("no camera \"camera_1\"");

    for (uint32_t i = 0; i < 2; ++i) {
        VelObject3D* role = scene->objectByTag(int32_t(TagRole1 + i));
        // Null unless setupScene gave the role a modifiable strip.
        roleMeshes_[i].set(role ? dynamic_cast<VelModifiableMesh*>(role->mesh()) : nullptr);
        // A role without any mesh is told with the other objects missing theirs.
        if (!roleMeshes_[i] && (!role || report().meshOf(role)))
            report().miss("no role " + std::to_string(i + 1) + " strip");
    }
    // Null entries are skipped by redirectAction, so a missing cloud only loses its animation.
    VelObject* clouds[3] = {};
    for (uint32_t i = 0; i < 3; ++i) {
        radialObjects_[i].set(dynamic_cast<CreditsRadialObject3D*>(scene->objectByTag(int32_t(TagFirstRadialObject + i))));
        if (!radialObjects_[i])
            report().miss("no radial object " + std::to_string(i + 1));
        clouds[i] = radialObjects_[i].get();
    }
    redirectAction(scene, "radial_object_shake", clouds, 3, CreditsRadialObject3D::IndexShake);
    redirectAction(scene, "focus_pos_z", clouds, 3, CreditsRadialObject3D::IndexFocus);
    redirectAction(scene, "max_blur_distance", clouds, 3, CreditsRadialObject3D::IndexBlurDistance);
    // The part itself receives the two scroll values and applies them in handleMessage.
    VelObject* self[1] = {this};
    redirectAction(scene, "role_1_scroll", self, 1, IndexRole1Scroll);
    redirectAction(scene, "role_2_scroll", self, 1, IndexRole2Scroll);
    resumeScene(scene);
    return 0;
}

void Credits::handleMessage(VelObject*, uint32_t, uint32_t index, const void* value)
{
    if (!value || (index != IndexRole1Scroll && index != IndexRole2Scroll))
        return;
    // The index selects the strip: 473 is role 1 and 474 is role 2.
    VelModifiableMesh* strip = roleMeshes_[index - IndexRole1Scroll].get();
    VelMesh* source = strip ? strip->sourceMesh() : nullptr;
    VelMeshTextureLayer* layer = strip ? strip->textureLayer(0) : nullptr;
    const VelMeshTextureLayer* from = source ? source->textureLayer(0) : nullptr;
    // A layer that is the source's own layer is skipped.
    if (!layer || !from || layer == from)
        return;
    // The source's coordinates shifted in place: an absolute offset.
    layer->setUsOffsetFrom(from->uvs(), from->uvCount(), *static_cast<const float*>(value));
}

int8_t Credits::render(double dt)
{
    const int8_t r = VelActivity::render(dt);
    // A result of 1 returns at once, without updating or drawing the scene.
    if (r == 1)
        return r;
    VelScene3D* scene = scene_.get();
    syncSceneOnFirstFrame(scene);
    if (!scene || !camera_)
        return r;
    scene->update(this, dt);
    const float step = float(dt);
    // Turn angles are scaled by dt, so the speed does not depend on the frame rate. The third
    // cloud is not turned here.
    if (CreditsRadialObject3D* cloud = radialObjects_[0].get()) {
        cloud->rotateX(step * 20.0f);
        cloud->rotateY(step * -60.0f);
    }
    if (CreditsRadialObject3D* cloud = radialObjects_[1].get()) {
        cloud->rotateX(step * -50.0f);
        cloud->rotateY(step * 30.0f);
    }
    camera_->applyProjection();
    // The objects are updated after the projection is set and before the view matrix, and that
    // update is where the clouds rebuild their quads from the transform they capture.
    scene->updateObjects(this, nullptr, nullptr, step);
    camera_->applyViewMatrix();
    scene->renderObjects();
    // Depth testing and writing are switched back on for whatever is drawn after the part, since
    // the clouds and strips turned them off on their own objects.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    return r;
}
