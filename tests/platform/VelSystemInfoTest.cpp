/*
 * Checks collectSystemInfo against a fake root directory laid out like /proc and /sys. Each info
 * test writes only the files it needs under a TempDir and passes that directory as the root, so
 * absent files show up as empty fields. The VelDisplayModes helpers are checked as well, for
 * filtering a mode list and for reading mode info with bad arguments.
 */
#include "platform/VelSystemInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/VelDevice.h"
#include "platform/VelDisplayModes.h"
#include "support/GLTestContext.h"

namespace {

void writeFile(const std::string& path, const std::string& text)
{
    // Creates any missing parent directories first, so nested paths such as
    // sys/class/dmi/id/product_name can be written in one call.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

}  // namespace

TEST(VelSystemInfo, ReadsProcessorMachineAndSystem)
{
    veltest::TempDir root;
    writeFile(root.file("proc/cpuinfo"), "processor\t: 0\nmodel name\t: Test CPU 9000\ncpu MHz\t\t: 1500.000\n");
    writeFile(root.file("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"), "2400000\n");
    writeFile(root.file("sys/class/dmi/id/sys_vendor"), "Maker Inc.\n");
    writeFile(root.file("sys/class/dmi/id/product_name"), "Box 3\n");
    VelDevice device;
    collectSystemInfo(&device, root.path());
    ASSERT_NE(device.cpuName(), nullptr);
    EXPECT_EQ(*device.cpuName(), "Test CPU 9000");
    // The cpufreq maximum, 2400000 in kHz, wins over the 1500 MHz line: 2400000 × 1000 = 2.4e9 Hz.
    // Trailing newlines are stripped from the DMI values.
    EXPECT_EQ(device.cpuClock(), 2400000000u);
    EXPECT_EQ(*device.producer(), "Maker Inc.");
    EXPECT_EQ(device.deviceName(), "Box 3");
    EXPECT_EQ(device.kind(), 2);
    EXPECT_EQ(device.deviceTrait(), 1);
    EXPECT_GT(device.ramSize(), 0u);
    ASSERT_NE(device.systemName(), nullptr);
    EXPECT_FALSE(device.systemDescription().empty());
}

TEST(VelSystemInfo, MissingSourcesLeaveEmptyFields)
{
    veltest::TempDir root;
    writeFile(root.file("proc/cpuinfo"), "cpu\t\t: PowerPC G4\ncpu MHz\t\t: 1250.5\n");
    VelDevice device;
    collectSystemInfo(&device, root.path());
    EXPECT_EQ(*device.cpuName(), "PowerPC G4");
    // With no cpufreq file the clock falls back to the cpu MHz line: 1250.5 × 1e6 = 1250500000 Hz.
    // The cpu line stands in for a missing model name.
    EXPECT_EQ(device.cpuClock(), 1250500000u);
    EXPECT_EQ(*device.producer(), "");
    EXPECT_EQ(device.deviceName(), "");

    VelDevice bare;
    // A root with no files at all leaves the name empty and the clock at 0.
    collectSystemInfo(&bare, root.file("nothing"));
    EXPECT_EQ(*bare.cpuName(), "");
    EXPECT_EQ(bare.cpuClock(), 0u);
}

TEST(VelDisplayModes, ListKeepsModesWithinTheAspectRangeAndDepth)
{
    const std::vector<VelScreenMode> all = {VelScreenMode(1920, 1080, 24, 1), VelScreenMode(1024, 768, 24, 2),
                                            VelScreenMode(1280, 720, 16, 3)};
    std::vector<VelScreenMode> out = {VelScreenMode(1, 1, 1, 9)};
    // Only 1920 x 1080 passes: its aspect 1.778 lies within 1.7–1.8 at depth 24. 1024 x 768 has
    // aspect 1.333 and 1280 x 720 has depth 16. The placeholder already in out is replaced, not
    // appended to.
    ASSERT_EQ(filterScreenModes(all, 24, &out, 1.7f, 1.8f), 1);
    EXPECT_EQ(out[0].modeId(), 1u);
    // Depth 0 accepts every depth, so all three modes within aspect 1–2 are counted.
    EXPECT_EQ(filterScreenModes(all, 0, &out, 1.0f, 2.0f), 3);
    EXPECT_EQ(filterScreenModes(all, 0, nullptr, 1.0f, 2.0f), -1);
}

TEST(VelDisplayModes, ModeInfoNeedsAnIdAndAnOutput)
{
    VelScreenMode mode;
    // A missing id, a null output, or a null mode for currentScreenMode each give -1.
    EXPECT_EQ(readDisplayModeInfo(VelScreenMode::NoModeId, &mode), -1);
    EXPECT_EQ(readDisplayModeInfo(screenModeIdForSize(640, 480), nullptr), -1);
    EXPECT_EQ(currentScreenMode(nullptr), -1);
    // No display has a 1 x 1 mode: the id comes back with an empty size.
    EXPECT_EQ(readDisplayModeInfo(screenModeIdForSize(1, 1), &mode), -2);
    EXPECT_EQ(mode.modeId(), screenModeIdForSize(1, 1));
    EXPECT_EQ(mode.width(), 0);
}
