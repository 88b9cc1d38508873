/*
 * Tests VelPreferences: loading and saving a JSON preferences file through subclass hooks, the
 * modified and read-only flags, and change announcements to listeners. CounterPrefs supplies the
 * base name and the JSON mapping. save returns 1 when it writes, 0 when it skips and a negative
 * code on failure. The fixture gives each test a temporary configuration home and work directory,
 * and resets the static file writer that one test replaces to act as a full disk. Writes through
 * symbolic links, files marked to keep and the extra copy in a preferences directory are covered
 * too.
 */
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/GLTestContext.h"
#include "support/TempConfigHome.h"
#include "core/VelListenerManager.h"
#include "io/VelFilePath.h"
#include "io/VelPreferences.h"
#include "core/VelRef.h"

namespace {

// One number "n" under the base name it is given.
class CounterPrefs : public VelPreferences {
public:
    // The base name names the extra copy (counter.vpf) in a preferences directory, and an empty
    // base turns that copy off.
    explicit CounterPrefs(const char* path, std::string base = "counter") : VelPreferences(path), base_(std::move(base)) {}

    std::string fileBaseName() const override { return base_; }
    cJSON* toJSON() const override
    {
        cJSON* root = cJSON_CreateObject();
        cJSON_AddNumberToObject(root, "n", n);
        return root;
    }
    // Refuses a root without a numeric "n", which load reports as -2 while the modified flag stays
    // set.
    int32_t fromJSON(const cJSON* root) override
    {
        const cJSON* item = cJSON_GetObjectItem(root, "n");
        if (!cJSON_IsNumber(item))
            return -1;
        n = item->valueint;
        return 0;
    }
    void setN(int value)
    {
        n = value;
        // Marks the object modified so that save, saveIfModified and announceChange act on it.
        setModified();
    }

    int n = 0;

private:
    std::string base_;
};

class MessageCounter : public VelObject {
public:
    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override
    {
        // Counts only a change message with index 0 and no value, but records the sender of any
        // message.
        if (code == VelPreferences::ChangeMessage && index == 0 && !value)
            ++count;
        lastSender = sender;
    }
    int count = 0;
    VelObject* lastSender = nullptr;
};

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

size_t entriesIn(const std::string& directory)
{
    size_t count = 0;
    // Only the number of entries matters; directory_iterator does not descend into subdirectories.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory))
        ++count;
    return count;
}

// Writes half of what it is given and reports a short write: a full disk.
size_t halfWriter(const void* data, size_t size, size_t count, FILE* file)
{
    // Writes count / 2 items and returns that number, so a caller comparing with count sees a
    // short write; for example, 10 items become 5.
    return std::fwrite(data, size, count / 2, file);
}

class VelPreferencesTest : public ::testing::Test {
protected:
    // The writer is static, so it is reset after every test, even one that failed midway.
    void TearDown() override { VelPreferences::setFileWriter(nullptr); }

    veltest::TempConfigHome config;
    veltest::TempDir work;
};

TEST_F(VelPreferencesTest, FlagsFollowDefaultsAndReadOnly)
{
    auto prefs = VelRef<CounterPrefs>::adopt(new CounterPrefs(nullptr));
    EXPECT_FALSE(prefs->isModified());
    EXPECT_EQ(prefs->path(), nullptr);
    prefs->setDefaults();
    EXPECT_TRUE(prefs->isModified());
    // setReadOnly returns 1 when the flag changes and 0 when it already had that value.
    EXPECT_EQ(prefs->setReadOnly(true), 1);
    EXPECT_EQ(prefs->setReadOnly(true), 0);
    EXPECT_TRUE(prefs->isReadOnly());
    // With no path, load and save both give -1.
    EXPECT_EQ(prefs->load(), -1);
    EXPECT_EQ(prefs->save(), -1);
}

TEST_F(VelPreferencesTest, LoadResults)
{
    writeText(work.file("empty.vpf"), "");
    writeText(work.file("blank.vpf"), "  \n\t ");
    writeText(work.file("garbage.vpf"), "not json");
    writeText(work.file("rejected.vpf"), "{\"m\": 1}");
    writeText(work.file("good.vpf"), "{\"n\": 42}");
    struct Case {
        const char* name;
        const char* file;
        int32_t result;
    } cases[] = {
        {"empty path", "", -1},
        {"missing file", "missing.vpf", -2},
        {"empty file", "empty.vpf", -3},
        {"white space only", "blank.vpf", -4},
        {"not JSON", "garbage.vpf", -4},
        {"rejected by fromJSON", "rejected.vpf", -2},
        {"good", "good.vpf", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto prefs = VelRef<CounterPrefs>::adopt(new CounterPrefs(nullptr));
        prefs->setDefaults();
        // An empty file name gives an empty path, which is -1.
        const std::string path = *c.file ? work.file(c.file) : std::string();
        EXPECT_EQ(prefs->loadFromFile(path.c_str()), c.result);
        // The modified flag is cleared only on 0; setDefaults set it first so that failures leave
        // it visible.
        EXPECT_EQ(prefs->isModified(), c.result != 0);
    }
    auto prefs = VelRef<CounterPrefs>::adopt(new CounterPrefs(work.file("good.vpf").c_str()));
    EXPECT_EQ(prefs->loadFromFile(nullptr), -1);
    EXPECT_EQ(prefs->load(), 0);
    EXPECT_EQ(prefs->n, 42);

    // The base class maps nothing, so a good file is still rejected.
    auto base = VelRef<VelPreferences>::adopt(new VelPreferences(work.file("good.vpf").c_str()));
    // Plain VelPreferences maps nothing, so load gives -2 and saveToFile gives -2 as well.
    EXPECT_EQ(base->load(), -2);
    EXPECT_EQ(base->saveToFile(work.file("out.vpf").c_str()), -2);
}

TEST_F(VelPreferencesTest, SaveRoundTripsAndSkipsUnmodified)
{
    const std::string path = work.file("sub/dir/counter.vpf");  // directories are created
    auto prefs = VelRef<CounterPrefs>::adopt(new CounterPrefs(path.c_str()));
    prefs->setN(7);
    // Returns 1 and clears the modified flag; the missing sub/dir levels are created first.
    EXPECT_EQ(prefs->save(), 1);
    EXPECT_FALSE(prefs->isModified());

    auto again = VelRef<CounterPrefs>::adopt(new CounterPrefs(path.c_str()));
    ASSERT_EQ(again->load(), 0);
    EXPECT_EQ(again->n, 7);

    writeText(path, "{\"n\": 8}");
    // Nothing changed, so saveIfModified returns 0 and leaves the edited file as it is.
    EXPECT_EQ(again->saveIfModified(), 0);
    EXPECT_EQ(readText(path), "{\"n\": 8}");

    // The replaced file keeps its permissions.
    namespace fs = std::filesystem;
    // The replacement file takes the old file's mode, 0640 here.
    fs::permissions(path, fs::perms(0640));
    again->setN(9);
    EXPECT_EQ(again->save(), 1);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
}

TEST_F(VelPreferencesTest, ReadOnlyTouchesNothing)
{
    const std::string path = work.file("counter.vpf");
    writeText(path, "{\"n\": 1}");
    auto prefs = VelRef<CounterPrefs>::adopt(new CounterPrefs(path.c_str()));
    prefs->setN(5);
    prefs->setReadOnly(true);
    // When read-only, save and saveIfModified return 0, the flag stays set and the file keeps its
    // contents.
    EXPECT_EQ(prefs->save(), 0);
    EXPECT_EQ(prefs->saveIfModified(), 0);
    EXPECT_TRUE(prefs->isModified());
    EXPECT_EQ(readText(path), "{\"n\": 1}");
}

TEST_F(VelPreferencesTest, FailedWriteKeepsTheOldFile)
{
    const std::string path = work.file("counter.vpf");
    auto prefs = VelRef<CounterPrefs>::adopt(new CounterPrefs(path.c_str()));
    // Nine-digit values make the old and new texts clearly differ.
    prefs->setN(123456789);
    ASSERT_EQ(prefs->save(), 1);
    const std::string old = readText(path);

    prefs->setN(987654321);
    VelPreferences::setFileWriter(halfWriter);
    // A short write gives -3: the old file is unchanged and the object stays modified.
    EXPECT_EQ(prefs->save(), -3);
    EXPECT_EQ(readText(path), old);
    // Exactly one entry means the partly written temporary file was removed; the message describes
    // the failing case.
    EXPECT_EQ(entriesIn(work.path()), 1u) << "the temporary file is left behind";
    EXPECT_TRUE(prefs->isModified());

    VelPreferences::setFileWriter(nullptr);
    // Once the writer is restored, the pending change is saved.
    EXPECT_EQ(prefs->saveIfModified(), 1);
    auto reread = VelRef<CounterPrefs>::adopt(new CounterPrefs(path.c_str()));
    ASSERT_EQ(reread->load(), 0);
    EXPECT_EQ(reread->n, 987654321);
}

TEST_F(VelPreferencesTest, FileThatCannotBeCreatedGivesMinusTwo)
{
    writeText(work.file("plain"), "x");
    auto prefs = VelRef<CounterPrefs>::adopt(new CounterPrefs(nullptr));
    prefs->setN(1);
    // A parent that is a regular file cannot hold the new file, which gives -2; an empty path
    // gives -1, and the flag stays set.
    EXPECT_EQ(prefs->saveToFile(work.file("plain/counter.vpf").c_str()), -2);
    EXPECT_EQ(prefs->saveToFile(""), -1);
    EXPECT_TRUE(prefs->isModified());
}

// Saving through a symbolic link replaces its target, relative or absolute,
// and the link stays a link.
TEST_F(VelPreferencesTest, SaveThroughALinkWritesItsTarget)
{
    namespace fs = std::filesystem;
    fs::create_directory(work.file("real"));
    struct Case {
        const char* name;
        std::string target;  // as written in the link
        std::string file;    // what it names
    } cases[] = {
        {"relative", "real/counter.vpf", work.file("real/counter.vpf")},
        {"absolute", work.file("real/abs.vpf"), work.file("real/abs.vpf")},
        {"to a link", "second_link", work.file("real/chained.vpf")},
    };
    // second_link points at real/chained.vpf relative to the work directory, so the "to a link"
    // case passes through two links.
    fs::create_symlink("real/chained.vpf", work.file("second_link"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string link = work.file(std::string("link_") + c.name);
        fs::create_symlink(c.target, link);
        auto prefs = VelRef<CounterPrefs>::adopt(new CounterPrefs(link.c_str()));
        prefs->setN(42);
        EXPECT_EQ(prefs->save(), 1);
        // The file named by the link is replaced, and the link itself stays a link.
        EXPECT_TRUE(fs::is_symlink(link));
        auto reread = VelRef<CounterPrefs>::adopt(new CounterPrefs(c.file.c_str()));
        ASSERT_EQ(reread->load(), 0);
        EXPECT_EQ(reread->n, 42);
    }
    EXPECT_TRUE(fs::is_symlink(work.file("second_link")));
    // real holds exactly the three saved files, so no temporary file remains.
    EXPECT_EQ(entriesIn(work.file("real")), 3u) << "a temporary file is left behind";
}

TEST_F(VelPreferencesTest, KeptFileIsNeverReplaced)
{
    namespace fs = std::filesystem;
    const std::string notes = work.file("notes.txt");
    writeText(notes, "my notes");
    fs::create_symlink(notes, work.file("notes_link"));
    auto prefs = VelRef<CounterPrefs>::adopt(new CounterPrefs(notes.c_str()));
    // "my notes" is not JSON, so load gives -4.
    ASSERT_EQ(prefs->load(), -4);
    // keepFile marks a path that saves never replace: save, saveIfModified and saveToFile return
    // SaveRefused, even when saveToFile reaches it through a link.
    prefs->keepFile(notes.c_str());
    prefs->setN(1);
    EXPECT_EQ(prefs->save(), VelPreferences::SaveRefused);
    EXPECT_EQ(prefs->saveIfModified(), VelPreferences::SaveRefused);
    EXPECT_EQ(prefs->saveToFile(work.file("notes_link").c_str()), VelPreferences::SaveRefused);
    EXPECT_TRUE(prefs->isModified());
    EXPECT_EQ(readText(notes), "my notes");

    // Other paths still save, and keepFile(nullptr) clears the mark so save then writes notes.txt.
    EXPECT_EQ(prefs->saveToFile(work.file("elsewhere.vpf").c_str()), 1);
    prefs->keepFile(nullptr);
    EXPECT_EQ(prefs->save(), 1);
    EXPECT_EQ(readText(notes), readText(work.file("elsewhere.vpf")));
}

TEST_F(VelPreferencesTest, SecondCopyOnlyOutsideThePersistentDirectory)
{
    namespace fs = std::filesystem;
    // The persistent directory is created so that copies into it could be counted; it must stay
    // empty throughout.
    const std::string persistent = defaultPreferencesDirectory();
    fs::create_directories(persistent);
    fs::create_symlink(config.path(), work.file("link"));
    veltest::TempDir other;

    struct Case {
        const char* name;
        std::string directory;
        std::string base;
        size_t copies;
    } cases[] = {
        {"persistent", persistent, "counter", 0},
        {"persistent through a link", work.file("link/wingdrift"), "counter", 0},
        {"another directory", other.path(), "counter", 1},
        {"no base name", other.path(), "", 0},
        {"no directory", "", "counter", 0},
    };
    // Each save writes own.vpf and adds counter.vpf to the preferences directory only when that
    // directory is set, the base name is not empty and it is not the persistent directory, even
    // when reached through a link.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPreferencesDirectory(c.directory.c_str());
        const std::string own = work.file("own.vpf");
        auto prefs = VelRef<CounterPrefs>::adopt(new CounterPrefs(own.c_str(), c.base));
        prefs->setN(3);
        EXPECT_EQ(prefs->save(), 1);
        EXPECT_TRUE(fs::exists(own));
        EXPECT_EQ(entriesIn(other.path()), c.copies);
        EXPECT_EQ(entriesIn(persistent), 0u);
        if (c.copies) {
            EXPECT_EQ(readText(other.file("counter.vpf")), readText(own));
        }
        // Removed so that each case starts with empty directories.
        fs::remove(own);
        fs::remove(other.file("counter.vpf"));
    }
}

TEST_F(VelPreferencesTest, ChangeIsAnnouncedOncePerModification)
{
    auto prefs = VelRef<CounterPrefs>::adopt(new CounterPrefs(nullptr));
    auto listener = VelRef<MessageCounter>::adopt(new MessageCounter);
    prefs->listenerManager()->addListener(listener.get());

    // announceChange returns 1 and notifies listeners once per modification, then 0 until the next
    // setN.
    EXPECT_EQ(prefs->announceChange(), 0);  // nothing changed yet
    prefs->setN(1);
    EXPECT_EQ(prefs->announceChange(), 1);
    EXPECT_EQ(prefs->announceChange(), 0);
    EXPECT_EQ(listener->count, 1);
    EXPECT_EQ(listener->lastSender, prefs.get());
    prefs->setN(2);
    EXPECT_EQ(prefs->announceChange(), 1);
    EXPECT_EQ(listener->count, 2);
}

}  // namespace
