/*
 * Implements the platform backend on SDL2 and the POSIX monotonic clock. initVideo starts SDL's
 * video and event subsystems and then wraps SDL's SIGINT and SIGTERM handlers, so the first quit
 * signal is recorded for quitSignal; quitVideo restores SDL's handlers before shutting SDL down.
 * createContext makes one hidden window and a double-buffered GL 2.1 context with a 16-bit depth
 * buffer, and keeps both until destroyContext. Most window and GL calls do nothing, or report
 * zero, while there is no window or context. Failing calls leave their reason in error_ for
 * lastError.
 */
#include "platform/VelSDLBackend.h"

#include <GL/gl.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <iterator>

#include "app/VelGLHooks.h"
#include "app/VelScreenMode.h"
#include "platform/VelDisplayModes.h"

namespace {

// SDL turns SIGINT and SIGTERM into a quit event but does not say which
// came; the exit status must. Its handlers are wrapped to note the signal.
constexpr int kQuitSignals[] = {SIGINT, SIGTERM};
// Written from the signal handler, so it is a volatile sig_atomic_t. It is reset to 0 by each
// watchQuitSignals, and the first signal to arrive afterwards sticks.
volatile sig_atomic_t caughtSignal = 0;
// SDL's own action for each signal, indexed like kQuitSignals, so the wrapper can forward to it
// and unwatchQuitSignals can reinstall it.
struct sigaction sdlActions[std::size(kQuitSignals)];

// Runs in signal context. It notes the signal and then calls SDL's saved handler for it, so SDL
// still turns the signal into its quit event.
void onQuitSignal(int signal)
{
    // Only the first signal is kept: SIGINT followed by SIGTERM leaves caughtSignal at SIGINT.
    if (caughtSignal == 0)
        caughtSignal = signal;
    for (size_t i = 0; i < std::size(kQuitSignals); ++i) {
        if (kQuitSignals[i] == signal)
            sdlActions[i].sa_handler(signal);
    }
}

// Wraps the handlers SDL installed; a signal left at its default or
// ignored (SDL installs nothing then) stays as it is.
void watchQuitSignals()
{
    caughtSignal = 0;
    for (size_t i = 0; i < std::size(kQuitSignals); ++i) {
        struct sigaction current;
        // The wrapper forwards only through sa_handler, so SA_SIGINFO handlers are left alone. A
        // handler that is already the wrapper is skipped, so a second call never saves
        // onQuitSignal as SDL's action.
        if (sigaction(kQuitSignals[i], nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO)
            || current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN || current.sa_handler == onQuitSignal)
            continue;
        // SDL's action is saved before the wrapper is installed, so the wrapper always finds
        // something to forward to.
        sdlActions[i] = current;
        // Copying the current action keeps SDL's mask and flags; only the handler changes.
        struct sigaction wrapper = current;
        wrapper.sa_handler = onQuitSignal;
        sigaction(kQuitSignals[i], &wrapper, nullptr);
    }
}

// Gives SDL its own handlers back, so that it can take them down.
void unwatchQuitSignals()
{
    for (size_t i = 0; i < std::size(kQuitSignals); ++i) {
        struct sigaction current;
        // The action is restored only while the wrapper is still installed, so a handler installed
        // since by other code is left in place.
        if (sigaction(kQuitSignals[i], nullptr, &current) == 0 && current.sa_handler == onQuitSignal)
            sigaction(kQuitSignals[i], &sdlActions[i], nullptr);
    }
}

}  // namespace

// The context and window are released while the video subsystem is still running. Both calls do
// nothing when their part is already gone.
VelSDLBackend::~VelSDLBackend()
{
    destroyContext();
    quitVideo();
}

std::string VelSDLBackend::lastError() const
{
    return error_;
}

bool VelSDLBackend::initVideo()
{
    // A repeated call returns without a second SDL init, so the single SDL_QuitSubSystem in
    // quitVideo balances it.
    if (videoStarted_)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    // The handlers are wrapped only after SDL has installed its own during start-up; before that
    // there would be nothing to wrap.
    watchQuitSignals();
    return true;
}

void VelSDLBackend::quitVideo()
{
    if (!videoStarted_)
        return;
    // SDL gets its handlers back before it quits, so SDL removes its own handlers rather than
    // finding the wrapper.
    unwatchQuitSignals();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted_ = false;
}

bool VelSDLBackend::videoDriverChosen()
{
    // The hint is read from the environment variable of the same name.
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // A set but empty variable counts as no choice.
    return driver && *driver;
}

bool VelSDLBackend::videoDriverHeadless()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver)
        return false;
    // Names are compared exactly; any other driver, including an unknown one, counts as one that
    // shows output.
    for (const char* headless : {"offscreen", "dummy", "evdev"}) {
        if (std::strcmp(driver, headless) == 0)
            return true;
    }
    return false;
}

int VelSDLBackend::quitSignal()
{
    return caughtSignal;
}

uint32_t VelSDLBackend::registerUserEvent()
{
    const Uint32 type = SDL_RegisterEvents(1);
    // SDL returns (Uint32)-1 when no event types are left. That result is mapped to 0, so callers
    // have a single value meaning none.
    if (type == static_cast<Uint32>(-1)) {
        error_ = "no user event type left";
        return 0;
    }
    return type;
}

bool VelSDLBackend::openClock()
{
    timespec ts;
    // This is only a probe: nowMicros later reads the same clock without checking the result.
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) {
        error_ = "the monotonic clock cannot be read";
        return false;
    }
    return true;
}

bool VelSDLBackend::createContext(const char* title)
{
    // A second call while a context exists keeps the existing window and context and ignores the
    // new title.
    if (context_)
        return true;
    // These attributes must be set before the context is created, because SDL reads them at
    // creation.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    if (!window_) {
        // The window is created hidden and centred at the initial size; showWindow or
        // enterFullscreen makes it visible later.
        window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, initialWidth_,
                                   initialHeight_, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) {
            error_ = SDL_GetError();
            return false;
        }
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = SDL_GetError();
        // When the context cannot be made, the window is destroyed too, so a failed call leaves no
        // window behind.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Text input is switched on once the context exists, so text events are delivered from then
    // on.
    SDL_StartTextInput();
    return true;
}

void VelSDLBackend::destroyContext()
{
    if (context_) {
        // The context is made current so the GL teardown hook acts on it, and is released again
        // before it is deleted.
        SDL_GL_MakeCurrent(window_, context_);
        VelGLHooks::teardown();
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

bool VelSDLBackend::makeCurrent()
{
    if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) {
        // Without a context the reason is "no GL context"; otherwise it is SDL's message.
        error_ = context_ ? SDL_GetError() : "no GL context";
        return false;
    }
    return true;
}

void VelSDLBackend::releaseCurrent()
{
    if (context_)
        SDL_GL_MakeCurrent(window_, nullptr);
}

void VelSDLBackend::clearBackBuffer()
{
    if (!context_)
        return;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void VelSDLBackend::finishFrame()
{
    if (context_)
        glFinish();
}

void VelSDLBackend::swapBuffers()
{
    if (window_ && context_)
        SDL_GL_SwapWindow(window_);
}

bool VelSDLBackend::setSwapInterval(int interval)
{
    if (!context_) {
        error_ = "no GL context";
        return false;
    }
    // SDL applies the interval to the current context, so this depends on makeCurrent having
    // succeeded.
    if (SDL_GL_SetSwapInterval(interval) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    return true;
}

int VelSDLBackend::swapInterval()
{
    return context_ ? SDL_GL_GetSwapInterval() : 0;
}

bool VelSDLBackend::desktopMode(VelScreenMode* out)
{
    // A non-zero result from currentScreenMode means failure, and SDL's message is kept as the
    // reason.
    if (currentScreenMode(out) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    return true;
}

int VelSDLBackend::refreshRate()
{
    // Without a window the first display, index 0, is asked.
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    SDL_DisplayMode mode;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
        return 0;
    return mode.refresh_rate;
}

bool VelSDLBackend::enterFullscreen(const VelScreenMode& mode)
{
    if (!window_)
        return false;
    SDL_DisplayMode wanted;
    SDL_zero(wanted);
    wanted.w = mode.width();
    wanted.h = mode.height();
    SDL_DisplayMode found;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // The default is desktop full screen. Exclusive full screen is used only when the closest
    // display mode has exactly the wanted size and SDL accepts it. For example, wanting 1280x720
    // when the closest mode is 1366x768 keeps desktop full screen.
    Uint32 flags = SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (display >= 0 && SDL_GetClosestDisplayMode(display, &wanted, &found) && found.w == wanted.w &&
        found.h == wanted.h && SDL_SetWindowDisplayMode(window_, &found) == 0)
        flags = SDL_WINDOW_FULLSCREEN;
    // The window is shown before it is switched to full screen.
    SDL_ShowWindow(window_);
    if (SDL_SetWindowFullscreen(window_, flags) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    return true;
}

void VelSDLBackend::leaveFullscreen()
{
    // The SDL_WINDOW_FULLSCREEN_DESKTOP mask contains the SDL_WINDOW_FULLSCREEN bit, so this test
    // is true for both kinds of full screen.
    if (window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP))
        SDL_SetWindowFullscreen(window_, 0);
}

void VelSDLBackend::setWindowResizable(bool resizable)
{
    if (window_)
        SDL_SetWindowResizable(window_, resizable ? SDL_TRUE : SDL_FALSE);
}

void VelSDLBackend::setWindowMinimumSize(int width, int height)
{
    if (window_)
        SDL_SetWindowMinimumSize(window_, width, height);
}

void VelSDLBackend::setWindowSize(int width, int height)
{
    if (window_)
        SDL_SetWindowSize(window_, width, height);
}

void VelSDLBackend::setWindowPosition(int x, int y)
{
    if (window_)
        SDL_SetWindowPosition(window_, x, y);
}

void VelSDLBackend::windowSize(int* width, int* height)
{
    *width = *height = 0;
    // The outputs are zeroed first, so callers get 0 and 0 when there is no window.
    if (window_)
        SDL_GetWindowSize(window_, width, height);
}

void VelSDLBackend::windowPosition(int* x, int* y)
{
    *x = *y = 0;
    if (window_)
        SDL_GetWindowPosition(window_, x, y);
}

void VelSDLBackend::windowBorders(int* top, int* left, int* bottom, int* right)
{
    *top = *left = *bottom = *right = 0;
    // SDL fails where the platform cannot report borders; the values are reset, so a failure
    // reports no border at all.
    if (window_ && SDL_GetWindowBordersSize(window_, top, left, bottom, right) != 0)
        *top = *left = *bottom = *right = 0;
}

void VelSDLBackend::drawableSize(int* width, int* height)
{
    *width = *height = 0;
    // The drawable size is in pixels and can differ from the window size in screen coordinates on
    // high-density displays.
    if (window_)
        SDL_GL_GetDrawableSize(window_, width, height);
}

void VelSDLBackend::showWindow()
{
    if (window_)
        SDL_ShowWindow(window_);
}

void VelSDLBackend::raiseWindow()
{
    if (window_)
        SDL_RaiseWindow(window_);
}

bool VelSDLBackend::isWindowActive()
{
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void VelSDLBackend::setCursorVisible(bool visible)
{
    // The cursor setting is global in SDL, not per window, so it works even without a window.
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

uint64_t VelSDLBackend::nowMicros()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // For example, tv_sec 3 and tv_nsec 250000999 give 3000000 + 250000 = 3250000 microseconds.
    return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

void VelSDLBackend::sleepUntil(uint64_t micros)
{
    timespec ts;
    ts.tv_sec = static_cast<time_t>(micros / 1000000u);
    ts.tv_nsec = static_cast<long>(micros % 1000000u) * 1000;
    // The sleep is absolute on the same clock as nowMicros, so restarting after EINTR does not
    // lengthen it, and a time already past returns at once. clock_nanosleep returns the error
    // number itself rather than setting errno.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

bool VelSDLBackend::waitEvent(SDL_Event* event, int timeoutMs)
{
    // A negative timeout waits without limit. SDL returns 1 only when an event was stored.
    if (timeoutMs < 0)
        return SDL_WaitEvent(event) == 1;
    return SDL_WaitEventTimeout(event, timeoutMs) == 1;
}

bool VelSDLBackend::pollEvent(SDL_Event* event)
{
    return SDL_PollEvent(event) == 1;
}
