/*
 * Exercises VelSDLBackend directly against the offscreen GL driver. Each test brings video up with
 * initVideo and creates a context where it needs GL. It then tears down in reverse order with
 * destroyContext and quitVideo. The fixture's shared GL context stays loaded throughout, so the
 * backend's own start and stop do not unload the driver under later tests. The checks cover
 * clearing and read-back, window sizing, the microsecond clock, swap intervals, the GL teardown
 * hook and desktop display modes.
 */
#include "platform/VelSDLBackend.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "app/VelGLHooks.h"
#include "app/VelScreenMode.h"
#include "platform/VelDisplayModes.h"
#include "support/GLTestContext.h"

namespace {

// The shared test context keeps the video system (and the GL driver)
// loaded while the backend starts and stops it.
class SDLBackend : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(veltest::ensureGLContext()); }
};

}  // namespace

TEST_F(SDLBackend, CreatesAContextThatClearsAndReadsBack)
{
    VelSDLBackend backend;
    ASSERT_TRUE(backend.initVideo()) << backend.lastError();
    ASSERT_TRUE(backend.openClock());
    ASSERT_TRUE(backend.createContext("test")) << backend.lastError();
    ASSERT_TRUE(backend.makeCurrent());
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char rgba[4];
    veltest::readPixel(1, 1, rgba);
    EXPECT_EQ(rgba[0], 255);
    // After the red clear, clearBackBuffer must leave opaque black at the same pixel: red channel
    // 0 and alpha 255.
    backend.clearBackBuffer();
    veltest::readPixel(1, 1, rgba);
    EXPECT_EQ(rgba[0], 0);
    EXPECT_EQ(rgba[3], 255);

    backend.setWindowMinimumSize(320, 180);
    backend.setWindowSize(400, 300);
    int width = 0, height = 0;
    backend.windowSize(&width, &height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    // Only the drawable width is checked, and it is expected to match the 400-pixel window width.
    backend.drawableSize(&width, &height);
    EXPECT_EQ(width, 400);

    const uint64_t before = backend.nowMicros();
    // Sleeps to an absolute deadline 2000 microseconds ahead; the clock may overshoot but must not
    // read earlier than that target.
    backend.sleepUntil(before + 2000);
    EXPECT_GE(backend.nowMicros(), before + 2000);
    backend.destroyContext();
    backend.quitVideo();
}

TEST_F(SDLBackend, SetsTheSwapIntervalOnItsContextAndReadsItBack)
{
    VelSDLBackend backend;
    ASSERT_TRUE(backend.initVideo()) << backend.lastError();
    // Before createContext there is no context to set, so the call fails, records the error text
    // and leaves the reported interval at 0.
    EXPECT_FALSE(backend.setSwapInterval(1)) << "no context yet";
    EXPECT_EQ(backend.lastError(), "no GL context");
    EXPECT_EQ(backend.swapInterval(), 0);
    ASSERT_TRUE(backend.createContext("test")) << backend.lastError();
    // The offscreen driver takes both; its swaps never wait.
    for (const int interval : {0, 1}) {
        EXPECT_TRUE(backend.setSwapInterval(interval)) << backend.lastError();
        EXPECT_EQ(backend.swapInterval(), interval);
    }
    backend.destroyContext();
    backend.quitVideo();
}

namespace {
SDL_GLContext gContextAtTeardown = nullptr;
}  // namespace

TEST_F(SDLBackend, RunsTheGLTeardownHookWhileTheContextLives)
{
    VelSDLBackend backend;
    ASSERT_TRUE(backend.initVideo()) << backend.lastError();
    ASSERT_TRUE(backend.createContext("test")) << backend.lastError();
    const SDL_GLContext context = SDL_GL_GetCurrentContext();
    ASSERT_NE(context, nullptr);
    gContextAtTeardown = nullptr;
    // The hook records whatever context is current when it runs; it is cleared right after
    // destroyContext so later tests run without it.
    VelGLHooks::setTeardownHook([] { gContextAtTeardown = SDL_GL_GetCurrentContext(); });
    backend.destroyContext();
    VelGLHooks::setTeardownHook(nullptr);
    // Equality shows destroyContext calls the hook before it deletes the context.
    EXPECT_EQ(gContextAtTeardown, context);
    backend.quitVideo();
}

TEST_F(SDLBackend, DesktopModeHasASizeAndStableId)
{
    VelSDLBackend backend;
    ASSERT_TRUE(backend.initVideo());
    VelScreenMode desktop;
    ASSERT_TRUE(backend.desktopMode(&desktop)) << backend.lastError();
    EXPECT_GT(desktop.width(), 0);
    // The desktop mode's id is derived from its size alone, so the same size always gives the same
    // id.
    EXPECT_EQ(desktop.modeId(), screenModeIdForSize(desktop.width(), desktop.height()));
    std::vector<VelScreenMode> modes;
    const int32_t count = listScreenModes(0, &modes, 0.0f, 100.0f);
    EXPECT_EQ(count, static_cast<int32_t>(modes.size()));
    // A non-empty list is expected to put the largest mode first, at index 0; an empty list gives
    // -1.
    EXPECT_EQ(largestScreenModeIndex(&modes), modes.empty() ? -1 : 0);
    backend.quitVideo();
}
