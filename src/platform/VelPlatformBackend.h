// What the platform layer needs of the operating system: the video system,
// one window with one GL context for the whole run, display queries, input
// events and a monotonic clock. VelSDLBackend is the real one; tests drive
// the layer through fakes that fail where they are told to.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <string>

class VelScreenMode;

class VelPlatformBackend {
public:
    virtual ~VelPlatformBackend() = default;

    // Why the last failing operation failed.
    virtual std::string lastError() const = 0;

    virtual bool initVideo() = 0;
    virtual void quitVideo() = 0;
    // Whether the user named the video driver rather than leaving the
    // choice to the system.
    virtual bool videoDriverChosen() = 0;
    // Whether the started video driver shows nothing on any screen.
    virtual bool videoDriverHeadless() = 0;
    // The signal (SIGINT or SIGTERM) whose quit request came first since
    // the video system started; 0 when none came.
    virtual int quitSignal() = 0;
    // The event type reserved for the audio layer's end-of-play notices;
    // 0 when none could be reserved.
    virtual uint32_t registerUserEvent() = 0;
    // False when the monotonic clock cannot be read.
    virtual bool openClock() = 0;

    // Creates the (hidden) window and its GL context and makes it current.
    virtual bool createContext(const char* title) = 0;
    virtual void destroyContext() = 0;
    virtual bool makeCurrent() = 0;
    virtual void releaseCurrent() = 0;
    // Opaque black colour and cleared depth in the back buffer.
    virtual void clearBackBuffer() = 0;
    // Waits until everything drawn so far is in the back buffer, so that
    // the swap after it only presents.
    virtual void finishFrame() = 0;
    virtual void swapBuffers() = 0;
    // Asks the current context to swap every interval-th vertical blank
    // (0: at once); false, with the reason, when the GL refuses.
    virtual bool setSwapInterval(int interval) = 0;
    // The swap interval in effect; 0 when unknown.
    virtual int swapInterval() = 0;

    // The desktop's size, depth and mode id; false when it cannot be read.
    virtual bool desktopMode(VelScreenMode* out) = 0;
    // The refresh rate of the window's display in hertz; 0 when unknown.
    virtual int refreshRate() = 0;

    // Full screen in the mode when the display has it, else at desktop size.
    virtual bool enterFullscreen(const VelScreenMode& mode) = 0;
    virtual void leaveFullscreen() = 0;
    virtual void setWindowResizable(bool resizable) = 0;
    virtual void setWindowMinimumSize(int width, int height) = 0;
    // Inner size and inner-area position in screen coordinates.
    virtual void setWindowSize(int width, int height) = 0;
    virtual void setWindowPosition(int x, int y) = 0;
    virtual void windowSize(int* width, int* height) = 0;
    virtual void windowPosition(int* x, int* y) = 0;
    // The decoration around the inner area; all 0 when unknown.
    virtual void windowBorders(int* top, int* left, int* bottom, int* right) = 0;
    // The GL drawable in pixels.
    virtual void drawableSize(int* width, int* height) = 0;
    virtual void showWindow() = 0;
    virtual void raiseWindow() = 0;
    virtual bool isWindowActive() = 0;
    virtual void setCursorVisible(bool visible) = 0;

    // Microseconds on a clock that never jumps.
    virtual uint64_t nowMicros() = 0;
    virtual void sleepUntil(uint64_t micros) = 0;
    // Waits up to timeoutMs (-1: without limit) for an event.
    virtual bool waitEvent(SDL_Event* event, int timeoutMs) = 0;
    virtual bool pollEvent(SDL_Event* event) = 0;
};
