#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
// allocations past its unloading. A program copied away from the build
// tree has no data/ beside it. An empty driver leaves the choice to the
// system, in a session with no display to find (its runtime folder holds
// no display's socket); a run that would go on unseen is cut short after a
// minute.
ProgramRun runProgram(const char* driver, const char* arguments, const std::string& program = WINGDRIFT_PROGRAM)
{
    veltest::TempDir dir;
    const std::string video = *driver ? std::string("SDL_VIDEODRIVER=") + driver
                                      : "-u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=" + dir.path();
    const std::string command = "env " + video + " XDG_CONFIG_HOME=" + dir.path() +
                                " ASAN_OPTIONS=detect_leaks=0 timeout 60 " + program + " " + arguments + " >" +
                                dir.file("out") + " 2>" + dir.file("err");
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(dir.file("out")), readAll(dir.file("err"))};
}

// The line every start that gets a GL context writes; the offscreen
// driver takes the interval.
const std::string kSwapIntervalLine = "wingdrift: swap interval 1 asked, 1 in effect\n";

}  // namespace

// The program alone in a fresh directory.
class CopiedProgram {
public:
    CopiedProgram()
    {
        std::filesystem::copy_file(WINGDRIFT_PROGRAM, dir_.file("wingdrift"));
        std::filesystem::permissions(dir_.file("wingdrift"), std::filesystem::perms::owner_all);
    }
    std::string path() const { return dir_.file("wingdrift"); }
    std::string dir() const { return dir_.path(); }

private:
    veltest::TempDir dir_;
};

TEST(WingdriftProgram, WithoutItsResourceListTheDemoStopsWithOneLineAndNonZeroStatus)
{
    const CopiedProgram program;
    const ProgramRun run = runProgram("offscreen", "-window -width 640 -height 360 -launcher 0", program.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, kSwapIntervalLine + "wingdrift: the resource list " + program.dir() +
                           "/data/res.vrs cannot be used: missing or unreadable\n");
}

// Help needs no video system: one that cannot start stops nothing.
TEST(WingdriftProgram, HelpPrintsTheOptionsAndStops)
{
    for (const char* driver : {"offscreen", "nosuchdriver"}) {
        for (const char* help : {"-help", "-h", "--help"}) {
            SCOPED_TRACE(std::string(driver) + " " + help);
            const ProgramRun run = runProgram(driver, help);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.out, AppPreferences::helpText());
            EXPECT_EQ(run.err, "");
        }
    }
}

TEST(WingdriftProgram, WithoutADisplayItSaysSoAndStops)
{
    const ProgramRun run = runProgram("", "-launcher 0");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "wingdrift: no display found (set DISPLAY, or SDL_VIDEODRIVER=offscreen to run without one)\n");
}

TEST(WingdriftProgram, BadOptionIsReportedAndStartUpGoesOn)
{
    // The launcher, shown first, finds no data beside the program.
    const CopiedProgram program;
    const ProgramRun run = runProgram("offscreen", "-window -width abc -height 360", program.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    const size_t firstEnd = run.err.find('\n');
    ASSERT_NE(firstEnd, std::string::npos) << run.err;
    EXPECT_EQ(run.err.rfind("wingdrift: ignoring -width \"abc\"", 0), 0u) << run.err;
    EXPECT_EQ(run.err.substr(firstEnd + 1).rfind(kSwapIntervalLine + "wingdrift: the resource list ", 0), 0u)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 3) << run.err;
}

TEST(WingdriftProgram, FailedStartUpNamesTheFailureAndExitsNonZero)
{
    const ProgramRun run = runProgram("nosuchdriver", "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("wingdrift: the video system cannot be started", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
    EXPECT_EQ(run.out, "");
}
