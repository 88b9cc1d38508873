// The demo application with its resources: the preload, the groups the
// parts give back, the music and the frame counter.
#include "demo/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "DemoAppRig.h"
#include "app/VelActivity.h"
#include "app/VelKey.h"
#include "audio/VelAudioChannel.h"
#include "audio/VelAudioManager.h"
#include "audio/VelSound.h"
#include "core/VelWeak.h"
#include "demo/DataFileWarnings.h"
#include "graphics/VelDrawTextStyle.h"
#include "graphics/VelTexture.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelFilePath.h"
#include "io/VelResourceManager.h"
#include "support/SoundFileSupport.h"
#include "text/VelFont.h"
#include "text/VelStringU16.h"

using namespace demotest;

namespace {

std::set<uint32_t> groupedIndices()
{
    std::set<uint32_t> indices;
    for (const uint32_t* group : Application::partResourceGroups)
        indices.insert(group + 1, group + 1 + group[0]);
    return indices;
}

int32_t useCount(uint32_t index)
{
    return VelResourceManager::shared()->entry(index)->useCount();
}

VelKey escapeKey()
{
    return VelKey(27, 0, 0, 0);
}

class ApplicationResources : public DemoAppRig {};

}  // namespace

// Runs once with sound off and once with sound played from memory, because entry 6 is expected to
// be held only when sound is on (its expected count is the -sound value itself).
TEST_F(ApplicationResources, PreloadAcquiresAndPreparesEveryGroup)
{
    for (int32_t sound : {0, 1}) {
        SCOPED_TRACE(sound);
        // Captured before start so the test can check that the preload leaves the default texture
        // share mode as it found it.
        const uint8_t shareMode = defaultTextureShareMode;
        ASSERT_TRUE(startApp({"-sound", std::to_string(sound)}));
        // Only what the preload loads: the theme's pictures come at start.
        const std::set<const VelTexture*> before(textureContainer().begin(), textureContainer().end());
        ASSERT_NE(VelResourceManager::shared(), nullptr);
        // Frame 2 is the preload frame; the counts below are read there, before any part has
        // started.
        stepTo(2);
        ASSERT_EQ(app->currentActivityId(), Application::ActivityPreload);
        EXPECT_EQ(defaultTextureShareMode, shareMode);

        const std::set<uint32_t> grouped = groupedIndices();
        for (uint32_t i = 0; i < 36; ++i) {
            SCOPED_TRACE(i);
            VelResourceEntry* entry = VelResourceManager::shared()->entry(i);
            // Each index named by a part group is expected to be held once. Indices 24 to 26 are
            // held five times, 6 follows the sound setting and 4 is held once whether grouped or
            // not; so index 25 expects 5 even if it is also grouped.
            int32_t expected = grouped.count(i) ? 1 : 0;
            if (i >= 24 && i <= 26)
                expected = 5;
            if (i == 6)
                expected = sound;
            // The processor scene the end part takes itself: read with the
            // preload, held until the end part is left.
            if (i == 4)
                expected = 1;
            EXPECT_EQ(entry->useCount(), expected);
            // Loaded and prepared must match exactly whether the entry is held: a positive count
            // means both, a zero count means neither.
            EXPECT_EQ(entry->object() != nullptr, expected > 0) << "loaded from the generated set";
            EXPECT_EQ(entry->isPrepared(), expected > 0) << "ready before any part starts";
        }
        // Scenes' and meshes' own textures too: no part's first frame
        // uploads anything.
        size_t textures = 0;
        // Null slots and textures already present before the preload are skipped, so only the
        // preload's own textures are counted, and each of them must already have a GL name.
        for (const VelTexture* texture : textureContainer()) {
            if (!texture || before.count(texture))
                continue;
            ++textures;
            EXPECT_NE(texture->glName(), 0u) << (texture->name() ? *texture->name() : std::string("(unnamed)"));
        }
        EXPECT_GT(textures, 20u);
        // Preferences are destroyed and the frame counter reset so the second pass starts exactly
        // as the first did; stopping the app must also drop the shared resource manager.
        stopApp();
        AppPreferences::destroy();
        EXPECT_EQ(VelResourceManager::shared(), nullptr);
        frame = 0;
    }
}


// Sound 1 plays the music from memory and sound 2 streams it from file; both runs must behave the
// same apart from streamsFromFile.
TEST_F(ApplicationResources, TheMusicPlaysAtItsVolumeFromTheStartAndStopsWithTheReport)
{
    for (int32_t sound : {1, 2}) {
        SCOPED_TRACE(sound);
        ASSERT_TRUE(startApp({"-sound", std::to_string(sound), "-musicvolume", "40"}));
        stepTo(2);
        // On the preload frame no music exists yet; it appears one step later, when the start
        // activity is current.
        EXPECT_EQ(app->music(), nullptr);
        step();
        ASSERT_EQ(app->currentActivityId(), Application::ActivityStart);
        ASSERT_NE(app->music(), nullptr);
        EXPECT_EQ(app->music()->streamsFromFile(), sound == 2);
        ASSERT_NE(audioManager, nullptr);
        ASSERT_EQ(audioManager->channels().size(), 1u);
        VelAudioChannel* channel = audioManager->channels()[0];
        EXPECT_EQ(channel->isPlaying(), 1);
        // The fixed value is 0x6666, which matches a -musicvolume of 40 as 0.4 × 65535 = 26214 =
        // 0x6666.
        EXPECT_EQ(VelAudioChannel::volumeToFixed(channel->volume()), 0x6666u);

        stepTo(60);
        VelKey key = escapeKey();
        app->keyDown(&key);
        step();
        ASSERT_EQ(app->currentActivityId(), Application::ActivityReport);
        // Entering the report must release the music and free its one channel.
        EXPECT_EQ(app->music(), nullptr);
        EXPECT_TRUE(audioManager->channels().empty());

        stopApp();
        // Stopping the app must also remove the audio manager singleton.
        EXPECT_EQ(VelAudioManager::instance(), nullptr);
        AppPreferences::destroy();
        frame = 0;
    }
}

TEST_F(ApplicationResources, AStandInTakesItsGroupPreparedAndLeavingReleasesIt)
{
    ASSERT_TRUE(startApp({"-sound", "0"}));
    // By frame 1200 the highways part must be current.
    stepTo(1200);
    ASSERT_EQ(app->currentActivityId(), Application::ActivityHighways);
    auto* road = dynamic_cast<VelTexture*>(VelResourceManager::shared()->entry(35)->object());
    ASSERT_NE(road, nullptr);
    EXPECT_NE(road->glName(), 0u) << "prepared on the part's first frame";
    EXPECT_TRUE(VelResourceManager::shared()->entry(28)->isPrepared());

    // A weak reference lets the test see that the part object is destroyed once it is left,
    // without keeping it alive itself.
    const VelWeak<VelActivity> part(VelActivity::current());
    VelKey key = escapeKey();
    app->keyDown(&key);
    step();
    EXPECT_EQ(part.get(), nullptr) << "the part object is destroyed";
    for (uint32_t i : {28u, 29u, 35u})
        EXPECT_EQ(useCount(i), 0) << i;
    // Indices 24 to 26 fall from the five references they had at preload to four, so exactly one
    // of each was the part's.
    for (uint32_t i : {24u, 25u, 26u})
        EXPECT_EQ(useCount(i), 4) << i;
    EXPECT_EQ(VelResourceManager::shared()->entry(35)->object(), nullptr) << "nobody holds it any more";
}

TEST_F(ApplicationResources, CounterShowsTheRateAtFourPointThreePercentOfTheShorterSide)
{
    ASSERT_TRUE(startApp({"-sound", "0", "-fps"}));
    ASSERT_NE(app->fpsFont(), nullptr);
    ASSERT_NE(app->fpsText(), nullptr);
    // A rate is only shown after more than a second of frames, and the rig's stepping gives
    // exactly 30.0.
    stepTo(50);  // more than a whole second of drawn frames
    EXPECT_EQ(app->fpsText()->toStdString(0), "30.0 fps");

    struct Size {
        float width, height, lineHeight;
    };
    // The scaled line height is 4.3% of the shorter display side: 360 × 0.043 = 15.48 for both
    // 640×360 and 360×640, and 1080 × 0.043 = 46.44 for 1920×1080.
    for (const Size& s : {Size{640, 360, 15.48f}, Size{360, 640, 15.48f}, Size{1920, 1080, 46.44f}}) {
        setDisplaySize(s.width, s.height);
        app->displaySizeChanged(640, 360, 1, s.width, s.height, 1);
        EXPECT_NEAR(app->fpsFont()->lineHeight() * app->fpsTextStyle()->scaleY(), s.lineHeight, 1e-3f);
    }

    VelKey key = escapeKey();
    app->keyDown(&key);
    step();
    ASSERT_EQ(app->currentActivityId(), Application::ActivityReport);
    EXPECT_EQ(app->reporter()->features(), 0) << "no counter on the report page";
    // The report page draws no counter, and updating the reporter there yields 0.
    EXPECT_EQ(app->reporter()->update(app, 0.03), 0);
}

TEST_F(ApplicationResources, WithoutItsFontThereIsNoCounterAndTheShowRuns)
{
    std::string list = generatedResourceList();
    const size_t font = list.find("\"fps_report\"");
    ASSERT_NE(font, std::string::npos);
    // The 12 replaced characters are exactly "fps_report" with its quotes, so the list points the
    // counter at a font that does not exist.
    list.replace(font, 12, "\"no_such_font\"");
    const OtherDataSet data(&list);
    setDataDirectory(data.path().c_str());
    ASSERT_TRUE(startApp({"-sound", "0", "-fps"}));
    EXPECT_EQ(app->fpsFont(), nullptr);
    EXPECT_EQ(app->fpsText(), nullptr);
    EXPECT_NE(app->reporter(), nullptr) << "the report still counts the parts";
    stepTo(60);
    EXPECT_EQ(app->currentActivityId(), Application::ActivityTitle);
    // Resizing must still work without the counter's font.
    setDisplaySize(1920, 1080);
    app->displaySizeChanged(640, 360, 1, 1920, 1080, 1);
}

// The report says what became of the sound, not what was set: off, played
// or streamed (with how short the music falls), or not played and why, as
// the user was told at load.
TEST_F(ApplicationResources, TheReportSaysWhatBecameOfTheSound)
{
    struct Case {
        const char* sound;
        const char* music;  // in test_sounds/; null: the generated music
        std::string line;
    };
    // short.wav is written below from 20000 bytes of WAV data, and this is the line the report is
    // expected to give for it.
    const std::string shortLine = "data/test_sounds/short.wav: 2.5 s of music for a 219 s show";
    const Case cases[] = {
        {"0", nullptr, "sound: disabled\n"},
        {"1", nullptr, "sound: played from memory\n"},
        {"2", nullptr, "sound: streamed from file\n"},
        {"1", "short.wav", "sound: played from memory (" + shortLine + ")\n"},
        {"2", "short.wav", "sound: streamed from file (" + shortLine + ")\n"},
        {"1", "absent.ogg", "sound: not played (data/test_sounds/absent.ogg: missing)\n"},
        {"2", "headers.ogg", "sound: not played (data/test_sounds/headers.ogg: no sound in it)\n"},
    };
    // Warnings about data files are collected for the whole test and reset before each case, so no
    // case sees an earlier case's warnings.
    DataFileWarnings::install();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("-sound ") + c.sound + " " + (c.music ? c.music : "generated"));
        std::string list = generatedResourceList();
        if (c.music) {
            // The generated music's file entry is swapped for the case's file in test_sounds/;
            // absent.ogg is never written, so it is missing, and headers.ogg holds only headers.
            const std::string generated = "\"file_name\":\t\"wingdrift_music.ogg\"";
            const size_t at = list.find(generated);
            ASSERT_NE(at, std::string::npos);
            list.replace(at, generated.size(),
                         std::string(R"("folder": "test_sounds/", "file_name": ")") + c.music + "\"");
        }
        const OtherDataSet data(&list);
        const std::string sounds = data.path() + "/data/test_sounds/";
        std::filesystem::create_directories(sounds);
        std::ofstream(sounds + "short.wav", std::ios::binary) << veltest::wavBytes(20000);
        ASSERT_TRUE(veltest::writeOggHeadersOnly(sounds + "headers.ogg"));
        setDataDirectory(data.path().c_str());
        DataFileWarnings::reset();
        // Load warnings go to stderr; they are captured and thrown away to keep them out of the
        // test output.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(startApp({"-sound", c.sound, "-report"}));
        // Reset after start because the previous case left the counter at its last frame.
        frame = 0;
        stepTo(10);
        testing::internal::GetCapturedStderr();
        const std::string text = app->buildReportText(true, false, false);
        // The expected line must begin a line of the report, hence the leading newline.
        EXPECT_NE(text.find("\n" + c.line), std::string::npos) << text;
        stopApp();
        AppPreferences::destroy();
    }
    DataFileWarnings::uninstall();
    DataFileWarnings::reset();
}
