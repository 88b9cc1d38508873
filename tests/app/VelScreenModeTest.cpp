/*
 * Tests the screen mode helpers: formatting a mode, finding a mode by id, exact size or nearest
 * area, finding the nearest size, picking the largest mode, and building a list of smaller window
 * sizes that keep the starting aspect ratio.
 */
#include "app/VelScreenMode.h"

#include <gtest/gtest.h>

namespace {

std::vector<VelScreenMode> modes()
{
    // Indices 0 to 4 have areas 786432, 307200, 2073600, 2304000 and 480000, which the lookups
    // below compare.
    return {VelScreenMode(1024, 768, 24, 11), VelScreenMode(640, 480, 24, 12), VelScreenMode(1920, 1080, 24, 13),
            VelScreenMode(1920, 1200, 24, 14), VelScreenMode(800, 600, 16, 15)};
}

}  // namespace

TEST(VelScreenMode, FormatsWithAndWithoutDepth)
{
    EXPECT_EQ(VelScreenMode(640, 480, 32, 1).toString("x"), "640x480x32");
    // A depth of 0 leaves the depth and its separator out.
    EXPECT_EQ(VelScreenMode(640, 480, 0, 1).toString(" x "), "640 x 480");
    VelScreenMode mode;
    EXPECT_EQ(mode.modeId(), VelScreenMode::NoModeId);
    // Copying from null changes nothing, so the default mode keeps width 0.
    mode.copyFrom(nullptr);
    EXPECT_EQ(mode.width(), 0);
}

TEST(VelScreenMode, FindsModeByIdSizeOrNearestArea)
{
    const std::vector<VelScreenMode> list = modes();
    VelSize2US none(0, 0);
    VelSize2US exact(1920, 1080);
    VelSize2US near(1000, 700);
    struct Case {
        const VelSize2US* size;
        uint32_t id;
        int32_t expected;
    } cases[] = {
        {&exact, 14, 3},       // the id wins over the size
        {&exact, 0, 2},        // exact size
        {&exact, 99, 2},       // unknown id falls back to the size
        {&near, 0, 0},         // nearest area
        {&none, 0, 1},         // area closest to 0: the smallest mode
        {nullptr, 0, -1},
        {nullptr, 12, 1},
    };
    // For 1000x700, the area is 700000: 86432 from index 0 and 220000 from index 4, so index 0
    // wins. For 0x0 the smallest area, index 1 at 307200, is nearest. A null size with no known id
    // gives -1, yet id 12 alone still finds index 1.
    for (const Case& c : cases)
        EXPECT_EQ(findScreenModeIndex(&list, c.size, c.id), c.expected) << c.id;
    const std::vector<VelScreenMode> empty;
    EXPECT_EQ(findScreenModeIndex(&empty, &exact, 0), -1);
    EXPECT_EQ(findScreenModeIndex(nullptr, &exact, 0), -1);
}

TEST(VelScreenMode, FindsSizeIndex)
{
    const std::vector<VelSize2US> sizes = {VelSize2US(1280, 720), VelSize2US(960, 540), VelSize2US(640, 360)};
    VelSize2US exact(960, 540);
    VelSize2US near(700, 400);
    EXPECT_EQ(findScreenSizeIndex(&sizes, &exact), 1);
    // 700x400 has area 280000: 49600 from 640x360 and 238400 from 960x540, so index 2.
    EXPECT_EQ(findScreenSizeIndex(&sizes, &near), 2);
    const std::vector<VelSize2US> empty;
    EXPECT_EQ(findScreenSizeIndex(&empty, &exact), -1);
    EXPECT_EQ(findScreenSizeIndex(&sizes, nullptr), -1);
}

TEST(VelScreenMode, LargestModeIsWidestThenTallestAndMinusOneWhenEmpty)
{
    const std::vector<VelScreenMode> list = modes();
    // Indices 2 and 3 share the greatest width, 1920, and the tie goes to the taller 1200 at index
    // 3.
    EXPECT_EQ(largestScreenModeIndex(&list), 3);
    const std::vector<VelScreenMode> empty;
    EXPECT_EQ(largestScreenModeIndex(&empty), -1);
    EXPECT_EQ(largestScreenModeIndex(nullptr), -1);
}

TEST(VelScreenMode, MakesWindowSizesDownToTheMinimumWidth)
{
    std::vector<VelSize2US> sizes;
    VelSize2US start(1280, 720);
    // Width steps down by 320 from 1280 to the minimum 640, and each height keeps the 1280:720
    // ratio: 960 gives 540 and 640 gives 360. The result is the list's size, so a second call on
    // the same list returns 6.
    ASSERT_EQ(makeWindowSizes(&start, 320, &sizes, 640.0f), 3);
    EXPECT_EQ(sizes[1].width(), 960);
    EXPECT_EQ(sizes[1].height(), 540);
    EXPECT_EQ(sizes[2].width(), 640);
    EXPECT_EQ(sizes[2].height(), 360);
    EXPECT_EQ(makeWindowSizes(&start, 320, &sizes, 640.0f), 6) << "the list is not emptied first";
}

TEST(VelScreenMode, RefusesWindowSizesThatCannotBeMade)
{
    std::vector<VelSize2US> sizes;
    VelSize2US zero(0, 720);
    VelSize2US start(1280, 720);
    // A zero start width, a minimum of zero or below, a zero step, a minimum above the 1280 start
    // width and a null list each return 0 and append nothing.
    EXPECT_EQ(makeWindowSizes(&zero, 320, &sizes, 0.0f), 0);
    EXPECT_EQ(makeWindowSizes(&start, 320, &sizes, 0.0f), 0);
    EXPECT_EQ(makeWindowSizes(&start, 320, &sizes, -5.0f), 0);
    EXPECT_EQ(makeWindowSizes(&start, 0, &sizes, 640.0f), 0);
    EXPECT_EQ(makeWindowSizes(&start, 320, &sizes, 1281.0f), 0);
    EXPECT_EQ(makeWindowSizes(&start, 320, nullptr, 640.0f), 0);
    EXPECT_TRUE(sizes.empty());
}
