// Frame times of the three screens around the show: the launcher, the
// report page and the end part, each its application stepped as the
// platform steps it (one step a frame, the frame clock moved 1/60 s) in a
// hidden 1280 x 720 window on the generated data, every frame ending with
// glFinish. The launcher's own window is 600 x 320: at 1280 x 720 its
// figure is a bound. The report and the end part run under the demo's
// application, entered from the title as a skip and the time line do.
// Counters (FrameMeter): fps, frame_ms, frame_p95_ms, frame_max_ms, cpu_ms,
// update_ms and allocs_per_frame; 60 fps means frame_ms <= 16.7.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "BenchContext.h"
#include "FrameMeter.h"
#include "PartRun.h"
#include "app/VelActivity.h"
#include "app/VelDevice.h"
#include "app/VelFrameClock.h"
#include "anim/VelTimeLine.h"
#include "demo/AppPreferences.h"
#include "demo/Application.h"
#include "demo/LauncherApp.h"
#include "io/VelFilePath.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kDt = 1.0 / 60.0;

enum Screen : int64_t { ScreenLauncher, ScreenReport, ScreenEndPart };

struct ScreenRun {
    Screen screen;
    const char* name;
    double seconds;
};
// The report's columns type for about 20 s; the end part's heading, picture
// and first rows pass in its first 30 s.
constexpr ScreenRun kScreens[] = {
    {ScreenLauncher, "launcher", 10.0},
    {ScreenReport, "report", 20.0},
    {ScreenEndPart, "end_part", 30.0},
};

// The application under measurement and the simulated clock it reads.
class ScreenStepper {
public:
    ScreenStepper()
    {
        savedData_ = dataDirectory;
        setDataDirectory(PartRun::generatedDataRoot().c_str());
        VelDevice::instance()->setPixelScale(1.0f);
        VelDevice::instance()->setDisplaySize(float(kWidth), float(kHeight));
        glViewport(0, 0, kWidth, kHeight);
        VelFrameClock::init();
    }
    ~ScreenStepper()
    {
        if (app_) {
            app_->stop();
            velRelease(app_);
        }
        AppPreferences::destroy();
        VelFrameClock::shutdown();
        setDataDirectory(savedData_.c_str());
    }
    ScreenStepper(const ScreenStepper&) = delete;
    ScreenStepper& operator=(const ScreenStepper&) = delete;

    // False when the application cannot start or never reaches the screen.
    bool start(Screen screen)
    {
        AppPreferences* prefs = AppPreferences::create();
        if (!prefs)
            return false;
        if (screen == ScreenLauncher) {
            app_ = new LauncherApp();
            return app_->start(nullptr) == 0 && stepUntil(LauncherApp::ActivityShow);
        }
        const std::vector<std::string> arguments = {"-launcher", "0", "-noloop", "-report", "-sound", "0"};
        prefs->parseCommandLine(&arguments);
        auto* demo = new Application();
        app_ = demo;
        demo->setMode(VelApplication::ModeDemo);
        if (demo->start(nullptr) != 0 || !stepUntil(Application::ActivityTitle))
            return false;
        if (screen == ScreenReport) {
            demo->skipToEnd();
            return stepUntil(Application::ActivityReport);
        }
        // As the time line's last point asks for it, without the time line
        // asking for anything later.
        if (demo->timeLine())
            demo->timeLine()->stop();
        demo->requestActivity(Application::ActivityEndPart, VelApplication::OptionLeavePrevious);
        return stepUntil(Application::ActivityEndPart);
    }

    void step()
    {
        seconds_ += kDt;
        VelFrameClock::setSeconds(seconds_);
        app_->step();
        glFinish();
    }

private:
    bool stepUntil(int32_t id)
    {
        for (int i = 0; i < 30; ++i) {
            if (app_->currentActivityId() == id && VelActivity::current())
                return true;
            step();
        }
        return false;
    }

    VelApplication* app_ = nullptr;
    double seconds_ = 0.0;
    std::string savedData_;
};

void screen(benchmark::State& state)
{
    if (!openBenchContext(kWidth, kHeight)) {
        state.SkipWithError("no GL context");
        return;
    }
    ScreenStepper stepper;
    if (!stepper.start(Screen(state.range(0)))) {
        state.SkipWithError("no generated data, or the screen never came");
        return;
    }
    // The screen's first frame builds and uploads; the timing starts after it.
    stepper.step();

    FrameMeter meter(size_t(state.max_iterations));
    for (auto _ : state) {
        meter.begin();
        stepper.step();
        meter.end();
    }
    meter.report(state);
}

void registerScreens()
{
    for (const ScreenRun& s : kScreens)
        benchmark::RegisterBenchmark((std::string("screen/") + s.name).c_str(), screen)
            ->Arg(s.screen)
            ->Iterations(int64_t(std::lround(s.seconds / kDt)))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    registerScreens();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
