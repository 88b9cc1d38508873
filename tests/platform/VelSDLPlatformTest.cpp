/*
 * Runs the whole VelPlatform over VelSDLBackend with a FakeHost whose TestApp script drives the
 * loop. The script pushes SDL events into the queue from inside its own steps. The first test
 * checks init, the path of events into the key, pointer and size lists, and shutdown. The second
 * runs platform.main in death tests to check how SIGINT and SIGTERM end a run and which exit
 * status they leave.
 */
#include "platform/VelSDLBackend.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "FakeHost.h"
#include "platform/VelPlatform.h"
#include "support/GLTestContext.h"

using namespace platformtest;

TEST(VelSDLPlatform, RunsOnPushedEvents)
{
    // Keeps the video system and GL driver loaded past the platform's shutdown.
    ASSERT_TRUE(veltest::ensureGLContext());
    Log log;
    VelSDLBackend backend;
    FakeHost host(log);
    host.prepare = [](TestApp& app) {
        app.script = [](TestApp& self) -> int8_t {
            glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            // The key, text and button events pushed on the first step are delivered before later
            // steps. The quit pushed on the third step ends run, which is why exactly three steps
            // are expected.
            if (self.stepTimes.size() == 1) {
                SDL_Event key = keyEvent(true, SDLK_a);
                SDL_PushEvent(&key);
                SDL_Event text = textEvent("a");
                SDL_PushEvent(&text);
                SDL_Event button = buttonEvent(true, SDL_BUTTON_LEFT, 3, 4);
                SDL_PushEvent(&button);
            } else if (self.stepTimes.size() == 3) {
                SDL_Event quit = quitEvent();
                SDL_PushEvent(&quit);
            }
            return 0;
        };
    };
    VelPlatform platform(backend, host);
    ASSERT_EQ(platform.init(), VelPlatform::InitReady) << platform.failure();
    EXPECT_TRUE(platform.display().isOpen());
    int width = 0, height = 0;
    backend.windowSize(&width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 450);
    platform.loop().run();
    TestApp& app = *host.demoApp;
    EXPECT_EQ(app.stepTimes.size(), 3u);
    for (size_t i = 1; i < app.stepTimes.size(); ++i)
        EXPECT_GT(app.stepTimes[i], app.stepTimes[i - 1]);
    ASSERT_EQ(app.keysDown.size(), 1u);
    // 97 is the SDLK_a keycode, the ASCII code of 'a'.
    EXPECT_EQ(app.keysDown[0].code(), 97u);
    EXPECT_EQ(app.keysDown[0].character(), 'a');
    ASSERT_EQ(app.pointer.size(), 1u);
    EXPECT_EQ(app.pointer[0].first, "down0");
    ASSERT_EQ(app.sizeChanges.size(), 1u);
    EXPECT_FLOAT_EQ(app.sizeChanges[0][3], 800.0f);
    platform.shutdown();
    // Shutdown must destroy the window and drop the backend's pointer to it.
    EXPECT_EQ(backend.window(), nullptr);
}

namespace {

// The whole program on SDL with an application that sends itself the
// signal in its first frame; ends the process with main's status, before
// any exit handler (the GL driver's leftovers are no concern here).
[[noreturn]] void runUntilSignal(int signal)
{
    Log log;
    VelSDLBackend backend;
    FakeHost host(log);
    host.prepare = [signal](TestApp& app) {
        app.script = [signal](TestApp&) -> int8_t {
            std::raise(signal);
            return 0;
        };
    };
    VelPlatform platform(backend, host);
    char name[] = "wingdrift";
    char* argv[] = {name, nullptr};
    // main runs init, the loop and shutdown in one call; the script raises the signal during the
    // first frame.
    const int status = platform.main(1, argv);
    // _Exit skips exit handlers. 99 marks a run where demo.stop was not logged exactly once, so
    // the expected status appears only when the demo stopped once.
    std::_Exit(countOf(log, "demo.stop") == 1 ? status : 99);
}

}  // namespace

TEST(VelSDLPlatform, SigintAndSigtermEndTheRunCleanlyWithTheShellsStatus)
{
    // The threadsafe style re-runs the test binary for each death test instead of forking the
    // current, already GL-initialised process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected codes follow the shell convention of 128 plus the signal number: 128 + 2 for
    // SIGINT and 128 + 15 for SIGTERM.
    EXPECT_EXIT(runUntilSignal(SIGINT), testing::ExitedWithCode(130), "");
    EXPECT_EXIT(runUntilSignal(SIGTERM), testing::ExitedWithCode(143), "");
}
