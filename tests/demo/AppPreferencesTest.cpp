/*
 * Checks application preferences: defaults taken from the desktop mode, reading and saving a
 * settings file with a VELPRF header, and the rules for members that are missing or out of range.
 * It also covers command-line options with their warnings and help text, and a -config file that
 * can replace the settings path. The fixture swaps the desktop reader for fakeDesktop, whose
 * answer the tests set through two globals, and builds the default file path under the preferences
 * directory. TearDown destroys the shared instance and restores the reader, so no state leaks into
 * the next test.
 */
#include <gtest/gtest.h>

#include <cjson/cJSON.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/TempConfigHome.h"
#include "io/VelFilePath.h"
#include "core/VelRef.h"
#include "demo/AppPreferences.h"

namespace {

using Args = std::vector<std::string>;
using Prefs = VelRef<AppPreferences>;

// fakeDesktop is a plain function pointer and cannot capture, so its mode and result live in these
// globals; SetUp resets them for every test.
VelScreenMode desktopMode;
int32_t desktopResult = 0;

int32_t fakeDesktop(VelScreenMode* out)
{
    *out = desktopMode;
    return desktopResult;
}

void writeText(const std::string& path, const std::string& text)
{
    // Binary mode keeps the bytes exactly, so tests can compare a file's text before and after.
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A preferences file holding the members given.
std::string prefsFile(const std::string& members)
{
    // Only the members vary, and the header is one the reader accepts, so a case tests the member
    // rules alone.
    return "{\"vel_info\": {\"data_type\": \"VELPRF\", \"version\": \"2.0\"}, \"preferences\": {" + members + "}}";
}

class AppPreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktopMode.set(1920, 1080, 24, 7);
        desktopResult = 0;
        // Installed before any AppPreferences is built, since its defaults come from the desktop
        // reader.
        AppPreferences::setDesktopModeReader(fakeDesktop);
        path = buildFilePath("vpf", {preferencesDirectory, "sorvel_wingdrift"});
    }
    void TearDown() override
    {
        // Destroying the shared instance here keeps a create() in one test from being seen by the
        // next.
        AppPreferences::destroy();
        AppPreferences::setDesktopModeReader(nullptr);
    }

    // Preferences read from a file with these members.
    Prefs fromFile(const std::string& members)
    {
        // The preferences directory is created first so the file can be written.
        std::filesystem::create_directories(preferencesDirectory);
        writeText(path, prefsFile(members));
        return Prefs::adopt(new AppPreferences(path.c_str()));
    }

    veltest::TempConfigHome config;
    std::string path;
};

TEST_F(AppPreferencesTest, DefaultsFollowTheDesktop)
{
    struct Case {
        VelScreenMode desktop;
        int32_t result;
        uint16_t screenWidth, screenHeight;
        uint8_t depth;
        uint32_t modeId;
        uint16_t windowWidth, windowHeight;
    } cases[] = {
        {{1920, 1080, 24, 7}, 0, 1920, 1080, 24, 7, 960, 540},  // 539 in double precision
        {{1024, 768, 8, 3}, 0, 1024, 768, 32, 3, 512, 288},
        {{1280, 720, 32, 9}, 0, 1280, 720, 32, 9, 640, 360},
        {{0, 0, 16, 5}, 0, 800, 450, 16, 5, 400, 225},
        {{1920, 1080, 24, 7}, -2, 800, 450, 32, 0, 400, 225},
    };
    // The expected sizes fit a window half the screen width with a 16:9 height: for 1024 x 768
    // that is 512 wide and 512 × 9 / 16 = 288 high. A desktop depth of 8 gives 32, while 16 and 24
    // are kept. A 0 x 0 desktop falls back to 800 x 450 with the desktop's depth and mode. A
    // failed read also falls back to depth 32 and mode 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop.toString("x"));
        desktopMode = c.desktop;
        desktopResult = c.result;
        auto prefs = Prefs::adopt(new AppPreferences());
        EXPECT_EQ(prefs->screenSize().width(), c.screenWidth);
        EXPECT_EQ(prefs->screenSize().height(), c.screenHeight);
        EXPECT_EQ(prefs->screenDepth(), c.depth);
        EXPECT_EQ(prefs->screenModeId(), c.modeId);
        EXPECT_EQ(prefs->windowSize().width(), c.windowWidth);
        EXPECT_EQ(prefs->windowSize().height(), c.windowHeight);
    }
}

TEST_F(AppPreferencesTest, FirstRunUsesDefaultsAndWritesNothing)
{
    // create makes the shared instance that instance() returns, reading the default path, which
    // does not exist yet.
    AppPreferences* prefs = AppPreferences::create();
    ASSERT_NE(prefs, nullptr);
    ASSERT_NE(prefs->path(), nullptr);
    EXPECT_EQ(*prefs->path(), path);
    EXPECT_EQ(AppPreferences::instance(), prefs);
    // With no file to read, the settings start read-only and as a first start.
    EXPECT_TRUE(prefs->isReadOnly());
    EXPECT_TRUE(prefs->isFirstAppStart());
    EXPECT_EQ(prefs->sfxVolumePercent(), 100);
    EXPECT_EQ(prefs->musicVolumePercent(), 100);
    EXPECT_EQ(prefs->soundMode(), 1);
    ASSERT_NE(prefs->languageCode(), nullptr);
    EXPECT_EQ(*prefs->languageCode(), "en");
    ASSERT_NE(prefs->lastAppVersion(), nullptr);
    EXPECT_EQ(*prefs->lastAppVersion(), "1.3.0");
    EXPECT_TRUE(prefs->isFullscreen());
    EXPECT_FALSE(prefs->isFpsCounterEnabled());
    EXPECT_TRUE(prefs->isReportEnabled());
    EXPECT_TRUE(prefs->isLoopedEndScroller());
    EXPECT_TRUE(prefs->isLauncherEnabled());

    EXPECT_EQ(prefs->saveIfModified(), 0);
    // A first run writes nothing: the result is 0 and no file appears.
    EXPECT_FALSE(std::filesystem::exists(path));

    AppPreferences::destroy();
    AppPreferences* fresh = AppPreferences::instance();
    // After destroy, instance() still returns an object, so it makes one when none exists.
    EXPECT_NE(fresh, nullptr);

    // Without a preferences directory nothing is read or written.
    setPreferencesDirectory("");
    AppPreferences* homeless = AppPreferences::create();
    ASSERT_NE(homeless, nullptr);
    // With an empty preferences directory there is no path, and the settings stay read-only.
    EXPECT_EQ(homeless->path(), nullptr);
    EXPECT_TRUE(homeless->isReadOnly());
}

TEST_F(AppPreferencesTest, SavedSettingsReadBackWithKeysInOrder)
{
    auto prefs = Prefs::adopt(new AppPreferences(path.c_str()));
    // A constructor that finds no file leaves the settings read-only, so saving needs this first.
    prefs->setReadOnly(false);
    prefs->setSfxVolumePercent(40);
    prefs->setMusicVolume(0.25f);
    prefs->setSoundMode(2);
    prefs->setLanguageCode("pl");
    prefs->setLastAppVersion("1.2.0");
    prefs->setFirstAppStart(false);
    prefs->setWindowSize(1000, 600);
    prefs->setScreenSize(2560, 1440);
    prefs->setScreenDepth(16);
    // 0xFFFFFFFF is stored as given and must read back unchanged.
    prefs->setScreenModeId(0xFFFFFFFFu);
    prefs->setFullscreen(false);
    prefs->setFpsCounterEnabled(true);
    prefs->setReportEnabled(false);
    prefs->setLoopedEndScroller(false);
    prefs->setLauncherEnabled(false);
    // save returns 1 after writing the file.
    ASSERT_EQ(prefs->save(), 1);

    cJSON* root = cJSON_Parse(readText(path).c_str());
    ASSERT_NE(root, nullptr);
    const cJSON* info = cJSON_GetObjectItem(root, "vel_info");
    EXPECT_STREQ(cJSON_GetStringValue(cJSON_GetObjectItem(info, "data_type")), "VELPRF");
    EXPECT_STREQ(cJSON_GetStringValue(cJSON_GetObjectItem(info, "version")), "2.0");
    std::vector<std::string> keys;
    // Walking the children in order checks the writer's fixed key order, which is not sorted by
    // name.
    for (const cJSON* item = cJSON_GetObjectItem(root, "preferences")->child; item; item = item->next)
        keys.push_back(item->string);
    cJSON_Delete(root);
    EXPECT_EQ(keys, (std::vector<std::string>{"sfx_volume", "music_volume", "sound", "language_code",
                                              "last_app_version", "first_app_start", "window_size", "screen_size",
                                              "screen_depth", "screen_mode_id", "fullscreen", "fps_counter",
                                              "report", "looped_end_scroller", "launcher"}));

    auto read = Prefs::adopt(new AppPreferences(path.c_str()));
    EXPECT_FALSE(read->isReadOnly());
    // A freshly read file is writable and not modified.
    EXPECT_FALSE(read->isModified());
    EXPECT_EQ(read->sfxVolumePercent(), 40);
    EXPECT_FLOAT_EQ(read->musicVolume(), 0.25f);
    EXPECT_EQ(read->soundMode(), 2);
    EXPECT_EQ(*read->languageCode(), "pl");
    EXPECT_EQ(*read->lastAppVersion(), "1.2.0");
    EXPECT_FALSE(read->isFirstAppStart());
    EXPECT_EQ(read->windowSize().width(), 1000);
    EXPECT_EQ(read->windowSize().height(), 600);
    EXPECT_EQ(read->screenSize().width(), 2560);
    EXPECT_EQ(read->screenSize().height(), 1440);
    EXPECT_EQ(read->screenDepth(), 16);
    EXPECT_EQ(read->screenModeId(), 0xFFFFFFFFu);
    EXPECT_FALSE(read->isFullscreen());
    EXPECT_TRUE(read->isFpsCounterEnabled());
    EXPECT_FALSE(read->isReportEnabled());
    EXPECT_FALSE(read->isLoopedEndScroller());
    EXPECT_FALSE(read->isLauncherEnabled());
}

TEST_F(AppPreferencesTest, FileMembersFollowTheReaderRules)
{
    using Check = std::function<void(const AppPreferences&)>;
    // A volume number out of range is clamped, but a string keeps the default. For sound, 7 clamps
    // to 2, true gives 1 and a string gives 0. A non-boolean such as 1 or "yes" reads as false
    // rather than keeping the default. A non-array size keeps the default, and in a size array
    // each element is checked alone, so [640, 70000] keeps the default height 540 and [-1, 720]
    // keeps the desktop width 1920.
    struct Case {
        const char* members;
        Check check;
    } cases[] = {
        {"\"sfx_volume\": 150, \"music_volume\": -5",
         [](const AppPreferences& p) { EXPECT_EQ(p.sfxVolumePercent(), 100); EXPECT_EQ(p.musicVolumePercent(), 0); }},
        {"\"sfx_volume\": \"50\"", [](const AppPreferences& p) { EXPECT_EQ(p.sfxVolumePercent(), 100); }},
        {"\"sound\": true", [](const AppPreferences& p) { EXPECT_EQ(p.soundMode(), 1); }},
        {"\"sound\": \"x\"", [](const AppPreferences& p) { EXPECT_EQ(p.soundMode(), 0); }},
        {"\"sound\": 7", [](const AppPreferences& p) { EXPECT_EQ(p.soundMode(), 2); }},
        {"\"fullscreen\": 1, \"launcher\": true",
         [](const AppPreferences& p) { EXPECT_FALSE(p.isFullscreen()); EXPECT_TRUE(p.isLauncherEnabled()); }},
        {"\"first_app_start\": \"yes\"", [](const AppPreferences& p) { EXPECT_FALSE(p.isFirstAppStart()); }},
        {"\"window_size\": [640, 70000]",
         [](const AppPreferences& p) { EXPECT_EQ(p.windowSize().width(), 640); EXPECT_EQ(p.windowSize().height(), 540); }},
        {"\"window_size\": [\"a\", 300]",
         [](const AppPreferences& p) { EXPECT_EQ(p.windowSize().width(), 960); EXPECT_EQ(p.windowSize().height(), 300); }},
        {"\"screen_size\": [-1, 720]",
         [](const AppPreferences& p) { EXPECT_EQ(p.screenSize().width(), 1920); EXPECT_EQ(p.screenSize().height(), 720); }},
        {"\"window_size\": 5", [](const AppPreferences& p) { EXPECT_EQ(p.windowSize().width(), 960); }},
        {"\"screen_depth\": 300", [](const AppPreferences& p) { EXPECT_EQ(p.screenDepth(), 24); }},
        {"\"screen_depth\": 16", [](const AppPreferences& p) { EXPECT_EQ(p.screenDepth(), 16); }},
        {"\"screen_mode_id\": 3000000000", [](const AppPreferences& p) { EXPECT_EQ(p.screenModeId(), 3000000000u); }},
        {"\"screen_mode_id\": -1", [](const AppPreferences& p) { EXPECT_EQ(p.screenModeId(), 0xFFFFFFFFu); }},
        {"\"screen_mode_id\": 1e20", [](const AppPreferences& p) { EXPECT_EQ(p.screenModeId(), 7u); }},
        {"\"language_code\": \"pt_BR\"", [](const AppPreferences& p) { EXPECT_EQ(*p.languageCode(), "pt_BR"); }},
        {"\"language_code\": \"../../etc/passwd\"", [](const AppPreferences& p) { EXPECT_EQ(*p.languageCode(), "en"); }},
        {"\"language_code\": \"abcdefghijklmnopq\"", [](const AppPreferences& p) { EXPECT_EQ(*p.languageCode(), "en"); }},
        {"\"language_code\": 5", [](const AppPreferences& p) { EXPECT_EQ(*p.languageCode(), "en"); }},
    };
    // screen_depth 300 keeps 24 instead of clamping. screen_mode_id takes 3000000000, wraps -1 to
    // 0xFFFFFFFF and ignores 1e20, keeping the desktop's 7. A language code must be a string of at
    // most 16 letters, digits, '_' or '-', or "en" stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        auto prefs = fromFile(c.members);
        // A file with a valid header makes the settings writable, whatever its members hold.
        EXPECT_FALSE(prefs->isReadOnly());
        c.check(*prefs);
    }
}

TEST_F(AppPreferencesTest, UnusableFileGivesReadOnlyDefaults)
{
    // A header with no data type, a non-object root, text that is not JSON and an empty file are
    // all unusable.
    for (const char* text : {"{\"vel_info\": {}}", "[1, 2]", "garbage", ""}) {
        SCOPED_TRACE(text);
        std::filesystem::create_directories(preferencesDirectory);
        writeText(path, text);
        auto prefs = Prefs::adopt(new AppPreferences(path.c_str()));
        EXPECT_TRUE(prefs->isReadOnly());
        EXPECT_TRUE(prefs->isFirstAppStart());
        EXPECT_EQ(prefs->windowSize().width(), 960);
        // Read-only settings make save return 0, and the file keeps its old bytes.
        EXPECT_EQ(prefs->save(), 0);
        EXPECT_EQ(readText(path), text);
    }
}

TEST_F(AppPreferencesTest, SettersMarkOnlyRealChanges)
{
    auto prefs = fromFile("\"fullscreen\": true, \"sfx_volume\": 50");
    ASSERT_FALSE(prefs->isModified());
    prefs->setFullscreen(true);
    // 0.5 is the 50 percent the file already gave, so no change is marked.
    prefs->setSfxVolume(0.5f);
    prefs->setLanguageCode("en");
    // 960 x 540 is the default window, so this is no change either.
    prefs->setWindowSize(960, 540);
    EXPECT_FALSE(prefs->isModified());
    // "e n" holds a space, so it is refused with false and nothing is marked.
    EXPECT_FALSE(prefs->setLanguageCode("e n"));
    EXPECT_FALSE(prefs->isModified());
    EXPECT_EQ(prefs->setLastAppVersion("1.3.0"), 0);
    // setLastAppVersion returns 0 for the same text and 1 for a change.
    EXPECT_EQ(prefs->setLastAppVersion("2.0.0"), 1);
    EXPECT_TRUE(prefs->isModified());

    // Out-of-range setter values clamp: 1.5 gives 100 percent, -1.0 gives 0 and sound -3 gives 0.
    prefs->setSfxVolume(1.5f);
    EXPECT_EQ(prefs->sfxVolumePercent(), 100);
    prefs->setMusicVolume(-1.0f);
    EXPECT_EQ(prefs->musicVolumePercent(), 0);
    prefs->setSoundMode(-3);
    EXPECT_EQ(prefs->soundMode(), 0);
}

// Screen 1920 x 1080, window 960 x 540, full screen, volumes 100, sound 1.
struct OptionCase {
    Args args;
    std::function<void(const AppPreferences&)> check;
};

TEST_F(AppPreferencesTest, OptionsApplyInOrder)
{
    // Option names ignore case, and width and height go to whichever size the last -window or
    // -fullscreen chose, even when that flag comes after them. So -WIDTH 1024 -window sets the
    // window, while -window -width 1024 -height 600 -fullscreen sets the screen.
    const OptionCase cases[] = {
        {{"-WIDTH", "1024", "-window"},
         [](const AppPreferences& p) {
             EXPECT_EQ(p.windowSize().width(), 1024);
             EXPECT_EQ(p.screenSize().width(), 1920);
         }},
        {{"-window", "-width", "1024", "-height", "600", "-fullscreen"},
         [](const AppPreferences& p) {
             EXPECT_EQ(p.screenSize().width(), 1024);
             EXPECT_EQ(p.screenSize().height(), 600);
             EXPECT_EQ(p.windowSize().width(), 960);
             EXPECT_TRUE(p.isFullscreen());
         }},
        {{"-width=640", "word"}, [](const AppPreferences& p) { EXPECT_EQ(p.screenSize().width(), 1920); }},
        {{"-depth", "16", "-screenmodeid", "0"},
         [](const AppPreferences& p) { EXPECT_EQ(p.screenDepth(), 16); EXPECT_EQ(p.screenModeId(), 0u); }},
        {{"-screenmodeid", "-1"}, [](const AppPreferences& p) { EXPECT_EQ(p.screenModeId(), 0xFFFFFFFFu); }},
        {{"-sfxvolume", "0", "-musicvolume", "100", "-sound", "2"},
         [](const AppPreferences& p) {
             EXPECT_EQ(p.sfxVolumePercent(), 0);
             EXPECT_EQ(p.musicVolumePercent(), 100);
             EXPECT_EQ(p.soundMode(), 2);
         }},
        {{"-language", "pl", "-launcher", "0", "-noloop", "-fps", "-report", "-screen"},
         [](const AppPreferences& p) {
             EXPECT_EQ(*p.languageCode(), "pl");
             EXPECT_FALSE(p.isLauncherEnabled());
             EXPECT_FALSE(p.isLoopedEndScroller());
             EXPECT_TRUE(p.isFpsCounterEnabled());
             EXPECT_TRUE(p.isReportEnabled());
             EXPECT_TRUE(p.isFullscreen());
         }},
        {{"-noloopedendscroller", "-fpscounter", "-launcher", "1"},
         [](const AppPreferences& p) {
             EXPECT_FALSE(p.isLoopedEndScroller());
             EXPECT_TRUE(p.isFpsCounterEnabled());
             EXPECT_TRUE(p.isLauncherEnabled());
         }},
        {{"-window", "-width", "320", "-height", "180"},
         [](const AppPreferences& p) {
             EXPECT_EQ(p.windowSize().width(), 320);
             EXPECT_EQ(p.windowSize().height(), 180);
         }},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        auto prefs = Prefs::adopt(new AppPreferences(path.c_str()));
        testing::internal::CaptureStderr();
        // parseCommandLine returns 0 when no help was asked for.
        EXPECT_EQ(prefs->parseCommandLine(&c.args), 0);
        // An option joined to its value with '=' and a bare word are skipped without any warning.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        c.check(*prefs);
    }
}

// Every value not taken as given is said, with the option's range and
// what is used instead: a number out of range is brought into it, anything
// else (and a size or depth of 0) leaves the setting as it was.
TEST_F(AppPreferencesTest, ValuesNotTakenAsGivenAreSaidWithTheRangeAndWhatIsUsed)
{
    // Past the limits, some values are refused rather than clamped: 99999999999999999999 for
    // -musicvolume and 4294967296 for -screenmodeid keep the old setting, while 70000 for -width
    // is clamped to 65535. A value that is itself an option counts as missing, so -window still
    // applies.
    struct Case {
        Args args;
        const char* lines;
        std::function<void(const AppPreferences&)> check;
    } cases[] = {
        {{"-sound", "abc"}, "ignoring -sound \"abc\": expected a whole number from 0 to 2; keeping 1\n",
         [](const AppPreferences& p) { EXPECT_EQ(p.soundMode(), 1); }},
        {{"-sound", ""}, "ignoring -sound \"\": expected a whole number from 0 to 2; keeping 1\n",
         [](const AppPreferences& p) { EXPECT_EQ(p.soundMode(), 1); }},
        {{"-sound", "7"}, "-sound 7 is out of range (0 to 2); using 2\n",
         [](const AppPreferences& p) { EXPECT_EQ(p.soundMode(), 2); }},
        {{"-sound", "-1"}, "-sound -1 is out of range (0 to 2); using 0\n",
         [](const AppPreferences& p) { EXPECT_EQ(p.soundMode(), 0); }},
        {{"-sfxvolume", "150", "-musicvolume", "-5"},
         "-sfxvolume 150 is out of range (0 to 100); using 100\n"
         "-musicvolume -5 is out of range (0 to 100); using 0\n",
         [](const AppPreferences& p) {
             EXPECT_EQ(p.sfxVolumePercent(), 100);
             EXPECT_EQ(p.musicVolumePercent(), 0);
         }},
        {{"-sfxvolume", "abc"}, "ignoring -sfxvolume \"abc\": expected a whole number from 0 to 100; keeping 100\n",
         [](const AppPreferences& p) { EXPECT_EQ(p.sfxVolumePercent(), 100); }},
        {{"-musicvolume", "99999999999999999999"},
         "ignoring -musicvolume \"99999999999999999999\": expected a whole number from 0 to 100; keeping 100\n",
         [](const AppPreferences& p) { EXPECT_EQ(p.musicVolumePercent(), 100); }},
        {{"-launcher", "abc"}, "ignoring -launcher \"abc\": expected a whole number from 0 to 1; keeping 1\n",
         [](const AppPreferences& p) { EXPECT_TRUE(p.isLauncherEnabled()); }},
        {{"-launcher", "0", "-launcher", "2"}, "-launcher 2 is out of range (0 to 1); using 1\n",
         [](const AppPreferences& p) { EXPECT_TRUE(p.isLauncherEnabled()); }},
        {{"-width", "0", "-depth", "0"},
         "ignoring -depth \"0\": expected a whole number from 1 to 255; keeping 24\n"
         "ignoring -width \"0\": expected a whole number from 320 to 65535; keeping 1920\n",
         [](const AppPreferences& p) {
             EXPECT_EQ(p.screenSize().width(), 1920);
             EXPECT_EQ(p.screenDepth(), 24);
         }},
        {{"-width", "70000"}, "-width 70000 is out of range (320 to 65535); using 65535\n",
         [](const AppPreferences& p) { EXPECT_EQ(p.screenSize().width(), 65535); }},
        {{"-window", "-width", "100", "-height", "-5"},
         "-width 100 is out of range (320 to 65535); using 320\n"
         "-height -5 is out of range (180 to 65535); using 180\n",
         [](const AppPreferences& p) {
             EXPECT_EQ(p.windowSize().width(), 320);
             EXPECT_EQ(p.windowSize().height(), 180);
             EXPECT_EQ(p.screenSize().height(), 1080);
         }},
        // What is kept is the size of the mode the flag at the end chose.
        {{"-width", "800", "-width", "12abc", "-window"},
         "ignoring -width \"12abc\": expected a whole number from 320 to 65535; keeping 800\n",
         [](const AppPreferences& p) {
             EXPECT_EQ(p.windowSize().width(), 800);
             EXPECT_EQ(p.screenSize().width(), 1920);
         }},
        {{"-depth", "256"}, "-depth 256 is out of range (1 to 255); using 255\n",
         [](const AppPreferences& p) { EXPECT_EQ(p.screenDepth(), 255); }},
        {{"-screenmodeid", "4294967296"},
         "ignoring -screenmodeid \"4294967296\": expected a whole number from -2147483648 to 4294967295; keeping 7\n",
         [](const AppPreferences& p) { EXPECT_EQ(p.screenModeId(), 7u); }},
        {{"-language", "../x"}, "ignoring -language \"../x\": expected up to 16 letters, digits, '_' or '-'\n",
         [](const AppPreferences& p) { EXPECT_EQ(*p.languageCode(), "en"); }},
        {{"-width", "-window"}, "-width needs a value\n",
         [](const AppPreferences& p) {
             EXPECT_FALSE(p.isFullscreen());
             EXPECT_EQ(p.windowSize().width(), 960);
         }},
        {{"-fps", "-height"}, "-height needs a value\n",
         [](const AppPreferences& p) { EXPECT_TRUE(p.isFpsCounterEnabled()); }},
        {{"-config"}, "-config needs a value\n", [](const AppPreferences& p) { EXPECT_NE(p.path(), nullptr); }},
    };
    // Size options are reported after the others, so the -depth line comes before the -width line
    // though -depth was given later. The value kept for a bad width is the one an earlier -width
    // set, 800. Zero is refused for sizes and depth rather than raised to the minimum.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        auto prefs = Prefs::adopt(new AppPreferences(path.c_str()));
        testing::internal::CaptureStderr();
        // Even with warnings the result is 0; the warnings only go to stderr.
        EXPECT_EQ(prefs->parseCommandLine(&c.args), 0);
        std::string expected;
        std::istringstream lines(c.lines);
        for (std::string line; std::getline(lines, line);)
            expected += "wingdrift: " + line + "\n";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
        c.check(*prefs);
    }
}

// The exact text that helpText must return and that the help options must print to stdout.
const char* const expectedHelp =
    "Wingdrift ver. 1.3.0 (Sep 14 2023)\n"
    "Sorvel\n"
    "contact: sorvel@example.org\n"
    "https://example.org/sorvel\n"
    "\n"
    "Application parameters: \n"
    "-help, -h - this help\n"
    "-config <preferences_file_path> - load preferences file from specified filepath\n"
    "-width <value> - width of screen or window\n"
    "-height <value> - height of screen or window\n"
    "-depth <value> - depth of screen\n"
    "-screenmodeid <value> - screen mode id\n"
    "-fullscreen, -screen - start application on fullscreen\n"
    "-window - start application on window\n"
    "-language <language_symbol> - set text language (e.g.: en, pl)\n"
    "-sfxvolume <value> - volume level of sound effects (value from 0 to 100)\n"
    "-musicvolume <value> - volume level of music (value from 0 to 100)\n"
    "-sound <value> - 0 = disabled, 1 = play from memory, 2 = stream from a file\n"
    "-launcher <value> - 0 = disable, 1 = enable lanuncher with the application options\n"
    "-noloopedendscroller, -noloop - disable looped endscroller\n"
    "-fps, -fpscounter - enable counter of frames per second\n"
    "-report - enable report at the end of demo\n"
    "\n";

TEST_F(AppPreferencesTest, HelpPrintsTheOptionsAndAppliesNothing)
{
    EXPECT_EQ(AppPreferences::helpText(), expectedHelp);
    // Help may come anywhere, even after other options, in any case, or as "?" or "--help"; the
    // result is 1 and none of the other options apply.
    for (const Args& args : {Args{"-width", "800", "-h"}, Args{"?"}, Args{"-HELP", "-window"}, Args{"--help"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        auto prefs = Prefs::adopt(new AppPreferences(path.c_str()));
        testing::internal::CaptureStdout();
        EXPECT_EQ(prefs->parseCommandLine(&args), 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), expectedHelp);
        EXPECT_EQ(prefs->screenSize().width(), 1920);
        EXPECT_TRUE(prefs->isFullscreen());
    }
    auto prefs = Prefs::adopt(new AppPreferences(path.c_str()));
    const Args none;
    EXPECT_EQ(prefs->parseCommandLine(&none), 0);
    // An empty list and a null list both return 0.
    EXPECT_EQ(prefs->parseCommandLine(nullptr), 0);
}

TEST_F(AppPreferencesTest, ConfigFileLoadsBeforeTheOtherOptions)
{
    const std::string other = config.file("other.vpf");
    writeText(other, prefsFile("\"sfx_volume\": 30, \"music_volume\": 20, \"fullscreen\": false"));
    auto prefs = Prefs::adopt(new AppPreferences(path.c_str()));
    const Args args{"-musicvolume", "70", "-config", other};
    // -config is loaded before any other option although it comes last, so the file's music 20 is
    // overridden by 70, while its sfx 30 and fullscreen false stay.
    EXPECT_EQ(prefs->parseCommandLine(&args), 0);
    EXPECT_EQ(*prefs->path(), other);
    EXPECT_EQ(prefs->sfxVolumePercent(), 30);
    EXPECT_EQ(prefs->musicVolumePercent(), 70);
    EXPECT_FALSE(prefs->isFullscreen());
    // After the load and the option, the settings count as modified.
    EXPECT_TRUE(prefs->isModified());

    const std::string missing = config.file("missing.vpf");
    const Args bad{"-config", missing};
    testing::internal::CaptureStderr();
    EXPECT_EQ(prefs->parseCommandLine(&bad), 0);
    // A missing file is reported with its reason, yet the path still moves to it and the values
    // loaded before stay.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "wingdrift: cannot load the settings \"" + missing + "\": missing\n");
    EXPECT_EQ(*prefs->path(), missing);
    EXPECT_EQ(prefs->sfxVolumePercent(), 30);
}

// A -config file that did not load is named with the reason; one that
// exists is the user's: the path is taken, but saving there is refused with
// one line, however often it is tried. A new path is written.
TEST_F(AppPreferencesTest, ConfigFileThatDidNotLoadIsNamedWithTheReasonAndNeverOverwritten)
{
    struct Case {
        const char* name;
        const char* contents;  // null: no file (or a folder)
        bool folder;
        const char* reason;
    } cases[] = {
        {"notes", "my notes", false, "not JSON"},
        {"other JSON", "{\"list\": [1, 2]}", false, "not a settings document"},
        {"empty", "", false, "empty"},
        {"folder", nullptr, true, "a folder, not a file"},
        {"new", nullptr, false, "missing"},
    };
    // Every -config file that did not load is reported once. An existing one, file or folder, also
    // refuses both saveIfModified and save with a single line between them and stays unchanged. A
    // missing file is simply written by the first save.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = config.file(std::string(c.name) + ".txt");
        if (c.contents)
            writeText(file, c.contents);
        if (c.folder)
            std::filesystem::create_directory(file);
        auto prefs = Prefs::adopt(new AppPreferences(path.c_str()));
        // Made writable first, so a refusal comes from the -config load and not from the read-only
        // state.
        prefs->setReadOnly(false);
        const Args args{"-config", file, "-launcher", "0"};
        testing::internal::CaptureStderr();
        EXPECT_EQ(prefs->parseCommandLine(&args), 0);
        EXPECT_EQ(*prefs->path(), file);
        const int32_t first = prefs->saveIfModified();
        const int32_t second = prefs->save();
        std::string expected = "wingdrift: cannot load the settings \"" + file + "\": " + c.reason + "\n";
        if (c.contents || c.folder) {
            expected += "wingdrift: not saving the settings: \"" + file + "\" did not load (" + c.reason +
                        ") and is kept as it is\n";
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
        if (c.contents || c.folder) {
            EXPECT_EQ(first, VelPreferences::SaveRefused);
            EXPECT_EQ(second, VelPreferences::SaveRefused);
            if (c.contents)
                EXPECT_EQ(readText(file), c.contents);
            else
                EXPECT_TRUE(std::filesystem::is_directory(file));
        } else {
            EXPECT_EQ(first, 1);
            // The new file reads back as writable settings holding the -launcher 0 given on the
            // command line.
            auto reread = Prefs::adopt(new AppPreferences(file.c_str()));
            EXPECT_FALSE(reread->isReadOnly());
            EXPECT_FALSE(reread->isLauncherEnabled());
        }
    }
}

// A file nobody may read. The check runs in a child process without root's
// right to read anything (as "nobody" when run as root).
TEST_F(AppPreferencesTest, ConfigFileThatCannotBeReadSaysPermissionDenied)
{
    const std::string file = config.file("locked.vpf");
    writeText(file, prefsFile("\"launcher\": false"));
    std::filesystem::permissions(file, std::filesystem::perms::none);
    auto attempt = [&] {
        // Root can read a file with no permissions, so the child drops to another user first and
        // exits with 2 if it cannot.
        if (geteuid() == 0 && setuid(65534) != 0)
            std::_Exit(2);
        auto prefs = Prefs::adopt(new AppPreferences(path.c_str()));
        prefs->setReadOnly(false);
        const Args args{"-config", file, "-fps"};
        prefs->parseCommandLine(&args);
        prefs->saveIfModified();
        // std::_Exit ends the child at once, skipping destructors and test teardown; only the exit
        // code 0 and stderr are checked.
        std::_Exit(0);
    };
    // EXPECT_EXIT runs attempt in a child process and matches its stderr against the pattern,
    // where [^"]* stands for the directory part of the path.
    EXPECT_EXIT(attempt(), testing::ExitedWithCode(0),
                "wingdrift: cannot load the settings \"[^\"]*locked.vpf\": permission denied\n"
                "wingdrift: not saving the settings: \"[^\"]*locked.vpf\" did not load \\(permission denied\\) "
                "and is kept as it is\n");
}

// With no settings file of its own yet (a first run leaves the settings
// read-only), a -config file that loads still takes every save.
TEST_F(AppPreferencesTest, ConfigFileThatLoadsIsSavedToOnAFirstRun)
{
    const std::string file = config.file("good.vpf");
    writeText(file, prefsFile("\"sfx_volume\": 30, \"launcher\": true"));
    auto prefs = Prefs::adopt(new AppPreferences(path.c_str()));
    // There is no file at the default path, so the settings start read-only.
    ASSERT_TRUE(prefs->isReadOnly());
    const Args args{"-config", file, "-launcher", "0", "-fps"};
    EXPECT_EQ(prefs->parseCommandLine(&args), 0);
    // The loaded -config file lifts the read-only state: saveIfModified writes it and returns 1.
    EXPECT_EQ(prefs->saveIfModified(), 1);
    auto reread = Prefs::adopt(new AppPreferences(file.c_str()));
    EXPECT_EQ(reread->sfxVolumePercent(), 30);
    EXPECT_FALSE(reread->isLauncherEnabled());
    EXPECT_TRUE(reread->isFpsCounterEnabled());
    // Only the -config file is written; the default path stays absent.
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
