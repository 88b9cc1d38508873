// The program's display: one window with one GL context for the whole run,
// shown either as a window on the desktop or as a full screen. Keeps where
// the window was so that leaving full screen puts it back, the frame period
// of the display, the pointer's hide count and the pending display events.
#pragma once

#include <cstdint>
#include <string>

#include "app/VelScreenMode.h"

class VelPlatformBackend;

class VelDisplay {
public:
    static constexpr int32_t Unset = INT32_MIN;
    static constexpr int MinimumWidth = 320;
    static constexpr int MinimumHeight = 180;  // 320 / 1.7777778
    static constexpr uint32_t FallbackRefreshRate = 60;
    // Swaps wait for the next vertical blank where the GL can: whole frames
    // on screen, never two halves.
    static constexpr int WantedSwapInterval = 1;

    explicit VelDisplay(VelPlatformBackend& backend);

    // Back to the start-up state: nothing open, nothing stored, a resize pending.
    void reset();
    void setTitle(const std::string& title) { title_ = title; }
    const std::string& title() const { return title_; }

    // The GL context: created once (true when one exists afterwards), with
    // the wanted swap interval asked for.
    bool createContext();
    bool attachContext();
    bool detachContext();
    void destroyContext();
    bool hasContext() const { return contextCreated_; }
    // The swap interval in effect since the context was created, and why
    // the wanted one was refused (empty when it was not).
    int swapInterval() const { return swapInterval_; }
    const std::string& swapIntervalRefusal() const { return swapIntervalRefusal_; }

    // 0, or -5 when the window cannot be shown. A full screen that cannot be
    // entered gives a window instead.
    int32_t open(bool fullscreen, bool resizable);
    // Full screen for flag 1, else a resizable window.
    int32_t openForFlag(int16_t fullscreen);
    void close();
    bool isOpen() const { return open_; }
    bool isFullscreen() const { return open_ && fullscreen_; }
    bool isWindowActive();
    void screenToFront();

    // Where the next window of an application mode opens: 600 x 320 for the
    // launcher (1), the preferred size for the demo (2), within the desktop.
    void prepareWindowSize(uint32_t mode, int32_t preferredWidth, int32_t preferredHeight);
    // Sizes and places the window as stored (centred where no position is
    // known) and stores the result; 1 when done, 0 when not windowed.
    int16_t saveWindowGeometry();

    // The inner size in pixels of what is shown now.
    void innerSize(int* width, int* height);

    VelScreenMode& screenModeRecord() { return screenModeRecord_; }
    uint64_t framePeriodMicros() const { return framePeriodMicros_; }

    // 1 when the pending toggle was set.
    int16_t requestFullscreen();
    int16_t requestWindowed();
    bool fullscreenTogglePending() const { return pendingToggle_; }
    void setFullscreenTogglePending(bool pending) { pendingToggle_ = pending; }
    bool resizePending() const { return pendingResize_; }
    void setResizePending(bool pending) { pendingResize_ = pending; }

    void hideMousePointer();
    void showMousePointer();
    bool isMousePointerHidden() const { return pointerHideCount_ > 0; }

private:
    void updateFramePeriod();

    VelPlatformBackend& backend_;
    std::string title_;
    bool contextCreated_ = false;
    int swapInterval_ = 0;
    std::string swapIntervalRefusal_;
    bool attached_ = false;
    bool open_ = false;
    bool fullscreen_ = false;
    bool pendingResize_ = true;
    bool pendingToggle_ = false;
    VelScreenMode screenModeRecord_;
    int32_t lastX_ = Unset;
    int32_t lastY_ = Unset;
    int32_t windowWidth_ = Unset;
    int32_t windowHeight_ = Unset;
    int32_t pointerHideCount_ = 0;
    uint64_t framePeriodMicros_ = 1000000 / FallbackRefreshRate;
};
