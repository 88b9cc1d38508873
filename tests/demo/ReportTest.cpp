/*
 * Tests the report page. saveReport's result codes are checked for bad paths, a full disk, FIFOs
 * and relative names. The S key is checked through requester runners that choose a file, cancel,
 * or report no dialog. On the generated data, the page's layout, typing speed, separator fade and
 * font-less running are checked. The runners are plain functions, so the chosen path is a global
 * that the test sets before S is pressed.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "DemoTestResources.h"
#include "GeneratedDataGLTest.h"
#include "app/VelDevice.h"
#include "app/VelKey.h"
#include "app/VelObjectUpdateManager.h"
#include "demo/AppPreferences.h"
#include "demo/Application.h"
#include "demo/Report.h"
#include "demo/ReportText.h"
#include "demo/ReportTextLabel.h"
#include "graphics/VelDrawTextStyle.h"
#include "io/VelResourceManager.h"
#include "math/VelColor4F.h"
#include "platform/VelFileRequester.h"
#include "scene/VelCamera.h"
#include "scene/VelMatrixStack.h"
#include "support/TempConfigHome.h"
#include "text/VelFont.h"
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

// Splits chosenPath into a directory with a trailing slash and a file name, then reports the
// choice as made.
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
    // Making the page current builds its report text, which the tests compare against.
    void SetUp() override
    {
        veltest::GLTest::SetUp();
        report = new Report("sorvel_wingdrift_report.txt");
        report->makeCurrent();
    }
    void TearDown() override
    {
        // The current activity is cleared before the page is released. The runner is reset so that
        // no later test inherits it.
        VelActivity::setCurrent(nullptr);
        velRelease(report);
        setFileRequesterRunner(nullptr);
    }

    // Returns keyUp's result: 1 when the page handles S, 0 for other keys.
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
    // Expected codes: -1 for a null or empty path, -2 when the target cannot be opened as a
    // regular file, and 1 on success.
    std::vector<Case> cases = {
        {"", true, -1},
        {"", false, -1},
        {dir.file("missing/report.txt"), false, -2},
        {dir.file("plain/report.txt"), false, -2},
        {dir.file("sub"), false, -2},
        {dir.file("good.txt"), false, 1},
    };
    // The root user ignores directory permissions, so the read-only case is added only for other
    // users. Mode 0500 lets the owner read and enter but not write.
    if (geteuid() != 0) {
        std::filesystem::create_directory(dir.file("locked"));
        chmod(dir.file("locked").c_str(), 0500);
        cases.push_back({dir.file("locked/report.txt"), false, -2});
    }
    if (std::filesystem::exists("/dev/full"))
        cases.push_back({"/dev/full", false, -2});  // a device is no report file
    for (const Case& c : cases)
        EXPECT_EQ(report->saveReport(c.isNull ? nullptr : c.path.c_str()), c.result) << c.path;

    // A disk that fills up while the text is written.
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    small.rlim_cur = 16;
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int32_t full = report->saveReport(dir.file("full.txt").c_str());
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(full, -3);

    // The good file holds exactly the report text, with no carriage returns and with a line of 16
    // dashes followed by a blank line.
    const std::string saved = readText(dir.file("good.txt"));
    EXPECT_EQ(saved, report->reportText());
    EXPECT_EQ(saved.find('\r'), std::string::npos);
    EXPECT_NE(saved.find("\n----------------\n\n"), std::string::npos);
}

// A FIFO is refused at once, with or without a reader, and the refusal is
// told like any other write failure; a saved report names its full path.
TEST_F(ReportTest, SaveRefusesAFifoWithoutBlocking)
{
    // One FIFO has no reader and one has a non-blocking reader. Saving runs on another thread with
    // a 10 s limit, so a blocking open fails the test instead of hanging it.
    const std::string lonely = dir.file("lonely_fifo");
    const std::string read = dir.file("read_fifo");
    ASSERT_EQ(mkfifo(lonely.c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(read.c_str(), 0644), 0);
    const int reader = open(read.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    for (const std::string& fifo : {lonely, read}) {
        testing::internal::CaptureStderr();
        auto saving = std::async(std::launch::async, [&] { return report->saveReport(fifo.c_str()); });
        if (saving.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Release the blocked writer so the test can end.
            close(open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
            saving.wait();
            testing::internal::GetCapturedStderr();
            FAIL() << "saving into " << fifo << " blocked";
        }
        // Both FIFOs are refused with -2 and the exact one-line message.
        EXPECT_EQ(saving.get(), -2);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "wingdrift: cannot write the report to " + fifo + ": not a regular file\n");
    }
    char buffer[8];
    // read returns 0, end of file, so nothing was written into the FIFO with a reader.
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 0);
    close(reader);

    // A relative name is saved in the working directory, and the message gives its full canonical
    // path.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    testing::internal::CaptureStdout();
    EXPECT_EQ(report->saveReport("relative.txt"), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    std::filesystem::current_path(before);
    const std::string full = std::filesystem::canonical(dir.file("relative.txt")).string();
    EXPECT_EQ(out, "wingdrift: report saved to " + full + "\n");
}

TEST_F(ReportTest, SWritesWhereTheRequesterSays)
{
    chosenPath = dir.file("chosen.txt");
    setFileRequesterRunner(choosing);
    EXPECT_EQ(pressS(), 1);
    EXPECT_EQ(readText(chosenPath), report->reportText());

    VelKey other('a', 0, 'a', 0);
    // A key other than S is not handled and returns 0.
    EXPECT_EQ(report->keyUp(&other), 0);
}

TEST_F(ReportTest, CancelWritesNothingAndNoDialogSavesTheDefaultName)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // A file already at the default name must survive a cancel untouched.
    std::ofstream("sorvel_wingdrift_report.txt") << "keep";

    setFileRequesterRunner(cancelling);
    EXPECT_EQ(pressS(), 1);
    EXPECT_EQ(readText("sorvel_wingdrift_report.txt"), "keep");

    // Without a dialog, S overwrites the default file with the report text and prints exactly one
    // line on stderr naming the file.
    setFileRequesterRunner(unavailable);
    testing::internal::CaptureStderr();
    EXPECT_EQ(pressS(), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(readText("sorvel_wingdrift_report.txt"), report->reportText());
    EXPECT_NE(err.find("sorvel_wingdrift_report.txt"), std::string::npos);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    std::filesystem::current_path(before);
}

// The page on the generated data under an application that gathers its
// text, in a 1280 x 720 display, rendered at 30 frames a second.
class ReportPageTest : public demotest::GeneratedDataGLTest {
protected:
    // The 64-pixel GL window is laid out as a 1280 x 720 display.
    ReportPageTest() : GeneratedDataGLTest(1280, 720) {}
    void SetUp() override
    {
        // If the base SetUp failed fatally, the rest is skipped.
        GeneratedDataGLTest::SetUp();
        if (HasFatalFailure())
            return;
        VelMatrixStack::createCurrent(2);
        camera = new VelCamera(0);
        camera->makeCurrent();
        camera->setAutoFit(true);
        camera->fitToDisplay();
        // The Application is created before the page so that the page can gather its text from it.
        app = new Application();
        report = new Report("sorvel_wingdrift_report.txt");
        report->makeCurrent();
    }
    void TearDown() override
    {
        // Teardown runs in reverse order of SetUp.
        VelActivity::setCurrent(nullptr);
        velRelease(report);
        velRelease(app);
        VelCamera::releaseCurrent();
        velRelease(camera);
        VelMatrixStack::releaseCurrent();
        GeneratedDataGLTest::TearDown();
    }

    VelCamera* camera = nullptr;
    Application* app = nullptr;
    Report* report = nullptr;
    veltest::TempDir dir;
};

TEST_F(ReportPageTest, ColumnsAndBandAreSizedByThePage)
{
    // Two frames are rendered before the labels are read, so their layout has been applied.
    report->render(1.0 / 30);
    report->render(1.0 / 30);
    ReportTextLabel* left = report->textLabel(0);
    ReportTextLabel* right = report->textLabel(1);
    // A text line's height is scaled to 33.12 units.
    EXPECT_NEAR(left->textStyle()->scaleY(), 33.12f / left->font()->lineHeight(), 1e-4f);
    // The expected sizes are arithmetic fractions of 1280 x 720: 51.2 is 4% of the width, 537.6 is
    // 42% of the width, 14.4 is 2% of the height, and 50.4 is 7% of the height. The help label's
    // height equals that bottom margin.
    const VelInsets4F leftMargins(51.2f, 0, 14.4f, 50.4f);
    const VelInsets4F rightMargins(0, 51.2f, 14.4f, 50.4f);
    for (const auto& [label, margins] : {std::make_pair(left, leftMargins), std::make_pair(right, rightMargins)}) {
        EXPECT_NEAR(label->marginLeft(), margins.left(), 1e-3f);
        EXPECT_NEAR(label->marginRight(), margins.right(), 1e-3f);
        EXPECT_NEAR(label->marginTop(), margins.top(), 1e-3f);
        EXPECT_NEAR(label->marginBottom(), margins.bottom(), 1e-3f);
        EXPECT_NEAR(label->contentWidth(), 537.6f, 1e-3f);
    }
    EXPECT_NEAR(report->helpLabel()->contentHeight(), 50.4f, 1e-3f);

    // The 64-pixel window shows the page's bottom-left corner.
    unsigned char band[4], page[4];
    // Sample (5,5) is in the band, with green at 0.1. Sample (5,60) is on the page, with green at
    // 0.15. Red is near zero in both.
    veltest::readPixel(5, 5, band);
    veltest::readPixel(5, 60, page);
    EXPECT_NEAR(band[1], 0.1 * 255, 2);
    EXPECT_NEAR(band[0], 0, 2);
    EXPECT_NEAR(page[1], 0.15 * 255, 2);
    EXPECT_NEAR(page[0], 0, 2);
}

TEST_F(ReportPageTest, ColumnsTypeFiftyCharactersASecondAndSWritesTheWholeText)
{
    ReportTextLabel* left = report->textLabel(0);
    ReportTextLabel* right = report->textLabel(1);
    const size_t length = left->fullText.size();
    ASSERT_GT(length, 100u);
    int frames = 0;
    // The 10000-frame cap ends the loop if the column never completes.
    while (!left->isComplete() && frames < 10000) {
        report->render(1.0 / 30);
        ++frames;
    }
    // At 50 characters a second and 30 frames a second, typing takes ceil(30 * length / 50)
    // frames, give or take 2. For example, 1000 characters take 600 frames.
    EXPECT_NEAR(frames, std::ceil(30.0 * double(length) / 50.0), 2);

    // S while column 1 is still typing.
    EXPECT_FALSE(right->isComplete());
    chosenPath = dir.file("report.txt");
    setFileRequesterRunner(choosing);
    VelKey s('s', 0, 's', 0);
    report->keyUp(&s);
    setFileRequesterRunner(nullptr);
    EXPECT_EQ(readText(chosenPath), joinReportColumns(left->fullText, right->fullText));

    // The separator fades in over 3 s; then column 1 completes and its
    // countdown leaves the update manager.
    for (int i = 0; i < 100; ++i)
        report->render(1.0 / 30);
    EXPECT_NEAR(report->separatorView()->backgroundStyle()->colorAt(255)->alpha(), 0.25f, 1e-4f);
    for (int i = 0; i < 2000 && !right->isComplete(); ++i)
        report->render(1.0 / 30);
    EXPECT_TRUE(right->isComplete());
    // Two more frames after the right column completes let its countdown leave the update manager,
    // which must then be empty.
    report->render(1.0 / 30);
    report->render(1.0 / 30);
    EXPECT_TRUE(report->updateManager(false)->updaters().empty());
}

TEST_F(ReportPageTest, WithoutItsFontThePageStillRunsAndSaves)
{
    // The page is released before the shared resources are swapped, so it holds nothing of the old
    // manager.
    VelActivity::setCurrent(nullptr);
    velRelease(report);
    sharedResourceManager = nullptr;
    delete resources;
    // The resources are rebuilt so that the page's font cannot be loaded. The single stderr line
    // must name resource 0.
    resources = new demotest::DemoTestResources(0, "");
    ASSERT_EQ(resources->loadResourceList(), 0);
    sharedResourceManager = resources;
    // Pending GL errors are drained so that the later check sees only errors from the page.
    while (glGetError() != GL_NO_ERROR) {
    }
    testing::internal::CaptureStderr();
    report = new Report("sorvel_wingdrift_report.txt");
    report->makeCurrent();
    for (int i = 0; i < 300; ++i)
        report->render(1.0 / 30);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("resource 0"), std::string::npos) << err;
    // Without its font, the text style is not scaled. The page still draws its background and
    // saves.
    EXPECT_FALSE(report->textLabel(0)->textStyle()->isScaled());

    unsigned char page[4];
    veltest::readPixel(5, 60, page);
    EXPECT_NEAR(page[1], 0.15 * 255, 2);
    chosenPath = dir.file("report.txt");
    setFileRequesterRunner(choosing);
    VelKey s('s', 0, 's', 0);
    report->keyUp(&s);
    setFileRequesterRunner(nullptr);
    // The saved text must start with the report's heading line and equal the page's report text in
    // full.
    EXPECT_EQ(readText(chosenPath).rfind("Wingdrift 1.3.0 (Sep 14 2023)\n", 0), 0u);
    EXPECT_EQ(readText(chosenPath), report->reportText());
}

}  // namespace
