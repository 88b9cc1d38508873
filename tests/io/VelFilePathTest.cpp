/*
 * Tests the path helpers: setting the data, program and preferences directories, joining parts
 * into file and directory paths, refusing names that climb out of the base, splitting at the last
 * separator, and deriving the default preferences and program directories from the environment and
 * the executable. ScopedEnv sets or removes an environment variable and restores its earlier state
 * when the scope ends.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/GLTestContext.h"
#include "io/VelFilePath.h"

namespace {

TEST(VelFilePath, SettingBaseDirectoriesAddsOneSeparator)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""}, {nullptr, ""}, {"PROGDIR:", "PROGDIR:"}, {"work/x", "work/x/"}, {"/opt/w/", "/opt/w/"},
    };
    for (const Case& c : cases) {
        setDataDirectory(c.in);
        EXPECT_EQ(dataDirectory, c.out) << (c.in ? c.in : "(null)");
    }
    setProgramDirectory("bin");
    setPreferencesDirectory("ENVARC:");
    EXPECT_EQ(programDirectory, "bin/");
    EXPECT_EQ(preferencesDirectory, "ENVARC:");
    // Cleared because these directories are globals shared by every later test.
    setDataDirectory("");
    setProgramDirectory("");
    setPreferencesDirectory("");
}

TEST(VelFilePath, JoiningSkipsEmptyPartsAndStopsAtNull)
{
    // Empty parts are skipped and a null part ends the join, so the parts after it are dropped; a
    // part ending in ':' gets no added '/'.
    EXPECT_EQ(joinPath({"", "a", "", "b"}), "a/b");
    EXPECT_EQ(joinPath({"a", nullptr, "b"}), "a");
    EXPECT_EQ(joinPath({"PROGDIR:", "data/", "meshes", "rock"}), "PROGDIR:data/meshes/rock");
    // The extension is added with a dot; an empty or null extension adds nothing.
    EXPECT_EQ(buildFilePath("vms", {"PROGDIR:", "data/", "meshes/", "rock"}), "PROGDIR:data/meshes/rock.vms");
    EXPECT_EQ(buildFilePath("tga", {"PROGDIR:", "data", "textures", "sky"}), "PROGDIR:data/textures/sky.tga");
    EXPECT_EQ(buildFilePath("", {"a", "b"}), "a/b");
    EXPECT_EQ(buildFilePath(nullptr, {"a", "b"}), "a/b");
    EXPECT_EQ(buildFilePath("x", {"RAM:", "f"}), "RAM:f.x");
    EXPECT_EQ(joinDirectoryPath({"PROGDIR:", "data/textures/"}), "PROGDIR:data/textures/");
    EXPECT_EQ(joinDirectoryPath({"/base", "", "fonts"}), "/base/fonts/");
    std::string base = "/srv/app/";
    EXPECT_EQ(joinPath({base, std::string("data/"), "f"}), "/srv/app/data/f");
}

TEST(VelFilePath, SafeRelativeNames)
{
    struct Case {
        std::string name;
        bool safe;
    } cases[] = {
        {"a", true},          {"meshes/", true},     {"a/b/c.vms", true},  {"..a", true},
        {"a..b", true},       {".", true},           {"./a", true},        {"", false},
        {"..", false},        {"../x", false},       {"a/..", false},      {"a/../b", false},
        {"a/../", false},     {"/etc/passwd", false}, {"/", false},        {std::string("a\0b", 3), false},
    };
    // Empty names, absolute names, any ".." component and an embedded NUL are refused; ".." inside
    // a name such as "..a", and ".", are allowed.
    for (const Case& c : cases)
        EXPECT_EQ(isSafeRelativePath(c.name), c.safe) << c.name;
}

TEST(VelFilePath, JoiningRefusesNamesThatLeaveTheBase)
{
    // The base itself may be absolute; the names after it may not climb out.
    EXPECT_EQ(joinPath({"/srv/app/", "data/", "../../etc", "passwd"}), "");
    EXPECT_EQ(buildFilePath("vms", {"/srv/app/", "data/", "meshes/", "/etc/passwd"}), "");
    // The NUL in the final name makes the whole result empty.
    EXPECT_EQ(buildFilePath("vft", {"/srv/app/", "fonts", std::string("a\0/../b", 7)}), "");
    EXPECT_EQ(joinDirectoryPath({"/srv/app/", ".."}), "");
    // An empty base does not make the first name trusted.
    EXPECT_EQ(joinPath({"", "../x"}), "");
}

TEST(VelFilePath, SplittingAtTheLastSeparator)
{
    struct Case {
        const char* path;
        const char* name;
        const char* dir;
    } cases[] = {
        {"PROGDIR:data/a.vms", "a.vms", "PROGDIR:data/"},
        {"RAM:x", "x", "RAM:"},
        {"RAM:a/b", "b", "RAM:a/"},
        {"dir/", "", "dir/"},
        {"bare", "", ""},
        {"", "", ""},
        {nullptr, "", ""},
    };
    // The split is at the last '/' or ':'; a path with neither yields an empty name and an empty
    // directory, as "bare" shows.
    for (const Case& c : cases) {
        const char* label = c.path ? c.path : "(null)";
        EXPECT_EQ(fileNameOfPath(c.path), c.name) << label;
        EXPECT_EQ(directoryOfPath(c.path), c.dir) << label;
    }
}

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // Kept as optional so an unset variable is restored as unset rather than as empty.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(VelFilePath, PreferencesDirectoryFollowsTheConfigVariables)
{
    veltest::TempDir tmp;
    {
        // An absolute XDG_CONFIG_HOME is used directly; with it unset, HOME plus /.config/ is
        // used; a relative value with no HOME gives "".
        ScopedEnv config("XDG_CONFIG_HOME", tmp.path().c_str());
        EXPECT_EQ(defaultPreferencesDirectory(), tmp.path() + "/wingdrift/");
    }
    {
        ScopedEnv config("XDG_CONFIG_HOME", nullptr);
        ScopedEnv home("HOME", tmp.path().c_str());
        EXPECT_EQ(defaultPreferencesDirectory(), tmp.path() + "/.config/wingdrift/");
    }
    {
        ScopedEnv config("XDG_CONFIG_HOME", "relative/dir");
        ScopedEnv home("HOME", nullptr);
        EXPECT_EQ(defaultPreferencesDirectory(), "");
    }
    struct stat info;
    // None of the lookups above creates the directory they name.
    EXPECT_NE(stat((tmp.path() + "/wingdrift").c_str(), &info), 0) << "must not create the directory";
}

TEST(VelFilePath, ProgramDirectoryIsTheExecutablesDirectory)
{
    // The result is absolute, ends in '/', and holds the test_core file.
    std::string dir = defaultProgramDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.front(), '/');
    EXPECT_EQ(dir.back(), '/');
    struct stat info;
    EXPECT_EQ(stat((dir + "test_core").c_str(), &info), 0) << dir;
}

}  // namespace
