#include "ShowTiming.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <new>
#include <utility>

#include "ProgramHost.h"
#include "MachineLines.h"
#include "ReportCapture.h"
#include "app/VelActivity.h"
#include "app/VelScreenMode.h"
#include "demo/Application.h"
#include "demo/Report.h"
#include "demo/ReportTextLabel.h"
#include "platform/VelSDLBackend.h"

namespace {

// The SDL backend with a GL surface of the run's size (the offscreen
// driver never resizes it) and a claimed refresh rate of 1000 Hz: every
// frame overruns its 1 ms period, so the loop starts the next at once.
// The offscreen desktop (1024 x 768) would clip the window, so it answers
// one the window fits on.
class FreeRunningBackend : public VelSDLBackend {
public:
    FreeRunningBackend() : VelSDLBackend(ShowTiming::kWidth, ShowTiming::kHeight) {}
    int refreshRate() override { return 1000; }
    // Frames run back to back: waiting for each to be drawn would only take
    // away the overlap of the main thread with the GL's own threads.
    void finishFrame() override {}
    bool desktopMode(VelScreenMode* out) override
    {
        if (!VelSDLBackend::desktopMode(out))
            return false;
        out->setWidth(std::max<uint16_t>(out->width(), ShowTiming::kWidth));
        out->setHeight(std::max<uint16_t>(out->height(), ShowTiming::kHeight));
        return true;
    }
};

}  // namespace

// The demo, watched after each frame for the typed report page.
class TimedDemo : public Application {
public:
    explicit TimedDemo(ShowTiming& timing) : timing_(timing) {}

    int8_t step() override
    {
        const int8_t result = Application::step();
        if (currentActivityId() != ActivityReport || timing_.escapePushed_)
            return result;
        if (!timing_.savePushed_) {
            const Clock::time_point now = Clock::now();
            if (reportSince_ == Clock::time_point())
                reportSince_ = now;
            // A page that never finishes typing must not hold the run:
            // S saves the whole text at any time.
            const Report* report = dynamic_cast<const Report*>(VelActivity::current());
            if ((report && typed(report, 0) && typed(report, 1)) || now - reportSince_ > kTypingLimit) {
                ProgramHost::pushKeyPress(SDLK_s);
                timing_.savePushed_ = true;
            }
            return result;
        }
        // S went to the page before this frame.
        const std::string text = ReportCapture::readText(timing_.reportPath_);
        timing_.summary_ = ReportCapture::performanceColumn(text) + machineLines();
        std::fputs(timing_.summary_.c_str(), stdout);
        std::fflush(stdout);
        ProgramHost::pushKeyPress(SDLK_ESCAPE);
        timing_.escapePushed_ = true;
        return result;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kTypingLimit{60};

    static bool typed(const Report* report, uint32_t column)
    {
        const ReportTextLabel* label = report->textLabel(column);
        return label && label->isComplete();
    }

    ShowTiming& timing_;
    Clock::time_point reportSince_;
};

ShowTiming::ShowTiming(std::string dataParent, std::string reportPath)
    : dataParent_(std::move(dataParent)), reportPath_(std::move(reportPath))
{
}

bool ShowTiming::run(int32_t soundMode)
{
    savePushed_ = escapePushed_ = false;
    summary_.clear();
    std::error_code error;
    std::filesystem::remove(reportPath_, error);
    ReportCapture capture(reportPath_);
    FreeRunningBackend backend;
    ProgramHost host(dataParent_, [this]() -> VelApplication* { return new (std::nothrow) TimedDemo(*this); });
    const int status = host.run(backend, {"-window", "-width", std::to_string(kWidth), "-height",
                                          std::to_string(kHeight), "-launcher", "0", "-noloop", "-report",
                                          "-sound", std::to_string(soundMode)});
    if (status != 0) {
        std::fprintf(stderr, "wingdrift-timing: the program ended with status %d\n", status);
        return false;
    }
    if (!escapePushed_ || capture.requests() != 1 || !std::filesystem::is_regular_file(reportPath_, error)) {
        std::fprintf(stderr, "wingdrift-timing: no report was saved to %s\n", reportPath_.c_str());
        return false;
    }
    return true;
}
