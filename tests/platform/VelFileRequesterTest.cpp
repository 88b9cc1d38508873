/*
 * Tests the file requester at two levels. requestFilePath is driven through runners installed with
 * setFileRequesterRunner, and the tests check how the initial path is built, when the choice
 * replaces it and which outcome is reported. The zenity runner is tested by putting an executable
 * script named zenity in a temporary directory that alone forms PATH; the script writes its
 * arguments to a file. Setting or clearing DISPLAY decides whether a dialog may be started.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/GLTestContext.h"
#include "platform/VelFileRequester.h"

namespace {

// The runners below keep no state of their own, so what they received is kept in these globals,
// which SetUp resets before each test.
VelFileRequest lastRequest;
int runs = 0;

VelFileRequestOutcome confirmingRunner(const VelFileRequest& request, std::string* drawer, std::string* file)
{
    lastRequest = request;
    ++runs;
    *drawer = "/home/user/reports/";
    *file = "run.txt";
    // The drawer ends with a slash, so joining it with the file gives
    // "/home/user/reports/run.txt".
    return VelFileRequestOutcome::Chosen;
}

VelFileRequestOutcome cancellingRunner(const VelFileRequest& request, std::string* drawer, std::string* file)
{
    lastRequest = request;
    ++runs;
    *drawer = "/ignored/";
    *file = "ignored.txt";
    // The outputs are filled in even on a cancel, so the tests can show that requestFilePath
    // ignores them.
    return VelFileRequestOutcome::Cancelled;
}

class FileRequester : public ::testing::Test {
protected:
    void SetUp() override
    {
        runs = 0;
        lastRequest = VelFileRequest();
    }
    // Clears the runner so later tests do not reach these functions.
    void TearDown() override { setFileRequesterRunner(nullptr); }
};

TEST_F(FileRequester, ConfirmedChoiceReplacesTheInitialPath)
{
    setFileRequesterRunner(confirmingRunner);
    std::string out = "stale";
    // The directory "/tmp" has no trailing slash, and the initial path comes out as
    // "/tmp/report.txt", so a separator is added between directory and file.
    EXPECT_EQ(requestFilePath(&out, "Save report", "/tmp", "report.txt", "#?.txt", true, true), &out);
    EXPECT_EQ(out, "/home/user/reports/run.txt");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(lastRequest.title, "Save report");
    EXPECT_EQ(lastRequest.initialPath, "/tmp/report.txt");
    EXPECT_EQ(lastRequest.pattern, "#?.txt");
    EXPECT_TRUE(lastRequest.saveMode);
}

TEST_F(FileRequester, CancelKeepsTheInitialPath)
{
    setFileRequesterRunner(cancellingRunner);
    std::string out;
    // With "/tmp/" no second slash is added. Null title and pattern reach the runner as empty
    // strings.
    requestFilePath(&out, nullptr, "/tmp/", "report.txt", nullptr, false, false);
    EXPECT_EQ(out, "/tmp/report.txt");
    EXPECT_EQ(lastRequest.title, "");
    EXPECT_EQ(lastRequest.pattern, "");
    EXPECT_FALSE(lastRequest.saveMode);
    // With both directory and file null, the kept path is empty; the runner still runs, which
    // makes the second run.
    requestFilePath(&out, "t", nullptr, nullptr, nullptr, false, false);
    EXPECT_EQ(out, "");
    // With a null output the result is nullptr, and the count stays at 2, so the runner is not
    // called for this request.
    EXPECT_EQ(requestFilePath(nullptr, "t", "/tmp", "x", nullptr, false, false), nullptr);
    EXPECT_EQ(runs, 2);
}

TEST_F(FileRequester, ReportsTheRunnersOutcome)
{
    struct Case {
        VelFileRequesterRunner runner;
        VelFileRequestOutcome outcome;
    };
    const Case cases[] = {
        {confirmingRunner, VelFileRequestOutcome::Chosen},
        {cancellingRunner, VelFileRequestOutcome::Cancelled},
        {[](const VelFileRequest&, std::string*, std::string*) { return VelFileRequestOutcome::Unavailable; },
         VelFileRequestOutcome::Unavailable},
    };
    for (const Case& c : cases) {
        setFileRequesterRunner(c.runner);
        std::string out;
        // Preset to Chosen so that an outcome which is never written shows up as a mismatch in the
        // later cases.
        VelFileRequestOutcome outcome = VelFileRequestOutcome::Chosen;
        requestFilePath(&out, "t", "/tmp/", "report.txt", nullptr, true, true, &outcome);
        EXPECT_EQ(outcome, c.outcome);
    }
}

// Puts a stand-in "zenity" script first on the PATH and a display in the
// environment, restoring both afterwards.
class ZenityRunner : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved("PATH", &path_);
        saved("DISPLAY", &display_);
        saved("WAYLAND_DISPLAY", &wayland_);
        // PATH holds only the temporary directory, so the script written there is the only zenity
        // found.
        setenv("PATH", dir_.path().c_str(), 1);
        setenv("DISPLAY", ":99", 1);
        // Clearing WAYLAND_DISPLAY leaves DISPLAY alone to decide whether a display is present.
        unsetenv("WAYLAND_DISPLAY");
    }
    void TearDown() override
    {
        restore("PATH", path_);
        restore("DISPLAY", display_);
        restore("WAYLAND_DISPLAY", wayland_);
    }

    // The script records its arguments one a line and runs `body`.
    void writeZenity(const std::string& body)
    {
        const std::string script = dir_.file("zenity");
        // Removing the argument file first means a script that never starts leaves nothing behind,
        // and recordedArgs then reads an empty string.
        std::remove(argsFile().c_str());
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << argsFile() << "'\n"
                              << body << "\n";
        // 0755 makes the script executable.
        chmod(script.c_str(), 0755);
    }
    std::string argsFile() const { return dir_.file("args"); }
    std::string recordedArgs() const
    {
        // If the file is missing, the stream reads nothing and the result is empty.
        std::ifstream in(argsFile());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    static void saved(const char* name, std::string* value)
    {
        const char* v = std::getenv(name);
        *value = v ? v : std::string("\x01");
    }
    static void restore(const char* name, const std::string& value)
    {
        if (value == "\x01")
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }

    veltest::TempDir dir_;
    std::string path_, display_, wayland_;
};

TEST_F(ZenityRunner, PassesTheRequestAndSplitsTheChoice)
{
    // The printed path contains a space. It is split after the last slash into drawer and file.
    writeZenity("echo '/data/out dir/report.txt'");
    VelFileRequest request;
    request.title = "Save report";
    request.initialPath = "/tmp/report.txt";
    request.pattern = "#?.txt";
    request.saveMode = true;
    std::string drawer, file;
    ASSERT_TRUE(runZenityFileRequester(request, &drawer, &file));
    EXPECT_EQ(drawer, "/data/out dir/");
    EXPECT_EQ(file, "report.txt");
    // The pattern "#?.txt" reaches zenity as "*.txt", and save mode adds both --save and
    // --confirm-overwrite.
    EXPECT_EQ(recordedArgs(),
              "--file-selection\n--title=Save report\n--filename=/tmp/report.txt\n--file-filter=*.txt\n"
              "--save\n--confirm-overwrite\n");
}

TEST_F(ZenityRunner, CancelFailureAndAbsenceAreNoChoice)
{
    std::string drawer = "d", file = "f";
    VelFileRequest request;
    writeZenity("exit 1");  // the user cancelled
    EXPECT_FALSE(runZenityFileRequester(request, &drawer, &file));
    writeZenity("exit 0");  // confirmed but nothing printed
    // Exiting with 1, or with 0 and no output, both count as no choice and leave drawer and file
    // untouched.
    EXPECT_FALSE(runZenityFileRequester(request, &drawer, &file));
    EXPECT_EQ(drawer, "d");
    EXPECT_EQ(file, "f");

    writeZenity("echo /x/y");
    unsetenv("DISPLAY");  // nowhere to show a dialog: not even started
    EXPECT_FALSE(runZenityFileRequester(request, &drawer, &file));
    // Empty recorded arguments show that the script was never started.
    EXPECT_EQ(recordedArgs(), "");

    setenv("DISPLAY", ":99", 1);
    setenv("PATH", "/nonexistent-dir", 1);
    // Here no directory on PATH holds zenity.
    EXPECT_FALSE(runZenityFileRequester(request, &drawer, &file));
}

TEST_F(ZenityRunner, TellsCancelFromNoDialog)
{
    struct Case {
        const char* body;
        bool display;
        VelFileRequestOutcome outcome;
    };
    const Case cases[] = {
        {"echo /x/y.txt", true, VelFileRequestOutcome::Chosen},
        {"exit 1", true, VelFileRequestOutcome::Cancelled},
        {"exit 0", true, VelFileRequestOutcome::Cancelled},
        {"exit 5", true, VelFileRequestOutcome::Unavailable},
        {"kill -9 $$", true, VelFileRequestOutcome::Unavailable},
        {"echo /x/y.txt", false, VelFileRequestOutcome::Unavailable},
    };
    // Exit 1 and an empty exit 0 count as Cancelled. Any other exit, a killed script, or having no
    // display count as Unavailable.
    for (const Case& c : cases) {
        writeZenity(c.body);
        if (c.display)
            setenv("DISPLAY", ":99", 1);
        else
            unsetenv("DISPLAY");
        std::string drawer, file;
        EXPECT_EQ(zenityFileRequest(VelFileRequest(), &drawer, &file), c.outcome) << c.body;
        if (!c.display) {
            EXPECT_EQ(recordedArgs(), "");
        }
    }
    setenv("DISPLAY", ":99", 1);
    setenv("PATH", "/nonexistent-dir", 1);
    std::string drawer, file;
    // When zenity cannot be found at all, the outcome is also Unavailable.
    EXPECT_EQ(zenityFileRequest(VelFileRequest(), &drawer, &file), VelFileRequestOutcome::Unavailable);
}

}  // namespace
