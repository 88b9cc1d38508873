/*
 * Checks how VelPlatform starts up and shuts down, using a fake backend and a fake host that both
 * write the name of each call they receive into one shared Log. Order and counts are then read
 * from that log. Each test builds a fresh Rig and arms a failure point through backend.failAt or a
 * host flag. It then calls init() or main() and checks the returned code, the captured standard
 * error and the log. Before shutdown is checked, the log is cleared so that only the closing calls
 * are counted.
 */
#include "platform/VelPlatform.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "FakeHost.h"

using namespace platformtest;

namespace {

// Declaration order matters here: the backend and host take the log, and the platform takes both,
// so each must already exist when the next member is constructed.
struct Rig {
    Log log;
    FakeBackend backend{log};
    FakeHost host{log};
    VelPlatform platform{backend, host};
};

// This is the line init() writes to standard error once the GL context accepts swap interval 1. It
// prefixes every captured output from a run that gets that far.
const std::string kSwapIntervalLine = "wingdrift: swap interval 1 asked, 1 in effect\n";

}  // namespace

TEST(VelPlatformStartup, OpensInOrderAndShutsDownInReverse)
{
    Rig rig;
    ASSERT_EQ(rig.platform.init(), VelPlatform::InitReady) << rig.platform.failure();
    const Log& log = rig.log;
    // Start-up steps are expected in this order. Only neighbouring pairs are compared, so any
    // extra calls between them are allowed.
    const char* order[] = {"printHelpIfAsked", "initVideo", "registerUserEvent", "loadPreferences", "createContext",
                           "createApplication2", "demo.start", "openClock"};
    for (size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(indexOf(log, order[i - 1]), indexOf(log, order[i])) << order[i];
    EXPECT_TRUE(rig.platform.isAppReady());
    // A successful init() leaves the frame timer armed and the window shown and resizable before
    // any frame runs.
    EXPECT_TRUE(rig.platform.loop().isTimerPending());
    EXPECT_TRUE(rig.backend.visible);
    EXPECT_TRUE(rig.backend.resizable);

    // The log is cleared first, so the counts below see only calls made by shutdown().
    rig.log.clear();
    rig.platform.shutdown();
    // Teardown runs in reverse: the application first, the video system last, and each step
    // exactly once.
    const char* down[] = {"demo.stop", "demo.destroyed", "destroyPreferences", "destroyContext", "quitVideo"};
    for (size_t i = 0; i < std::size(down); ++i) {
        EXPECT_EQ(countOf(log, down[i]), 1) << down[i];
        if (i > 0) {
            EXPECT_LT(indexOf(log, down[i - 1]), indexOf(log, down[i])) << down[i];
        }
    }
    EXPECT_FALSE(rig.platform.isAppReady());
}

// For each failure point, init() must return its own code and a message. shutdown() must then
// release only the resources opened before that point.
TEST(VelPlatformStartup, EachFailureHasItsCodeAndShutdownClosesOnlyWhatOpened)
{
    struct Case {
        const char* failAt;
        // Set when the host itself refuses to create the application, rather than a backend call
        // failing.
        bool failApplication;
        int32_t code;
        const char* message;
        // Each of these closing calls must appear exactly once after the failure.
        std::vector<const char*> closed;
        // None of these calls may appear, because their resource was never opened.
        std::vector<const char*> untouched;
    } cases[] = {
        {"initVideo", false, VelPlatform::InitNoVideo, "the video system cannot be started (fake failure)", {},
         {"quitVideo", "destroyPreferences", "destroyContext"}},
        {"registerUserEvent", false, VelPlatform::InitNoAudioEvent, "no event type is left", {"quitVideo"},
         {"destroyPreferences", "destroyContext"}},
        {"createContext", false, VelPlatform::InitNoGLContext, "the GL context cannot be created (fake failure)",
         {"destroyPreferences", "quitVideo"}, {"destroyContext", "createApplication2"}},
        {"desktopMode", false, VelPlatform::InitNoDisplay, "the display cannot be opened",
         {"destroyPreferences", "destroyContext", "quitVideo"}, {}},
        {"", true, VelPlatform::InitNoApplication, "the application cannot be created",
         {"destroyPreferences", "destroyContext", "quitVideo"}, {}},
        {"openClock", false, VelPlatform::InitNoTimer, "the frame timer cannot be opened",
         {"demo.stop", "demo.destroyed", "destroyPreferences", "destroyContext", "quitVideo"}, {}},
    };
    // A new Rig per case, so no log entries or armed failures carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Rig rig;
        rig.backend.failAt = c.failAt;
        rig.host.failApplication = c.failApplication;
        EXPECT_EQ(rig.platform.init(), c.code);
        EXPECT_NE(rig.platform.failure().find(c.message), std::string::npos) << rig.platform.failure();
        // The log is cleared so the counts reflect only what shutdown() does after the failed
        // start.
        rig.log.clear();
        rig.platform.shutdown();
        for (const char* name : c.closed)
            EXPECT_EQ(countOf(rig.log, name), 1) << name;
        for (const char* name : c.untouched)
            EXPECT_EQ(countOf(rig.log, name), 0) << name;
        // When nothing was opened, shutdown() must make no calls at all.
        if (c.closed.empty()) {
            EXPECT_TRUE(rig.log.empty());
        }
    }
}

TEST(VelPlatformStartup, FailedStartExitsNonZeroWithOneLineOnStandardError)
{
    Rig rig;
    rig.backend.failAt = "createContext";
    char name[] = "wingdrift";
    char* argv[] = {name, nullptr};
    testing::internal::CaptureStderr();
    // main() reports a failed start as exit status 1 and prints the program name followed by the
    // failure message.
    EXPECT_EQ(rig.platform.main(1, argv), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "wingdrift: the GL context cannot be created (fake failure)\n");
}

// If the application's own start returns -1, main() stops with status 1. It uses the application's
// failure text, or a generic line when that text is empty.
TEST(VelPlatformStartup, FailedApplicationStartEndsStartUpWithItsReason)
{
    struct Case {
        const char* reason;
        const char* line;
    } cases[] = {
        {"the resource list data/res.vrs cannot be used: empty",
         "wingdrift: the resource list data/res.vrs cannot be used: empty\n"},
        {"", "wingdrift: the application cannot be started\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Rig rig;
        rig.host.prepare = [&](TestApp& app) {
            app.startResult = -1;
            app.startFailureText = c.reason;
        };
        char name[] = "wingdrift";
        char* argv[] = {name, nullptr};
        testing::internal::CaptureStderr();
        EXPECT_EQ(rig.platform.main(1, argv), 1);
        // The swap interval line comes first, because the context was created before the
        // application tried to start.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), kSwapIntervalLine + c.line);
        // Never stepped, and shut down in order all the same.
        EXPECT_EQ(countOf(rig.log, "demo.step"), 0);
        // The frame clock is never opened, since start-up stops at the application.
        EXPECT_EQ(countOf(rig.log, "openClock"), 0);
        const char* down[] = {"demo.stop", "demo.destroyed", "destroyPreferences", "destroyContext", "quitVideo"};
        for (size_t i = 1; i < std::size(down); ++i)
            EXPECT_LT(indexOf(rig.log, down[i - 1]), indexOf(rig.log, down[i])) << down[i];
    }
}

// A refused swap interval is reported with the interval actually in effect, and start-up
// continues.
TEST(VelPlatformStartup, AsksForTheSwapIntervalAndNamesTheOneInEffect)
{
    const struct {
        const char* failAt;
        int inEffect;
        std::string line;
    } cases[] = {
        {"", 1, kSwapIntervalLine},
        {"setSwapInterval", 0, "wingdrift: swap interval 1 asked, 0 in effect (fake failure)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failAt);
        Rig rig;
        rig.backend.failAt = c.failAt;
        testing::internal::CaptureStderr();
        EXPECT_EQ(rig.platform.init(), VelPlatform::InitReady) << "a refused interval stops nothing";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(rig.platform.display().swapInterval(), c.inEffect);
        rig.platform.shutdown();
    }
}

// If the host's help check returns InitStop, main() returns 0 before anything else is called. The
// log then holds only that check.
TEST(VelPlatformStartup, HelpStopsBeforeAnythingStartsAndExitsZero)
{
    Rig rig;
    rig.host.helpResult = VelPlatform::InitStop;
    char name[] = "wingdrift";
    char help[] = "-help";
    char* argv[] = {name, help, nullptr};
    testing::internal::CaptureStderr();
    EXPECT_EQ(rig.platform.main(2, argv), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(rig.log, Log{"printHelpIfAsked"});
}

// With no display present, start-up stops unless a video driver was explicitly chosen. If one was
// chosen, the driver's own failure message is printed instead of the no-display hint.
TEST(VelPlatformStartup, WithoutADisplayOnlyADriverAskedForRuns)
{
    const std::string noDisplay =
        "wingdrift: no display found (set DISPLAY, or SDL_VIDEODRIVER=offscreen to run without one)\n";
    struct Case {
        // Whether the backend reports that a video driver was explicitly asked for.
        bool chosen;
        // Whether the backend reports that no display is available.
        bool headless;
        const char* failAt;
        int status;
        std::string line;
    } cases[] = {
        {false, true, "", 1, noDisplay},
        {false, false, "initVideo", 1, noDisplay},
        {true, false, "initVideo", 1, "wingdrift: the video system cannot be started (fake failure)\n"},
        {true, true, "", 0, kSwapIntervalLine},
        {false, false, "", 0, kSwapIntervalLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chosen << c.headless << c.failAt);
        Rig rig;
        rig.backend.driverChosen = c.chosen;
        rig.backend.headless = c.headless;
        rig.backend.failAt = c.failAt;
        // Every step returns 2, the result that ends the application, so a successful run takes
        // exactly one step.
        rig.host.prepare = [](TestApp& app) { app.script = [](TestApp&) -> int8_t { return 2; }; };
        char name[] = "wingdrift";
        char* argv[] = {name, nullptr};
        testing::internal::CaptureStderr();
        EXPECT_EQ(rig.platform.main(1, argv), c.status);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        // Stopped before the settings and the application, and the video
        // system that did start is shut again.
        if (c.status != 0) {
            EXPECT_EQ(countOf(rig.log, "loadPreferences"), 0);
            // The video system is shut again only when it started. If initVideo itself failed,
            // quitVideo must not be called.
            EXPECT_EQ(countOf(rig.log, "quitVideo"), std::string(c.failAt).empty() ? 1 : 0);
        } else {
            EXPECT_EQ(countOf(rig.log, "demo.step"), 1);
        }
    }
}

// A signal recorded during the run sets the exit status to 128 plus the signal number, as shells
// do: SIGINT (2) gives 130 and SIGTERM (15) gives 143. The normal shutdown still runs.
TEST(VelPlatformStartup, ARunEndedBySignalExitsWithTheShellsStatus)
{
    const struct {
        int signal;
        int status;
    } cases[] = {{0, 0}, {SIGINT, 130}, {SIGTERM, 143}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        Rig rig;
        rig.host.prepare = [&](TestApp& app) {
            app.script = [&](TestApp&) -> int8_t {
                // The signal is set from inside the single step, so it is seen before main()
                // returns.
                rig.backend.signal = c.signal;
                return 2;
            };
        };
        char name[] = "wingdrift";
        char* argv[] = {name, nullptr};
        EXPECT_EQ(rig.platform.main(1, argv), c.status);
        // The same shutdown as any other end.
        EXPECT_EQ(countOf(rig.log, "demo.stop"), 1);
        EXPECT_EQ(countOf(rig.log, "destroyPreferences"), 1);
        EXPECT_EQ(countOf(rig.log, "quitVideo"), 1);
    }
}

// argv[0] is skipped, and copying stops at the first null entry, even when argc counts further
// entries.
TEST(VelPlatformStartup, CopiesArgumentsUpToTheFirstNull)
{
    Rig rig;
    char a0[] = "wingdrift", a1[] = "-window", a3[] = "-late";
    char* argv[] = {a0, a1, nullptr, a3};
    rig.platform.setArguments(4, argv);
    ASSERT_EQ(rig.platform.arguments().size(), 1u);
    EXPECT_EQ(rig.platform.arguments()[0], "-window");
    // With argc 1 only the program name is present, so the argument list is empty.
    rig.platform.setArguments(1, argv);
    EXPECT_TRUE(rig.platform.arguments().empty());
}

// The launcher window is 600 by 320, not resizable, and centred on a 1920 by 1080 desktop by its
// outer size. For example, x = (1920 - 604) / 2 + 2 = 660 and y = (1080 - 352) / 2 + 30 = 394.
TEST(VelPlatformStartup, LauncherOpensAFixedCentredWindow)
{
    Rig rig;
    rig.host.launcher = true;
    ASSERT_EQ(rig.platform.init(), VelPlatform::InitReady);
    ASSERT_NE(rig.host.launcherApp, nullptr);
    EXPECT_EQ(rig.host.launcherApp->mode(), VelApplication::ModeLauncher);
    EXPECT_EQ(rig.backend.width, 600);
    EXPECT_EQ(rig.backend.height, 320);
    EXPECT_FALSE(rig.backend.resizable);
    // Centred by its outer extent (borders 2 at the sides, 30 + 2 in height).
    EXPECT_EQ(rig.backend.x, (1920 - 604) / 2 + 2);
    EXPECT_EQ(rig.backend.y, (1080 - 352) / 2 + 30);
    EXPECT_EQ(rig.platform.priority(), 1);
    rig.platform.shutdown();
}

// A full-screen start uses a real display mode only when the wanted mode is available. Otherwise
// it falls back to the 1920-wide desktop, and in both cases the application is told once that it
// entered full screen.
TEST(VelPlatformStartup, FullScreenUsesThePreferredModeOrTheDesktop)
{
    struct Case {
        VelScreenMode wanted;
        // Whether the backend switched to a real display mode instead of using the desktop.
        bool realMode;
        int width;
    } cases[] = {
        {VelScreenMode(1280, 720, 24, 0x050002D0), true, 1280},
        {VelScreenMode(1000, 700, 24, 0x03E802BC), false, 1920},
        {VelScreenMode(), false, 1920},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.host.fullscreen = true;
        rig.host.mode = c.wanted;
        ASSERT_EQ(rig.platform.init(), VelPlatform::InitReady);
        EXPECT_TRUE(rig.platform.display().isFullscreen());
        EXPECT_EQ(rig.backend.realMode, c.realMode);
        EXPECT_EQ(rig.backend.width, c.width);
        EXPECT_EQ(countOf(rig.log, "demo.didEnterFullscreen"), 1);
        rig.platform.shutdown();
    }
}
