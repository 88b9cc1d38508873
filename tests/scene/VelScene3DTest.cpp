/*
 * Tests a scene at run time: how its time line starts, catches up and wraps actions, how its
 * object list is edited, filtered and reordered, how a delegate may substitute loaded items, and
 * what GL state a rendered frame leaves behind. Helpers build a linear 0-to-10 animation, an
 * updater that feeds it to one target and a named object, each adopted by a VelRef so the test
 * holds one reference. LeavingObject and SwapDelegate hook the update and creation paths to count
 * calls and force a removal or a replacement.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>
#include <cjson/cJSON.h>

#include <string>
#include <vector>

#include "anim/VelFrameAnim.h"
#include "anim/VelKeyFrameUpdaters.h"
#include "anim/VelProgress.h"
#include "anim/VelTimeLine.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelTexture.h"
#include "scene/SceneFiles.h"
#include "scene/SceneTestUtil.h"
#include "scene/VelLightDirectional.h"
#include "scene/VelLightingManager.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "scene/VelScene3DAction.h"
#include "scene/VelScene3DDelegate.h"

namespace {

VelRef<VelFrameAnim> rampAnim()
{
    // 0 to 10 over one second, linear.
    auto anim = VelRef<VelFrameAnim>::adopt(new VelFrameAnim);
    // The first key's time of 1000 ms is how long the value takes to move from 0 to the next key's
    // 10.
    cJSON* json = cJSON_Parse(R"({"frame_anim_keys": [{"time": 1000, "float_values": 0, "interpolation": "linear"},
                                                      {"time": 0, "float_values": 10}]})");
    EXPECT_EQ(anim->fromJSON(json), 0);
    cJSON_Delete(json);
    return anim;
}

// Delivers the ramp's value as a position x from its first advance on.
VelRef<VelColor1FFrameAnimUpdater> rampUpdater(VelFrameAnim* anim, VelObject* target)
{
    auto updater = VelRef<VelColor1FFrameAnimUpdater>::adopt(new VelColor1FFrameAnimUpdater(17));
    updater->setFrameAnim(anim);
    updater->addTarget(target);
    return updater;
}

VelRef<VelObject3D> named(const char* name)
{
    auto o = VelRef<VelObject3D>::adopt(new VelObject3D);
    o->setName(name);
    return o;
}

TEST(VelScene3DTest, ActionsStartOnTheTimeLineAndCatchUp)
{
    auto anim = rampAnim();
    auto object = named("o");
    VelScene3D scene;
    // A 10 s time line that, unlike loaded ones, runs without being resumed.
    scene.createTimeLine(1, 0, 10.0f);
    auto updater = rampUpdater(anim.get(), object.get());
    auto action = VelRef<VelScene3DAction>::adopt(new VelScene3DAction("late", updater.get()));
    action->setStartTime(2.0f);
    scene.addAction(action.get());

    // At 1.9 s the action set for 2.0 s is still waiting, and nothing has been delivered.
    scene.update(nullptr, 1.9);
    EXPECT_EQ(object->position(), nullptr);
    EXPECT_EQ(action->state(), VelScene3DAction::StateWaiting);

    // A fresh copy advanced once by 0.3 s.
    auto witness = named("w");
    auto fresh = rampUpdater(anim.get(), witness.get());
    fresh->update(nullptr, 0.3);

    // This step takes the time line to 2.3 s; the action starts at 2.0 and catches up the 0.3 s
    // past its start, matching the witness: 3.0 on the ramp.
    scene.update(nullptr, 0.4);
    EXPECT_EQ(action->state(), VelScene3DAction::StateRunning);
    EXPECT_FLOAT_EQ(object->positionX(), witness->positionX());
    EXPECT_NEAR(object->positionX(), 3.0f, 1e-4);
    // Another 0.1 s moves the ramp to 4.0.
    scene.update(nullptr, 0.1);
    EXPECT_NEAR(object->positionX(), 4.0f, 1e-4);

    // Past the end: the last frame runs, later ones nothing.
    scene.update(nullptr, 7.8);
    object->setPositionX(-1);
    scene.update(nullptr, 0.5);
    EXPECT_EQ(object->positionX(), -1.0f);
}

TEST(VelScene3DTest, AWrapRestartsTheTimeLineAtZero)
{
    auto anim = rampAnim();
    auto object = named("o");
    VelScene3D scene;
    scene.createTimeLine(0, VelProgress::FlagInfinite, 3.0f);
    auto early = rampUpdater(anim.get(), object.get());
    auto late = rampUpdater(anim.get(), object.get());
    auto first = VelRef<VelScene3DAction>::adopt(new VelScene3DAction(early.get()));
    auto second = VelRef<VelScene3DAction>::adopt(new VelScene3DAction(late.get()));
    second->setStartTime(1.0f);
    scene.addAction(first.get());
    scene.addAction(second.get());
    // At 2.0 s the action set for 1.0 s has started.
    scene.update(nullptr, 2.0);
    EXPECT_NE(second->state(), VelScene3DAction::StateWaiting);
    // 2.0 + 1.7 = 3.7 s passes the 3 s end; the line restarts at 0 rather than at 0.7, so the
    // later action waits again.
    scene.update(nullptr, 1.7);
    EXPECT_EQ(scene.timeLine()->position(), 0.0f);
    EXPECT_EQ(first->state(), VelScene3DAction::StateRunning);  // start time 0
    EXPECT_EQ(second->state(), VelScene3DAction::StateWaiting);
}

TEST(VelScene3DTest, LoadedScenesWaitForTheirTimeLine)
{
    veltest::SceneDataDir data;
    VelScene3D* raw = nullptr;
    ASSERT_EQ(VelScene3D::createFromFile(veltest::fixtureScene("spin.vsc").c_str(), &raw), 0);
    auto scene = VelRef<VelScene3D>::adopt(raw);
    VelObject3D* box = scene->objectByName("box");
    ASSERT_NE(box, nullptr);
    // A loaded time line is paused, so the update below moves nothing until resume.
    EXPECT_EQ(box->rotationY(), 0.0f);
    scene->update(nullptr, 1.0);
    EXPECT_EQ(box->rotationY(), 0.0f);
    scene->timeLine()->resume();
    scene->update(nullptr, 1.0);  // the first key as the animation starts
    scene->update(nullptr, 1.0);
    EXPECT_NEAR(box->rotationY(), 180.0f, 1e-3);
    EXPECT_TRUE(box->color()->equals(1, 0, 0, 1));
    EXPECT_EQ(box->flags() & 0x00C0, 0x0080);

    // A time line built from the action: one point per key.
    VelTimeLine line(0);
    // buildTimeLineFromAction answers 0 for a loaded action, -1 for null and -2 for an action with
    // no updater.
    EXPECT_EQ(buildTimeLineFromAction(&line, scene->actionAt(0)), 0);
    EXPECT_EQ(buildTimeLineFromAction(&line, nullptr), -1);
    VelScene3DAction bare;
    EXPECT_EQ(buildTimeLineFromAction(&line, &bare), -2);
}

// Answers 2 (remove me) from its update once told to.
struct LeavingObject : VelObject3D {
    int updates = 0;
    bool leave = false;
    // Counts every call, and answers 2 instead of running the base update once leave is set.
    int updateWithParent(VelObject* s, VelLightingManager* l, VelObjectRenderingManager* q, float dt) override
    {
        ++updates;
        return leave ? 2 : VelObject3D::updateWithParent(s, l, q, dt);
    }
};

class SceneListTest : public veltest::SceneGLTest {};

TEST_F(SceneListTest, ObjectListsByNameTagAndResult)
{
    VelScene3D scene;
    for (const char* name : {"car", "scar", "car copy", "carpet"})
        scene.addObject(named(name).get());
    EXPECT_EQ(scene.objectAt(0)->retainCount(), 1);
    // Names starting with "car" are removed ("car", "car copy", "carpet"); "scar" only contains it
    // and stays.
    scene.removeObjectsByName("car");
    ASSERT_EQ(scene.objectCount(), 1u);
    EXPECT_STREQ(scene.objectAt(0)->name(), "scar");

    auto leaving = VelRef<LeavingObject>::adopt(new LeavingObject);
    auto next = VelRef<LeavingObject>::adopt(new LeavingObject);
    scene.addObject(leaving.get());
    scene.addObject(next.get());
    leaving->leave = true;
    // The object answering 2 is dropped, the next is still updated once in the same pass, and the
    // scene's reference to the dropped one is released.
    scene.updateObjects(nullptr, nullptr, nullptr, 0.0f);
    EXPECT_EQ(scene.objectCount(), 2u);
    EXPECT_EQ(scene.objectAt(1), next.get());
    EXPECT_EQ(next->updates, 1);
    EXPECT_EQ(leaving->retainCount(), 1);

    auto wrong = named("late");
    scene.insertObjectAt(wrong.get(), 2);  // not below the count: nothing
    EXPECT_EQ(scene.objectCount(), 2u);
    // Inserting at 0 shifts the others up.
    scene.insertObjectAt(wrong.get(), 0);
    EXPECT_EQ(scene.objectAt(0), wrong.get());
    // Only objects not hidden count as active: 3, then 2 after the hide.
    EXPECT_EQ(scene.activeObjectCount(), 3u);
    wrong->hide();
    EXPECT_EQ(scene.activeObjectCount(), 2u);
}

TEST_F(SceneListTest, AdditiveObjectsAreConfiguredAndMovedLast)
{
    VelScene3D scene;
    auto glow1 = named("glow1");
    auto solid = named("solid");
    auto glow2 = named("glow2");
    glow1->setBlending(VelObject3D::BlendAdditive);
    glow2->setBlending(VelObject3D::BlendAdditive);
    glow2->disableDepthTest();
    solid->disableDepthWrite();
    for (VelObject3D* o : {glow1.get(), solid.get(), glow2.get()})
        scene.addObject(o);
    // Additive objects move after the rest in their own order; with these arguments glow1's depth
    // writing is turned off and glow2's disabled depth test is turned back on.
    scene.configureAdditiveObjects(false, true, true);
    EXPECT_EQ(scene.objectAt(0), solid.get());
    EXPECT_EQ(scene.objectAt(1), glow1.get());
    EXPECT_EQ(scene.objectAt(2), glow2.get());
    EXPECT_TRUE(glow1->isDepthWriteDisabled());
    EXPECT_FALSE(glow2->isDepthTestDisabled());
    EXPECT_TRUE(solid->isDepthWriteDisabled());  // untouched
}

// Substitutes objects named "swap" and counts its calls.
struct SwapDelegate : VelScene3DDelegate {
    int calls = 0;
    // Returning null keeps the camera as created.
    VelCamera3D* cameraCreated(VelCamera3D*) override
    {
        ++calls;
        return nullptr;
    }
    // For "swap" a clone replaces the created object; for any other name null keeps it.
    VelObject3D* objectCreated(VelObject3D* object) override
    {
        ++calls;
        if (!object->name() || std::string(object->name()) != "swap")
            return nullptr;
        return object->clone(0, 0);
    }
};

TEST_F(SceneListTest, DelegatesKeepOrSubstituteWhatIsAdded)
{
    veltest::SceneDataDir data;
    veltest::writeText(data.file("d.vsc"), R"({"cameras": [{"name": "c"}], "objects": [{"name": "keep"}, {"name": "swap"}]})");
    SwapDelegate delegate;
    VelScene3D* raw = nullptr;
    ASSERT_EQ(VelScene3D::createFromFile(data.file("d.vsc").c_str(), &raw, &delegate), 0);
    auto scene = VelRef<VelScene3D>::adopt(raw);
    // The delegate is asked once per camera and once per object: 1 + 2.
    EXPECT_EQ(delegate.calls, 3);
    EXPECT_STREQ(scene->objectAt(0)->name(), "keep");
    // Both the kept object and the substituting clone are held by the scene alone.
    EXPECT_EQ(scene->objectAt(0)->retainCount(), 1);
    EXPECT_STREQ(scene->objectAt(1)->name(), "swap copy");
    EXPECT_EQ(scene->objectAt(1)->retainCount(), 1);
    EXPECT_EQ(scene->cameraAt(0)->retainCount(), 1);

    auto extra = named("swap");
    scene->insertObjectAt(extra.get(), 5);  // past the end: no delegate asked
    // A null camera is not inserted and asks no delegate.
    scene->insertCameraAt(nullptr, 0);
    EXPECT_EQ(delegate.calls, 3);
    EXPECT_EQ(scene->objectCount(), 2u);
}

TEST_F(SceneListTest, FrameLeavesTheGLStateTheObjectsPromise)
{
    defaultTextureShareMode = 1;
    VelRef<VelMesh> quad = veltest::makeQuad();
    auto texture = VelRef<VelTexture>::adopt(new VelTexture);
    texture->setFormatCode(VelTexture::FormatRGBA);
    texture->allocatePixels(1, 1);
    quad->allocTextures(1);
    quad->setTexture(0, texture.get());
    quad->allocTextureLayers(1);
    quad->textureLayer(0)->allocUVs(4);
    VelRef<VelMesh> plain = veltest::makeQuad();

    VelScene3D scene;
    auto glow = named("glow");
    glow->setMesh(quad.get());
    glow->setBlending(VelObject3D::BlendAdditive);
    auto lit = named("lit");
    lit->setMesh(plain.get());
    lit->enableLightingRecursive();
    lit->setColor(0.5f, 0.5f, 0.5f, 1.0f);
    scene.addObject(lit.get());
    scene.addObject(glow.get());
    auto light = VelRef<VelLightDirectional>::adopt(new VelLightDirectional);
    auto lights = VelRef<VelLightingManager>::adopt(new VelLightingManager);
    lights->addLight(light.get());

    // Order matters: projection, scene and object updates with the lights, then the view matrix
    // that rendering must leave on the modelview.
    glMatrixMode(GL_MODELVIEW);
    camera_->applyProjection();
    scene.update(nullptr, 0.016);
    scene.updateObjects(nullptr, lights.get(), nullptr, 0.016f);
    camera_->applyViewMatrix();
    const auto view = veltest::glMatrixNow(GL_MODELVIEW_MATRIX);
    // Texture unit 1 is made active first, so the check below shows rendering returns to unit 0.
    glActiveTexture(GL_TEXTURE1);
    scene.renderObjects();
    ASSERT_TRUE(lit->isVisibleThisFrame());
    ASSERT_TRUE(glow->isVisibleThisFrame());

    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_TRUE);
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LESS);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE0);
    glGetIntegerv(GL_MATRIX_MODE, &value);
    EXPECT_EQ(value, GL_MODELVIEW);
    EXPECT_EQ(veltest::glMatrixNow(GL_MODELVIEW_MATRIX), view);
    // As the last object set them: additive blending, back faces culled.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ONE);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    glDisable(GL_TEXTURE_2D);
}

}  // namespace
