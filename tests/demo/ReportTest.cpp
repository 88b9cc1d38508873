#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/VelKey.h"
#include "demo/Report.h"
#include "platform/VelFileRequester.h"
#include "support/GLTestContext.h"

namespace {

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string chosenPath;

VelFileRequestOutcome choosing(const VelFileRequest&, std::string* drawer, std::string* file)
{
    *drawer = std::filesystem::path(chosenPath).parent_path().string() + "/";
    *file = std::filesystem::path(chosenPath).filename().string();
    return VelFileRequestOutcome::Chosen;
}

VelFileRequestOutcome cancelling(const VelFileRequest&, std::string*, std::string*)
{
    return VelFileRequestOutcome::Cancelled;
}

VelFileRequestOutcome unavailable(const VelFileRequest&, std::string*, std::string*)
{
    return VelFileRequestOutcome::Unavailable;
}

// A report page made current, so its report text is built.
class ReportTest : public veltest::GLTest {
protected:
    void SetUp() override
    {
        veltest::GLTest::SetUp();
        report = new Report("sorvel_wingdrift_report.txt");
        report->makeCurrent();
    }
    void TearDown() override
    {
        VelActivity::setCurrent(nullptr);
        velRelease(report);
        setFileRequesterRunner(nullptr);
    }

    int pressS()
    {
        VelKey key('s', 0, 's', 0);
        return report->keyUp(&key);
    }

    Report* report = nullptr;
    veltest::TempDir dir;
};

TEST_F(ReportTest, SaveReportResults)
{
    std::ofstream(dir.file("plain")) << "x";
    std::filesystem::create_directory(dir.file("sub"));
    struct Case {
        std::string path;
        bool isNull;
        int32_t result;
    };
    std::vector<Case> cases = {
        {"", true, -1},
        {"", false, -1},
        {dir.file("missing/report.txt"), false, -2},
        {dir.file("plain/report.txt"), false, -2},
        {dir.file("sub"), false, -2},
        {dir.file("good.txt"), false, 1},
    };
    if (geteuid() != 0) {
        std::filesystem::create_directory(dir.file("locked"));
        chmod(dir.file("locked").c_str(), 0500);
        cases.push_back({dir.file("locked/report.txt"), false, -2});
    }
    if (std::filesystem::exists("/dev/full"))
        cases.push_back({"/dev/full", false, -3});
    for (const Case& c : cases)
        EXPECT_EQ(report->saveReport(c.isNull ? nullptr : c.path.c_str()), c.result) << c.path;

    const std::string saved = readText(dir.file("good.txt"));
    EXPECT_EQ(saved, report->reportText());
    EXPECT_EQ(saved.find('\r'), std::string::npos);
    EXPECT_NE(saved.find("\n----------------\n\n"), std::string::npos);
}

TEST_F(ReportTest, SWritesWhereTheRequesterSays)
{
    chosenPath = dir.file("chosen.txt");
    setFileRequesterRunner(choosing);
    EXPECT_EQ(pressS(), 1);
    EXPECT_EQ(readText(chosenPath), report->reportText());

    VelKey other('a', 0, 'a', 0);
    EXPECT_EQ(report->keyUp(&other), 0);
}

TEST_F(ReportTest, CancelWritesNothingAndNoDialogSavesTheDefaultName)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    std::ofstream("sorvel_wingdrift_report.txt") << "keep";

    setFileRequesterRunner(cancelling);
    EXPECT_EQ(pressS(), 1);
    EXPECT_EQ(readText("sorvel_wingdrift_report.txt"), "keep");

    setFileRequesterRunner(unavailable);
    testing::internal::CaptureStderr();
    EXPECT_EQ(pressS(), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(readText("sorvel_wingdrift_report.txt"), report->reportText());
    EXPECT_NE(err.find("sorvel_wingdrift_report.txt"), std::string::npos);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    std::filesystem::current_path(before);
}

}  // namespace
