/*
 * Tests reading and writing scene files: time lines, objects, cameras, actions with their frame
 * animations, the result codes of each entry point, and a save-and-reload round trip that must
 * give back the same items. sceneFrom loads a JSON string into a new scene, and updaterOf casts an
 * action's updater to the frame-animation kind. Tests that touch files keep a SceneDataDir alive
 * for their whole body. Meshes are shared by name, so reloading a scene hands back the very mesh
 * objects the first load made.
 */
#include <gtest/gtest.h>
#include <cjson/cJSON.h>

#include <string>

#include "anim/VelFrameAnim.h"
#include "anim/VelFrameAnimController.h"
#include "anim/VelFrameAnimUpdater.h"
#include "anim/VelProgress.h"
#include "core/VelPropertyMap.h"
#include "core/VelRef.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshAnimFramer.h"
#include "graphics/VelMeshContainer.h"
#include "graphics/VelMeshFrameAnimUpdater.h"
#include "io/VelHash.h"
#include "math/VelColor4F.h"
#include "scene/SceneFiles.h"
#include "scene/VelCamera3D.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "scene/VelScene3DAction.h"

namespace {

using veltest::SceneDataDir;

// The parsed tree is freed before the scene is used, so fromJSON must copy whatever it keeps.
VelRef<VelScene3D> sceneFrom(const char* json)
{
    auto scene = VelRef<VelScene3D>::adopt(new VelScene3D);
    cJSON* root = cJSON_Parse(json);
    // EXPECT rather than ASSERT lets the helper still return a scene, empty, for bad JSON.
    EXPECT_NE(root, nullptr) << json;
    EXPECT_EQ(scene->fromJSON(root), 0);
    cJSON_Delete(root);
    return scene;
}

VelFrameAnimUpdater* updaterOf(const VelScene3DAction* action)
{
    // dynamic_cast gives null for updaters of other kinds.
    return dynamic_cast<VelFrameAnimUpdater*>(action->updater());
}

// The same keys the scene tests' ramp reads as 0 rising linearly to 10 over one second; the first
// key's time is in milliseconds.
const char* kWave = R"({"frame_anim_keys": [{"time": 1000, "float_values": 0, "interpolation": "linear"}, {"time": 0, "float_values": 10}]})";

// One time-line fragment with what loading it must give: whether a line exists, its duration in
// seconds, loops and whether it runs endlessly.
struct TimeLineCase {
    const char* keys;
    bool exists;
    float duration;
    uint16_t loops;
    bool endless;
};

TEST(VelScene3DFileTest, TimeLineFromTimeAndLoops)
{
    // Time is in milliseconds (5000 gives 5 s); loops 0 means endless with a count of 1, a missing
    // loops gives 1, a string time reads as 0 s, a string loops is ignored and neither key means
    // no time line.
    const TimeLineCase cases[] = {
        {R"("time": 5000, "loops": 0)", true, 5.0f, 1, true},
        {R"("time": 5000)", true, 5.0f, 1, false},
        {R"("time": 5000, "loops": 2)", true, 5.0f, 2, false},
        {R"("loops": 3)", true, 0.0f, 1, false},
        {R"("time": "5000", "loops": 3)", true, 0.0f, 1, false},
        {R"("time": 2000, "loops": "3")", true, 2.0f, 1, false},
        {R"("name": "none")", false, 0, 0, false},
    };
    for (const TimeLineCase& c : cases) {
        SCOPED_TRACE(c.keys);
        auto scene = sceneFrom((std::string("{") + c.keys + "}").c_str());
        VelProgress* line = scene->timeLine();
        ASSERT_EQ(line != nullptr, c.exists);
        if (!line)
            continue;
        EXPECT_FLOAT_EQ(line->duration(), c.duration);
        EXPECT_EQ(line->loops(), c.loops);
        EXPECT_EQ(line->isInfinite() != 0, c.endless);
        // A loaded time line starts paused at position 0.
        EXPECT_TRUE(line->isPaused());
        EXPECT_EQ(line->position(), 0.0f);
    }
    // Reloading a file with neither key leaves no time line.
    auto scene = sceneFrom(R"({"time": 100})");
    cJSON* root = cJSON_Parse("{}");
    scene->fromJSON(root);
    cJSON_Delete(root);
    EXPECT_EQ(scene->timeLine(), nullptr);
    // With no time line, update answers 1.
    EXPECT_EQ(scene->update(nullptr, 1.0), 1);
}

TEST(VelScene3DFileTest, ReaderAppliesObjectKeysAndSkipsBadActionsOnly)
{
    SceneDataDir data;
    VelScene3D* raw = nullptr;
    // createFromFile answers 0 and hands out a new scene, which VelRef adopts.
    ASSERT_EQ(VelScene3D::createFromFile(veltest::fixtureScene("every_key.vsc").c_str(), &raw), 0);
    auto scene = VelRef<VelScene3D>::adopt(raw);
    // The file name is kept without its directory, and the scene name drops the extension.
    EXPECT_STREQ(scene->fileName(), "every_key.vsc");
    EXPECT_STREQ(scene->name(), "every_key");

    // Orders 5, -2, 0, 0, 0 sort to -2, 0, 0, 0, 5 (file order among equals).
    ASSERT_EQ(scene->objectCount(), 5u);
    EXPECT_STREQ(scene->objectAt(0)->name(), "plate");
    EXPECT_STREQ(scene->objectAt(1)->name(), "ghost");
    EXPECT_STREQ(scene->objectAt(2)->name(), "pivot");
    EXPECT_STREQ(scene->objectAt(3)->name(), "blob");
    EXPECT_STREQ(scene->objectAt(4)->name(), "box");

    VelObject3D* box = scene->objectByName("box");
    EXPECT_TRUE(box->position()->equals(VelPoint3F(1, 7, 3)));
    // A zero scale in the file is kept as zero.
    EXPECT_TRUE(box->scale()->equals(VelPoint3F(0, 0, 0)));
    EXPECT_EQ(box->tag(), 3);
    EXPECT_EQ(box->layer(), 1);
    EXPECT_TRUE(box->color()->equals(1, 0.5f, 0.25f, 0.75f));
    EXPECT_EQ(box->blending(), VelObject3D::BlendAdditive);  // properties applied
    EXPECT_EQ(box->flags() & 0x00C2, 0x00C2);
    ASSERT_NE(box->mesh(), nullptr);
    ASSERT_NE(box->mesh()->name(), nullptr);
    EXPECT_EQ(*box->mesh()->name(), "box");

    VelObject3D* plate = scene->objectByName("plate");
    EXPECT_EQ(plate->isHidden(), 1);
    EXPECT_EQ(plate->rotationZ(), 45.0f);
    EXPECT_TRUE(plate->scale()->equals(VelPoint3F(2, 1, 1)));
    EXPECT_TRUE(plate->color()->equals(0, 1, 0, 1));
    EXPECT_EQ(plate->mesh(), box->mesh());  // shared by path

    VelObject3D* ghost = scene->objectByName("ghost");
    EXPECT_EQ(ghost->isHidden(), 0);
    EXPECT_EQ(ghost->position(), nullptr);  // [1, 2] is ignored
    EXPECT_EQ(ghost->mesh(), nullptr);      // missing mesh: still added

    ASSERT_EQ(scene->cameraCount(), 2u);
    VelCamera3D* eye = scene->cameraByName("eye");
    EXPECT_TRUE(eye->position()->equals(VelPoint3F(1, 2, 20)));
    EXPECT_TRUE(eye->rotation()->equals(VelPoint3F(15, 10, 0)));
    EXPECT_EQ(eye->fovY(), 50.0f);
    EXPECT_EQ(eye->nearClipPlane(), 0.5f);
    EXPECT_EQ(eye->farClipPlane(), 200.0f);
    EXPECT_EQ(eye->flags() & 0x1F, 0x0F);
    EXPECT_NE(eye->properties()->value("role"), nullptr);

    // 25 entries: one unknown type, one without frame_anim, one refused
    // name and one without type are skipped; a mesh action whose frames
    // fail to read stays, without framer.
    ASSERT_EQ(scene->actionCount(), 21u);
    const VelScene3DAction* turn = scene->actionByName("turn");
    ASSERT_NE(turn, nullptr);
    // Start times are read from milliseconds, 251 giving 0.251 s.
    EXPECT_FLOAT_EQ(turn->startTime(), 0.251f);
    // A listener named like an object and a camera binds the object.
    EXPECT_EQ(updaterOf(scene->actionAt(14))->targetAt(0), box);
    EXPECT_EQ(updaterOf(scene->actionAt(14))->targetCount(), 1u);
    // Loading rewinds the actions, which put their first key on the targets.
    EXPECT_TRUE(scene->objectByName("pivot")->scale()->equals(VelPoint3F(0, 0, 0)));
    EXPECT_TRUE(scene->objectByName("blob")->mesh()->meshKind() & 8);
    const VelScene3DAction* shape = scene->findAction("bend", 37);
    ASSERT_NE(shape, nullptr);
    // A mesh_shape action's updater index is the djb2 hash of its name, here "bend".
    EXPECT_EQ(uint32_t(shape->updater()->index()), djb2Hash("bend"));
    // A null name finds no action.
    EXPECT_EQ(scene->findAction(nullptr, 10), nullptr);
    EXPECT_EQ(scene->actionAt(12)->updater()->index(), 1);  // diffuse_color_rgb
    EXPECT_EQ(updaterOf(scene->actionAt(13))->controller()->isEndless(), true);
    EXPECT_EQ(updaterOf(scene->actionAt(1))->controller()->numLoops(), 3u);
    EXPECT_EQ(updaterOf(scene->actionAt(2))->controller()->numLoops(), 1u);
    EXPECT_EQ(updaterOf(scene->actionAt(17))->targetAt(0), scene.get());
    EXPECT_EQ(updaterOf(scene->actionAt(18))->targetCount(), 0u);
    EXPECT_EQ(updaterOf(scene->actionAt(18))->controller()->isEndless(), true);  // negative loops
    EXPECT_EQ(scene->properties()->count(), 2u);
    // actionForTarget finds the box's listener action by target and number; with 10 it finds
    // nothing.
    EXPECT_EQ(scene->actionForTarget(box, 36), scene->actionAt(14));
    const auto* morph = dynamic_cast<VelMeshFrameAnimUpdater*>(scene->findAction("morph", 16)->updater());
    ASSERT_NE(morph, nullptr);
    ASSERT_NE(morph->framer(), nullptr);
    // The morph's first frame is the box's mesh, and loading already delivered it to pivot.
    EXPECT_EQ(morph->framer()->frameMesh(0), box->mesh());
    EXPECT_EQ(scene->objectByName("pivot")->mesh(), box->mesh());  // the first frame delivered
    // The mesh action whose frames failed to read keeps a null framer.
    EXPECT_EQ(dynamic_cast<VelMeshFrameAnimUpdater*>(scene->actionAt(20)->updater())->framer(), nullptr);
    EXPECT_EQ(scene->actionForTarget(box, 10), nullptr);
}

TEST(VelScene3DFileTest, MeshShapeWithoutNameAnimatesHashZero)
{
    SceneDataDir data;
    // A mesh_shape action with no "name" still loads, bound to object "a" through its listener.
    auto scene = sceneFrom((std::string(R"({"objects": [{"name": "a"}], "actions": [{"type": "mesh_shape", "listeners": [{"name": "a"}], "frame_anim": )") +
                            kWave + "}]}")
                               .c_str());
    ASSERT_EQ(scene->actionCount(), 1u);
    EXPECT_EQ(scene->actionAt(0)->updater()->index(), 0);
}

TEST(VelScene3DFileTest, ResultCodes)
{
    SceneDataDir data;
    veltest::writeText(data.file("empty.vsc"), "");
    veltest::writeText(data.file("text.vsc"), "not json at all");
    VelScene3D scene;
    // load answers -1 for a null path or text that is not JSON, -2 for a missing file and -3 for
    // an empty one.
    EXPECT_EQ(scene.load(nullptr), -1);
    EXPECT_EQ(scene.load(data.file("nothing.vsc").c_str()), -2);
    EXPECT_EQ(scene.load(data.file("empty.vsc").c_str()), -3);
    EXPECT_EQ(scene.load(data.file("text.vsc").c_str()), -1);
    EXPECT_EQ(scene.fromJSON(nullptr), -1);

    VelScene3D* out = nullptr;
    // A null path or null out pointer answers -1; the text file answers -3 here and leaves out
    // null.
    EXPECT_EQ(VelScene3D::createFromFile(nullptr, &out), -1);
    EXPECT_EQ(VelScene3D::createFromFile(data.file("text.vsc").c_str(), nullptr), -1);
    EXPECT_EQ(VelScene3D::createFromFile(data.file("text.vsc").c_str(), &out), -3);
    EXPECT_EQ(out, nullptr);
    VelScene3D* set = &scene;
    // An out pointer already holding a scene is refused with -1.
    EXPECT_EQ(VelScene3D::createFromFile(veltest::fixtureScene("spin.vsc").c_str(), &set), -1);

    // saveToFile answers -1 for a null path, -2 when the directory is missing and -3 when writing
    // fails, as every write to /dev/full does.
    EXPECT_EQ(scene.saveToFile(nullptr, true), -1);
    EXPECT_EQ(scene.saveToFile(data.file("no/such/dir/x.vsc").c_str(), true), -2);
    EXPECT_EQ(scene.saveToFile("/dev/full", false), -3);
}

TEST(VelScene3DFileTest, ReadActionFrameAnimCodes)
{
    SceneDataDir data;
    const std::string inlineAnim = std::string(R"({"frame_anim": )") + kWave + "}";
    const struct {
        const char* json;
        int8_t code;
        bool animation;
    } objects[] = {
        {R"({})", 0, false},
        {inlineAnim.c_str(), 0, true},
        {R"({"frame_anim": "wave"})", 0, true},
        {R"({"frame_anim": "absent"})", -4, false},
        {R"({"frame_anim": "/etc/passwd"})", -4, false},
        {R"({"frame_anim": 3})", -6, false},
    };
    for (const auto& c : objects) {
        SCOPED_TRACE(c.json);
        cJSON* item = cJSON_Parse(c.json);
        VelFrameAnim* anim = nullptr;
        EXPECT_EQ(VelScene3D::readActionFrameAnim(item, 0, nullptr, &anim), c.code);
        EXPECT_EQ(anim != nullptr, c.animation);
        velRelease(anim);
        // Any non-null pointer marks the out slot as occupied; it is refused with -2, as is a null
        // out pointer.
        VelFrameAnim* taken = reinterpret_cast<VelFrameAnim*>(item);
        EXPECT_EQ(VelScene3D::readActionFrameAnim(item, 0, nullptr, &taken), -2);
        EXPECT_EQ(VelScene3D::readActionFrameAnim(item, 0, nullptr, nullptr), -2);
        cJSON_Delete(item);
    }
    // A null item answers -1.
    EXPECT_EQ(VelScene3D::readActionFrameAnim(nullptr, 0, nullptr, nullptr), -1);

    const struct {
        const char* json;
        uint32_t count;
        int8_t code;
    } values[] = {{"[1, 2, 3]", 2, 0}, {"[1]", 2, -5}, {"4", 1, 0}, {"4", 2, -7}, {"\"x\"", 1, -2}};
    for (const auto& c : values) {
        SCOPED_TRACE(c.json);
        cJSON* item = cJSON_Parse(c.json);
        float* read = nullptr;
        EXPECT_EQ(VelScene3D::readActionFrameAnim(item, c.count, &read, nullptr), c.code);
        if (c.code == 0) {
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read[0], c.count == 2 ? 1.0f : 4.0f);
        }
        // The caller owns the float array and frees it with delete[].
        delete[] read;
        cJSON_Delete(item);
    }
}

TEST(VelScene3DFileTest, RoundTripKeepsEveryItem)
{
    SceneDataDir data;
    VelScene3D* raw = nullptr;
    ASSERT_EQ(VelScene3D::createFromFile(veltest::fixtureScene("every_key.vsc").c_str(), &raw), 0);
    auto first = VelRef<VelScene3D>::adopt(raw);
    const std::string path = data.file("again.vsc");
    // Everything read from every_key.vsc is written out and read back into a second scene.
    ASSERT_EQ(first->saveToFile(path.c_str(), true), 0);
    VelScene3D* again = nullptr;
    ASSERT_EQ(VelScene3D::createFromFile(path.c_str(), &again), 0);
    auto second = VelRef<VelScene3D>::adopt(again);

    EXPECT_STREQ(second->name(), "every_key");
    ASSERT_EQ(second->objectCount(), first->objectCount());
    for (uint32_t i = 0; i < first->objectCount(); ++i) {
        const VelObject3D* a = first->objectAt(i);
        const VelObject3D* b = second->objectAt(i);
        SCOPED_TRACE(a->name());
        EXPECT_STREQ(a->name(), b->name());
        EXPECT_EQ(a->tag(), b->tag());
        EXPECT_EQ(a->order(), b->order());
        EXPECT_EQ(a->layer(), b->layer());
        EXPECT_EQ(a->isHidden(), b->isHidden());
        EXPECT_EQ(a->flags(), b->flags());
        for (auto get : {&VelObject3D::position, &VelObject3D::rotation, &VelObject3D::scale}) {
            const VelPoint3F* pa = (a->*get)();
            const VelPoint3F* pb = (b->*get)();
            // A zero or absent position, rotation or scale need not be written back, so only
            // non-zero ones are compared.
            if (pa && !pa->isZero()) {
                EXPECT_TRUE(pb && pb->equals(*pa));
            }
        }
        EXPECT_EQ(a->color() != nullptr, b->color() != nullptr);
        if (a->color()) {
            EXPECT_TRUE(a->color()->equals(b->color()));
        }
        if (a->mesh() && a->mesh()->name()) {
            // Named meshes are shared by name, so both scenes hold the very same mesh object.
            EXPECT_EQ(a->mesh(), b->mesh());
        }
    }
    // A zero scale is kept, not read back as (1, 1, 1).
    EXPECT_TRUE(second->objectByName("box")->scale()->equals(VelPoint3F(0, 0, 0)));

    ASSERT_EQ(second->cameraCount(), 2u);
    EXPECT_TRUE(second->cameraAt(0)->position()->equals(VelPoint3F(1, 2, 20)));
    EXPECT_EQ(second->cameraAt(0)->fovY(), 50.0f);
    EXPECT_EQ(second->cameraAt(0)->nearClipPlane(), 0.5f);

    ASSERT_NE(second->timeLine(), nullptr);
    EXPECT_FLOAT_EQ(second->timeLine()->duration(), 5.0f);
    EXPECT_EQ(second->timeLine()->loops(), 2);
    EXPECT_EQ(second->properties()->count(), 2u);

    ASSERT_EQ(second->actionCount(), first->actionCount());
    for (uint32_t i = 0; i < first->actionCount(); ++i) {
        SCOPED_TRACE(i);
        const VelFrameAnimUpdater* a = updaterOf(first->actionAt(i));
        const VelFrameAnimUpdater* b = updaterOf(second->actionAt(i));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->propertyId(), b->propertyId());
        EXPECT_EQ(a->index(), b->index());
        EXPECT_EQ(a->controller()->numLoops(), b->controller()->numLoops());
        EXPECT_EQ(first->actionAt(i)->startTime(), second->actionAt(i)->startTime());
        ASSERT_EQ(a->targetCount(), b->targetCount());
        for (uint32_t t = 0; t < a->targetCount(); ++t)
            EXPECT_EQ(a->targetAt(t)->objectType(), b->targetAt(t)->objectType());
    }
    EXPECT_FLOAT_EQ(second->actionByName("turn")->startTime(), 0.251f);
    const auto* morph = dynamic_cast<VelMeshFrameAnimUpdater*>(second->findAction("morph", 16)->updater());
    ASSERT_NE(morph->framer(), nullptr);
    EXPECT_EQ(morph->framer()->frameMesh(0), first->objectByName("box")->mesh());

    // One "name" for the shape action.
    cJSON* doc = first->toJSON();
    const cJSON* actions = cJSON_GetObjectItem(doc, "actions");
    const cJSON* shape = cJSON_GetArrayItem(actions, 15);
    int names = 0;
    // cJSON_GetObjectItem returns only the first match, so members are counted one by one to catch
    // a duplicate "name".
    for (const cJSON* m = shape->child; m; m = m->next)
        names += std::string(m->string) == "name";
    EXPECT_EQ(names, 1);
    EXPECT_STREQ(cJSON_GetObjectItem(shape, "type")->valuestring, "mesh_shape");
    EXPECT_STREQ(cJSON_GetObjectItem(shape, "name")->valuestring, "bend");
    // Start times are written as whole milliseconds: 0.251 s becomes 251.
    EXPECT_EQ(cJSON_GetObjectItem(cJSON_GetArrayItem(actions, 6), "start_time")->valueint, 251);
    cJSON_Delete(doc);
}

}  // namespace

// A mesh file without "name" is named after the file, ".vms" included; the
// written scene must still name the file the reader looks for.
TEST(VelScene3DFileTest, RoundTripKeepsMeshesNamedAfterTheirFile)
{
    SceneDataDir data;
    // This mesh file has no "name", so the mesh takes the file name, extension included.
    veltest::writeText(data.file("data/meshes/plain.vms"),
                       R"({"vertices_xyz": [0, 0, 0, 1, 0, 0, 0, 1, 0], "triangles": [0, 1, 2]})");
    // "box" comes from the fixture data, while "plain" exists only in the file written just above.
    auto first = sceneFrom(R"({"objects": [{"name": "a", "mesh_name": "plain"}, {"name": "b", "mesh_name": "box"}]})");
    ASSERT_NE(first->objectByName("a")->mesh(), nullptr);
    EXPECT_EQ(*first->objectByName("a")->mesh()->name(), "plain.vms");

    const std::string path = data.file("again.vsc");
    ASSERT_EQ(first->saveToFile(path.c_str(), false), 0);
    VelScene3D* raw = nullptr;
    ASSERT_EQ(VelScene3D::createFromFile(path.c_str(), &raw), 0);
    auto second = VelRef<VelScene3D>::adopt(raw);
    for (const char* name : {"a", "b"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(second->objectByName(name), nullptr);
        EXPECT_NE(second->objectByName(name)->mesh(), nullptr);
        // Both objects get the same mesh objects back, so the mesh_name written for plain.vms must
        // lead the reader to that file.
        EXPECT_EQ(second->objectByName(name)->mesh(), first->objectByName(name)->mesh());
    }
}
