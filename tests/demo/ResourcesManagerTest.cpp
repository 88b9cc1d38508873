/*
 * Tests ResourcesManager on a 36-entry resource list written to a temporary data directory. Entry
 * 6 is a sound file and entries 4, 9 and 28 name one scene file with two objects. The music
 * entry's type, and whether it loads at all, follow the sound mode in AppPreferences. A static
 * table of seven scene rows gives some indices a delegate factory and a set-up step. The tests
 * check that a row's delegate exists only during one load, that set-up runs once before the first
 * prepare, and that indices without a working row pass on the caller's delegate. The static rows,
 * the handler table, the preferences and the directories are all restored after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/VelAudioResources.h"
#include "audio/VelSound.h"
#include "core/VelRef.h"
#include "demo/AppPreferences.h"
#include "demo/ResourcesManager.h"
#include "scene/VelCamera3D.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "scene/VelScene3DDelegate.h"
#include "scene/VelSceneResources.h"
#include "support/ResourceTestSupport.h"
#include "support/SoundFileSupport.h"
#include "support/TempConfigHome.h"

namespace {

using veltest::fakeResources;

// Gives the preferences a fixed desktop mode in place of a reader of the real screen.
int32_t fixedDesktop(VelScreenMode* out)
{
    out->set(1920, 1080, 24, 7);
    return 0;
}

// Everything the scene rows did, in order.
std::vector<std::string> events;
// Counts CountingDelegate objects alive; zero after a load shows that the row's delegate was
// deleted.
int liveDelegates = 0;

struct CountingDelegate : VelScene3DDelegate {
    // The comma operator lets one statement both count and record.
    CountingDelegate() { ++liveDelegates, events.push_back("create"); }
    ~CountingDelegate() override { --liveDelegates, events.push_back("delete"); }
    VelCamera3D* cameraCreated(VelCamera3D*) override { return nullptr; }
    VelObject3D* objectCreated(VelObject3D*) override { return events.push_back("object"), nullptr; }
};

VelScene3DDelegate* newCountingDelegate()
{
    return new CountingDelegate;
}
VelScene3DDelegate* noDelegate()
{
    return nullptr;
}
void countingSetup(VelScene3D* scene)
{
    events.push_back(std::string("setup ") + (scene ? scene->name() : "null"));
}

// The scene rows, the handler table, the preferences and the data
// directory are all put back after each test.
class ResourcesManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reader is installed before create() so that the preferences are built with it.
        AppPreferences::setDesktopModeReader(fixedDesktop);
        AppPreferences::create();
        events.clear();
        liveDelegates = 0;
        data.write("sounds/music.wav", veltest::wavBytes(400));
        data.write("scenes/title.vsc", R"({"name": "title", "objects": [{"name": "a"}, {"name": "b"}]})");
        // Entries that are not overwritten keep the named scene entries from namedEntries. Entry
        // 10 is one of these, and UnreadableSceneDeletesItsDelegate expects that it does not load.
        std::vector<std::string> entries = veltest::namedEntries(36, "scene");
        entries[6] = R"({"file_name": "music.wav", "type": "sound"})";
        for (uint32_t index : {4u, 9u, 28u})
            entries[index] = R"({"file_name": "title", "type": "scene"})";
        data.writeList(veltest::resourceListText(entries));
        // A failure here stops the test before its body runs.
        ASSERT_EQ(manager.loadResourceList(), 0);
    }
    void TearDown() override
    {
        // recordScenes and OtherIndicesAndFailedDelegatesUseTheCallersDelegate rewrite this static
        // table. savedRows is captured as a member, before SetUp or the test body runs.
        ResourcesManager::sceneRows() = savedRows;
        AppPreferences::destroy();
        AppPreferences::setDesktopModeReader(nullptr);
    }

    // Loads through the real scene reader, prepares through a recording step.
    void recordScenes()
    {
        registerSceneResourceTypes();
        // Keeps the registered scene loader and swaps only the prepare step, which records
        // "prepare" and returns 0.
        VelResourceManager::setHandler(VelResourceTypeScene,
                                       {VelResourceManager::handler(VelResourceTypeScene).load, [](VelObject*) {
                                            events.push_back("prepare");
                                            return int32_t(0);
                                        }});
        // Each row keeps its index but gets the counting factory and countingSetup.
        for (ResourcesManager::SceneRow& row : ResourcesManager::sceneRows())
            row = {row.index, newCountingDelegate, countingSetup};
    }

    veltest::TempConfigHome config;
    veltest::SavedResourceHandlers savedHandlers;
    const ResourcesManager::SceneRows savedRows = ResourcesManager::sceneRows();
    veltest::TempDataDirectory data;
    ResourcesManager manager;
};

TEST_F(ResourcesManagerTest, MusicFollowsTheSoundPreference)
{
    registerAudioResourceTypes();
    struct Case {
        int32_t soundMode;
        int32_t type;   // the entry's type afterwards
        uint8_t flags;  // 0: nothing loaded
        bool inMemory;
    };
    // In this order: the streamed load follows a released in-memory one.
    const Case cases[] = {
        {0, VelResourceTypeSound, 0, false},
        {-1, VelResourceTypeSound, 0, false},
        {1, VelResourceTypeMusic, 3, true},
        {2, VelResourceTypeMusicStream, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soundMode);
        // A previous case may have changed the entry to a music type, so each case starts again
        // from a sound entry.
        manager.entry(6)->setType(VelResourceTypeSound);
        AppPreferences::instance()->setSoundMode(c.soundMode);
        // The caller owns what get returns; the VelRef takes it over and releases it.
        VelRef<VelSound> music = VelRef<VelSound>::adopt(dynamic_cast<VelSound*>(manager.get(6)));
        EXPECT_EQ(manager.entry(6)->type(), c.type);
        if (!c.flags) {
            EXPECT_FALSE(music);
            continue;
        }
        ASSERT_TRUE(music);
        EXPECT_EQ(music->flags(), c.flags);
        EXPECT_EQ(music->size() > 0, c.inMemory);
    }
}

TEST_F(ResourcesManagerTest, SilentPreferenceReadsNothing)
{
    veltest::installFakeResourceHandlers();
    AppPreferences::instance()->setSoundMode(0);
    EXPECT_EQ(manager.get(6), nullptr);
    // With sound off, acquire gives 0 too, and the empty list of loaded paths shows that no file
    // was read.
    EXPECT_EQ(manager.acquire(6), 0);
    EXPECT_TRUE(fakeResources.loadedPaths.empty());
    EXPECT_EQ(manager.entry(6)->type(), VelResourceTypeSound);
}

TEST_F(ResourcesManagerTest, PartScenesAreTheSevenRows)
{
    const uint32_t indices[] = {9, 10, 13, 22, 27, 28, 30};
    for (size_t i = 0; i < ResourcesManager::kSceneRowCount; ++i) {
        const ResourcesManager::SceneRow& row = ResourcesManager::sceneRows()[i];
        EXPECT_EQ(row.index, indices[i]);
        EXPECT_EQ(ResourcesManager::sceneRow(indices[i]), &row);
    }
    // Index 4 names the same scene file but has no row; 36 is one past the last entry.
    for (uint32_t other : {0u, 4u, 6u, 29u, 36u})
        EXPECT_EQ(ResourcesManager::sceneRow(other), nullptr) << other;

    // The stand-in delegates keep what the file describes.
    registerSceneResourceTypes();
    // With the default rows, the two objects of the file survive and no delegate is left on the
    // scene.
    VelRef<VelScene3D> scene = VelRef<VelScene3D>::adopt(dynamic_cast<VelScene3D*>(manager.getPrepared(9)));
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->objects().size(), 2u);
    EXPECT_EQ(scene->delegate(), nullptr);
}

TEST_F(ResourcesManagerTest, SceneDelegateLivesForOneLoad)
{
    recordScenes();
    VelRef<VelScene3D> scene = VelRef<VelScene3D>::adopt(dynamic_cast<VelScene3D*>(manager.get(28)));
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->delegate(), nullptr);
    // The delegate is created before the reader makes the objects and deleted after them, within
    // the one get call.
    EXPECT_EQ(events, (std::vector<std::string>{"create", "object", "object", "delete"}));
    EXPECT_EQ(liveDelegates, 0);
}

TEST_F(ResourcesManagerTest, UnreadableSceneDeletesItsDelegate)
{
    recordScenes();
    // The delegate is still made for the unreadable file and then deleted, and the entry keeps no
    // object.
    EXPECT_EQ(manager.get(10), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"create", "delete"}));
    EXPECT_EQ(liveDelegates, 0);
    EXPECT_EQ(manager.entry(10)->object(), nullptr);
}

TEST_F(ResourcesManagerTest, SetupRunsOnceBeforeTheFirstPrepare)
{
    recordScenes();
    // Before anything is loaded, prepare returns -100 with or without an entry and runs nothing.
    EXPECT_EQ(manager.prepare(9, manager.entry(9)), -100);
    EXPECT_EQ(manager.prepare(9, nullptr), -100);
    EXPECT_TRUE(events.empty());

    VelObject* first = manager.getPrepared(9);
    VelObject* again = manager.getPrepared(9);
    ASSERT_NE(first, nullptr);
    // Two getPrepared calls gave one load, one set-up and one prepare; prepare on the already
    // prepared entry now returns 1.
    EXPECT_EQ(manager.prepare(9, manager.entry(9)), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"create", "object", "object", "delete", "setup title", "prepare"}));
    velRelease(again);
    velRelease(first);

    // The same scene file under an index without a row: no set-up.
    events.clear();
    // Loads the same file with no row behind its index, so there is no delegate and no set-up
    // step.
    VelObject* plain = manager.getPrepared(4);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"prepare"}));
    velRelease(plain);
}

TEST_F(ResourcesManagerTest, OtherIndicesAndFailedDelegatesUseTheCallersDelegate)
{
    veltest::installFakeResourceHandlers();
    for (ResourcesManager::SceneRow& row : ResourcesManager::sceneRows())
        row.createDelegate = row.index == 13 ? noDelegate : newCountingDelegate;
    // The caller's delegate records its own "create", which the next line clears.
    CountingDelegate caller;
    events.clear();

    // Index 4 has no row and row 13's factory fails, so each load must hand the caller's delegate
    // to the handler.
    for (uint32_t index : {4u, 13u}) {
        SCOPED_TRACE(index);
        fakeResources.delegates.clear();
        VelObject* o = manager.load(index, manager.entry(index), &caller);
        ASSERT_NE(o, nullptr);
        ASSERT_EQ(fakeResources.delegates.size(), 1u);
        EXPECT_EQ(fakeResources.delegates[0], static_cast<VelScene3DDelegate*>(&caller));
        velRelease(o);
    }
    EXPECT_TRUE(events.empty()) << "no delegate of a row was made";

    fakeResources.delegates.clear();
    VelObject* o = manager.load(22, manager.entry(22), &caller);
    ASSERT_EQ(fakeResources.delegates.size(), 1u);
    EXPECT_NE(fakeResources.delegates[0], static_cast<VelScene3DDelegate*>(&caller));
    // The row's own delegate is already deleted when load returns, so only the caller's is still
    // alive.
    EXPECT_EQ(liveDelegates, 1) << "only the caller's is left";
    velRelease(o);
}

}  // namespace
