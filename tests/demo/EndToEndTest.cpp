// The whole program in-process on the offscreen driver with real GL, on a
// simulated 30 Hz clock: the platform, the demo application, the stand-in
// parts and the generated data set.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DemoAppRig.h"
#include "ProgramHost.h"
#include "SimulatedClockBackend.h"
#include "app/VelAppReporter.h"
#include "audio/VelAudioChannel.h"
#include "audio/VelAudioManager.h"
#include "audio/VelSound.h"
#include "anim/VelPointUpdaters.h"
#include "anim/VelProgress.h"
#include "app/VelActivity.h"
#include "demo/CrashTunnel.h"
#include "demo/Credits.h"
#include "demo/DemoHost.h"
#include "demo/EndPart.h"
#include "demo/Greetings.h"
#include "demo/Highways.h"
#include "demo/Launcher.h"
#include "demo/LauncherApp.h"
#include "demo/Report.h"
#include "demo/Scream.h"
#include "demo/SetupReport.h"
#include "demo/Title.h"
#include "io/VelFilePath.h"
#include "math/VelRandomizer.h"
#include "platform/VelFileRequester.h"
#include "platform/VelPlatform.h"
#include "platform/VelSDLBackend.h"
#include "ui/VelUICheckBox.h"
#include "support/GLTestContext.h"
#include "support/JSONTestUtil.h"
#include "support/TempConfigHome.h"

using namespace demotest;

namespace {

// The line every start that gets a GL context writes; the offscreen
// driver takes the interval.
const std::string kSwapIntervalLine = "wingdrift: swap interval 1 asked, 1 in effect\n";

// What the run showed, frame by frame.
struct Recording {
    // Index = frame number: the demo's activity (0 in launcher frames) and
    // the application's mode.
    std::vector<int32_t> ids{0};
    std::vector<int16_t> modes{0};
    std::vector<uint32_t> glErrors;
    std::vector<uint32_t> sections;
    bool audioManagerSeen = false;
    // Per frame: music channels listed, and how many of them play.
    std::vector<std::pair<uint32_t, uint32_t>> channels{{0, 0}};
    // Frames whose picture is read back, and the pictures (RGBA, bottom row
    // first).
    std::set<int32_t> pixelFrames;
    std::map<int32_t, std::vector<unsigned char>> pictures;
    std::map<int32_t, SDL_Keycode> keys;
    // A key pushed, or a picture read back, this many frames after the
    // demo's activity became current.
    struct Cue {
        int32_t id;
        int32_t after;
        SDL_Keycode key;  // 0: a picture
    };
    std::vector<Cue> cues;
    // The first frame on which the launcher shows its screen.
    int32_t launcherShownFrame = -1;
    // The frame on which the left button clicks the launcher's "save
    // settings" box, and the box's state then and on the last launcher frame.
    int32_t clickFrame = -1;
    bool saveSettingsAtClick = false;
    bool saveSettingsAtEnd = false;
    // The end part's scroll time and its counter on its last frame.
    float scrollSeconds = -1.0f;
    int32_t shownCount = -1;
    int32_t butterflyTotal = -1;
    // The report page's text.
    std::string reportText;
    // The performance column as the application builds it at the end.
    std::string performanceText;
    // The preferences file after the run; empty when there is none.
    std::string preferencesText;
    double seconds = 0.0;
};

// The offscreen driver keeps a window's GL surface at its creation size
// (320 x 180) whatever size the window gets later, so the runs use that
// size.
constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 180;
constexpr uint32_t kShowSeed = 20230914;

void pushClick(int32_t x, int32_t y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
    event.type = SDL_MOUSEBUTTONUP;
    event.button.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

// Records a frame of either application after its step; the frame's
// number.
int32_t recordFrame(Recording& rec, const VelApplication& app, std::map<int32_t, int32_t>& firstFrames)
{
    const int32_t frame = static_cast<int32_t>(rec.ids.size());
    const bool demo = app.mode() == VelApplication::ModeDemo;
    const int32_t id = demo ? app.currentActivityId() : 0;
    rec.ids.push_back(id);
    rec.modes.push_back(app.mode());
    if (demo)
        firstFrames.emplace(id, frame);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
        rec.glErrors.push_back(static_cast<uint32_t>(frame));
    bool picture = rec.pixelFrames.count(frame) > 0;
    for (const Recording::Cue& cue : rec.cues) {
        const auto first = firstFrames.find(cue.id);
        if (!demo || first == firstFrames.end() || frame != first->second + cue.after)
            continue;
        if (cue.key)
            ProgramHost::pushKeyPress(cue.key);
        else
            picture = true;
    }
    if (picture) {
        std::vector<unsigned char>& bytes = rec.pictures[frame];
        bytes.resize(static_cast<size_t>(kFrameWidth) * kFrameHeight * 4);
        glReadPixels(0, 0, kFrameWidth, kFrameHeight, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    }
    if (auto key = rec.keys.find(frame); key != rec.keys.end())
        ProgramHost::pushKeyPress(key->second);
    return frame;
}

class RecordingApp : public Application {
public:
    explicit RecordingApp(Recording& recording) : rec_(recording) {}

    int start(const std::vector<std::string>* arguments) override
    {
        const int result = Application::start(arguments);
        // The parts' effects repeat from run to run.
        if (VelRandomizer* shared = VelRandomizer::shared())
            shared->setSeed(kShowSeed);
        return result;
    }

    int8_t step() override
    {
        const int8_t result = Application::step();
        recordFrame(rec_, *this, firstFrames_);
        recordAudio();
        if (auto* part = dynamic_cast<EndPart*>(VelActivity::current())) {
            if (const VelPoint1FUpdater* scroll = part->scrollUpdater())
                rec_.scrollSeconds = scroll->transition()->progress()->duration() / scroll->speed();
            rec_.shownCount = part->shownCount();
            rec_.butterflyTotal = part->butterflyTotal();
        }
        if (auto* report = dynamic_cast<Report*>(VelActivity::current()))
            rec_.reportText = report->reportText();
        return result;
    }

    int stop() override
    {
        if (reporter()) {
            for (uint32_t i = 0; i < reporter()->sectionCount(); ++i)
                rec_.sections.push_back(reporter()->section(i)->id);
            rec_.performanceText = buildReportText(false, true, true);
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

    Recording& rec_;
    std::map<int32_t, int32_t> firstFrames_;
};

class RecordingLauncher : public LauncherApp {
public:
    explicit RecordingLauncher(Recording& recording) : rec_(recording) {}

    int8_t step() override
    {
        const int8_t result = LauncherApp::step();
        const int32_t frame = recordFrame(rec_, *this, firstFrames_);
        if (rec_.launcherShownFrame < 0 && currentActivityId() == ActivityShow)
            rec_.launcherShownFrame = frame;
        const VelUICheckBox* box = launcher() ? launcher()->saveSettingsCheckBox() : nullptr;
        if (!box)
            return result;
        rec_.saveSettingsAtEnd = box->isChecked();
        if (frame == rec_.clickFrame) {
            rec_.saveSettingsAtClick = box->isChecked();
            const VelPoint2F origin = box->absoluteOrigin();
            pushClick(static_cast<int32_t>(origin.x() + box->frame().width() / 2),
                      static_cast<int32_t>(origin.y() + box->frame().height() / 2));
        }
        return result;
    }

private:
    Recording& rec_;
    std::map<int32_t, int32_t> firstFrames_;
};

// The demo's host reading the build tree's data set, with recording
// applications.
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
        if (mode == VelApplication::ModeLauncher)
            return new RecordingLauncher(rec_);
        if (mode == VelApplication::ModeDemo)
            return new RecordingApp(rec_);
        return DemoHost::createApplication(mode);
    }

private:
    Recording& rec_;
    std::string dataParent_;
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    recording.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("run of %zu frames: %.1f s\n", recording.ids.size() - 1, recording.seconds);
    recording.preferencesText = readFile(buildFilePath("vpf", {preferencesDirectory, AppPreferences::BaseName}));
    dataDirectory = savedData;
    return status;
}

int32_t firstFrameOf(const Recording& rec, int32_t id)
{
    const auto found = std::find(rec.ids.begin(), rec.ids.end(), id);
    return found == rec.ids.end() ? -1 : static_cast<int32_t>(found - rec.ids.begin());
}

int32_t firstFrameInMode(const Recording& rec, int16_t mode)
{
    const auto found = std::find(rec.modes.begin(), rec.modes.end(), mode);
    return found == rec.modes.end() ? -1 : static_cast<int32_t>(found - rec.modes.begin());
}

// Distinct colours and the brightest channel of a picture.
std::pair<size_t, int> colourStats(const std::vector<unsigned char>& bytes)
{
    std::set<uint32_t> colours;
    int brightest = 0;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        colours.insert(static_cast<uint32_t>(bytes[i]) << 16 | bytes[i + 1] << 8 | bytes[i + 2]);
        brightest = std::max({brightest, int(bytes[i]), int(bytes[i + 1]), int(bytes[i + 2])});
    }
    return {colours.size(), brightest};
}

// The share of pixels with a colour channel above 32.
double litShare(const std::vector<unsigned char>& bytes)
{
    size_t lit = 0;
    for (size_t i = 0; i < bytes.size(); i += 4)
        lit += std::max({bytes[i], bytes[i + 1], bytes[i + 2]}) > 32 ? 1 : 0;
    return static_cast<double>(lit) / static_cast<double>(bytes.size() / 4);
}

// The mean absolute difference of the colour channels, 0-255.
double meanDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c)
            sum += std::abs(int(a[i + c]) - int(b[i + c]));
    }
    return sum / static_cast<double>(a.size() / 4 * 3);
}

// The pixel at x and y counted from the bottom left.
std::array<int, 3> pixelAt(const std::vector<unsigned char>& bytes, int x, int y)
{
    const size_t i = (static_cast<size_t>(y) * kFrameWidth + x) * 4;
    return {bytes[i], bytes[i + 1], bytes[i + 2]};
}

// Writes a picture for a look: /tmp/wingdrift-e2e/<name>.ppm.
void savePicture(const std::vector<unsigned char>& bytes, const std::string& name)
{
    std::filesystem::create_directories("/tmp/wingdrift-e2e");
    std::ofstream out("/tmp/wingdrift-e2e/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << kFrameWidth << ' ' << kFrameHeight << "\n255\n";
    for (int y = kFrameHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const size_t i = (static_cast<size_t>(y) * kFrameWidth + x) * 4;
            out.write(reinterpret_cast<const char*>(&bytes[i]), 3);
        }
    }
}

// The fake file requester's choice.
std::string chosenReportDrawer;

VelFileRequestOutcome chooseReportFile(const VelFileRequest&, std::string* drawer, std::string* file)
{
    *drawer = chosenReportDrawer;
    *file = "report.txt";
    return VelFileRequestOutcome::Chosen;
}

// The parts' set-up reports, whose misses count every warning of a part.
std::array<SetupReport*, 6> partReports()
{
    return {&Title::report(), &Highways::report(), &CrashTunnel::report(),
            &Credits::report(), &Scream::report(), &Greetings::report()};
}

class EndToEnd : public ::testing::Test {
protected:
    // The GL driver stays loaded past the platform's shutdown, so the leak
    // check sees only our objects.
    void SetUp() override
    {
        ASSERT_TRUE(veltest::ensureGLContext());
        SetupReport::setStrict(true);
        for (SetupReport* report : partReports())
            report->clear();
    }
    void TearDown() override
    {
        SetupReport::setStrict(false);
        setFileRequesterRunner(nullptr);
    }
};

}  // namespace

TEST_F(EndToEnd, TheWholeShowRunsItsPartsOnTimeAndEndsOnEscapeInTheReport)
{
    Recording rec;
    constexpr size_t kParts = std::size(kPartSwitches);
    // The end scroller's one pass: 2 s and 86.42 s of scrolling at 16:9.
    constexpr int32_t kEndPartFrames = static_cast<int32_t>(88.42 * 30);
    int32_t middles[kParts];
    for (size_t i = 0; i < kParts; ++i) {
        const PartSwitch& s = kPartSwitches[i];
        rec.pixelFrames.insert(s.frame + 40);
        rec.pixelFrames.insert(s.frame - 1);
        const int32_t end = i + 1 < kParts ? kPartSwitches[i + 1].frame : s.frame + kEndPartFrames;
        middles[i] = (s.frame + end) / 2;
        rec.pixelFrames.insert(middles[i]);
    }
    const veltest::TempDir reportDir;
    chosenReportDrawer = reportDir.path();
    setFileRequesterRunner(chooseReportFile);
    rec.cues = {{Application::ActivityReport, 30, SDLK_s},
                {Application::ActivityReport, 30, 0},
                {Application::ActivityReport, 40, SDLK_ESCAPE}};
    testing::internal::CaptureStderr();
    const int status =
        runProgram(rec, {"-window", "-width", "320", "-height", "180", "-launcher", "0", "-noloop", "-report",
                         "-sound", "0"});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, kSwapIntervalLine) << "no warning over the whole show";
    for (const SetupReport* report : partReports()) {
        EXPECT_EQ(report->misses(), 0u) << report->part();
        for (const std::string& line : report->reported())
            ADD_FAILURE() << report->part() << ": " << line;
    }

    for (const PartSwitch& s : kPartSwitches)
        EXPECT_EQ(firstFrameOf(rec, s.id), s.frame) << s.id;
    const int32_t reportFrame = firstFrameOf(rec, Application::ActivityReport);
    EXPECT_NEAR(reportFrame - 3920, kEndPartFrames, 2);
    // The Escape is handled before the next frame, which quits.
    EXPECT_EQ(static_cast<int32_t>(rec.ids.size()) - 1, reportFrame + 40 + 2);
    EXPECT_TRUE(rec.glErrors.empty()) << "first at frame " << rec.glErrors.front();
    EXPECT_EQ(rec.sections, (std::vector<uint32_t>{4, 5, 6, 7, 8, 9, 10}));
    EXPECT_FALSE(rec.audioManagerSeen);

    for (size_t i = 0; i < kParts; ++i) {
        const PartSwitch& s = kPartSwitches[i];
        SCOPED_TRACE(s.id);
        const auto [colours, brightest] = colourStats(rec.pictures.at(s.frame + 40));
        std::printf("part %d, frame %d: %zu colours, brightest %d, lit %.3f; middle %d lit %.3f\n", s.id,
                    s.frame + 40, colours, brightest, litShare(rec.pictures.at(s.frame + 40)), middles[i],
                    litShare(rec.pictures.at(middles[i])));
        savePicture(rec.pictures.at(s.frame + 40), "part" + std::to_string(i + 1) + "_start");
        savePicture(rec.pictures.at(middles[i]), "part" + std::to_string(i + 1) + "_middle");
        // A part shows a picture, not a flat or black frame.
        EXPECT_GE(colours, 16u);
        EXPECT_GE(brightest, 64);
        // Early in the end scroller only its hint shows (checked below).
        if (s.id != Application::ActivityEndPart) {
            EXPECT_GE(litShare(rec.pictures.at(s.frame + 40)), 0.05);
        }
        EXPECT_GE(litShare(rec.pictures.at(middles[i])), 0.05);
        // Every switch after the first cut follows a fade-out to black.
        if (s.id >= Application::ActivityCrashTunnel) {
            EXPECT_LE(colourStats(rec.pictures.at(s.frame - 1)).second, 25) << "frame " << s.frame - 1;
        }
    }
    // No two parts look alike.
    for (size_t i = 0; i < kParts; ++i) {
        for (size_t j = i + 1; j < kParts; ++j) {
            const double difference = meanDifference(rec.pictures.at(middles[i]), rec.pictures.at(middles[j]));
            EXPECT_GE(difference, 8.0) << "parts " << i + 1 << " and " << j + 1;
        }
    }

    // The end scroller runs out 2 s and its scroll time after it began,
    // having counted every butterfly but the launcher's.
    const int32_t endFrame = firstFrameOf(rec, Application::ActivityEndPart);
    ASSERT_GT(rec.scrollSeconds, 0.0f);
    std::printf("end scroller: %.3f s of scrolling\n", rec.scrollSeconds);
    EXPECT_NEAR(reportFrame - endFrame, (2.0 + rec.scrollSeconds) * 30.0, 2.0);
    // The length the music is checked against at load.
    EXPECT_NEAR(Application::kShowSeconds, kPartSwitches[std::size(kPartSwitches) - 1].pointTime + 2.0 + rec.scrollSeconds,
                0.05);
    EXPECT_EQ(rec.shownCount, 79);
    EXPECT_EQ(rec.butterflyTotal, 79);
    // Early on the backdrop still hides the scene: below the hint at the
    // top the frame is near black.
    const std::vector<unsigned char>& early = rec.pictures.at(endFrame + 40);
    int belowHint = 0;
    for (int y = 0; y < kFrameHeight * 3 / 4; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const std::array<int, 3> p = pixelAt(early, x, y);
            belowHint = std::max({belowHint, p[0], p[1], p[2]});
        }
    }
    EXPECT_LE(belowHint, 12);

    // S saved the page's text through the requester, byte for byte.
    const std::string saved = readFile(reportDir.file("report.txt"));
    EXPECT_EQ(saved, rec.reportText);
    EXPECT_EQ(saved.rfind("Wingdrift 1.3.0 (Sep 14 2023)\n", 0), 0u) << saved;
    EXPECT_NE(saved.find("\n----------------\n\n"), std::string::npos);
    const char* const partLines[] = {
        "part 1 (title scenes): 30.0 fps\n", "part 2 (highways): 30.0 fps\n", "part 3 (tunnel): 30.0 fps\n",
        "part 4 (credits): 30.0 fps\n",      "part 5 (scream): 30.0 fps\n",   "part 6 (greetings): 30.0 fps\n",
        "part 7 (end scroller): 30.0 fps\n", "\naverage: 30.0 fps\n",
    };
    for (const char* line : partLines)
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    EXPECT_TRUE(saved.size() > 2 && saved.compare(saved.size() - 2, 2, "\n\n") == 0);
    // The page's green background, between the columns.
    const std::vector<unsigned char>& page = rec.pictures.at(reportFrame + 30);
    savePicture(page, "report");
    const std::array<int, 3> background = pixelAt(page, kFrameWidth / 2 - 8, kFrameHeight / 2);
    EXPECT_LE(background[0], 2);
    EXPECT_NEAR(background[1], 0.15 * 255, 2);
    EXPECT_LE(background[2], 2);
    const std::array<int, 3> band = pixelAt(page, kFrameWidth - 4, 3);
    EXPECT_LE(band[0], 2);
    EXPECT_NEAR(band[1], 0.1 * 255, 2);
    EXPECT_LE(band[2], 2);

    // The performance column rates every part, and their average, at the
    // clock's 30 frames a second.
    for (const char* prefix : {"part 1 (", "part 2 (", "part 3 (", "part 4 (", "part 5 (", "part 6 (",
                                     "part 7 (", "average"}) {
        const size_t at = rec.performanceText.find(std::string("\n") + prefix);
        ASSERT_NE(at, std::string::npos) << prefix << " in\n" << rec.performanceText;
        const size_t colon = rec.performanceText.find(": ", at);
        const double fps = std::atof(rec.performanceText.c_str() + colon + 2);
        EXPECT_GE(fps, 29.9) << prefix;
        EXPECT_LE(fps, 30.1) << prefix;
    }
}

TEST_F(EndToEnd, TheLauncherSavesTheSettingsAndStartsTheDemoOnReturn)
{
    Recording rec;
    rec.clickFrame = 20;
    rec.keys[30] = SDLK_RETURN;
    // The test above plays the whole show; this run leaves once the first
    // part is current.
    rec.cues = {{Application::ActivityTitle, 3, SDLK_ESCAPE}, {Application::ActivityReport, 5, SDLK_ESCAPE}};
    const int status =
        runProgram(rec, {"-window", "-width", "640", "-height", "360", "-launcher", "1", "-noloop", "-report",
                         "-sound", "0"});
    EXPECT_EQ(status, 0);
    EXPECT_GE(rec.launcherShownFrame, 1);
    EXPECT_LE(rec.launcherShownFrame, 3);
    EXPECT_FALSE(rec.saveSettingsAtClick);
    EXPECT_TRUE(rec.saveSettingsAtEnd);
    // Return came after frame 30's step; the demo is installed at the end
    // of the launcher's last frame and steps from the next.
    const int32_t demoFrame = firstFrameInMode(rec, VelApplication::ModeDemo);
    EXPECT_GT(demoFrame - 1, 30);
    EXPECT_LE(demoFrame - 1, 32);
    EXPECT_EQ(std::count(rec.modes.begin(), rec.modes.end(), VelApplication::ModeLauncher), demoFrame - 1);
    // From its own first step the demo keeps its times.
    EXPECT_EQ(firstFrameOf(rec, Application::ActivityTitle) - demoFrame + 1, kPartSwitches[0].frame);
    EXPECT_GT(firstFrameOf(rec, Application::ActivityReport), 0);
    EXPECT_TRUE(rec.glErrors.empty()) << "first at frame " << rec.glErrors.front();

    const veltest::JSONPtr file = veltest::parseJSON(rec.preferencesText.c_str());
    const cJSON* prefs = cJSON_GetObjectItemCaseSensitive(file.get(), "preferences");
    ASSERT_NE(prefs, nullptr) << rec.preferencesText;
    const std::pair<const char*, const char*> saved[] = {
        {"first_app_start", "false"}, {"window_size", "[640,360]"}, {"fullscreen", "false"},
        {"sound", "0"},           {"report", "true"},          {"looped_end_scroller", "false"},
        {"launcher", "true"},
    };
    for (const auto& [key, value] : saved)
        EXPECT_EQ(veltest::printJSON(cJSON_GetObjectItemCaseSensitive(prefs, key)), value) << key;
}

TEST_F(EndToEnd, EscapeDuringTheFadeOutShowsTheReportNotBlack)
{
    Recording rec;
    rec.keys[1738] = SDLK_ESCAPE;
    rec.pixelFrames.insert(1739);
    rec.pixelFrames.insert(1760);
    rec.cues = {{Application::ActivityReport, 30, SDLK_ESCAPE}};
    const int status =
        runProgram(rec, {"-window", "-width", "320", "-height", "180", "-launcher", "0", "-noloop", "-report",
                         "-sound", "0"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(firstFrameOf(rec, Application::ActivityReport), 1739);
    EXPECT_EQ(firstFrameOf(rec, Application::ActivityCrashTunnel), -1);
    EXPECT_EQ(rec.sections, (std::vector<uint32_t>{4, 5}));
    for (int32_t frame : {1739, 1760}) {
        const auto [colours, brightest] = colourStats(rec.pictures.at(frame));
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
        EXPECT_EQ(err, kSwapIntervalLine + "wingdrift: the resource list " + data.path() +
                           "/data/res.vrs cannot be used: " + c.reason + "\n");
        EXPECT_EQ(rec.ids.size(), 1u) << "no frame ran";
        EXPECT_EQ(VelAudioManager::instance(), nullptr);
    }
}

TEST_F(EndToEnd, WithSoundTheMusicPlaysFromTheStartUntilTheReport)
{
    Recording rec;
    rec.keys[100] = SDLK_ESCAPE;
    rec.cues = {{Application::ActivityReport, 10, SDLK_ESCAPE}};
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
