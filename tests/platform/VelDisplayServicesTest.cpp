/*
 * Checks the free display functions. With no current platform they answer 0 and have no effect.
 * With an initialised platform they reach its display and the fake backend, and shutdown clears
 * the current platform again.
 */
#include "platform/VelDisplayServices.h"

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "platform/VelPlatform.h"

using namespace platformtest;

TEST(VelDisplayServices, AnswerZeroWithoutAPlatform)
{
    // Requires that no earlier test left a platform current.
    ASSERT_EQ(VelPlatform::current(), nullptr);
    EXPECT_EQ(isFullscreen(), 0);
    EXPECT_EQ(requestFullscreen(), 0);
    EXPECT_EQ(isWindowActive(), 0);
    hideMousePointer();
    EXPECT_FALSE(isMousePointerHidden());
    toggleFullscreen();
}

TEST(VelDisplayServices, ForwardToTheRunningDisplay)
{
    Log log;
    FakeBackend backend(log);
    FakeHost host(log);
    VelPlatform platform(backend, host);
    ASSERT_EQ(platform.init(), VelPlatform::InitReady);
    EXPECT_EQ(isWindowActive(), 1);
    // The display opened windowed, so asking for windowed sets no toggle and answers 0, while
    // asking for full screen answers 1.
    EXPECT_EQ(requestWindowed(), 0);
    EXPECT_EQ(requestFullscreen(), 1);
    EXPECT_TRUE(platform.display().fullscreenTogglePending());
    hideMousePointer();
    EXPECT_TRUE(isMousePointerHidden());
    EXPECT_FALSE(backend.cursorVisible);
    showMousePointer();
    EXPECT_TRUE(backend.cursorVisible);
    toggleFullscreen();
    EXPECT_EQ(isFullscreen(), 1);
    screenToFront();
    EXPECT_EQ(countOf(log, "raise"), 1);
    platform.shutdown();
    EXPECT_EQ(VelPlatform::current(), nullptr);
}
