// A backend for driving the platform layer without a display: a settable
// clock, scripted events and a failure at a chosen operation. It writes
// into a log shared with the other fakes so tests can check the order.
#pragma once

#include <SDL2/SDL_events.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "app/VelScreenMode.h"
#include "platform/VelPlatformBackend.h"

namespace platformtest {

using Log = std::vector<std::string>;

// Position of the first entry equal to name; -1 when absent.
inline int indexOf(const Log& log, const std::string& name)
{
    auto it = std::find(log.begin(), log.end(), name);
    return it == log.end() ? -1 : static_cast<int>(it - log.begin());
}

inline int countOf(const Log& log, const std::string& name)
{
    return static_cast<int>(std::count(log.begin(), log.end(), name));
}

class FakeBackend : public VelPlatformBackend {
public:
    explicit FakeBackend(Log& log) : log_(log) {}

    std::string failAt;  // the operation that fails
    uint64_t now = 1000000;
    uint64_t lateWake = 0;  // how much later than asked a timed wait returns
    int refresh = 0;
    VelScreenMode desktop{1920, 1080, 24, 0x07800438};
    std::vector<VelScreenMode> modes{VelScreenMode(1280, 720, 24, 0x050002D0)};
    int borderTop = 30, borderSide = 2;
    int width = 320, height = 180, x = 0, y = 0;
    int minWidth = 0, minHeight = 0;
    bool resizable = false, visible = false, fullscreen = false, realMode = false, active = true;
    bool cursorVisible = true;
    bool driverChosen = true, headless = false;
    int signal = 0;  // what quitSignal answers
    int interval = 0;  // the swap interval in effect
    int swaps = 0, clears = 0, finishes = 0;
    // When each swapped frame was shown: at the swap, or with a blank
    // period at the vertical blank the swap waited for.
    std::vector<uint64_t> swapTimes;
    // Microseconds between the display's vertical blanks, counted from
    // blankPhase; 0: swaps do not wait. A swap that waits returns lateWake
    // after the blank, as a wake-up does.
    double blankPeriod = 0.0;
    uint64_t blankPhase = 0;
    uint64_t swapCost = 0;  // how long a swap that does not wait takes
    std::deque<std::pair<uint64_t, SDL_Event>> events;

    void schedule(uint64_t at, const SDL_Event& event) { events.emplace_back(at, event); }

    std::string lastError() const override { return "fake failure"; }
    bool initVideo() override { return step("initVideo"); }
    void quitVideo() override { log_.push_back("quitVideo"); }
    bool videoDriverChosen() override { return driverChosen; }
    bool videoDriverHeadless() override { return headless; }
    int quitSignal() override { return signal; }
    uint32_t registerUserEvent() override { return step("registerUserEvent") ? SDL_USEREVENT + 1 : 0; }
    bool openClock() override { return step("openClock"); }
    bool createContext(const char*) override { return step("createContext"); }
    void destroyContext() override { log_.push_back("destroyContext"); }
    bool makeCurrent() override { return step("makeCurrent"); }
    void releaseCurrent() override { log_.push_back("releaseCurrent"); }
    void clearBackBuffer() override
    {
        log_.push_back("clear");
        ++clears;
    }
    void finishFrame() override { ++finishes; }
    bool setSwapInterval(int wanted) override
    {
        if (failAt == "setSwapInterval")
            return false;
        interval = wanted;
        return true;
    }
    int swapInterval() override { return interval; }
    void swapBuffers() override
    {
        log_.push_back("swap");
        ++swaps;
        if (blankPeriod > 0.0) {
            // The first blank after the call; one at the very moment is missed.
            const double since = static_cast<double>(now - std::min(now, blankPhase));
            const double blank = static_cast<double>(blankPhase) + (std::floor(since / blankPeriod) + 1.0) * blankPeriod;
            swapTimes.push_back(static_cast<uint64_t>(std::ceil(blank)));
            now = swapTimes.back() + lateWake;
            return;
        }
        swapTimes.push_back(now);
        now += swapCost;
    }
    bool desktopMode(VelScreenMode* out) override
    {
        if (failAt == "desktopMode")
            return false;
        *out = desktop;
        return true;
    }
    int refreshRate() override { return refresh; }
    bool enterFullscreen(const VelScreenMode& mode) override
    {
        if (!step("enterFullscreen"))
            return false;
        realMode = false;
        for (const VelScreenMode& m : modes)
            realMode = realMode || (m.width() == mode.width() && m.height() == mode.height());
        fullscreen = visible = true;
        width = realMode ? mode.width() : desktop.width();
        height = realMode ? mode.height() : desktop.height();
        x = y = 0;
        return true;
    }
    void leaveFullscreen() override
    {
        // Like SDL, leaves the size and place to the caller.
        if (fullscreen)
            log_.push_back("leaveFullscreen");
        fullscreen = false;
    }
    void setWindowResizable(bool r) override { resizable = r; }
    void setWindowMinimumSize(int w, int h) override
    {
        minWidth = w;
        minHeight = h;
    }
    void setWindowSize(int w, int h) override
    {
        width = std::max(w, minWidth);
        height = std::max(h, minHeight);
    }
    void setWindowPosition(int px, int py) override
    {
        x = px;
        y = py;
    }
    void windowSize(int* w, int* h) override
    {
        *w = width;
        *h = height;
    }
    void windowPosition(int* px, int* py) override
    {
        *px = x;
        *py = y;
    }
    void windowBorders(int* top, int* left, int* bottom, int* right) override
    {
        *top = fullscreen ? 0 : borderTop;
        *left = *bottom = *right = fullscreen ? 0 : borderSide;
    }
    void drawableSize(int* w, int* h) override { windowSize(w, h); }
    void showWindow() override { visible = true; }
    void raiseWindow() override { log_.push_back("raise"); }
    bool isWindowActive() override { return active; }
    void setCursorVisible(bool v) override { cursorVisible = v; }

    uint64_t nowMicros() override { return now; }
    void sleepUntil(uint64_t micros) override { now = std::max(now, micros + lateWake); }
    bool waitEvent(SDL_Event* event, int timeoutMs) override
    {
        if (timeoutMs < 0 && events.empty()) {
            // Nothing would ever wake the loop: end it instead of hanging.
            log_.push_back("waitForever");
            event->type = SDL_QUIT;
            return true;
        }
        const uint64_t until = timeoutMs < 0 ? UINT64_MAX : now + static_cast<uint64_t>(timeoutMs) * 1000u;
        if (!events.empty() && events.front().first <= until) {
            now = std::max(now, events.front().first);
            *event = events.front().second;
            events.pop_front();
            return true;
        }
        now = until + lateWake;
        return false;
    }
    bool pollEvent(SDL_Event* event) override
    {
        if (events.empty() || events.front().first > now)
            return false;
        *event = events.front().second;
        events.pop_front();
        return true;
    }

private:
    bool step(const char* name)
    {
        log_.push_back(name);
        return failAt != name;
    }

    Log& log_;
};

// SDL events built the way SDL delivers them.
inline SDL_Event keyEvent(bool down, SDL_Keycode sym, uint16_t mod = 0, bool repeat = false)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

inline SDL_Event textEvent(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    return e;
}

inline SDL_Event windowEvent(uint8_t what, int32_t data1 = 0, int32_t data2 = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

inline SDL_Event quitEvent()
{
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

inline SDL_Event buttonEvent(bool down, uint8_t button, int32_t x, int32_t y)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event motionEvent(uint32_t state, int32_t x, int32_t y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = state;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

}  // namespace platformtest
