/*
 * Draws three 2-D screens of the program offscreen and saves each one as a picture. render calls
 * the launcher, report and endPart drawers in that order, giving each one a fresh frame clock, and
 * collects the files written and the first error. The launcher steps a LauncherApp on a simulated
 * 30 Hz clock, with the global data directory switched to dataRoot_ and switched back afterwards.
 * The report page is drawn over a fixed machine record until its two text labels finish typing.
 * The end part is run through PartRun to 8 s. Each drawer builds fresh first-run preferences and
 * removes them again when it returns.
 */
#include "ScreenPreview.h"

#include <GL/gl.h>

#include <memory>
#include <new>

#include "OffscreenFramebuffer.h"
#include "PartRun.h"
#include "PictureFile.h"
#include "app/VelDevice.h"
#include "app/VelFrameClock.h"
#include "core/VelRef.h"
#include "demo/AppPreferences.h"
#include "demo/Application.h"
#include "demo/LauncherApp.h"
#include "demo/Report.h"
#include "demo/ReportTextLabel.h"
#include "io/VelFilePath.h"
#include "math/VelRandomizer.h"
#include "scene/VelCamera.h"

namespace {

// One frame of a 30 Hz clock; the launcher's frame count below also assumes 30 frames a second.
constexpr double kStep = 1.0 / 30.0;
constexpr double kLauncherSeconds = 5.0;
constexpr double kEndPartSeconds = 8.0;
// The typing runs about 50 characters a second; far more than enough.
constexpr int kMaxTypingFrames = 30 * 120;

// The preferences of a first run, for the life of one screen.
class FreshPreferences {
public:
    // Preferences are created here and destroyed when the object goes out of scope; ok() is false
    // when create returned null, and destroy still runs in that case.
    FreshPreferences() : prefs_(AppPreferences::create()) {}
    ~FreshPreferences() { AppPreferences::destroy(); }
    FreshPreferences(const FreshPreferences&) = delete;
    FreshPreferences& operator=(const FreshPreferences&) = delete;
    bool ok() const { return prefs_ != nullptr; }

private:
    AppPreferences* prefs_;
};

// The machine record the report page shows, in place of the host's.
class FixedDevice {
public:
    // Remembers the current device singleton, builds a record with fixed values, and installs it.
    // The only value taken from the host is the pixel scale, which is 1.0 when there is no host
    // device.
    explicit FixedDevice(const VelDevice* host) : saved_(VelDevice::instance())
    {
        device_ = std::make_unique<VelDevice>();
        device_->setDeviceName("Test Board");
        device_->setModel("Mk 2");
        device_->setProducer("Example Works");
        device_->setCpuName("Example CPU");
        device_->setCpuClock(2400000000ull);
        device_->setRamSize(8589934592ull);
        device_->setSystemName("TestOS");
        device_->setSystemVersion("1.0");
        device_->setPixelScale(host ? host->pixelScale() : 1.0f);
        VelDevice::setInstance(device_.get());
    }
    // Frees the fixed record and puts the saved instance back, so the screens drawn after the
    // report see the host's record again.
    ~FixedDevice()
    {
        device_.reset();
        VelDevice::setInstance(saved_);
    }
    FixedDevice(const FixedDevice&) = delete;
    FixedDevice& operator=(const FixedDevice&) = delete;

private:
    VelDevice* saved_;
    std::unique_ptr<VelDevice> device_;
};

}  // namespace

ScreenPreview::ScreenPreview(std::string dataRoot, int width, int height)
    : dataRoot_(std::move(dataRoot)), width_(width), height_(height)
{
    // Makes dataRoot_ end in a slash: "data" becomes "data/". An empty root is left empty.
    if (!dataRoot_.empty() && dataRoot_.back() != '/')
        dataRoot_ += '/';
}

int ScreenPreview::render(const std::string& outDir, std::vector<std::string>* written, std::string* error)
{
    using Screen = int (ScreenPreview::*)(const std::string&, std::string*);
    // The order of this table sets both the drawing order and the order of the names pushed to
    // *written.
    const std::pair<const char*, Screen> screens[] = {
        {"launcher.tga", &ScreenPreview::launcher},
        {"report.tga", &ScreenPreview::report},
        {"endpart.tga", &ScreenPreview::endPart},
    };
    int result = 0;
    for (const auto& [name, draw] : screens) {
        const std::string file = outDir + "/" + name;
        std::string failure;
        // Each screen starts from a new frame clock and shuts it down afterwards, so no clock time
        // carries over between screens.
        VelFrameClock::init();
        const int status = (this->*draw)(file, &failure);
        VelFrameClock::shutdown();
        glGetError();  // a failed screen leaves nothing for the next one
        // Only the first failure is reported. Later screens are still drawn, but their error
        // messages are dropped.
        if (status == 0) {
            written->push_back(file);
        } else if (result == 0) {
            *error = failure;
            result = -1;
        }
    }
    return result;
}

int ScreenPreview::launcher(const std::string& file, std::string* error)
{
    // Each side falls back on its own: width 0 with height 500 gives a 600 x 500 launcher.
    const int width = width_ ? width_ : 600;
    const int height = height_ ? height_ : 320;
    OffscreenFramebuffer framebuffer(width, height);
    if (!framebuffer.complete()) {
        *error = file + ": no framebuffer of that size";
        return -1;
    }
    // The data directory is restored at the end on every path past the framebuffer check.
    const std::string savedData = dataDirectory;
    setDataDirectory(dataRoot_.c_str());
    // Sets the display size so the launcher lays out at the size of the framebuffer.
    VelDevice::instance()->setDisplaySize(float(width), float(height));
    int result = -1;
    {
        FreshPreferences prefs;
        auto app = VelRef<LauncherApp>::adopt(new (std::nothrow) LauncherApp());
        if (!prefs.ok() || !app || app->start(nullptr) != 0) {
            *error = file + ": the launcher does not start";
        } else {
            // The launcher seeds its sprites from the time of day.
            VelRandomizer::initShared(true, 1);
            double clock = 0.0;
            // The loop runs int(5 * 30 + 0.5) = 150 frames, so the clock stops at 5.0 s.
            for (int frame = 0; frame < int(kLauncherSeconds * 30.0 + 0.5); ++frame) {
                clock += kStep;
                VelFrameClock::setSeconds(clock);
                app->step();
            }
            // The picture is read back before stop(), while the last frame is still in the
            // framebuffer.
            result = savePicture(file, width, height, error);
            app->stop();
        }
    }
    setDataDirectory(savedData.c_str());
    return result;
}

int ScreenPreview::report(const std::string& file, std::string* error)
{
    const int width = width_ ? width_ : 1280;
    const int height = height_ ? height_ : 720;
    // Declared first so that it is destroyed last, after the page, app and run have been released.
    FixedDevice device(VelDevice::instance());
    FreshPreferences prefs;
    PartRun run(width, height, 1, dataRoot_);
    auto app = VelRef<Application>::adopt(new (std::nothrow) Application());
    auto camera = VelRef<VelCamera>::adopt(new (std::nothrow) VelCamera(0));
    auto page = VelRef<Report>::adopt(new (std::nothrow) Report(Application::kReportFileName));
    if (!run.ok() || !prefs.ok() || !app || !camera || !page) {
        *error = file + ": the report page cannot be set up";
        return -1;
    }
    // The camera is made current and fitted to the display before the page becomes current.
    camera->makeCurrent();
    camera->setAutoFit(true);
    camera->fitToDisplay();
    page->makeCurrent();
    int frames = 0;
    // Typing counts as done only when both label 0 and label 1 exist and are complete.
    const auto typed = [&page] {
        return page->textLabel(0) && page->textLabel(0)->isComplete() && page->textLabel(1) &&
               page->textLabel(1)->isComplete();
    };
    // The loop is capped at 3600 frames (120 s at 30 Hz). If the labels never finish typing, the
    // picture is still saved with no error.
    while (frames < kMaxTypingFrames && !typed()) {
        page->render(kStep);
        ++frames;
    }
    // One more frame shows the last characters typed.
    page->render(kStep);
    const int result = savePicture(file, width, height, error);
    // Clears the current activity before the page reference is released.
    VelActivity::setCurrent(nullptr);
    return result;
}

int ScreenPreview::endPart(const std::string& file, std::string* error)
{
    const int width = width_ ? width_ : 1280;
    const int height = height_ ? height_ : 720;
    FreshPreferences prefs;
    PartRun run(width, height, 1, dataRoot_);
    // The end part asks the application for the end of the show.
    auto app = VelRef<Application>::adopt(new (std::nothrow) Application());
    // Short-circuit evaluation means run.start is called only after every other check has passed.
    if (!run.ok() || !prefs.ok() || !app || !run.start(Application::ActivityEndPart)) {
        *error = file + ": the end part cannot be set up";
        return -1;
    }
    // Steps the end part from 0 to 8 s in 1/30 s steps before saving.
    run.runTo(kEndPartSeconds, kStep);
    return savePicture(file, width, height, error);
}
