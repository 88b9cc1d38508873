#include "platform/VelMainLoop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FakeHost.h"
#include "app/VelDevice.h"
#include "app/VelAudioHooks.h"
#include "platform/VelPlatform.h"
#include "platform/VelSwapPacing.h"

using namespace platformtest;

namespace {

constexpr uint64_t kPeriod = 16666;  // 60 Hz, the rate when the display reports none

class MainLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        VelDevice::instance()->setDisplaySize(0.0f, 0.0f);
    }
    void TearDown() override { platform.shutdown(); }

    void start()
    {
        ASSERT_EQ(platform.init(), VelPlatform::InitReady) << platform.failure();
        t0 = platform.loop().deadline() - kPeriod;
    }
    // Runs the loop until a quit at the given time.
    void runUntil(uint64_t at)
    {
        backend.schedule(at, quitEvent());
        platform.loop().run();
    }
    int16_t batch(std::vector<SDL_Event> events)
    {
        return platform.loop().handleEvents(events.data(), events.size());
    }
    TestApp& demo() { return *host.demoApp; }

    Log log;
    FakeBackend backend{log};
    FakeHost host{log};
    VelPlatform platform{backend, host};
    uint64_t t0 = 0;
};

// One run of the loop on a backend of its own, for tables of cases: the
// i-th step (from 0) takes drawing(i) microseconds.
struct LoopRun {
    LoopRun()
    {
        host.prepare = [this](TestApp& app) {
            app.script = [this](TestApp& self) -> int8_t {
                backend.now += drawing(self.stepTimes.size() - 1);
                return 0;
            };
        };
    }
    ~LoopRun() { platform.shutdown(); }

    // Starts, then runs until a quit the given time after the first tick
    // was due; false when the start failed.
    bool runFor(uint64_t micros)
    {
        if (platform.init() != VelPlatform::InitReady)
            return false;
        first = platform.loop().deadline();
        backend.schedule(first + micros, quitEvent());
        platform.loop().run();
        return true;
    }
    const std::vector<double>& ticks() const { return host.demoApp->stepTimes; }

    std::function<uint64_t(size_t)> drawing = [](size_t) { return uint64_t(0); };
    uint64_t first = 0;
    Log log;
    FakeBackend backend{log};
    FakeHost host{log};
    VelPlatform platform{backend, host};
};

uint64_t micros(double seconds)
{
    return static_cast<uint64_t>(seconds * 1e6 + 0.5);
}

}  // namespace

TEST_F(MainLoop, TicksOncePerPeriodOnTheMonotonicClock)
{
    start();
    runUntil(t0 + 4 * kPeriod + 500);
    ASSERT_EQ(demo().stepTimes.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(demo().stepTimes[i], static_cast<double>(t0 + (i + 1) * kPeriod) * 0.000001) << i;
    EXPECT_EQ(backend.swaps, 4);
}

TEST_F(MainLoop, PeriodFollowsTheDisplayRefreshRate)
{
    backend.refresh = 50;
    start();
    EXPECT_EQ(platform.display().framePeriodMicros(), 20000u);
}

TEST_F(MainLoop, SlowFramesKeepThePaceAndOverrunsTickAtOnce)
{
    host.prepare = [this](TestApp& app) {
        app.script = [this](TestApp& self) -> int8_t {
            const size_t n = self.stepTimes.size();
            backend.now += n == 1 ? 5000 : n == 2 ? 20000 : 0;
            return 0;
        };
    };
    start();
    runUntil(t0 + 5 * kPeriod);
    const std::vector<double>& times = demo().stepTimes;
    ASSERT_GE(times.size(), 4u);
    const uint64_t tick1 = t0 + kPeriod;
    EXPECT_EQ(micros(times[0]), tick1);
    EXPECT_EQ(micros(times[1]), tick1 + kPeriod) << "a frame shorter than the period does not stretch it";
    EXPECT_EQ(micros(times[2]), tick1 + kPeriod + 20000) << "an overrun is shown and followed at once";
    EXPECT_EQ(micros(times[3]), micros(times[2]) + kPeriod);
}

TEST_F(MainLoop, LateWakeUpsNeitherStretchThePeriodNorBurst)
{
    // A small lateness is absorbed by the next deadline: tick i stays
    // within the lateness of first + i periods, however many ticks pass. A
    // tick more than half a period late starts a new period instead of a
    // quick catch-up: no interval is shorter than a period.
    const struct {
        uint64_t lateWake;
        bool keepsPhase;
    } cases[] = {{300, true}, {2000, true}, {10000, false}};
    for (const auto& c : cases) {
        LoopRun run;
        run.backend.lateWake = c.lateWake;
        ASSERT_TRUE(run.runFor(120 * kPeriod)) << run.platform.failure();
        const std::vector<double>& times = run.ticks();
        ASSERT_GE(times.size(), 60u) << c.lateWake;
        for (size_t i = 0; i < times.size(); ++i) {
            const uint64_t at = micros(times[i]);
            if (c.keepsPhase) {
                const uint64_t due = run.first + i * kPeriod;
                ASSERT_GE(at, due) << c.lateWake << " tick " << i;
                ASSERT_LE(at, due + c.lateWake) << c.lateWake << " tick " << i;
            } else if (i > 0) {
                ASSERT_GE(at - micros(times[i - 1]), kPeriod) << c.lateWake << " tick " << i;
            }
        }
    }
}

TEST_F(MainLoop, FramesShowAPeriodApartWhateverTheirDrawingTime)
{
    // A frame's drawing time is how long it takes from its tick until it
    // is ready; the last one given holds for the rest of the run. Each
    // frame is held until a period after the one before it and the next
    // starts at once, so frames drawn within a period show exactly a
    // period apart, and one that takes longer shows when ready, with no
    // short interval after it.
    const struct {
        const char* name;
        std::vector<uint64_t> drawing;
    } cases[] = {
        {"steady", {4000}},
        {"varying", {9000, 2000, 15000, 6000, 12000, 16000, 3000}},
        {"overrunning", {4000, 4000, 21000, 4000, 30000, 5000}},
    };
    for (const auto& c : cases) {
        auto drawing = [&c](size_t i) { return c.drawing[std::min(i, c.drawing.size() - 1)]; };
        LoopRun run;
        run.drawing = drawing;
        ASSERT_TRUE(run.runFor(30 * kPeriod)) << run.platform.failure();
        const std::vector<uint64_t>& swaps = run.backend.swapTimes;
        const std::vector<double>& ticks = run.ticks();
        ASSERT_GE(swaps.size(), 20u) << c.name;
        EXPECT_EQ(run.backend.finishes, int(swaps.size())) << c.name << ": every frame is drawn before it is swapped";
        EXPECT_EQ(swaps[0], run.first + kPeriod) << c.name;
        for (size_t i = 1; i < swaps.size(); ++i) {
            EXPECT_EQ(swaps[i] - swaps[i - 1], std::max(kPeriod, drawing(i))) << c.name << " frame " << i;
            EXPECT_EQ(micros(ticks[i]), swaps[i - 1]) << c.name << " frame " << i;
        }
    }
}

TEST_F(MainLoop, SwapsThatWaitForTheVerticalBlankShowAFrameAtEveryBlank)
{
    // The swap waits for the display's next vertical blank; it and every
    // timed wait return 100 us late, as wake-ups do. The display reports
    // 60 Hz, so the target is 60 fps also where it runs at 59.94 Hz. Once
    // the run is steady, a frame drawn within a period is shown at the
    // blank after the one before: no interval of two blanks.
    const struct {
        const char* name;
        double hertz;
        uint64_t drawing;
        uint64_t phase;  // where the blanks fall against the timer
    } cases[] = {
        {"60 Hz, cheap", 60.0, 2000, 0},        {"60 Hz, cheap, other phase", 60.0, 2000, 9000},
        {"60 Hz, heavy", 60.0, 15000, 0},       {"60 Hz, heavy, other phase", 60.0, 15000, 9000},
        {"59.94 Hz, cheap", 59.94, 2000, 0},    {"59.94 Hz, cheap, other phase", 59.94, 2000, 9000},
        {"59.94 Hz, heavy", 59.94, 15000, 0},   {"59.94 Hz, heavy, other phase", 59.94, 15000, 9000},
    };
    constexpr size_t kSettling = 30;
    for (const auto& c : cases) {
        LoopRun run;
        run.drawing = [&c](size_t) { return c.drawing; };
        run.backend.refresh = 60;
        run.backend.blankPeriod = 1e6 / c.hertz;
        run.backend.blankPhase = c.phase;
        run.backend.lateWake = 100;
        ASSERT_TRUE(run.runFor(20000000)) << run.platform.failure();
        const std::vector<uint64_t>& shown = run.backend.swapTimes;
        ASSERT_GT(shown.size(), 10 * kSettling) << c.name;
        size_t doubled = 0;
        uint64_t longest = 0;
        for (size_t i = kSettling + 1; i < shown.size(); ++i) {
            const uint64_t interval = shown[i] - shown[i - 1];
            longest = std::max(longest, interval);
            doubled += interval > 1.5 * run.backend.blankPeriod ? 1 : 0;
        }
        EXPECT_EQ(doubled, 0u) << c.name << ": " << doubled << " of " << shown.size() - kSettling - 1
                               << " intervals of two blanks or more, longest " << longest << " us";
    }
}

TEST_F(MainLoop, SwapsThatDoNotWaitForTheBlankKeepFramesHeld)
{
    // With a swap interval in effect the loop still holds each frame a
    // period unless the swaps keep waiting: slow swaps now and then, a few
    // in a row as on a busy machine, change nothing, and once swaps stop
    // waiting (a hidden window, a driver that ignores the interval) the
    // hold is back within a few frames. Frames take 3 ms.
    const struct {
        const char* name;
        size_t blankUntil;  // the frame from which swaps stop waiting
        size_t heldFrom;  // the frame from which frames must be held
        uint64_t slowSwap;  // taken by three swaps in every fifty
    } cases[] = {
        {"slow swaps", 0, 1, 6000},
        {"swaps stop waiting", 120, 120 + VelSwapPacing::kEvidence + 1, 0},
    };
    for (const auto& c : cases) {
        LoopRun run;
        run.backend.blankPeriod = c.blankUntil > 0 ? 1e6 / 60.0 : 0.0;
        run.backend.lateWake = 100;
        run.drawing = [&run, &c](size_t i) {
            if (i == c.blankUntil)
                run.backend.blankPeriod = 0.0;
            run.backend.swapCost = i % 50 < 3 ? c.slowSwap : 500;
            return uint64_t(3000);
        };
        ASSERT_TRUE(run.runFor(5000000)) << run.platform.failure();
        ASSERT_EQ(run.platform.display().swapInterval(), 1);
        const std::vector<uint64_t>& shown = run.backend.swapTimes;
        ASSERT_GT(shown.size(), c.heldFrom + 100) << c.name;
        if (c.blankUntil > 0) {
            EXPECT_NEAR(double(shown[c.blankUntil - 1] - shown[c.blankUntil - 2]), 1e6 / 60.0, 1.0)
                << c.name << ": paced by the blank before";
        }
        for (size_t i = c.heldFrom + 1; i < shown.size(); ++i)
            ASSERT_EQ(shown[i] - shown[i - 1], kPeriod) << c.name << " frame " << i;
    }
}

TEST_F(MainLoop, TicksStayAPeriodApartAroundStepsThatDrawNothing)
{
    // A frame after a step that drew nothing must not be shown at once,
    // which would start the next tick at the same moment.
    host.prepare = [](TestApp& app) {
        app.script = [](TestApp& self) -> int8_t { return self.stepTimes.size() % 3 == 2 ? 1 : 0; };
    };
    start();
    runUntil(t0 + 12 * kPeriod + 500);
    const std::vector<double>& times = demo().stepTimes;
    ASSERT_GE(times.size(), 10u);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_EQ(static_cast<uint64_t>((times[i] - times[i - 1]) * 1e6 + 0.5), kPeriod) << "tick " << i;
}

TEST_F(MainLoop, SwapLogRecordsEverySwapWithTheActivity)
{
    const std::string path = ::testing::TempDir() + "swaplog.txt";
    setenv(VelSwapLog::kEnvironmentName, path.c_str(), 1);
    host.prepare = [](TestApp& app) {
        app.script = [](TestApp& self) -> int8_t {
            self.VelApplication::step();  // applies the requested activity
            return self.stepTimes.size() == 2 ? 1 : 0;
        };
    };
    start();
    unsetenv(VelSwapLog::kEnvironmentName);
    demo().requestActivity(7, 0);
    runUntil(t0 + 3 * kPeriod + 500);
    platform.shutdown();
    std::FILE* file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    unsigned long long micros[4] = {}, cpu[4] = {};
    int activity[4] = {};
    int lines = 0;
    while (lines < 4 && std::fscanf(file, "%llu %d %llu", &micros[lines], &activity[lines], &cpu[lines]) == 3)
        ++lines;
    long peak = 0;
    const int closing = std::fscanf(file, " # VmHWM %ld kB", &peak);
    std::fclose(file);
    std::remove(path.c_str());
    // Ticks at 1, 2 and 3 periods; the second draws nothing.
    ASSERT_EQ(lines, 2) << "the step that drew nothing left no line";
    EXPECT_EQ(micros[0], t0 + 2 * kPeriod) << "a frame shows a period after its tick";
    EXPECT_EQ(micros[1], t0 + 4 * kPeriod);
    EXPECT_EQ(activity[0], 7);
    EXPECT_LE(cpu[0], cpu[1]);
    EXPECT_EQ(closing, 1) << "the closing line gives the peak resident memory";
    EXPECT_GT(peak, 0);
}

TEST_F(MainLoop, EventsAreHandledWhenEveryFrameOverruns)
{
    // Each frame takes two periods; the step count bounds the loop should
    // the queued quit never be seen.
    host.prepare = [this](TestApp& app) {
        app.script = [this](TestApp& self) -> int8_t {
            backend.now += 2 * kPeriod;
            return self.stepTimes.size() < 20 ? 0 : 2;
        };
    };
    start();
    runUntil(t0 + 2 * kPeriod);
    EXPECT_EQ(demo().stepTimes.size(), 1u) << "the quit queued during the first frame ends the loop before the next";
}

TEST_F(MainLoop, SwapsOnlyWhenTheStepDrewOrFinished)
{
    struct Case {
        int8_t result;
        int swaps;
        int clears;
        int16_t frame;
    } cases[] = {{0, 1, 0, 0}, {1, 0, 0, 0}, {2, 1, 1, 1}};
    start();
    for (const Case& c : cases) {
        demo().script = [&c](TestApp&) { return c.result; };
        backend.swaps = backend.clears = 0;
        EXPECT_EQ(platform.loop().frame(), c.frame) << int(c.result);
        EXPECT_EQ(backend.swaps, c.swaps) << int(c.result);
        EXPECT_EQ(backend.clears, c.clears) << int(c.result);
    }
}

TEST_F(MainLoop, LauncherFinishingInstallsTheDemoOnAClearedFrame)
{
    host.launcher = true;
    host.prepare = [](TestApp& app) {
        app.script = [](TestApp& self) -> int8_t {
            self.switchTo(2);
            return 2;
        };
    };
    start();
    host.prepare = nullptr;
    runUntil(t0 + 2 * kPeriod + 500);
    ASSERT_NE(host.demoApp, nullptr);
    EXPECT_LT(indexOf(log, "launcher.stop"), indexOf(log, "launcher.destroyed"));
    EXPECT_LT(indexOf(log, "launcher.destroyed"), indexOf(log, "demo.start"));
    EXPECT_LT(indexOf(log, "demo.start"), indexOf(log, "clear"));
    EXPECT_LT(indexOf(log, "clear"), indexOf(log, "swap"));
    EXPECT_EQ(countOf(log, "demo.step"), 1) << "the demo's first frame is the next tick";
    EXPECT_TRUE(backend.resizable);
}

TEST_F(MainLoop, DemoThatFailsToStartAfterTheLauncherEndsTheRunWithItsReason)
{
    host.launcher = true;
    host.prepare = [](TestApp& app) {
        app.script = [](TestApp& self) -> int8_t {
            self.switchTo(2);
            return 2;
        };
    };
    start();
    host.prepare = [](TestApp& app) {
        app.startResult = -1;
        app.startFailureText = "no resource list";
    };
    runUntil(t0 + 10 * kPeriod);
    ASSERT_NE(host.demoApp, nullptr);
    EXPECT_EQ(countOf(log, "demo.step"), 0);
    EXPECT_FALSE(platform.loop().isTimerPending());
    EXPECT_EQ(platform.failure(), "no resource list");
    log.clear();
    platform.shutdown();
    EXPECT_LT(indexOf(log, "demo.stop"), indexOf(log, "demo.destroyed"));
}

TEST_F(MainLoop, LauncherFinishingOnItsQuitActivityEndsTheProgram)
{
    host.launcher = true;
    host.prepare = [](TestApp& app) {
        app.script = [](TestApp& self) -> int8_t {
            self.switchTo(4);
            return 2;
        };
    };
    start();
    runUntil(t0 + 10 * kPeriod);
    EXPECT_EQ(host.demoApp, nullptr);
    EXPECT_EQ(countOf(log, "launcher.step"), 1);
    EXPECT_FALSE(platform.loop().isTimerPending());
}

TEST_F(MainLoop, QuitRequestsEndTheBatchAndDropLaterKeys)
{
    struct Case {
        const char* name;
        SDL_Event event;
    } cases[] = {
        {"break", quitEvent()},
        {"close", windowEvent(SDL_WINDOWEVENT_CLOSE)},
        {"ctrl-q", keyEvent(true, SDLK_q, KMOD_LCTRL)},
        {"super-q", keyEvent(true, SDLK_q, KMOD_RGUI)},
    };
    start();
    for (const Case& c : cases) {
        demo().keysDown.clear();
        EXPECT_EQ(batch({c.event, keyEvent(true, SDLK_a), textEvent("a")}), 1) << c.name;
        for (const VelKey& key : demo().keysDown)
            EXPECT_NE(key.code(), 97u) << c.name;
    }
    EXPECT_EQ(batch({keyEvent(true, SDLK_q), keyEvent(true, SDLK_q, KMOD_LGUI)}), 0) << "q alone or left Super";
}

TEST_F(MainLoop, FullScreenTogglesOncePerPressAndRestoresTheWindow)
{
    start();
    backend.now += 1000;
    platform.loop().frame();
    const int width = backend.width, height = backend.height, x = backend.x, y = backend.y;
    ASSERT_EQ(batch({keyEvent(true, SDLK_f, KMOD_RGUI)}), 0);
    EXPECT_TRUE(platform.display().fullscreenTogglePending());
    EXPECT_EQ(batch({keyEvent(true, SDLK_F11)}), 0);
    EXPECT_EQ(demo().keysDown.size(), 1u) << "keys are dropped while a toggle is pending";

    platform.loop().frameTick();
    EXPECT_TRUE(platform.display().isFullscreen());
    // The key held down repeats: no further toggle.
    batch({keyEvent(true, SDLK_f, KMOD_RGUI, true), keyEvent(true, SDLK_f, KMOD_RGUI, true)});
    EXPECT_FALSE(platform.display().fullscreenTogglePending());
    platform.loop().frameTick();
    EXPECT_TRUE(platform.display().isFullscreen());
    EXPECT_EQ(countOf(log, "demo.willEnterFullscreen"), 1);
    EXPECT_EQ(countOf(log, "demo.didEnterFullscreen"), 1);
    EXPECT_EQ(platform.priority(), 2);
    ASSERT_EQ(demo().sizeChanges.size(), 2u);
    EXPECT_FLOAT_EQ(demo().sizeChanges[1][3], 1920.0f);

    ASSERT_EQ(batch({keyEvent(true, SDLK_F11), keyEvent(false, SDLK_F11)}), 0);
    platform.loop().frameTick();
    EXPECT_FALSE(platform.display().isFullscreen());
    EXPECT_EQ(countOf(log, "demo.didLeaveFullscreen"), 1);
    EXPECT_EQ(backend.width, width);
    EXPECT_EQ(backend.height, height);
    EXPECT_EQ(backend.x, x);
    EXPECT_EQ(backend.y, y);
    EXPECT_EQ(platform.priority(), 1);
}

TEST_F(MainLoop, ResizeIsReportedOnceAtTheNextFrame)
{
    start();
    platform.loop().frame();
    ASSERT_EQ(demo().sizeChanges.size(), 1u) << "the first frame reports the display size";
    EXPECT_FLOAT_EQ(demo().sizeChanges[0][3], 800.0f);
    EXPECT_FLOAT_EQ(demo().sizeChanges[0][4], 450.0f);

    backend.width = 1000;
    backend.height = 600;
    batch({windowEvent(SDL_WINDOWEVENT_RESIZED, 1000, 600), windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 600)});
    EXPECT_EQ(demo().sizeChanges.size(), 1u);
    platform.loop().frame();
    platform.loop().frame();
    ASSERT_EQ(demo().sizeChanges.size(), 2u);
    const std::vector<float> expected = {800.0f, 450.0f, 1.0f, 1000.0f, 600.0f, 1.0f};
    EXPECT_EQ(demo().sizeChanges[1], expected);
    EXPECT_FLOAT_EQ(VelDevice::instance()->displayWidth(), 1000.0f);

    batch({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 600)});
    platform.loop().frame();
    EXPECT_EQ(demo().sizeChanges.size(), 2u) << "the same size again reports nothing";
}

TEST_F(MainLoop, FocusChangesReachTheApplicationAndThePriority)
{
    static int32_t audioPriority = -1;
    VelAudioHooks::setPriorityHook([](int32_t effects, int32_t music) { audioPriority = effects == music ? music : -2; });
    start();
    EXPECT_EQ(audioPriority, 1);
    batch({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_EQ(countOf(log, "demo.deactivated"), 1);
    EXPECT_EQ(platform.priority(), 0);
    EXPECT_EQ(audioPriority, 0);
    batch({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(countOf(log, "demo.activated"), 1);
    EXPECT_EQ(audioPriority, 1);
    VelAudioHooks::setPriorityHook(nullptr);
}

TEST_F(MainLoop, EndOfPlayEventsDrainTheAudioOncePerBatch)
{
    static int drains = 0;
    VelAudioHooks::setDrainHook([] { ++drains; });
    start();
    SDL_Event ended{};
    ended.type = VelAudioHooks::endOfPlayEventType();
    ASSERT_NE(ended.type, 0u);
    batch({ended, ended});
    EXPECT_EQ(drains, 1);
    VelAudioHooks::setDrainHook(nullptr);
}

TEST_F(MainLoop, PointerEventsBecomeButtonCalls)
{
    start();
    batch({buttonEvent(true, SDL_BUTTON_RIGHT, 5, 6), buttonEvent(false, SDL_BUTTON_RIGHT, 7, 8),
           motionEvent(SDL_BUTTON_MMASK, 1, 1), motionEvent(SDL_BUTTON_MMASK | SDL_BUTTON_LMASK, 2, 2),
           motionEvent(SDL_BUTTON_MMASK | SDL_BUTTON_RMASK, 3, 3), motionEvent(0, 4, 4),
           buttonEvent(true, SDL_BUTTON_X1, 0, 0)});
    const char* expected[] = {"down1", "up1", "dragged2", "dragged0", "dragged1", "moved"};
    ASSERT_EQ(demo().pointer.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(demo().pointer[i].first, expected[i]);
    EXPECT_EQ(demo().pointer[1].second.x(), 7);
    EXPECT_EQ(demo().pointer[1].second.y(), 8);
}
