/*
 * Tests the resource manager. It reads a 36-entry resource list from the data directory and turns
 * each entry's folder, file name and type into a path below data/. It loads objects lazily through
 * per-type handlers and counts uses of each entry. Before loadResourceList succeeds, get, acquire
 * and release give null or -1. Objects from get carry a retain for the caller, and each test gives
 * it back with velRelease. A use taken with acquire stays inside the entry until release or until
 * the table is dropped. Every side effect is checked through fakeResources, which records loaded
 * paths, prepared objects and deaths, and can be told to fail loads or prepares.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/VelResourceManager.h"
#include "support/ResourceTestSupport.h"

namespace {

using veltest::fakeResources;
using veltest::namedEntries;
using veltest::resourceListText;

// A temporary data directory and the counting fakes in every row, put
// back after each test.
class ResourceManagerTest : public ::testing::Test {
protected:
    // Installed before each test, so every type's loads and prepares go through the counting fakes
    // until a test swaps a handler itself.
    void SetUp() override { veltest::installFakeResourceHandlers(); }

    // A 36-entry list of meshes r0..r35 with entry index replaced.
    void writeListWith(size_t index, const std::string& entryText)
    {
        // The index must be below 36, because the vector is indexed without a bounds check.
        std::vector<std::string> entries = namedEntries(36);
        entries[index] = entryText;
        data.writeList(resourceListText(entries));
    }
    // An empty entryText means the unmodified list, so no test can put an empty entry into the
    // list this way. The ASSERT inside this void helper returns only from the helper, not from the
    // calling test.
    void loadList(VelResourceManager& m, size_t index = 0, const std::string& entryText = std::string())
    {
        if (entryText.empty())
            data.writeList(resourceListText(namedEntries(36)));
        else
            writeListWith(index, entryText);
        ASSERT_EQ(m.loadResourceList(), 0);
    }
    // Builds the absolute path the fakes are expected to record in loadedPaths for a file below
    // data/.
    std::string dataPath(const std::string& relative) const { return data.root() + "data/" + relative; }

    // Members are destroyed in reverse order. The manager therefore goes first, while the
    // temporary directory and the saved handlers still exist, and any uses it still holds are
    // given back through the fakes.
    veltest::SavedResourceHandlers savedHandlers;
    veltest::TempDataDirectory data;
    VelResourceManager manager;
};

// present false removes the list file. result is what loadResourceList must return. entryCount is
// what listEntryCount reports afterwards, with -1 when no entry array was read.
struct ListCase {
    const char* name;
    bool present;
    std::string text;
    int32_t result;
    int32_t entryCount;
};

TEST_F(ResourceManagerTest, BadListsFailAndKeepTheTableReadBefore)
{
    // The codes separate four failures: -2 for a missing file, -3 for an empty one, -4 for text
    // that does not parse, and -5 for a wrong shape. A resources array of the wrong length is
    // still counted, as the 35, 37 and 0 show.
    const std::vector<ListCase> cases = {
        {"missing", false, "", -2, -1},
        {"empty", true, "", -3, -1},
        {"not JSON", true, "x", -4, -1},
        {"only spaces", true, "   ", -4, -1},
        {"35 entries", true, resourceListText(namedEntries(35)), -5, 35},
        {"37 entries", true, resourceListText(namedEntries(37)), -5, 37},
        {"no entries", true, resourceListText({}), -5, 0},
        {"resources an object", true, "{\"resources\": {\"a\": 1}}", -5, -1},
        {"no resources", true, "{}", -5, -1},
        {"an array document", true, "[1, 2]", -5, -1},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto writeCase = [&] {
            if (c.present)
                data.writeList(c.text);
            else
                data.removeList();
        };

        // A manager that never had a table must stay without one and answer every query with null
        // or -1.
        VelResourceManager fresh;
        writeCase();
        EXPECT_EQ(fresh.loadResourceList(), c.result);
        EXPECT_EQ(fresh.listEntryCount(), c.entryCount);
        EXPECT_FALSE(fresh.hasTable());
        EXPECT_EQ(fresh.get(0), nullptr);
        EXPECT_EQ(fresh.acquire(0), -1);

        // A manager with a good table keeps its old table and its live object through the failed
        // reload, even though listEntryCount now reports the new file.
        VelResourceManager loaded;
        loadList(loaded);
        VelObject* held = loaded.get(0);
        ASSERT_NE(held, nullptr);
        writeCase();
        EXPECT_EQ(loaded.listEntryCount(), 36);
        EXPECT_EQ(loaded.loadResourceList(), c.result);
        EXPECT_EQ(loaded.listEntryCount(), c.entryCount);
        VelObject* again = loaded.get(0);
        EXPECT_EQ(again, held);
        velRelease(again);
        velRelease(held);
    }
    // Only loaded.get(0) loads anything, and the second get shares that object, so each case adds
    // exactly one path.
    EXPECT_EQ(fakeResources.loadedPaths.size(), cases.size());
}

TEST_F(ResourceManagerTest, GoodListReplacesTheOldTable)
{
    EXPECT_EQ(VelResourceManager::resourceListPath(), dataPath("res.vrs"));
    loadList(manager);
    VelObject* first = manager.get(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager.acquire(1), 1);

    writeListWith(0, R"({"file_name": "other", "type": "texture"})");
    ASSERT_EQ(manager.loadResourceList(), 0);
    // The death is entry 1's acquired object. Entry 0's old object survives because the caller
    // still holds first.
    EXPECT_EQ(fakeResources.deaths, 1) << "the old table gave back its use";
    EXPECT_EQ(manager.entry(1)->useCount(), 0);
    VelObject* second = manager.get(0);
    ASSERT_NE(second, nullptr);
    // A texture entry without a folder defaults to textures/ with the .tga extension.
    EXPECT_EQ(static_cast<veltest::FakeResource*>(second)->path, dataPath("textures/other.tga"));
    velRelease(second);
    velRelease(first);
}

// names is in type order, so names[type] must match the enumeration for every value below
// VelResourceTypeCount. Matching is exact, with no change of case, no trimming and no plural
// forms.
TEST_F(ResourceManagerTest, TypeNames)
{
    const char* names[] = {"mesh", "texture", "scene", "sound", "music", "music_stream", "particles", "font",
                           "font_info", "font_info_set", "mesh_anim_frames", "texture_anim_frames", "time_line"};
    for (int32_t type = 0; type < VelResourceTypeCount; ++type)
        EXPECT_EQ(VelResourceManager::typeFromName(names[type]), type) << names[type];
    for (const char* bad : {"Mesh", "", "meshes", "mesh "})
        EXPECT_EQ(VelResourceManager::typeFromName(bad), -1) << bad;
    EXPECT_EQ(VelResourceManager::typeFromName(nullptr), -1);
}

struct PathCase {
    const char* entry;
    // A null path means the case is expected to load nothing and get to return null.
    const char* path;  // below data/; null: nothing is loaded
};

TEST_F(ResourceManagerTest, PathsFromFolderNameAndType)
{
    // A trailing slash on the folder is optional. A missing or non-string folder falls back to the
    // type's default, and an empty one means data/ itself. Names that already carry the extension
    // keep it unchanged. Parent references, absolute folders, missing, empty or non-string file
    // names, unknown or missing types and non-object entries all load nothing.
    const std::vector<PathCase> cases = {
        {R"({"folder": "meshes/", "file_name": "rock", "type": "mesh"})", "meshes/rock.vms"},
        {R"({"folder": "meshes", "file_name": "rock", "type": "mesh"})", "meshes/rock.vms"},
        {R"({"file_name": "rock", "type": "mesh"})", "meshes/rock.vms"},
        {R"({"file_name": "sky", "type": "texture"})", "textures/sky.tga"},
        {R"({"file_name": "s", "type": "scene"})", "scenes/s.vsc"},
        {R"({"file_name": "p", "type": "particles"})", "particles/p.vpr"},
        {R"({"file_name": "f", "type": "font"})", "fonts/f.vft"},
        {R"({"file_name": "f.vfi", "type": "font_info"})", "fonts/f.vfi"},
        {R"({"file_name": "f", "type": "font_info_set"})", "fonts/f.vfs"},
        {R"({"file_name": "m", "type": "mesh_anim_frames"})", "anims/m.vmf"},
        {R"({"file_name": "t", "type": "texture_anim_frames"})", "anims/t.vtf"},
        {R"({"file_name": "tl", "type": "time_line"})", "others/tl.vtl"},
        {R"({"file_name": "beep.wav", "type": "sound"})", "sounds/beep.wav"},
        {R"({"file_name": "wingdrift_music.ogg", "type": "music"})", "sounds/wingdrift_music.ogg"},
        {R"({"file_name": "wingdrift_music.ogg", "type": "music_stream"})", "sounds/wingdrift_music.ogg"},
        {R"({"folder": "", "file_name": "rock", "type": "mesh"})", "rock.vms"},
        {R"({"folder": "a/b", "file_name": "rock", "type": "mesh"})", "a/b/rock.vms"},
        {R"({"folder": 5, "file_name": "rock", "type": "mesh"})", "meshes/rock.vms"},
        {R"({"folder": "../x", "file_name": "rock", "type": "mesh"})", nullptr},
        {R"({"folder": "/tmp", "file_name": "rock", "type": "mesh"})", nullptr},
        {R"({"file_name": "../x", "type": "mesh"})", nullptr},
        {R"({"file_name": "a/../../x", "type": "mesh"})", nullptr},
        {R"({"file_name": 5, "type": "mesh"})", nullptr},
        {R"({"file_name": "", "type": "mesh"})", nullptr},
        {R"({"type": "mesh"})", nullptr},
        {R"({"file_name": "rock", "type": "meshes"})", nullptr},
        {R"({"file_name": "rock"})", nullptr},
        {R"("rock")", nullptr},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.entry);
        // The fakes accumulate across managers, so each case starts from an empty record.
        fakeResources.loadedPaths.clear();
        VelResourceManager m;
        // Even a bad entry at index 3 must not make loadResourceList fail, because loadList
        // asserts 0.
        loadList(m, 3, c.entry);
        VelObject* object = m.get(3);
        if (c.path) {
            ASSERT_EQ(fakeResources.loadedPaths.size(), 1u);
            EXPECT_EQ(fakeResources.loadedPaths[0], dataPath(c.path));
            EXPECT_NE(object, nullptr);
        } else {
            EXPECT_TRUE(fakeResources.loadedPaths.empty());
            EXPECT_EQ(object, nullptr);
        }
        velRelease(object);
    }
}

TEST_F(ResourceManagerTest, EntryFieldsFromTheList)
{
    loadList(manager, 2, R"({"folder": "f", "file_name": "n", "type": "texture", "options": {"mipmap": false}})");
    const VelResourceEntry* e = manager.entry(2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type(), VelResourceTypeTexture);
    ASSERT_NE(e->folder(), nullptr);
    EXPECT_EQ(*e->folder(), "f");
    ASSERT_NE(e->fileName(), nullptr);
    EXPECT_EQ(*e->fileName(), "n");
    ASSERT_NE(e->options(), nullptr);
    EXPECT_TRUE(e->options()->boolEquals("mipmap", false));
    EXPECT_EQ(e->useCount(), 0);
    EXPECT_FALSE(e->isPrepared());
    EXPECT_EQ(e->object(), nullptr);

    // An empty object, an array and a string are all treated as no options, and an entry without a
    // folder key reports a null folder.
    for (const char* options : {R"("options": {})", R"("options": [1])", R"("options": "x")"}) {
        SCOPED_TRACE(options);
        VelResourceManager m;
        loadList(m, 0, std::string(R"({"file_name": "n", "type": "texture", )") + options + "}");
        EXPECT_EQ(m.entry(0)->options(), nullptr);
        EXPECT_EQ(m.entry(0)->folder(), nullptr);
    }
    // Index 36 is one past the last entry.
    EXPECT_EQ(manager.entry(36), nullptr);
}

// Two gets give a retain count of 2, so the entry itself holds no retain. Once the caller's
// retains are gone, the object dies, the entry forgets it, and the next get loads from disk again.
TEST_F(ResourceManagerTest, GetSharesTheLiveObjectAndReloadsADeadOne)
{
    loadList(manager);
    VelObject* a = manager.get(7);
    VelObject* b = manager.get(7);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->retainCount(), 2);
    EXPECT_EQ(fakeResources.loadedPaths.size(), 1u);
    EXPECT_EQ(manager.entry(7)->object(), a);

    velRelease(a);
    velRelease(b);
    EXPECT_EQ(fakeResources.deaths, 1);
    EXPECT_EQ(manager.entry(7)->object(), nullptr);
    VelObject* c = manager.get(7);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->retainCount(), 1);
    EXPECT_EQ(fakeResources.loadedPaths.size(), 2u);
    velRelease(c);

    EXPECT_EQ(manager.get(36), nullptr);
    EXPECT_EQ(manager.getPrepared(36), nullptr);
}

// A failed load is still recorded as a path, returns null, leaves acquire at 0 uses and is retried
// on every call: two failures give two paths, then the successful retry makes three. With an empty
// mesh handler nothing is attempted at all, since every default entry is a mesh.
TEST_F(ResourceManagerTest, FailedAndUnregisteredLoadsGiveNullAndRetry)
{
    loadList(manager);
    fakeResources.failLoads = true;
    EXPECT_EQ(manager.get(4), nullptr);
    EXPECT_EQ(manager.acquire(4), 0);
    EXPECT_EQ(fakeResources.loadedPaths.size(), 2u);

    fakeResources.failLoads = false;
    VelObject* o = manager.get(4);
    EXPECT_NE(o, nullptr);
    EXPECT_EQ(fakeResources.loadedPaths.size(), 3u);
    velRelease(o);

    VelResourceManager::setHandler(VelResourceTypeMesh, {});
    EXPECT_EQ(manager.get(5), nullptr);
    EXPECT_EQ(fakeResources.loadedPaths.size(), 3u);
}

// acquire and release return the entry's new use count, and each use is one retain on the entry's
// object. Releasing at 0 stays at 0 and kills nothing more. -1 means there is no table or the
// index is out of range.
TEST_F(ResourceManagerTest, AcquireAndReleaseCountUses)
{
    EXPECT_EQ(manager.acquire(5), -1);
    EXPECT_EQ(manager.release(5), -1);
    loadList(manager);

    EXPECT_EQ(manager.acquire(5), 1);
    EXPECT_EQ(manager.acquire(5), 2);
    VelObject* object = manager.entry(5)->object();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->retainCount(), 2);
    EXPECT_EQ(fakeResources.loadedPaths.size(), 1u);

    EXPECT_EQ(manager.release(5), 1);
    EXPECT_EQ(manager.entry(5)->object(), object);
    EXPECT_EQ(object->retainCount(), 1);
    EXPECT_EQ(manager.release(5), 0);
    EXPECT_EQ(fakeResources.deaths, 1);
    EXPECT_EQ(manager.entry(5)->object(), nullptr);
    EXPECT_EQ(manager.entry(5)->acquired(), nullptr);
    EXPECT_EQ(manager.release(5), 0);
    EXPECT_EQ(fakeResources.deaths, 1);

    EXPECT_EQ(manager.acquire(36), -1);
    EXPECT_EQ(manager.release(36), -1);
}

// Unloading gives back all 3 uses of entry 5, which kills that object. The object of entry 6 had 2
// retains, from get and from acquire, so it survives with the caller's 1. Deleting a manager gives
// back its uses the same way.
TEST_F(ResourceManagerTest, DroppingTheTableGivesBackEveryUse)
{
    loadList(manager);
    for (int i = 0; i < 3; ++i)
        manager.acquire(5);
    VelObject* outside = manager.get(6);
    manager.acquire(6);

    manager.unloadResourceList();
    EXPECT_FALSE(manager.hasTable());
    EXPECT_EQ(fakeResources.deaths, 1) << "the entry held all three uses of 5";
    ASSERT_EQ(outside->retainCount(), 1);
    velRelease(outside);
    EXPECT_EQ(fakeResources.deaths, 2);

    VelResourceManager* dying = new VelResourceManager;
    loadList(*dying);
    dying->acquire(9);
    dying->acquire(9);
    delete dying;
    EXPECT_EQ(fakeResources.deaths, 3);
}

TEST_F(ResourceManagerTest, ListGroupsSkipMissingEntries)
{
    loadList(manager);
    // In the array form the first element is the count. {3, 2, 40, 7} therefore names entries 2,
    // 40 and 7, and index 40 is skipped because it is out of range, which leaves two loads. The
    // vector form below uses every element.
    const uint32_t group[] = {3, 2, 40, 7};
    manager.acquireResourceList(group);
    EXPECT_EQ(manager.entry(2)->useCount(), 1);
    EXPECT_EQ(manager.entry(7)->useCount(), 1);
    EXPECT_EQ(fakeResources.loadedPaths.size(), 2u);

    const std::vector<uint32_t> same = {2, 40, 7};
    manager.acquireResourceList(same);
    EXPECT_EQ(manager.entry(2)->useCount(), 2);
    EXPECT_EQ(manager.entry(7)->useCount(), 2);

    manager.releaseResourceList(group);
    manager.releaseResourceList(same);
    EXPECT_EQ(manager.entry(2)->useCount(), 0);
    EXPECT_EQ(manager.entry(7)->useCount(), 0);
    EXPECT_EQ(fakeResources.deaths, 2);

    // A count of 0 and a null array both acquire nothing.
    const uint32_t none[] = {0};
    manager.acquireResourceList(none);
    manager.acquireResourceList(static_cast<const uint32_t*>(nullptr));
    EXPECT_EQ(fakeResources.loadedPaths.size(), 2u);
}

// prepare gives -100 while the entry has no live object. It gives 1 when the object is already
// prepared, without calling the handler again. A reloaded object starts unprepared, so the handler
// runs once for each loaded object.
TEST_F(ResourceManagerTest, PrepareRunsOncePerLoadedObject)
{
    loadList(manager);
    VelResourceEntry* e = manager.entry(1);
    EXPECT_EQ(manager.prepare(1, e), -100) << "never loaded";
    EXPECT_EQ(manager.prepare(1, nullptr), -100);

    VelObject* o = manager.getPrepared(1);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(e->isPrepared());
    VelObject* again = manager.getPrepared(1);
    EXPECT_EQ(manager.prepare(1, e), 1);
    ASSERT_EQ(fakeResources.prepared.size(), 1u);
    EXPECT_EQ(fakeResources.prepared[0], o);
    velRelease(again);
    velRelease(o);

    EXPECT_EQ(manager.prepare(1, e), -100) << "the object died";
    o = manager.get(1);
    EXPECT_FALSE(e->isPrepared()) << "a reloaded object must be made ready again";
    EXPECT_EQ(manager.prepare(1, e), 0);
    EXPECT_EQ(fakeResources.prepared.size(), 2u);
    velRelease(o);
}

// A failing prepare handler's code is passed through and leaves the entry unprepared, so the next
// call runs the handler again. The fake records both calls. A handler with a null prepare step
// counts as success and marks the entry prepared.
TEST_F(ResourceManagerTest, FailedPrepareLeavesTheEntryUnprepared)
{
    loadList(manager);
    VelObject* o = manager.get(2);
    fakeResources.prepareResult = -3;
    EXPECT_EQ(manager.prepare(2, manager.entry(2)), -3);
    EXPECT_FALSE(manager.entry(2)->isPrepared());
    fakeResources.prepareResult = 0;
    EXPECT_EQ(manager.prepare(2, manager.entry(2)), 0);
    EXPECT_EQ(fakeResources.prepared.size(), 2u);
    velRelease(o);

    VelResourceManager::setHandler(VelResourceTypeMesh, {VelResourceManager::handler(VelResourceTypeMesh).load, nullptr});
    o = manager.get(3);
    EXPECT_EQ(manager.prepare(3, manager.entry(3)), 0) << "a type without a prepare step is ready at once";
    EXPECT_TRUE(manager.entry(3)->isPrepared());
    velRelease(o);
}

// A manager that counts the hooks get calls.
class HookCounter : public VelResourceManager {
public:
    VelObject* load(uint32_t index, VelResourceEntry* e, VelScene3DDelegate* d) override
    {
        ++loads;
        lastIndex = index;
        return VelResourceManager::load(index, e, d);
    }
    void didLoad(uint32_t, VelResourceEntry*) override { ++didLoads; }
    int loads = 0;
    int didLoads = 0;
    uint32_t lastIndex = 99;
};

// A get that shares a live object does not call load. didLoad runs after a successful load only,
// never after a failed one.
TEST_F(ResourceManagerTest, DidLoadFollowsOnlySuccessfulLoads)
{
    HookCounter m;
    loadList(m);
    VelObject* o = m.get(8);
    VelObject* shared = m.get(8);
    EXPECT_EQ(m.loads, 1);
    EXPECT_EQ(m.lastIndex, 8u);
    EXPECT_EQ(m.didLoads, 1);
    velRelease(shared);
    velRelease(o);
    fakeResources.failLoads = true;
    EXPECT_EQ(m.get(8), nullptr);
    EXPECT_EQ(m.loads, 2);
    EXPECT_EQ(m.didLoads, 1);
}

TEST_F(ResourceManagerTest, SharedManagerIsTheGlobal)
{
    // The global is put back so later tests see the same shared manager.
    VelResourceManager* saved = sharedResourceManager;
    sharedResourceManager = &manager;
    EXPECT_EQ(VelResourceManager::shared(), &manager);
    sharedResourceManager = saved;
}

}  // namespace
