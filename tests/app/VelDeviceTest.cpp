/*
 * Checks VelDevice's point/pixel conversion through the pixel scale, the cached diagonal and
 * orientation, the joining of name strings, and the shared-instance slot.
 */
#include "app/VelDevice.h"

#include <gtest/gtest.h>

TEST(VelDevice, ConvertsPointsWithTheScaleAndTreatsZeroAsOne)
{
    VelDevice device;
    device.setDisplaySize(640.0f, 480.0f);
    // Scale 2 halves pixels into points (640 → 320, 480 → 240) and doubles points into pixels (10
    // → 20, (3,4) → (6,8)).
    device.setPixelScale(2.0f);
    EXPECT_FLOAT_EQ(device.displayWidthInPoints(), 320.0f);
    EXPECT_FLOAT_EQ(device.pointsToPixels(10.0f), 20.0f);
    VelPoint2I p(3, 4);
    VelPoint2F pixels = device.pointToPixels(&p);
    EXPECT_FLOAT_EQ(pixels.x(), 6.0f);
    EXPECT_FLOAT_EQ(pixels.y(), 8.0f);
    EXPECT_FLOAT_EQ(device.displaySizeInPoints().height(), 240.0f);

    // A scale of 0 acts as 1, so sizes pass through unchanged and the 640×480 diagonal is 800; a
    // null point converts to 0.
    device.setPixelScale(0.0f);
    EXPECT_FLOAT_EQ(device.displayWidthInPoints(), 640.0f);
    EXPECT_FLOAT_EQ(device.pointsToPixels(10.0f), 10.0f);
    VelSize2F size(8.0f, 6.0f);
    EXPECT_FLOAT_EQ(device.sizeFromPixels(&size).width(), 8.0f);
    EXPECT_FLOAT_EQ(device.diagonalInPoints(), 800.0f);
    EXPECT_FLOAT_EQ(device.pointFromPixels(nullptr).x(), 0.0f);
}

TEST(VelDevice, DiagonalIsCachedUntilTheSizeChanges)
{
    VelDevice device;
    device.setDisplaySize(300.0f, 400.0f);
    // The 3-4-5 triangle gives 500, and a new size forces 1000 instead of the cached value.
    EXPECT_FLOAT_EQ(device.diagonal(), 500.0f);
    device.setDisplaySize(600.0f, 800.0f);
    EXPECT_FLOAT_EQ(device.diagonal(), 1000.0f);
}

TEST(VelDevice, PortraitIsComputedOnceBothSidesAreKnown)
{
    VelDevice device;
    // -1 while the sides are unknown; once computed, the value sticks until setPortrait overrides
    // it.
    EXPECT_EQ(device.isPortrait(), -1);
    device.setDisplaySize(480.0f, 640.0f);
    EXPECT_EQ(device.isPortrait(), 1);
    device.setDisplaySize(640.0f, 480.0f);
    EXPECT_EQ(device.isPortrait(), 1) << "the cache stays until set explicitly";
    device.setPortrait(0);
    EXPECT_EQ(device.isPortrait(), 0);
}

TEST(VelDevice, JoinsNamesOnlyWhereKnown)
{
    VelDevice device;
    device.setModel("X200");
    // The model alone when there is no device name, else "name model". A null system name keeps
    // the one already set.
    EXPECT_EQ(device.deviceName(), "X200");
    device.setDeviceName("Box");
    EXPECT_EQ(device.deviceName(), "Box X200");
    device.setDeviceName(nullptr);
    EXPECT_EQ(device.rawDeviceName(), nullptr);
    device.setSystemName("Linux");
    EXPECT_EQ(device.systemDescription(), "Linux");
    device.setSystemVersion("6.1");
    device.setSystemName(nullptr);  // leaves the name
    EXPECT_EQ(device.systemDescription(), "Linux 6.1");
}

TEST(VelDevice, FirstConstructedDeviceBecomesTheInstanceUntilDestroyed)
{
    VelDevice* previous = VelDevice::instance();
    VelDevice::setInstance(nullptr);
    {
        VelDevice first;
        VelDevice second;
        // The first device fills an empty slot and the second does not replace it. Once both are
        // gone, instance() yields a non-null device that the test deletes before restoring the
        // saved one.
        EXPECT_EQ(VelDevice::instance(), &first);
    }
    VelDevice* created = VelDevice::instance();
    ASSERT_NE(created, nullptr);
    delete created;
    VelDevice::setInstance(previous);
}
