/*
 * Drives one window and GL context through a platform backend and keeps what the backend is not
 * asked for: whether the context exists and is current, whether the display is open and full
 * screen, the stored window geometry, the pointer hide count and the pending flags. createContext
 * must come first; open then shows a window or full screen, stores the geometry and makes the
 * context current. destroyContext releases the context and marks the display closed.
 * saveWindowGeometry stores the size and position that a later windowed open reuses.
 */
#include "platform/VelDisplay.h"

#include <algorithm>
#include <climits>

#include "platform/VelPlatformBackend.h"

VelDisplay::VelDisplay(VelPlatformBackend& backend) : backend_(backend)
{
}

void VelDisplay::reset()
{
    contextCreated_ = false;
    swapInterval_ = 0;
    swapIntervalRefusal_.clear();
    attached_ = false;
    open_ = false;
    fullscreen_ = false;
    pendingResize_ = true;
    pendingToggle_ = false;
    screenModeRecord_.clear();
    lastX_ = lastY_ = Unset;
    windowWidth_ = windowHeight_ = Unset;
    pointerHideCount_ = 0;
    // Integer division: 1000000 / 60 gives 16666 microseconds.
    framePeriodMicros_ = 1000000 / FallbackRefreshRate;
}

bool VelDisplay::createContext()
{
    if (contextCreated_)
        return true;
    // A failure leaves contextCreated_ false, so a later call tries again.
    if (!backend_.createContext(title_.c_str()))
        return false;
    contextCreated_ = true;
    // A new context is not current yet; attachContext makes it so once the display is open.
    attached_ = false;
    // A refused interval is not fatal: the reason is kept and the interval actually in effect is
    // read back.
    swapIntervalRefusal_ = backend_.setSwapInterval(WantedSwapInterval) ? std::string() : backend_.lastError();
    swapInterval_ = backend_.swapInterval();
    return true;
}

bool VelDisplay::attachContext()
{
    if (!contextCreated_)
        return false;
    // Releasing first means a failed makeCurrent leaves attached_ false rather than stale.
    detachContext();
    if (!open_ || !backend_.makeCurrent())
        return false;
    attached_ = true;
    return true;
}

bool VelDisplay::detachContext()
{
    if (!contextCreated_ || !attached_)
        return false;
    backend_.releaseCurrent();
    attached_ = false;
    return true;
}

void VelDisplay::destroyContext()
{
    if (!contextCreated_)
        return;
    detachContext();
    // The window goes with its context.
    backend_.destroyContext();
    contextCreated_ = false;
    // The display counts as closed afterwards, so open must run again after the next
    // createContext.
    open_ = false;
    fullscreen_ = false;
}

int32_t VelDisplay::open(bool fullscreen, bool resizable)
{
    VelScreenMode desktop;
    // Without a context or a readable desktop mode nothing is shown and no state changes.
    if (!contextCreated_ || !backend_.desktopMode(&desktop))
        return -5;
    if (fullscreen) {
        // No mode requester exists here: without a chosen mode the desktop's
        // mode is taken, as when a requester is cancelled.
        VelScreenMode mode = screenModeRecord_;
        if (mode.modeId() == VelScreenMode::NoModeId)
            mode = desktop;
        // Without the full screen a window is better than no display,
        // and it leaves the user a way to ask again.
        if (backend_.enterFullscreen(mode))
            screenModeRecord_ = mode;
        else
            fullscreen = false;
    }
    // Also reached when entering full screen failed, so the fallback window gets the same setup.
    if (!fullscreen) {
        backend_.leaveFullscreen();
        backend_.setWindowResizable(resizable);
        backend_.setWindowMinimumSize(MinimumWidth, MinimumHeight);
        // The stored size may still be Unset (INT32_MIN); max lifts it to the minimum, so Unset x
        // Unset opens 320 x 180.
        backend_.setWindowSize(std::max<int32_t>(windowWidth_, MinimumWidth),
                               std::max<int32_t>(windowHeight_, MinimumHeight));
        // Unset and negative positions both become 0 here; saveWindowGeometry then centres the
        // window while lastX_ is still Unset.
        backend_.setWindowPosition(lastX_ > 0 ? lastX_ : 0, lastY_ > 0 ? lastY_ : 0);
        backend_.showWindow();
    }
    open_ = true;
    fullscreen_ = fullscreen;
    pendingResize_ = true;
    // Must follow setting open_, since it does nothing while closed; in full screen it returns at
    // once.
    saveWindowGeometry();
    updateFramePeriod();
    attachContext();
    return 0;
}

int32_t VelDisplay::openForFlag(int16_t fullscreen)
{
    // Any value but 1 gives a resizable window; full screen is always opened non-resizable.
    return fullscreen == 1 ? open(true, false) : open(false, true);
}

void VelDisplay::close()
{
    if (!open_)
        return;
    if (fullscreen_)
        backend_.leaveFullscreen();
    open_ = false;
    fullscreen_ = false;
}

bool VelDisplay::isWindowActive()
{
    return open_ && backend_.isWindowActive();
}

void VelDisplay::screenToFront()
{
    if (isFullscreen())
        backend_.raiseWindow();
}

void VelDisplay::prepareWindowSize(uint32_t mode, int32_t preferredWidth, int32_t preferredHeight)
{
    // Clearing the position makes the next saveWindowGeometry centre the window.
    lastX_ = lastY_ = Unset;
    windowWidth_ = windowHeight_ = Unset;
    // Other modes leave the size Unset, which the min below keeps and open lifts to the minimum
    // size.
    if (mode == 1) {
        windowWidth_ = 600;
        windowHeight_ = 320;
    } else if (mode == 2) {
        windowWidth_ = preferredWidth;
        windowHeight_ = preferredHeight;
    }
    VelScreenMode desktop;
    if (backend_.desktopMode(&desktop)) {
        // Clamped to the desktop: a preferred 2560 x 1440 on a 1920 x 1080 desktop gives 1920 x
        // 1080.
        windowWidth_ = std::min<int32_t>(windowWidth_, desktop.width());
        windowHeight_ = std::min<int32_t>(windowHeight_, desktop.height());
    }
}

int16_t VelDisplay::saveWindowGeometry()
{
    if (!open_ || fullscreen_)
        return 0;
    // INT_MAX when the desktop mode is unreadable, so the size clamps below change nothing.
    int desktopWidth = INT_MAX;
    int desktopHeight = INT_MAX;
    VelScreenMode desktop;
    if (backend_.desktopMode(&desktop)) {
        desktopWidth = desktop.width();
        desktopHeight = desktop.height();
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    backend_.windowBorders(&top, &left, &bottom, &right);
    int width = 0, height = 0, x = 0, y = 0;
    backend_.windowSize(&width, &height);
    backend_.windowPosition(&x, &y);

    // Clamped on the outer size, borders included, then the borders come off again: a 1920-wide
    // desktop with 8-pixel side borders caps the inner width at 1904.
    const int outerWidth = std::min(width + left + right, desktopWidth);
    const int outerHeight = std::min(height + top + bottom, desktopHeight);
    const int newWidth = outerWidth - left - right;
    const int newHeight = outerHeight - top - bottom;
    // Centred by the outer size, then shifted by the border so the position is the inner origin:
    // desktop 1920, outer width 816 and left border 8 give (1920 - 816) / 2 + 8 = 560.
    const int newX = lastX_ == Unset ? (desktopWidth - outerWidth) / 2 + left : x;
    const int newY = lastY_ == Unset ? (desktopHeight - outerHeight) / 2 + top : y;
    // Only changed values are sent to the backend.
    if (newWidth != width || newHeight != height)
        backend_.setWindowSize(newWidth, newHeight);
    if (newX != x || newY != y)
        backend_.setWindowPosition(newX, newY);
    lastX_ = newX;
    lastY_ = newY;
    windowWidth_ = newWidth;
    windowHeight_ = newHeight;
    return 1;
}

void VelDisplay::innerSize(int* width, int* height)
{
    backend_.drawableSize(width, height);
}

int16_t VelDisplay::requestFullscreen()
{
    // isFullscreen is false while closed, so requestWindowed then returns 0 and queues nothing.
    if (isFullscreen())
        return 0;
    pendingToggle_ = true;
    return 1;
}

int16_t VelDisplay::requestWindowed()
{
    if (!isFullscreen())
        return 0;
    pendingToggle_ = true;
    return 1;
}

void VelDisplay::hideMousePointer()
{
    // Only the first hide reaches the backend; nested hides just count.
    if (pointerHideCount_ == 0)
        backend_.setCursorVisible(false);
    ++pointerHideCount_;
}

void VelDisplay::showMousePointer()
{
    // Unbalanced calls must not push the count below 0.
    if (pointerHideCount_ == 0)
        return;
    if (--pointerHideCount_ == 0)
        backend_.setCursorVisible(true);
}

void VelDisplay::updateFramePeriod()
{
    const int rate = backend_.refreshRate();
    // A rate of 0 or below falls back to 60 Hz; 144 Hz gives 6944 microseconds.
    framePeriodMicros_ = 1000000u / (rate > 0 ? static_cast<uint32_t>(rate) : FallbackRefreshRate);
}
