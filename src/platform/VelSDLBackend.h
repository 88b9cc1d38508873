// The real platform backend: SDL2 for the window, the GL context, display
// modes and events; CLOCK_MONOTONIC for frame timing.
#pragma once

#include <SDL2/SDL.h>

#include "platform/VelPlatformBackend.h"

class VelSDLBackend : public VelPlatformBackend {
public:
    // With the default constructor the window starts at 320x180.
    VelSDLBackend() = default;
    // The window's size at creation. SDL's offscreen driver keeps the GL
    // surface at this size whatever size the window gets later.
    VelSDLBackend(int initialWidth, int initialHeight) : initialWidth_(initialWidth), initialHeight_(initialHeight) {}
    // Releases the context and window, then the video subsystem.
    ~VelSDLBackend() override;
    // Copying is deleted because each backend owns an SDL window and GL context that its
    // destructor releases.
    VelSDLBackend(const VelSDLBackend&) = delete;
    VelSDLBackend& operator=(const VelSDLBackend&) = delete;

    std::string lastError() const override;

    bool initVideo() override;
    void quitVideo() override;
    bool videoDriverChosen() override;
    bool videoDriverHeadless() override;
    int quitSignal() override;
    uint32_t registerUserEvent() override;
    bool openClock() override;

    bool createContext(const char* title) override;
    void destroyContext() override;
    bool makeCurrent() override;
    void releaseCurrent() override;
    void clearBackBuffer() override;
    void finishFrame() override;
    void swapBuffers() override;
    bool setSwapInterval(int interval) override;
    int swapInterval() override;

    bool desktopMode(VelScreenMode* out) override;
    int refreshRate() override;

    bool enterFullscreen(const VelScreenMode& mode) override;
    void leaveFullscreen() override;
    void setWindowResizable(bool resizable) override;
    void setWindowMinimumSize(int width, int height) override;
    void setWindowSize(int width, int height) override;
    void setWindowPosition(int x, int y) override;
    void windowSize(int* width, int* height) override;
    void windowPosition(int* x, int* y) override;
    void windowBorders(int* top, int* left, int* bottom, int* right) override;
    void drawableSize(int* width, int* height) override;
    void showWindow() override;
    void raiseWindow() override;
    bool isWindowActive() override;
    void setCursorVisible(bool visible) override;

    uint64_t nowMicros() override;
    void sleepUntil(uint64_t micros) override;
    bool waitEvent(SDL_Event* event, int timeoutMs) override;
    bool pollEvent(SDL_Event* event) override;

    // Gives the raw window to code that needs SDL directly. It is null before createContext and
    // after destroyContext, and the backend keeps ownership.
    SDL_Window* window() const { return window_; }

private:
    // Set by createContext and cleared by destroyContext, which also destroys the window.
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    // Keeps initVideo and quitVideo from initialising or quitting SDL twice.
    bool videoStarted_ = false;
    int initialWidth_ = 320;
    int initialHeight_ = 180;
    // The reason for the last failure. It is not cleared on success, so it means something only
    // right after a call has reported failure.
    std::string error_;
};
