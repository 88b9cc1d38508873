#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "demo/AppPreferences.h"
#include "support/GLTestContext.h"

namespace {

struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program with the video driver and arguments, its settings in a
// fresh directory. Leak checks are off in the child: the GL driver keeps
// allocations past its unloading.
ProgramRun runProgram(const char* driver, const char* arguments)
{
    veltest::TempDir dir;
    const std::string command = "XDG_CONFIG_HOME=" + dir.path() + " SDL_VIDEODRIVER=" + driver +
                                " ASAN_OPTIONS=detect_leaks=0 " + WINGDRIFT_PROGRAM + " " + arguments + " >" +
                                dir.file("out") + " 2>" + dir.file("err");
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(dir.file("out")), readAll(dir.file("err"))};
}

}  // namespace

TEST(WingdriftProgram, StartsUpAndEndsWithoutTheDemo)
{
    const ProgramRun run = runProgram("offscreen", "-window -width 640 -height 360 -launcher 0");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "wingdrift: the demo is not built yet\n");
    EXPECT_EQ(run.err, "");
}

TEST(WingdriftProgram, HelpPrintsTheOptionsAndStops)
{
    const ProgramRun run = runProgram("offscreen", "-help");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, AppPreferences::helpText());
    EXPECT_EQ(run.err, "");
}

TEST(WingdriftProgram, BadOptionIsReportedAndTheProgramStillRuns)
{
    const ProgramRun run = runProgram("offscreen", "-window -width abc -height 360 -launcher 0");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "wingdrift: the demo is not built yet\n");
    EXPECT_EQ(run.err.rfind("wingdrift: ignoring -width \"abc\"", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
}

TEST(WingdriftProgram, FailedStartUpNamesTheFailureAndExitsNonZero)
{
    const ProgramRun run = runProgram("nosuchdriver", "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("wingdrift: the video system cannot be started", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
    EXPECT_EQ(run.out, "");
}
