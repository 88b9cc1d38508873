/*
 * Tests VelDisplay against FakeBackend: nested pointer hiding, window sizing within the desktop
 * and a minimum, full-screen requests and fallback, the frame period taken from the refresh rate,
 * and context attachment. Each test starts from a reset display that already has a context.
 */
#include "platform/VelDisplay.h"

#include <gtest/gtest.h>

#include "FakeBackend.h"

using namespace platformtest;

namespace {

class Display : public ::testing::Test {
protected:
    void SetUp() override
    {
        display.reset();
        ASSERT_TRUE(display.createContext());
    }

    Log log;
    FakeBackend backend{log};
    VelDisplay display{backend};
};

}  // namespace

TEST_F(Display, PointerHideCountNestsAndNeverGoesBelowZero)
{
    display.showMousePointer();
    EXPECT_FALSE(display.isMousePointerHidden());
    display.hideMousePointer();
    display.hideMousePointer();
    EXPECT_FALSE(backend.cursorVisible);
    display.showMousePointer();
    EXPECT_FALSE(backend.cursorVisible);
    display.showMousePointer();
    EXPECT_TRUE(backend.cursorVisible);
    display.showMousePointer();
    display.hideMousePointer();
    EXPECT_FALSE(backend.cursorVisible) << "one hide after an extra show hides again";
}

TEST_F(Display, WindowIsLimitedToTheDesktopWhenEitherSideIsTooLarge)
{
    // The desktop is 1920 wide and each side border is 2. So 1918 plus 4 exceeds it, the inner
    // width becomes 1920 - 4 = 1916, and x = 2 puts the left border at the screen edge.
    display.prepareWindowSize(2, 1918, 500);
    // The preferred width fits the desktop, but not with the side borders.
    ASSERT_EQ(display.open(false, true), 0);
    EXPECT_EQ(backend.width, 1920 - 4);
    EXPECT_EQ(backend.height, 500);
    EXPECT_EQ(backend.x, 2);
}

TEST_F(Display, DemoWindowKeepsTheMinimumInnerSize)
{
    // 100 by 50 is below the demo minimum. The expectations show 320 by 180 set as the minimum,
    // and the backend clamps later resizes to it.
    display.prepareWindowSize(2, 100, 50);
    ASSERT_EQ(display.open(false, true), 0);
    EXPECT_EQ(backend.minWidth, 320);
    EXPECT_EQ(backend.minHeight, 180);
    backend.setWindowSize(200, 100);
    EXPECT_EQ(backend.width, 320);
    EXPECT_EQ(backend.height, 180);
}

TEST_F(Display, RequestsAnswerWhetherAToggleWasSet)
{
    display.prepareWindowSize(2, 800, 450);
    ASSERT_EQ(display.open(false, true), 0);
    EXPECT_EQ(display.requestWindowed(), 0);
    EXPECT_FALSE(display.fullscreenTogglePending());
    EXPECT_EQ(display.requestFullscreen(), 1);
    EXPECT_TRUE(display.fullscreenTogglePending());
    // Clears the pending toggle before closing, so the full-screen checks below start without one.
    display.setFullscreenTogglePending(false);
    display.close();
    ASSERT_EQ(display.open(true, false), 0);
    EXPECT_EQ(display.requestFullscreen(), 0);
    EXPECT_EQ(display.requestWindowed(), 1);
}

TEST_F(Display, FullScreenThatCannotBeEnteredOpensTheWindowInstead)
{
    display.prepareWindowSize(2, 800, 450);
    backend.failAt = "enterFullscreen";
    // enterFullscreen fails, yet open still returns 0 and shows the prepared 800 by 450 window.
    ASSERT_EQ(display.open(true, false), 0);
    EXPECT_TRUE(display.isOpen());
    EXPECT_FALSE(display.isFullscreen());
    EXPECT_TRUE(backend.visible);
    EXPECT_EQ(backend.width, 800);
    EXPECT_EQ(backend.height, 450);
    EXPECT_EQ(display.requestFullscreen(), 1) << "full screen can be asked for again";
}

TEST_F(Display, FramePeriodComesFromTheRefreshRateWithSixtyHertzWhenUnknown)
{
    struct Case {
        int refresh;
        uint64_t period;
    } cases[] = {{0, 16666}, {-1, 16666}, {50, 20000}, {144, 6944}};
    display.prepareWindowSize(2, 800, 450);
    for (const Case& c : cases) {
        backend.refresh = c.refresh;
        display.close();
        ASSERT_EQ(display.open(false, true), 0);
        EXPECT_EQ(display.framePeriodMicros(), c.period) << c.refresh;
    }
}

TEST_F(Display, ContextIsAttachedOnlyWhileADisplayIsOpen)
{
    EXPECT_FALSE(display.attachContext());
    display.prepareWindowSize(1, 0, 0);
    ASSERT_EQ(display.open(false, false), 0);
    // Opening makes the context current exactly once.
    EXPECT_EQ(countOf(log, "makeCurrent"), 1);
    EXPECT_TRUE(display.detachContext());
    // Nothing is attached any more, so a second detach answers false.
    EXPECT_FALSE(display.detachContext());
    display.destroyContext();
    EXPECT_FALSE(display.hasContext());
    // After destroyContext, open refuses with -5.
    EXPECT_EQ(display.open(false, false), -5) << "no window without its context";
}
