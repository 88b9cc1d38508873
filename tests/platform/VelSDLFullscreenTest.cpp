/*
 * Drives VelPlatform through a real SDL backend and a FakeHost. It checks that full screen takes
 * the desktop mode's size. It also checks that leaving full screen restores the windowed size and
 * position recorded beforehand.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "FakeHost.h"
#include "platform/VelPlatform.h"
#include "platform/VelSDLBackend.h"
#include "support/GLTestContext.h"

using namespace platformtest;

// Full screen needs a real X display: CTest runs this under xvfb-run with
// the x11 driver; elsewhere it is skipped.
TEST(VelSDLFullscreen, EnterAndLeaveRestoresTheWindow)
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Any other driver, or none set, skips the test instead of failing it.
    if (!driver || std::strcmp(driver, "x11") != 0)
        GTEST_SKIP() << "needs the x11 video driver";
    ASSERT_TRUE(veltest::ensureGLContext());
    Log log;
    VelSDLBackend backend;
    FakeHost host(log);
    VelPlatform platform(backend, host);
    ASSERT_EQ(platform.init(), VelPlatform::InitReady) << platform.failure();
    int width = 0, height = 0, x = 0, y = 0;
    backend.windowSize(&width, &height);
    // The windowed geometry is captured here so the comparison after leaving full screen has exact
    // values to match.
    backend.windowPosition(&x, &y);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 450);

    platform.setFullscreen(true);
    EXPECT_TRUE(platform.display().isFullscreen());
    EXPECT_NE(SDL_GetWindowFlags(backend.window()) & SDL_WINDOW_FULLSCREEN, 0u);
    VelScreenMode desktop;
    ASSERT_TRUE(backend.desktopMode(&desktop));
    int fullWidth = 0, fullHeight = 0;
    backend.windowSize(&fullWidth, &fullHeight);
    // In full screen the window takes exactly the desktop mode's width and height.
    EXPECT_EQ(fullWidth, desktop.width());
    EXPECT_EQ(fullHeight, desktop.height());

    platform.setFullscreen(false);
    // Leaving full screen must clear the fullscreen flag before the size and position are
    // compared.
    EXPECT_EQ(SDL_GetWindowFlags(backend.window()) & SDL_WINDOW_FULLSCREEN, 0u);
    int w = 0, h = 0, px = 0, py = 0;
    backend.windowSize(&w, &h);
    backend.windowPosition(&px, &py);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    EXPECT_EQ(px, x);
    EXPECT_EQ(py, y);
    platform.shutdown();
}
