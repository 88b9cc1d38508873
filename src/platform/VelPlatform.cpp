/*
 * Runs the program from its arguments to its exit status. init starts video, the audio event type,
 * the frame clock, preferences, the GL context and the application in that order, and fail records
 * a message for each failure. main runs the loop only on InitReady but always calls shutdown,
 * which undoes whatever was begun. switchApplication and setFullscreen both close and reopen the
 * display, then recompute the priority level.
 */
#include "platform/VelPlatform.h"

#include <clocale>
#include <cstdio>

#include "app/VelApplication.h"
#include "app/VelDevice.h"
#include "app/VelFrameClock.h"
#include "io/VelFilePath.h"
#include "util/VelVersion.h"
#include "app/VelAudioHooks.h"
#include "platform/VelPlatformBackend.h"
#include "platform/VelPlatformHost.h"
#include "platform/VelSystemInfo.h"

namespace {

// Set by init, cleared by shutdown, and cleared by the destructor only when it still points at
// this instance.
VelPlatform* currentPlatform = nullptr;

constexpr const char* NoDisplayFound =
    "no display found (set DISPLAY, or SDL_VIDEODRIVER=offscreen to run without one)";

}  // namespace

VelPlatform::VelPlatform(VelPlatformBackend& backend, VelPlatformHost& host)
    : backend_(backend), host_(host), display_(backend), loop_(*this)
{
}

VelPlatform::~VelPlatform()
{
    if (currentPlatform == this)
        currentPlatform = nullptr;
}

VelPlatform* VelPlatform::current()
{
    return currentPlatform;
}

int VelPlatform::main(int argc, char** argv)
{
    setArguments(argc, argv);
    const int32_t result = init();
    if (result == InitReady)
        loop_.run();
    // Runs after InitStop and failed starts too, so every path releases what init opened.
    shutdown();
    // noteStartFailure can also fill failure_ during the run, so an application that fails to
    // start later still ends the program with 1.
    if (result < 0 || !failure_.empty()) {
        std::fprintf(stderr, "wingdrift: %s\n", failure_.c_str());
        return 1;
    }
    // As the shell reports a program the signal ended.
    if (const int signal = backend_.quitSignal())
        return 128 + signal;
    // Example: a run ended by SIGTERM (15) has already returned 143 above.
    return 0;
}

void VelPlatform::setArguments(int argc, char** argv)
{
    arguments_.clear();
    // argv[0] is skipped, and copying stops at the first null entry even when argc counts further.
    for (int i = 1; i < argc && argv[i]; ++i)
        arguments_.emplace_back(argv[i]);
}

int32_t VelPlatform::init()
{
    // The C locale keeps the library's number formatting and parsing independent of the user's
    // environment.
    std::setlocale(LC_ALL, "C");
    currentPlatform = this;
    display_.reset();
    application_ = nullptr;
    appReady_ = false;
    priority_ = 0;
    failure_.clear();

    // Help needs no display: it is answered before anything starts.
    if (host_.printHelpIfAsked(&arguments_) == InitStop)
        return InitStop;

    // Left to choose, the video system falls back to a driver that shows
    // nothing when no display answers; nobody would see the program run.
    const bool driverChosen = backend_.videoDriverChosen();
    // With no driver chosen, a failed start means no display answered, and fail then adds no
    // backend error text.
    if (!backend_.initVideo()) {
        return driverChosen ? fail(InitNoVideo, "the video system cannot be started")
                            : fail(InitNoDisplayFound, NoDisplayFound);
    }
    // Recorded so that shutdown quits the video system only when it was started.
    videoStarted_ = true;
    if (!driverChosen && backend_.videoDriverHeadless())
        return fail(InitNoDisplayFound, NoDisplayFound);
    const uint32_t audioEvent = backend_.registerUserEvent();
    if (audioEvent == 0)
        return fail(InitNoAudioEvent, "no event type is left for the audio notices");
    VelAudioHooks::setEndOfPlayEventType(audioEvent);

    VelFrameClock::init();
    setBaseDirectories();
    // Set before loading, so shutdown destroys the preferences even when loadPreferences stops the
    // start-up.
    preferencesLoaded_ = true;
    if (host_.loadPreferences(&arguments_) == InitStop)
        return InitStop;

    // snprintf truncates a title longer than 63 characters rather than overrunning the buffer.
    char title[64];
    std::snprintf(title, sizeof title, "%s %s by %s", "Wingdrift", applicationVersion(false).c_str(), "Sorvel");
    display_.setTitle(title);
    collectDeviceInfo();

    // Without a display or a GL context nothing could be shown: stop here.
    if (!display_.createContext())
        return fail(InitNoGLContext, "the GL context cannot be created");
    // Whether swaps may wait for the vertical blank decides how the frames
    // are paced, so a run's timing is read with this line.
    const std::string& refusal = display_.swapIntervalRefusal();
    std::fprintf(stderr, "wingdrift: swap interval %d asked, %d in effect%s%s%s\n", VelDisplay::WantedSwapInterval,
                 display_.swapInterval(), refusal.empty() ? "" : " (", refusal.c_str(), refusal.empty() ? "" : ")");
    const uint32_t mode = host_.isLauncherEnabled() ? VelApplication::ModeLauncher : VelApplication::ModeDemo;
    const int8_t installed = switchApplication(mode);
    if (installed < 0) {
        noteStartFailure();
        return InitAppNotStarted;
    }
    // 0 means no application was created; the display check picks which of the two messages is
    // reported.
    if (installed != 1) {
        if (!display_.isOpen())
            return fail(InitNoDisplay, "the display cannot be opened");
        return fail(InitNoApplication, "the application cannot be created");
    }
    if (!display_.isOpen())
        return fail(InitNoDisplay, "the display cannot be opened");
    // From here on frame() may step the application.
    appReady_ = true;

    if (loop_.openTimer() != 0)
        return fail(InitNoTimer, "the frame timer cannot be opened");
    loop_.startTimerIfIdle();
    return InitReady;
}

void VelPlatform::shutdown()
{
    appReady_ = false;
    arguments_.clear();
    // The timer closes first. Switching to mode 0 then stops and releases the application and
    // closes the display without creating another.
    loop_.closeTimer();
    switchApplication(VelApplication::ModeNone);
    if (preferencesLoaded_) {
        host_.destroyPreferences();
        preferencesLoaded_ = false;
    }
    VelFrameClock::shutdown();
    display_.destroyContext();
    display_.close();
    VelAudioHooks::setEndOfPlayEventType(0);
    if (videoStarted_) {
        backend_.quitVideo();
        videoStarted_ = false;
    }
    currentPlatform = nullptr;
}

// The backend's error text is appended except for InitNoApplication and InitNoDisplayFound.
// Example: InitNoVideo with error text E gives "the video system cannot be started (E)".
int32_t VelPlatform::fail(int32_t code, const char* what)
{
    failure_ = what;
    const bool hasReason = code != InitNoApplication && code != InitNoDisplayFound;
    const std::string reason = hasReason ? backend_.lastError() : std::string();
    if (!reason.empty())
        failure_ += " (" + reason + ")";
    return code;
}

int8_t VelPlatform::switchApplication(uint32_t mode)
{
    if (application_) {
        // Asking for the installed mode returns 0 with nothing changed; mode 0 or a host that
        // creates nothing also returns 0.
        if (application_->mode() == static_cast<int16_t>(mode))
            return 0;
        application_->stop();
        velRelease(application_);
        application_ = nullptr;
    }
    display_.detachContext();
    display_.close();
    if (mode == VelApplication::ModeDemo)
        display_.prepareWindowSize(mode, host_.windowWidth(), host_.windowHeight());
    else
        display_.prepareWindowSize(mode, VelDisplay::Unset, VelDisplay::Unset);

    if (mode == VelApplication::ModeLauncher) {
        display_.screenModeRecord().clear();
        display_.open(false, false);
        application_ = host_.createApplication(mode);
    } else if (mode == VelApplication::ModeDemo) {
        display_.screenModeRecord() = host_.screenMode();
        display_.openForFlag(host_.isFullscreen() ? 1 : 0);
        application_ = host_.createApplication(mode);
    }
    if (!application_)
        return 0;
    setPriorities(display_.isFullscreen(), display_.isWindowActive());
    application_->setMode(static_cast<int16_t>(mode));
    // A failed start leaves the application installed, so noteStartFailure can still read its
    // reason and shutdown releases it.
    if (application_->start(&arguments_) < 0)
        return -1;
    if (display_.isFullscreen())
        application_->didEnterFullscreen();
    return 1;
}

void VelPlatform::noteStartFailure()
{
    failure_ = application_ ? application_->startFailure() : std::string();
    if (failure_.empty())
        failure_ = "the application cannot be started";
}

void VelPlatform::setFullscreen(bool fullscreen)
{
    // Returning early when the state already matches keeps the callbacks and the reopen from
    // running twice.
    if (display_.isFullscreen() == fullscreen)
        return;
    if (application_) {
        if (fullscreen) {
            display_.saveWindowGeometry();
            application_->willEnterFullscreen();
        } else {
            application_->willLeaveFullscreen();
        }
    }
    // Not ready while the display is reopened; the pending resize makes the next frame read the
    // new size and tell the application.
    appReady_ = false;
    display_.close();
    if (application_ && application_->mode() == VelApplication::ModeLauncher)
        display_.open(false, false);
    else if (application_ && application_->mode() == VelApplication::ModeDemo)
        display_.openForFlag(fullscreen ? 1 : 0);
    appReady_ = true;
    display_.setResizePending(true);
    if (application_) {
        if (fullscreen)
            application_->didEnterFullscreen();
        else
            application_->didLeaveFullscreen();
    }
    setPriorities(display_.isFullscreen(), display_.isWindowActive());
}

void VelPlatform::setPriorities(bool fullscreen, bool active)
{
    // Example: active in a window gives 1, and inactive gives 0 in either screen mode.
    priority_ = active ? (fullscreen ? 2 : 1) : 0;
    VelAudioHooks::setPriorities(priority_);
}

void VelPlatform::collectDeviceInfo()
{
    VelDevice* device = VelDevice::instance();
    if (!device)
        return;
    collectSystemInfo(device, std::string());
    VelScreenMode desktop;
    // The desktop mode, when the backend reports one, sets the starting display size.
    if (backend_.desktopMode(&desktop))
        device->setDisplaySize(desktop.width(), desktop.height());
}

void VelPlatform::setBaseDirectories()
{
    const std::string programDir = defaultProgramDirectory();
    setProgramDirectory(programDir.c_str());
    setDataDirectory(programDir.c_str());
    setPreferencesDirectory(defaultPreferencesDirectory().c_str());
}
