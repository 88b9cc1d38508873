/*
 * Checks that the UI unit is 0 until computed, becomes 2.5 for a 300 by 400 display (diagonal 500)
 * at scale 1, and resets through setUIUnit.
 */
#include <gtest/gtest.h>

#include "app/VelDevice.h"
#include "ui/VelUIUnit.h"

namespace {

TEST(VelUIUnit, StartsAtZeroAndFollowsTheDisplayDiagonal)
{
    EXPECT_FLOAT_EQ(uiUnitValue(), 0.0f);
    VelDevice::instance()->setPixelScale(1.0f);
    VelDevice::instance()->setDisplaySize(300, 400);
    EXPECT_FLOAT_EQ(computeUIUnit(), 2.5f);
    EXPECT_FLOAT_EQ(uiUnitValue(), 2.5f);
    setUIUnit(0.0f);
    EXPECT_FLOAT_EQ(uiUnitValue(), 0.0f);
}

}  // namespace
