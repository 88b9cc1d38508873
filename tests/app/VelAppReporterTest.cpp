/*
 * Checks the frame clock's stored readings, the frame-rate counter's one-second window, and
 * VelAppReporter's feature switches and section list. The reporter keeps one open current section
 * and a list of closed ones. nextSection closes the open section into the list and opens another
 * only while sections are enabled.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/VelAppReporter.h"
#include "app/VelFrameClock.h"

namespace {

TEST(VelFrameClock, InitZeroesBothReadings)
{
    VelFrameClock::setSeconds(12.5);
    VelFrameClock::setMillis(12500);
    EXPECT_EQ(VelFrameClock::seconds(), 12.5);
    EXPECT_EQ(VelFrameClock::millis(), 12500u);
    VelFrameClock::init();
    EXPECT_EQ(VelFrameClock::seconds(), 0.0);
    EXPECT_EQ(VelFrameClock::millis(), 0u);
}

TEST(VelFrameRateCounter, WindowClosesOnTheFrameReachingOneSecond)
{
    // The window closes on the frame whose accumulated time reaches one second. That takes 60
    // frames of 1/60 s, or 3 frames of 0.4 s (1.2 s, so 3 / 1.2 = 2.5 fps), or a single 1.5 s
    // frame (1 / 1.5 fps). Closing resets frames and seconds to zero.
    const struct {
        double dt;
        int framesToClose;
        float rate;
    } cases[] = {{1.0 / 60.0, 60, 60.0f}, {0.4, 3, 2.5f}, {1.5, 1, 1.0f / 1.5f}};
    for (const auto& c : cases) {
        VelFrameRateCounter counter;
        for (int i = 1; i < c.framesToClose; ++i)
            counter.addFrame(c.dt);
        EXPECT_EQ(counter.framesPerSecond, 0.0f) << c.dt;  // not closed yet
        counter.addFrame(c.dt);
        EXPECT_NEAR(counter.framesPerSecond, c.rate, 1e-3) << c.dt;
        EXPECT_EQ(counter.frames, 0u);
        EXPECT_EQ(counter.seconds, 0.0);
    }
}

TEST(VelAppReporter, UpdateChargesOnlyEnabledFeatures)
{
    // With no features enabled, update returns 0 and there is no counter.
    VelAppReporter reporter;
    EXPECT_EQ(reporter.update(nullptr, 0.1), 0);
    EXPECT_EQ(reporter.frameRateCounter(), nullptr);

    ASSERT_EQ(reporter.enable(VelAppReporter::FeatureFrameRate | VelAppReporter::FeatureSections, true), 0);
    ASSERT_NE(reporter.frameRateCounter(), nullptr);
    ASSERT_NE(reporter.currentSection(), nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reporter.update(nullptr, 0.1), 1);
    // The first frame only starts the section's clock.
    EXPECT_NEAR(reporter.currentSection()->seconds, 0.2, 1e-12);
    // Three 0.1 s updates: the first only starts the clock, so the section has 0.2 s over 2
    // frames, i.e. 10 fps, while the counter counted all 3.
    EXPECT_EQ(reporter.currentSection()->frames, 2u);
    EXPECT_NEAR(VelAppReporter::sectionFrameRate(reporter.currentSection()), 10.0f, 1e-4);
    EXPECT_EQ(reporter.frameRateCounter()->frames, 3u);

    reporter.disable(VelAppReporter::FeatureFrameRate, true);
    EXPECT_EQ(reporter.frameRateCounter(), nullptr);
    EXPECT_EQ(reporter.update(nullptr, 0.1), 1);  // sections still on
}

TEST(VelAppReporter, SectionsAreClosedInOrderAndFoundById)
{
    VelAppReporter reporter;
    // With sections disabled, nextSection does nothing and returns 0.
    EXPECT_EQ(reporter.nextSection(), 0);
    ASSERT_EQ(reporter.enable(VelAppReporter::FeatureSections, true), 0);
    reporter.currentSection()->id = 4;
    EXPECT_EQ(reporter.nextSection(), 1);
    reporter.currentSection()->id = 5;
    EXPECT_EQ(reporter.nextSection(), 1);
    reporter.currentSection()->id = 6;  // open: not searched

    EXPECT_EQ(reporter.sectionCount(), 2u);
    EXPECT_EQ(reporter.section(0)->id, 4u);
    EXPECT_EQ(reporter.findSection(5), reporter.section(1));
    // findSection searches only closed sections, so the open one (id 6) is not found; an
    // out-of-range index also gives nullptr.
    EXPECT_EQ(reporter.findSection(6), nullptr);
    EXPECT_EQ(reporter.section(2), nullptr);
    EXPECT_EQ(VelAppReporter::sectionFrameRate(reporter.section(0)), 0.0f);  // never saw time

    // Disabling with false keeps the stored sections, so the following nextSection closes the open
    // one and opens no new one.
    reporter.disable(VelAppReporter::FeatureSections, false);
    EXPECT_EQ(reporter.nextSection(), 1);  // stores the open one, opens none
    EXPECT_EQ(reporter.currentSection(), nullptr);
    EXPECT_EQ(reporter.sectionCount(), 3u);
    EXPECT_EQ(reporter.createSections(), 0);
    EXPECT_EQ(reporter.createSections(), 1);
}

TEST(VelAppReportSection, NaNSecondsRestartTheClock)
{
    VelAppReportSection section(7);
    // A NaN in seconds makes addFrame restart the clock at 0 with no frame counted, so the 0.5 s
    // is not added.
    section.seconds = std::numeric_limits<double>::quiet_NaN();
    section.addFrame(0.5);
    EXPECT_EQ(section.seconds, 0.0);
    EXPECT_EQ(section.frames, 0u);
}

}  // namespace
