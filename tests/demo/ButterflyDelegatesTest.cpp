// The part delegates: which loaded objects become butterflies, with which
// flags, and what a replacement keeps of the loaded object.

#include <gtest/gtest.h>

#include <cJSON.h>

#include <map>
#include <memory>
#include <string>

#include "core/VelPropertyMap.h"
#include "core/VelRef.h"
#include "core/VelWeak.h"
#include "demo/ButterflyObject3D.h"
#include "demo/CrashTunnelSceneDelegate.h"
#include "demo/GreetingsSceneDelegate.h"
#include "demo/HighwaysSceneDelegate.h"
#include "demo/ScreamSceneDelegate.h"
#include "demo/TitleScene1Delegate.h"
#include "demo/TitleScene2Delegate.h"
#include "graphics/VelMesh.h"
#include "math/VelColor4F.h"
#include "scene/SceneFiles.h"
#include "scene/VelScene3D.h"

namespace {

// Ten objects. Only the first carries every setting (hidden, order 3, transform, colour, a
// property), so a replacement can be compared against it. The other names vary case, prefix,
// suffix and number, so each delegate's row can separate the names it replaces from near misses.
const char* kScene = R"({"objects": [
    {"name": "butterfly_1", "mesh_name": "box", "hide": true, "order": 3, "position": [1, 2, 3],
     "rotation": [10, 20, 30], "scale": [2, 2, 2], "material": {"diffuse_color_rgba": [1, 0.5, 0.25, 0.75]},
     "properties": {"mood": "calm"}},
    {"name": "butterfly_1_trunk", "mesh_name": "box"},
    {"name": "bfly_1_1"}, {"name": "Butterfly_1"}, {"name": "bfly_3_13"}, {"name": "butterfly_2_trunk"},
    {"name": "butterfly_2"}, {"name": "butterfly"}, {"name": "butterfly_10"}, {"name": "plain"}]})";

// Remembers what the wrapped delegate was handed.
struct Watching : VelScene3DDelegate {
    // Passes every call through to the part delegate and records only the objects the inner
    // delegate returned non-null for.
    explicit Watching(VelScene3DDelegate* inner) : inner(inner) {}
    VelCamera3D* cameraCreated(VelCamera3D* c) override { return inner->cameraCreated(c); }
    VelObject3D* objectCreated(VelObject3D* o) override
    {
        // loaded holds a weak reference to the object as loaded, not to the one returned. A null
        // weak reference later shows the loaded object was freed after being replaced. meshes
        // keeps the loaded mesh pointer to compare with the replacement's.
        VelObject3D* r = inner->objectCreated(o);
        if (r) {
            loaded[o->name()].set(o);
            meshes[o->name()] = o->mesh();
        }
        return r;
    }
    VelScene3DDelegate* inner;
    std::map<std::string, VelWeak<VelObject3D>> loaded;
    std::map<std::string, VelMesh*> meshes;
};

// Builds a scene from kScene through the given delegate; with null it gives the plain reference
// scene.
VelRef<VelScene3D> load(VelScene3DDelegate* delegate)
{
    auto scene = VelRef<VelScene3D>::adopt(new VelScene3D);
    scene->setDelegate(delegate);
    cJSON* root = cJSON_Parse(kScene);
    EXPECT_EQ(scene->fromJSON(root), 0);
    cJSON_Delete(root);
    // Detached before returning, so the returned scene keeps no pointer to a delegate that may be
    // destroyed before it.
    scene->setDelegate(nullptr);
    return scene;
}

TEST(ButterflyDelegates, ReplaceTheNamedObjectsOnly)
{
    veltest::SceneDataDir data;
    TitleScene1Delegate title1;
    TitleScene2Delegate title2;
    HighwaysSceneDelegate highways;
    ScreamSceneDelegate scream;
    CrashTunnelSceneDelegate tunnel;
    GreetingsSceneDelegate greetings;
    // Each row gives a delegate, the names it must turn into butterflies with the butterfly flags
    // each must get, and names that must stay plain objects.
    const struct {
        VelScene3DDelegate* delegate;
        std::map<std::string, int> replaced;  // name -> flags
        std::vector<std::string> kept;
    } cases[] = {
        {&title1, {{"butterfly_1", 2}, {"butterfly_1_trunk", 2}, {"butterfly_10", 2}}, {"bfly_1_1", "Butterfly_1", "butterfly"}},
        {&title2, {{"bfly_3_13", 3}, {"bfly_1_1", 3}}, {"butterfly_2_trunk", "butterfly_1"}},
        {&highways, {{"butterfly_2", 3}, {"butterfly_1", 3}}, {"butterfly", "bfly_1_1"}},
        {&scream, {{"butterfly_1", 3}}, {"butterfly_2", "butterfly_10", "butterfly_1_trunk"}},
        {&tunnel, {{"butterfly_1", 3}, {"butterfly_2", 3}}, {"butterfly_10", "butterfly_1_trunk", "butterfly"}},
        {&greetings,
         {{"butterfly_1", 0},
          {"butterfly_2", 0},
          {"butterfly_10", 0},
          {"butterfly_1_trunk", 0},
          {"butterfly_2_trunk", 0}},
         {"butterfly", "Butterfly_1", "bfly_1_1"}},
    };
    // Loaded without a delegate, this scene fixes the object order that every delegate's scene
    // must match.
    auto plain = load(nullptr);
    for (const auto& c : cases) {
        Watching watch(c.delegate);
        auto scene = load(&watch);
        // The count stays at ten: each replacement takes the loaded object's place rather than
        // being added beside it.
        ASSERT_EQ(scene->objectCount(), 10u);
        for (uint32_t i = 0; i < 10; ++i)
            EXPECT_STREQ(scene->objectAt(i)->name(), plain->objectAt(i)->name());  // order kept
        for (const auto& [name, flags] : c.replaced) {
            SCOPED_TRACE(name);
            auto* b = dynamic_cast<ButterflyObject3D*>(scene->objectByName(name.c_str()));
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->butterflyFlags(), flags);
            EXPECT_EQ(b->retainCount(), 1);               // the scene's only
            EXPECT_EQ(watch.loaded[name].get(), nullptr);  // the loaded one is gone
            // The replacement carries the loaded object's mesh pointer, not a new mesh.
            EXPECT_EQ(b->mesh(), watch.meshes[name]);
        }
        for (const std::string& name : c.kept) {
            VelObject3D* o = scene->objectByName(name.c_str());
            ASSERT_NE(o, nullptr) << name;
            // Each near-miss name listed for the row must still exist and must not be a butterfly.
            EXPECT_EQ(dynamic_cast<ButterflyObject3D*>(o), nullptr) << name;
        }
    }
}

TEST(ButterflyDelegates, ReplacementKeepsWhatTheFileGave)
{
    veltest::SceneDataDir data;
    ScreamSceneDelegate scream;
    auto plainScene = load(nullptr);
    // Scream replaces butterfly_1, the one object in kScene with every setting given, so each
    // setting can be compared with the plain load.
    auto scene = load(&scream);
    const VelObject3D* plain = plainScene->objectByName("butterfly_1");
    auto* b = dynamic_cast<ButterflyObject3D*>(scene->objectByName("butterfly_1"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->isHidden(), 1);
    EXPECT_EQ(b->order(), 3);
    EXPECT_TRUE(b->position()->equals(*plain->position()));
    EXPECT_TRUE(b->rotation()->equals(*plain->rotation()));
    EXPECT_TRUE(b->scale()->equals(*plain->scale()));
    ASSERT_NE(b->mesh(), nullptr);
    EXPECT_EQ(b->mesh(), plain->mesh());  // shared, not copied
    ASSERT_NE(b->color(), nullptr);
    EXPECT_TRUE(b->color()->equals(plain->color()));
    ASSERT_NE(b->properties(), nullptr);
    EXPECT_NE(b->properties()->value("mood"), nullptr);
    // Loading gives the replacement no flap or flight settings; both blocks stay null.
    EXPECT_EQ(b->flapBlock(), nullptr);
    EXPECT_EQ(b->flightBlock(), nullptr);
}

}  // namespace
