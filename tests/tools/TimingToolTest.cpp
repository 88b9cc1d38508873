// The timing tool's command line, its stand-in for the save dialog, and
// the figures it reads back from a saved report. The real-time runs
// themselves are measurements (`make timing`), not tests.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ReportCapture.h"
#include "TimingOptions.h"
#include "app/VelActivity.h"
#include "app/VelKey.h"
#include "demo/Report.h"
#include "platform/VelFileRequester.h"
#include "support/GLTestContext.h"

namespace {

struct OptionCase {
    std::vector<std::string> arguments;
    TimingOptions::Parse result;
    std::vector<int32_t> soundModes;
    int32_t part;
    double seconds;
    std::string outDir;
};

TEST(TimingOptions, GoodCommandLines)
{
    const OptionCase cases[] = {
        {{}, TimingOptions::Run, {0, 1}, 0, 0.0, ""},
        {{"--sound", "1"}, TimingOptions::Run, {1}, 0, 0.0, ""},
        {{"--sound", "0", "--out", "/tmp/t"}, TimingOptions::Run, {0}, 0, 0.0, "/tmp/t"},
        {{"--part", "6"}, TimingOptions::Run, {0, 1}, 6, 0.0, ""},
        {{"--seconds", "2.5", "--part", "1"}, TimingOptions::Run, {0, 1}, 1, 2.5, ""},
        {{"--part", "7", "--seconds", "3600"}, TimingOptions::Run, {0, 1}, 7, 3600.0, ""},
        {{"--out", "x", "--help"}, TimingOptions::Help, {0, 1}, 0, 0.0, "x"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        TimingOptions options;
        std::string error;
        EXPECT_EQ(options.parse(c.arguments, &error), c.result);
        EXPECT_EQ(error, "");
        EXPECT_EQ(options.soundModes, c.soundModes);
        EXPECT_EQ(options.part, c.part);
        EXPECT_EQ(options.seconds, c.seconds);
        EXPECT_EQ(options.outDir, c.outDir);
    }
}

TEST(TimingOptions, BadCommandLinesSayWhy)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--fast"}, "unknown option --fast"},
        {{"--sound"}, "--sound needs a value"},
        {{"--sound", "2"}, "--sound takes 0 or 1, not \"2\""},
        {{"--sound", "1x"}, "--sound takes 0 or 1, not \"1x\""},
        {{"--sound", ""}, "--sound takes 0 or 1, not \"\""},
        {{"--out", ""}, "--out needs a directory"},
        {{"--part", "0"}, "--part takes 1 to 7, not \"0\""},
        {{"--part", "8"}, "--part takes 1 to 7, not \"8\""},
        {{"--part", "99999999999999999999"}, "--part takes 1 to 7, not \"99999999999999999999\""},
        {{"--part", "3", "--seconds", "0"}, "--seconds takes a time above 0 and up to 3600, not \"0\""},
        {{"--part", "3", "--seconds", "-1"}, "--seconds takes a time above 0 and up to 3600, not \"-1\""},
        {{"--part", "3", "--seconds", "nan"}, "--seconds takes a time above 0 and up to 3600, not \"nan\""},
        {{"--part", "3", "--seconds", "inf"}, "--seconds takes a time above 0 and up to 3600, not \"inf\""},
        {{"--part", "3", "--seconds", "3601"}, "--seconds takes a time above 0 and up to 3600, not \"3601\""},
        {{"--seconds", "5"}, "--seconds goes with --part"},
        {{"--part", "3", "--sound", "0"}, "--part runs without sound and writes no report"},
        {{"--out", "/tmp", "--part", "3"}, "--part runs without sound and writes no report"},
    };
    for (const auto& [arguments, why] : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        TimingOptions options;
        std::string error;
        EXPECT_EQ(options.parse(arguments, &error), TimingOptions::Bad);
        EXPECT_EQ(error, why);
    }
}

// A report as the page saves it: the system column, the separator, the
// performance column.
const char kReport[] =
    "Wingdrift 1.3.0 (Sep 14 2023)\n"
    "cpu: Example CPU 2.40 GHz \n"
    "\n----------------\n\n"
    "performance:\n"
    " \n"
    "part 1 (title scenes): 60.0 fps\n"
    "part 2 (highways): none\n"
    "part 3 (tunnel): 50.5 fps\n"
    "part 7 (end scroller): 59.4 fps\n"
    " \n"
    "average: 56.6 fps\n"
    "\n";

TEST(ReportFigures, PerformanceColumnAndPartRates)
{
    const std::string text = kReport;
    const std::string column = ReportCapture::performanceColumn(text);
    EXPECT_EQ(column, text.substr(text.find("performance:")));
    EXPECT_EQ(ReportCapture::performanceColumn("no figures here\n"), "");
    EXPECT_EQ(ReportCapture::performanceColumn("xperformance: 3\n"), "");

    const std::pair<int32_t, double> rates[] = {{1, 60.0}, {2, -1.0}, {3, 50.5}, {4, -1.0}, {7, 59.4}};
    for (const auto& [part, rate] : rates)
        EXPECT_DOUBLE_EQ(ReportCapture::partRate(text, part), rate) << part;
    EXPECT_DOUBLE_EQ(ReportCapture::partRate("part 7 (end scroller): 61.0 fps", 7), 61.0) << "no line end";
    EXPECT_DOUBLE_EQ(ReportCapture::partRate("part 7 (end scroller): 61.0", 7), -1.0);
    EXPECT_DOUBLE_EQ(ReportCapture::partRate("part 17 (x): 5.0 fps\n", 1), -1.0);
    EXPECT_DOUBLE_EQ(ReportCapture::partRate("", 7), -1.0);
}

class ReportCaptureTest : public veltest::GLTest {
protected:
    void TearDown() override
    {
        VelActivity::setCurrent(nullptr);
        setFileRequesterRunner(nullptr);
    }
    veltest::TempDir dir;
};

TEST_F(ReportCaptureTest, SOnTheReportPageWritesTheWholeReportToTheChosenPath)
{
    Report* report = new Report("default_report.txt");
    report->makeCurrent();
    const std::string path = dir.file("report_sound0.txt");
    {
        ReportCapture capture(path);
        VelKey s('s', 0, 's', 0);
        EXPECT_EQ(report->keyUp(&s), 1);
        EXPECT_EQ(capture.requests(), 1);
        EXPECT_TRUE(std::filesystem::is_regular_file(path));
        EXPECT_EQ(ReportCapture::readText(path), report->reportText());
        EXPECT_FALSE(std::filesystem::exists(dir.file("default_report.txt")));

        std::string chosen;
        VelFileRequestOutcome outcome = VelFileRequestOutcome::Unavailable;
        requestFilePath(&chosen, "title", "/elsewhere/", "other.txt", "", true, true, &outcome);
        EXPECT_EQ(outcome, VelFileRequestOutcome::Chosen);
        EXPECT_EQ(chosen, path);
        EXPECT_EQ(capture.requests(), 2);
    }
    EXPECT_EQ(ReportCapture::readText(dir.file("missing.txt")), "");
    velRelease(report);
}

}  // namespace
