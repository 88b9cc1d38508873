/*
 * Tests a command-line controller paired with a console view. A subclass supplies a command table
 * with one handler and one entry that has no handler. execute parses a line, looks up its first
 * word whatever its case, and prints the handler's reply as a label in the console's output
 * content. The fixture connects the controller to a fresh view, and run passes the text to execute
 * with no sender. The cases cover the words handed to a handler, the replies for unknown, empty
 * and unhandled lines, the -1 result when there is no table or no line, and a view released before
 * the reply.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/VelRef.h"
#include "ui/VelCommandLine.h"
#include "ui/VelCommandLineController.h"
#include "ui/VelUICommandLineView.h"
#include "ui/VelUILabel.h"
#include "UITestSupport.h"

namespace {

// An ECHO command that records the parsed line, and an entry without a handler.
class EchoController : public VelCommandLineController {
public:
    // The table ends at the entry with a null name. entry() binds a member of this class as the
    // handler, while SILENT is listed with none, so it is found but runs nothing.
    const VelCommandEntry* commandTable() const override
    {
        static const VelCommandEntry table[] = {
            entry("ECHO", &EchoController::echo),
            {"SILENT", nullptr},
            {nullptr, nullptr},
        };
        return table;
    }
    // Keeps both spellings of the words for the assertions. It returns the words after the command
    // joined by single spaces, so "echo Hello wORLD" replies "Hello wORLD".
    std::string echo(VelCommandLine* line)
    {
        typed = line->words(false);
        upper = line->words(true);
        std::string out;
        for (size_t i = 1; i < typed.size(); ++i)
            out += (i > 1 ? " " : "") + typed[i];
        return out;
    }

    std::vector<std::string> typed;
    std::vector<std::string> upper;
};

// Reads the output labels in order, stopping at the first index where childAt returns null.
std::vector<std::string> outputTexts(VelUICommandLineView* console)
{
    std::vector<std::string> lines;
    for (uint32_t i = 0; VelUIView* v = console->outputContent()->childAt(i); ++i)
        lines.push_back(static_cast<VelUILabel*>(v)->text()->toStdString(0));
    return lines;
}

class VelCommandLineControllerTest : public uitest::WidgetTest {
protected:
    void SetUp() override
    {
        uitest::WidgetTest::SetUp();
        controller = VelRef<EchoController>::adopt(new EchoController());
        console = VelRef<VelUICommandLineView>::adopt(new VelUICommandLineView());
        controller->setView(console.get());
    }
    int8_t run(const char* text)
    {
        const std::string line(text);
        return controller->execute(nullptr, &line);
    }

    VelRef<EchoController> controller;
    VelRef<VelUICommandLineView> console;
};

}  // namespace

TEST_F(VelCommandLineControllerTest, EchoGetsTheWordsAsTypedAndUpperCased)
{
    EXPECT_EQ(run("echo Hello wORLD"), 0);
    EXPECT_EQ(controller->typed, (std::vector<std::string>{"echo", "Hello", "wORLD"}));
    EXPECT_EQ(controller->upper, (std::vector<std::string>{"ECHO", "HELLO", "WORLD"}));
    EXPECT_EQ(outputTexts(console.get()), (std::vector<std::string>{"Hello wORLD"}));
}

TEST_F(VelCommandLineControllerTest, RepliesForUnknownEmptyAndSilentLines)
{
    // The unknown-command reply names the first word as typed: "Frobnicate", not "FROBNICATE".
    EXPECT_EQ(run("Frobnicate now"), 0);
    EXPECT_EQ(run(""), 0);
    EXPECT_EQ(run("silent"), 0);
    // An empty reply prints nothing.
    EXPECT_EQ(outputTexts(console.get()), (std::vector<std::string>{"Unknown command: Frobnicate", " "}));
    VelCommandLine empty;
    // With no words there is nothing to name, so the message stops at "Unknown command".
    EXPECT_EQ(controller->unknownCommandMessage(&empty), "Unknown command");
}

// The base controller has no command table, so it executes nothing and returns -1. A null line
// gives -1 as well, and neither case prints a line.
TEST_F(VelCommandLineControllerTest, WithoutTableOrLineNothingIsExecuted)
{
    VelCommandLineController plain;
    plain.setView(console.get());
    const std::string line("echo x");
    EXPECT_EQ(plain.execute(nullptr, &line), -1);
    EXPECT_EQ(controller->execute(nullptr, nullptr), -1);
    EXPECT_EQ(console->outputLineCount(), 0u);
}

// Once the test drops the console, view() reads null, so the controller does not keep its view
// alive. The command still runs and returns 0; only its reply has nowhere to go.
TEST_F(VelCommandLineControllerTest, ReplyWithoutLiveViewIsDropped)
{
    console.reset();
    EXPECT_EQ(controller->view(), nullptr);
    EXPECT_EQ(run("echo x"), 0);
    EXPECT_EQ(controller->typed.size(), 2u);
}
