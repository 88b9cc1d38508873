// The whole program in-process on the offscreen driver with real GL, on a
// simulated 30 Hz clock: the platform, the demo application, the stand-in
// parts and the generated data set.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DemoAppRig.h"
#include "SimulatedClockBackend.h"
#include "app/VelAppReporter.h"
#include "audio/VelAudioChannel.h"
#include "audio/VelAudioManager.h"
#include "audio/VelSound.h"
#include "demo/DemoHost.h"
#include "io/VelFilePath.h"
#include "platform/VelPlatform.h"
#include "platform/VelSDLBackend.h"
#include "support/GLTestContext.h"
#include "support/TempConfigHome.h"

using namespace demotest;

namespace {

// What the run showed, frame by frame.
struct Recording {
    std::vector<int32_t> ids{0};  // index = frame number
    std::vector<uint32_t> glErrors;
    // Per pixel frame: distinct colours and the brightest channel in the frame.
    std::map<int32_t, std::pair<size_t, int>> frameStats;
    std::vector<uint32_t> sections;
    bool audioManagerSeen = false;
    // Per frame: music channels listed, and how many of them play.
    std::vector<std::pair<uint32_t, uint32_t>> channels{{0, 0}};
    // Frames whose picture is measured.
    std::set<int32_t> pixelFrames;
    std::map<int32_t, SDL_Keycode> keys;
    // An Escape this many frames after the report became current.
    int32_t escapeIntoReport = -1;
};

// The offscreen driver keeps a window's GL surface at its creation size
// (320 x 180) whatever size the window gets later, so the runs use that
// size.
constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 180;

class RecordingApp : public Application {
public:
    explicit RecordingApp(Recording& recording) : rec_(recording) {}

    int8_t step() override
    {
        const int8_t result = Application::step();
        const int32_t frame = static_cast<int32_t>(rec_.ids.size());
        rec_.ids.push_back(currentActivityId());
        if (const GLenum error = glGetError(); error != GL_NO_ERROR)
            rec_.glErrors.push_back(static_cast<uint32_t>(frame));
        if (rec_.pixelFrames.count(frame)) {
            recordFrameStats(frame);
        }
        recordAudio();
        if (rec_.escapeIntoReport >= 0 && currentActivityId() == ActivityReport && reportSince_ < 0)
            reportSince_ = frame;
        if (reportSince_ >= 0 && frame == reportSince_ + rec_.escapeIntoReport)
            SimulatedClockBackend::pushKey(SDLK_ESCAPE);
        if (auto key = rec_.keys.find(frame); key != rec_.keys.end())
            SimulatedClockBackend::pushKey(key->second);
        return result;
    }

    int stop() override
    {
        if (reporter()) {
            for (uint32_t i = 0; i < reporter()->sectionCount(); ++i)
                rec_.sections.push_back(reporter()->section(i)->id);
        }
        return Application::stop();
    }

private:
    void recordAudio()
    {
        VelAudioManager* manager = VelAudioManager::instance();
        rec_.audioManagerSeen = rec_.audioManagerSeen || manager;
        uint32_t listed = 0, playing = 0;
        for (VelAudioChannel* channel : manager ? manager->channels() : std::vector<VelAudioChannel*>()) {
            ++listed;
            playing += channel->isPlaying() ? 1 : 0;
        }
        rec_.channels.emplace_back(listed, playing);
    }

    void recordFrameStats(int32_t frame)
    {
        frameBytes_.resize(static_cast<size_t>(kFrameWidth) * kFrameHeight * 4);
        glReadPixels(0, 0, kFrameWidth, kFrameHeight, GL_RGBA, GL_UNSIGNED_BYTE, frameBytes_.data());
        std::set<uint32_t> colours;
        int brightest = 0;
        for (size_t i = 0; i < frameBytes_.size(); i += 4) {
            colours.insert(static_cast<uint32_t>(frameBytes_[i]) << 16 | frameBytes_[i + 1] << 8 | frameBytes_[i + 2]);
            brightest = std::max({brightest, int(frameBytes_[i]), int(frameBytes_[i + 1]), int(frameBytes_[i + 2])});
        }
        rec_.frameStats[frame] = {colours.size(), brightest};
    }

    std::vector<unsigned char> frameBytes_;

    Recording& rec_;
    int32_t reportSince_ = -1;
};

// The demo's host reading the build tree's data set, with a recording demo.
class RecordingHost : public DemoHost {
public:
    RecordingHost(Recording& recording, const std::string& dataParent) : rec_(recording), dataParent_(dataParent) {}

    int32_t loadPreferences(const std::vector<std::string>* arguments) override
    {
        setDataDirectory(dataParent_.c_str());
        return DemoHost::loadPreferences(arguments);
    }
    VelApplication* createApplication(uint32_t mode) override
    {
        if (mode != VelApplication::ModeDemo)
            return DemoHost::createApplication(mode);
        return new RecordingApp(rec_);
    }

private:
    Recording& rec_;
    std::string dataParent_;
};

// Runs the program with the arguments on the data set below dataParent;
// its exit status.
int runProgram(Recording& recording, std::vector<std::string> arguments,
               const std::string& dataParent = WINGDRIFT_DATA_PARENT)
{
    veltest::TempConfigHome config;
    const std::string savedData = dataDirectory;
    SimulatedClockBackend backend;
    RecordingHost host(recording, dataParent);
    VelPlatform platform(backend, host);
    std::vector<char*> argv;
    std::string name = "wingdrift";
    argv.push_back(name.data());
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const auto started = std::chrono::steady_clock::now();
    const int status = platform.main(static_cast<int>(argv.size() - 1), argv.data());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("run of %zu frames: %.1f s\n", recording.ids.size() - 1, seconds);
    dataDirectory = savedData;
    return status;
}

int32_t firstFrameOf(const Recording& rec, int32_t id)
{
    const auto found = std::find(rec.ids.begin(), rec.ids.end(), id);
    return found == rec.ids.end() ? -1 : static_cast<int32_t>(found - rec.ids.begin());
}

class EndToEnd : public ::testing::Test {
protected:
    // The GL driver stays loaded past the platform's shutdown, so the leak
    // check sees only our objects.
    void SetUp() override { ASSERT_TRUE(veltest::ensureGLContext()); }
};

}  // namespace

TEST_F(EndToEnd, TheWholeShowRunsItsPartsOnTimeAndEndsOnEscapeInTheReport)
{
    Recording rec;
    for (const PartSwitch& s : kPartSwitches) {
        rec.pixelFrames.insert(s.frame + 40);
        rec.pixelFrames.insert(s.frame - 1);
    }
    rec.escapeIntoReport = 30;
    const int status =
        runProgram(rec, {"-window", "-width", "320", "-height", "180", "-launcher", "0", "-noloop", "-report",
                         "-sound", "0"});
    EXPECT_EQ(status, 0);

    for (const PartSwitch& s : kPartSwitches)
        EXPECT_EQ(firstFrameOf(rec, s.id), s.frame) << s.id;
    const int32_t reportFrame = firstFrameOf(rec, Application::ActivityReport);
    // Without looping the end scroller makes one pass: 2 s and 86.42 s of
    // scrolling at 16:9.
    EXPECT_NEAR(reportFrame - 3920, 88.42 * 30, 2);
    // The Escape is handled before the next frame, which quits.
    EXPECT_EQ(static_cast<int32_t>(rec.ids.size()) - 1, reportFrame + 30 + 2);
    EXPECT_TRUE(rec.glErrors.empty()) << "first at frame " << rec.glErrors.front();
    EXPECT_EQ(rec.sections, (std::vector<uint32_t>{4, 5, 6, 7, 8, 9, 10}));
    EXPECT_FALSE(rec.audioManagerSeen);

    for (const PartSwitch& s : kPartSwitches) {
        SCOPED_TRACE(s.id);
        const auto [colours, brightest] = rec.frameStats.at(s.frame + 40);
        std::printf("part %d, frame %d: %zu colours, brightest %d\n", s.id, s.frame + 40, colours, brightest);
        // A part shows a picture, not a flat or black frame.
        EXPECT_GE(colours, 16u);
        EXPECT_GE(brightest, 64);
        // Every switch after the first cut follows a fade-out to black.
        if (s.id >= Application::ActivityCrashTunnel) {
            EXPECT_LE(rec.frameStats.at(s.frame - 1).second, 25) << "frame " << s.frame - 1;
        }
    }
}

TEST_F(EndToEnd, EscapeDuringTheFadeOutShowsTheReportNotBlack)
{
    Recording rec;
    rec.keys[1738] = SDLK_ESCAPE;
    rec.pixelFrames.insert(1739);
    rec.pixelFrames.insert(1760);
    rec.escapeIntoReport = 30;
    const int status =
        runProgram(rec, {"-window", "-width", "320", "-height", "180", "-launcher", "0", "-noloop", "-report",
                         "-sound", "0"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(firstFrameOf(rec, Application::ActivityReport), 1739);
    EXPECT_EQ(firstFrameOf(rec, Application::ActivityCrashTunnel), -1);
    EXPECT_EQ(rec.sections, (std::vector<uint32_t>{4, 5}));
    for (int32_t frame : {1739, 1760}) {
        const auto [colours, brightest] = rec.frameStats.at(frame);
        std::printf("report, frame %d: %zu colours, brightest %d\n", frame, colours, brightest);
        EXPECT_GE(brightest, 64) << frame;
    }
    EXPECT_TRUE(rec.glErrors.empty());
}

TEST_F(EndToEnd, AnUnusableResourceListEndsTheRunWithOneLineNamingItAndWhy)
{
    std::string entries35;
    for (int i = 0; i < 35; ++i)
        entries35 += std::string(i ? "," : "") + "{\"file_name\": \"x\", \"type\": \"mesh\"}";
    const std::string lists[] = {"", "x", "{\"resources\": [" + entries35 + "]}", "{\"resources\": {}}"};
    struct Case {
        const std::string* list;  // null: no file
        const char* reason;
    };
    const Case cases[] = {
        {nullptr, "missing or unreadable"},
        {&lists[0], "empty"},
        {&lists[1], "not JSON"},
        {&lists[2], "35 entries instead of 36"},
        {&lists[3], "no \"resources\" list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const OtherDataSet data(c.list);
        Recording rec;
        testing::internal::CaptureStderr();
        const int status = runProgram(rec, {"-window", "-launcher", "0", "-sound", "1"}, data.path());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_EQ(err, "wingdrift: the resource list " + data.path() + "/data/res.vrs cannot be used: " +
                           c.reason + "\n");
        EXPECT_EQ(rec.ids.size(), 1u) << "no frame ran";
        EXPECT_EQ(VelAudioManager::instance(), nullptr);
    }
}

TEST_F(EndToEnd, WithSoundTheMusicPlaysFromTheStartUntilTheReport)
{
    Recording rec;
    rec.keys[100] = SDLK_ESCAPE;
    rec.escapeIntoReport = 10;
    const int status =
        runProgram(rec, {"-window", "-width", "320", "-height", "180", "-launcher", "0", "-noloop", "-report",
                         "-sound", "1"});
    EXPECT_EQ(status, 0);
    const int32_t reportFrame = firstFrameOf(rec, Application::ActivityReport);
    ASSERT_EQ(reportFrame, 101);
    for (int32_t frame = 1; frame < static_cast<int32_t>(rec.channels.size()); ++frame) {
        const bool playing = frame >= 3 && frame < reportFrame;
        EXPECT_EQ(rec.channels[frame].first, playing ? 1u : 0u) << frame;
        EXPECT_EQ(rec.channels[frame].second, playing ? 1u : 0u) << frame;
    }
    EXPECT_EQ(VelAudioManager::instance(), nullptr) << "gone with the demo";
    EXPECT_TRUE(rec.glErrors.empty());
}
