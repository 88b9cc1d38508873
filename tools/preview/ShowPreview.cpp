/*
 * Runs the whole program inside the process, through VelPlatform. ShowBackend draws into an
 * offscreen framebuffer on a simulated clock, and ShowHost hands the platform subclasses of the
 * launcher and the application. Those subclasses count frames in the shared Shots record after
 * each base step. They save pictures at chosen frames and push key presses to move the run along:
 * Return one second into the launcher, and Escape once the report has typed or the frame limit is
 * reached. render builds an argument list, runs the platform, restores the data directory, and
 * then checks the exit status, any save error and whether the report was saved.
 */
#include "ShowPreview.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "OffscreenFramebuffer.h"
#include "PartPreview.h"
#include "PictureFile.h"
#include "ProgramHost.h"
#include "SimulatedClockBackend.h"
#include "anim/VelTimeLine.h"
#include "anim/VelPointTrans.h"
#include "anim/VelPointUpdaters.h"
#include "app/VelDevice.h"
#include "app/VelScreenMode.h"
#include "demo/Application.h"
#include "demo/CrashTunnel.h"
#include "demo/DemoHost.h"
#include "demo/EndPart.h"
#include "demo/Greetings.h"
#include "demo/GreetzImageMesh.h"
#include "demo/LauncherApp.h"
#include "demo/Report.h"
#include "demo/ReportTextLabel.h"
#include "io/VelFilePath.h"
#include "math/VelRandomizer.h"
#include "platform/VelDisplayModes.h"
#include "platform/VelPlatform.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "scene/VelScene3DAction.h"

namespace {

// Return on the launcher after a second, as a user would.
constexpr double kLauncherSeconds = 1.0;
// Far beyond the show's 235-odd seconds: the run is given up then.
constexpr double kSecondsLimit = 400.0;
// Points within a part's span where the four evenly spread shots are taken: a 20 s span gives
// shots at 2, 7, 12 and 17 s.
constexpr double kFractions[4] = {0.10, 0.35, 0.60, 0.85};
// The greetings title is caught mid-blink, before the first greeting.
constexpr double kBlinkBeforeGreetings = 0.2;
// A tear shows once the picture has faded in, half a second after s.
constexpr double kFadeIn = 0.5;
// A greeting counts as torn only when its mesh distortion is above this value.
constexpr float kTornDistortion = 0.2f;
// The tunnel is caught while the first crash's sparks fly.
constexpr double kSecondsAfterCrash = 0.3;

// Maps ids from ActivityTitle to ActivityEndPart to names by their offset from ActivityTitle, so
// the table follows the order of those ids. Any id outside that range gives "other".
const char* partName(int32_t id)
{
    static const char* const names[] = {"title", "highways", "tunnel", "credits", "scream", "greetings", "endpart"};
    return id >= Application::ActivityTitle && id <= Application::ActivityEndPart
               ? names[id - Application::ActivityTitle]
               : "other";
}

// What the run has saved so far, shared by the launcher and the demo.
struct Shots {
    std::string outDir;
    std::vector<std::string>* written = nullptr;
    std::string* index = nullptr;
    std::string error;
    // The display's refresh rate: frames a second.
    int rate = 30;
    // Counts every step of both the launcher and the demo, so the frame-numbered file names sort
    // in show order.
    int frame = 0;
    bool reportSaved = false;

    // Rounds to the nearest frame: 1.0 s at 30 Hz gives 30, and 0.3 s at 60 Hz gives 18.
    int framesOf(double seconds) const { return int(std::lround(seconds * rate)); }

    // Writes the display's current size to <outDir>/<frame>_<name>.tga, so frame 42 and "launcher"
    // give 00042_launcher.tga. If the write fails, only the first failure is kept, and the file is
    // neither listed nor indexed.
    void save(const std::string& name, const std::string& shows)
    {
        char file[64];
        std::snprintf(file, sizeof file, "%05d_%s.tga", frame, name.c_str());
        VelDevice* device = VelDevice::instance();
        const int width = int(device->displayWidth());
        const int height = int(device->displayHeight());
        std::string failure;
        if (savePicture(outDir + "/" + file, width, height, &failure) != 0) {
            if (error.empty())
                error = failure;
            return;
        }
        written->push_back(outDir + "/" + file);
        *index += std::string(file) + ": " + shows + "\n";
    }
};

// The SDL backend on the simulated clock, drawing into a framebuffer of
// the show's size: the offscreen driver keeps the window's surface at its
// creation size. Its desktop is 1920 x 1080, so that the offscreen
// display's 1024 x 768 does not cut the window down.
class ShowBackend : public SimulatedClockBackend {
public:
    // The rate is passed to the simulated clock; width and height size the framebuffer made in
    // createContext.
    ShowBackend(int width, int height, int rate) : SimulatedClockBackend(rate), width_(width), height_(height) {}

    bool desktopMode(VelScreenMode* out) override
    {
        *out = VelScreenMode(1920, 1080, 32, screenModeIdForSize(1920, 1080));
        return true;
    }

    // The framebuffer is created after the base context, so its GL calls have a current context.
    // The context counts as created only if the framebuffer is complete.
    bool createContext(const char* title) override
    {
        if (!SimulatedClockBackend::createContext(title))
            return false;
        framebuffer_ = std::make_unique<OffscreenFramebuffer>(width_, height_);
        return framebuffer_->complete();
    }
    // The framebuffer is deleted while its context is current, before the base class tears the
    // context down.
    void destroyContext() override
    {
        if (framebuffer_ && makeCurrent())
            framebuffer_.reset();
        SimulatedClockBackend::destroyContext();
    }

private:
    int width_, height_;
    std::unique_ptr<OffscreenFramebuffer> framebuffer_;
};

class ShowLauncherApp : public LauncherApp {
public:
    explicit ShowLauncherApp(Shots& shots) : shots_(shots) {}

    // Reseeding after the base start replaces whatever seed start used, so the sprites repeat from
    // run to run.
    int start(const std::vector<std::string>* arguments) override
    {
        const int result = LauncherApp::start(arguments);
        // The launcher seeds its sprites from the time of day.
        VelRandomizer::initShared(true, 1);
        return result;
    }

    int8_t step() override
    {
        const int8_t result = LauncherApp::step();
        ++shots_.frame;
        // The equality test fires once, on the launcher's own frame number framesOf(1.0): 30 at 30
        // Hz.
        if (++frames_ == shots_.framesOf(kLauncherSeconds)) {
            shots_.save("launcher", "the launcher a second in: title, ticker and version on the left, the settings "
                                    "panel with START and QUIT on the right, the butterfly on the turning "
                                    "processor behind, faint light sprites");
            // Pressing Return after the picture is saved leaves the launcher, as a user pressing
            // it would.
            ProgramHost::pushKeyPress(SDLK_RETURN);
        }
        return result;
    }

private:
    Shots& shots_;
    int frames_ = 0;
};

class ShowApp : public Application {
public:
    explicit ShowApp(Shots& shots) : shots_(shots) {}

    int start(const std::vector<std::string>* arguments) override
    {
        const int result = Application::start(arguments);
        // Seeded after the start so that runs repeat.
        VelRandomizer::initShared(true, 1);
        return result;
    }

    // Runs after each base step. A change of activity resets all per-part counters, and partFrame_
    // is incremented before any test, so a part's first frame is 1.
    int8_t step() override
    {
        const int8_t result = Application::step();
        ++shots_.frame;
        const int32_t id = currentActivityId();
        if (id != partId_) {
            partId_ = id;
            partFrame_ = 0;
            nextShot_ = 0;
            // The span and the greetings start are read on the part's first frame, from the
            // activity that has just become current.
            span_ = spanOf(id);
            greetingsAt_ = greetingsStart();
            crashFrame_ = -1;
        }
        ++partFrame_;
        // spanOf gives 0 for the end part, so its span is worked out from the scroller on each
        // frame until it comes out positive.
        if (id == ActivityEndPart && span_ <= 0.0)
            span_ = endPartSpan();
        // A shot is taken when partFrame_ equals the frame of the next fraction. With a span of 20
        // s at 30 Hz, the first shot is at frame 60. nextShot_ stops the shots after four.
        if (id >= ActivityTitle && id <= ActivityEndPart && span_ > 0.0 && nextShot_ < 4 &&
            partFrame_ == shots_.framesOf(kFractions[nextShot_] * span_)) {
            char when[96];
            std::snprintf(when, sizeof when, "%s at %d %% of its %.2f s (%.2f s in): ", partName(id),
                          int(std::lround(kFractions[nextShot_] * 100)), span_,
                          double(partFrame_) / shots_.rate);
            shots_.save(partName(id), when + std::string(PartPreview::partShows(id)));
            ++nextShot_;
        }
        saveMoments(id);
        // The report is saved once. Escape then ends the run.
        if (id == ActivityReport && !shots_.reportSaved && reportTyped()) {
            shots_.save("report", "the report page typed out: two green columns (program, engine and machine; "
                                  "the parts' frame rates), the separator, the darker help band");
            shots_.reportSaved = true;
            ProgramHost::pushKeyPress(SDLK_ESCAPE);
        }
        // The limit is 400 * rate frames, which is 12000 at 30 Hz. From then on, Escape is pushed
        // on every step.
        if (shots_.frame >= shots_.framesOf(kSecondsLimit))
            ProgramHost::pushKeyPress(SDLK_ESCAPE);
        return result;
    }

private:
    // Moments the even spread of shots would miss.
    void saveMoments(int32_t id)
    {
        const double seconds = double(partFrame_) / shots_.rate;
        // Fires on the frame nearest to 0.2 s before the greetings begin. If they begin within 0.2
        // s of the part's start, that frame is not positive and no blink shot is taken.
        if (id == ActivityGreetings && greetingsAt_ >= 0.0 && !blinkSaved_ &&
            partFrame_ == shots_.framesOf(greetingsAt_ - kBlinkBeforeGreetings)) {
            shots_.save("greetings-blink", "greetings, " + PartPreview::secondsText(seconds) +
                                               " s in, 0.2 s before the first greeting: the small title top "
                                               "left blinking yellow, the picture still dark");
            blinkSaved_ = true;
        }
        // The dynamic_cast checks that the current activity really is a Greetings before its mesh
        // is read.
        const auto* greetings = id == ActivityGreetings ? dynamic_cast<Greetings*>(VelActivity::current()) : nullptr;
        // The torn shot goes to the first frame at least 0.5 s past the greetings start on which
        // the distortion exceeds 0.2.
        if (greetings && greetingsAt_ >= 0.0 && !tornSaved_ && seconds >= greetingsAt_ + kFadeIn &&
            greetings->imageMesh() && greetings->imageMesh()->distortion() > kTornDistortion) {
            char shows[160];
            std::snprintf(shows, sizeof shows,
                          "greetings, %s s in: a torn greeting, its rows shifted sideways by up to %.2f of the "
                          "picture's width; the reflection, drawn from the untorn mesh, stays whole",
                          PartPreview::secondsText(seconds).c_str(), double(greetings->imageMesh()->distortion()));
            shots_.save("greetings-torn", shows);
            tornSaved_ = true;
        }
        const auto* tunnel = id == ActivityCrashTunnel ? dynamic_cast<CrashTunnel*>(VelActivity::current()) : nullptr;
        // The crash frame is the first part frame on which the tunnel has any crash emitters. It
        // is set only once per part.
        if (tunnel && crashFrame_ < 0 && !tunnel->crashEmitters().empty())
            crashFrame_ = partFrame_;
        if (tunnel && !crashSaved_ && crashFrame_ >= 0 && partFrame_ == crashFrame_ + shots_.framesOf(kSecondsAfterCrash)) {
            shots_.save("tunnel-crash", "tunnel, " + PartPreview::secondsText(seconds) +
                                            " s in, 0.3 s after the first crash: a small ball knocked against the "
                                            "wall, spinning, its burst of sparks flying");
            crashSaved_ = true;
        }
    }

    // When the greetings begin, seconds into the part; -1 elsewhere.
    static double greetingsStart()
    {
        // Start time of the scene's "greetz_time" Int32 action. The result is -1 when the current
        // activity is not Greetings or when it has no scene or no such action.
        const auto* part = dynamic_cast<Greetings*>(VelActivity::current());
        VelScene3D* scene = part ? part->scene() : nullptr;
        const VelScene3DAction* action =
            scene ? scene->findAction("greetz_time", VelObject3D::PropertyInt32) : nullptr;
        return action ? double(action->startTime()) : -1.0;
    }

    // A part's seconds between its point on the time line and the next
    // part's; 0 for the end part and the screens.
    double spanOf(int32_t id) const
    {
        // A part's time-line tag is its offset plus one: title is 1, highways 2, tunnel 3. With
        // points tagged 3 at 40 s and 4 at 62 s, the tunnel's span is 22 s. Later points with the
        // same tag overwrite earlier ones.
        const uint32_t tag = uint32_t(id - ActivityTitle + 1);
        double from = -1.0, to = -1.0;
        for (uint32_t i = 0; timeLine() && i < timeLine()->pointCount(); ++i) {
            const VelTimePoint* point = timeLine()->pointAt(int32_t(i));
            if (point->tag == tag)
                from = point->time;
            if (point->tag == tag + 1)
                to = point->time;
        }
        // The end part, any id outside the parts, and a missing or out-of-order pair of points all
        // give 0.
        return id >= ActivityTitle && id < ActivityEndPart && from >= 0.0 && to > from ? to - from : 0.0;
    }

    // The end part waits 2 s, then scrolls for its updater's duration.
    static double endPartSpan()
    {
        // Returns 2 s plus the scroll duration divided by the speed: a duration of 60 at speed 0.5
        // gives 122. A speed that is not positive, NaN included, gives 0.
        const auto* part = dynamic_cast<EndPart*>(VelActivity::current());
        VelPoint1FUpdater* scroll = part ? part->scrollUpdater() : nullptr;
        if (!scroll || !(scroll->speed() > 0.0f))
            return 0.0;
        return 2.0 + double(scroll->transition()->progress()->duration()) / scroll->speed();
    }

    static bool reportTyped()
    {
        const auto* page = dynamic_cast<Report*>(VelActivity::current());
        return page && page->textLabel(0) && page->textLabel(0)->isComplete() && page->textLabel(1) &&
               page->textLabel(1)->isComplete();
    }

    Shots& shots_;
    // Starting from ActivityNone makes the first step count as a change of part.
    int32_t partId_ = ActivityNone;
    int partFrame_ = 0;
    int nextShot_ = 0;
    double span_ = 0.0;
    double greetingsAt_ = -1.0;
    int crashFrame_ = -1;
    bool blinkSaved_ = false;
    bool tornSaved_ = false;
    bool crashSaved_ = false;
};

class ShowHost : public DemoHost {
public:
    // Holds references to the caller's Shots record, which must outlive the platform run.
    ShowHost(Shots& shots, const std::string& dataRoot) : shots_(shots), dataRoot_(dataRoot) {}

    int32_t loadPreferences(const std::vector<std::string>* arguments) override
    {
        // The data directory is switched before the base class loads preferences, so everything
        // the program loads is looked up under dataRoot_.
        setDataDirectory(dataRoot_.c_str());
        return DemoHost::loadPreferences(arguments);
    }
    VelApplication* createApplication(uint32_t mode) override
    {
        // Launcher mode gets the shot-taking launcher; every other mode gets ShowApp.
        if (mode == VelApplication::ModeLauncher)
            return new (std::nothrow) ShowLauncherApp(shots_);
        return new (std::nothrow) ShowApp(shots_);
    }

private:
    Shots& shots_;
    std::string dataRoot_;
};

}  // namespace

// Adds a trailing slash in the same way as ScreenPreview's constructor.
ShowPreview::ShowPreview(std::string dataRoot, int width, int height, int rate)
    : dataRoot_(std::move(dataRoot)), width_(width), height_(height), rate_(rate)
{
    if (!dataRoot_.empty() && dataRoot_.back() != '/')
        dataRoot_ += '/';
}

int ShowPreview::render(const std::string& outDir, std::vector<std::string>* written, std::string* index,
                        std::string* error)
{
    Shots shots;
    shots.outDir = outDir;
    shots.written = written;
    shots.index = index;
    shots.rate = rate_;
    ShowBackend backend(width_, height_, rate_);
    ShowHost host(shots, dataRoot_);
    std::vector<std::string> arguments = {"wingdrift", "-window", "-width", std::to_string(width_), "-height",
                                          std::to_string(height_), "-launcher", "1", "-noloop", "-report",
                                          "-sound", "0"};
    // argv points into the strings in arguments, which must stay alive and unchanged until main
    // returns.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // argv ends in a null entry that is not counted in argc.
    argv.push_back(nullptr);
    // Saved because the host switches the global data directory during the run.
    const std::string savedData = dataDirectory;
    int status = 0;
    {
        // The platform is scoped so it is destroyed before the data directory is restored and the
        // results are checked.
        VelPlatform platform(backend, host);
        status = platform.main(int(argv.size() - 1), argv.data());
    }
    setDataDirectory(savedData.c_str());
    // A non-zero exit status is reported first, then the first save error, then a run that never
    // saved the report.
    if (status != 0) {
        *error = "the program ended with status " + std::to_string(status);
        return -1;
    }
    if (!shots.error.empty()) {
        *error = shots.error;
        return -1;
    }
    if (!shots.reportSaved) {
        *error = "the run ended before the report page had typed";
        return -1;
    }
    return 0;
}
