/*
 * Tests the command-line view: lines typed through key events and Return, how they reach the
 * command handler, echo, history and recall, the limit of 32 kept entries, handlers that remove
 * the console while it submits, controller replies, styles, fonts, padding, focus on hide and
 * show, and theme entries with their fallbacks. The fixture places the console across a 400×300
 * root and lets the tree hold its only reference, keeping a raw pointer for the tests. LineSink
 * records every line handed over, together with its sender.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/VelKey.h"
#include "core/VelRef.h"
#include "ui/VelCommandLine.h"
#include "ui/VelCommandLineController.h"
#include "ui/VelUICommandLineView.h"
#include "ui/VelUILabel.h"
#include "ui/VelUISlider.h"
#include "UITestSupport.h"

namespace {

// Records the lines a console hands over and runs an optional reaction.
class LineSink : public VelObject {
public:
    // Used as the command handler: it records the sender and a copy of the line, then runs react.
    // Tests use react to remove the console while a submit is still running.
    int8_t take(VelObject* sender, const std::string* line)
    {
        senders.push_back(sender);
        lines.push_back(*line);
        if (react)
            react();
        return 0;
    }

    std::vector<VelObject*> senders;
    std::vector<std::string> lines;
    std::function<void()> react;
};

class ConsoleTest : public uitest::WidgetTest {
protected:
    void SetUp() override
    {
        uitest::WidgetTest::SetUp();
        root = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(0, 0, 400, 300)));
        console = new VelUICommandLineView();
        console->setFrame(VelRectF(0, 0, 400, 300));
        root->addChild(console);
        // After addChild the creation reference is released, so root's tree holds the only
        // reference and the console pointer stays valid only while it is attached.
        velRelease(console);
        sink = VelRef<LineSink>::adopt(new LineSink());
        console->setCommandHandler(sink.get(), &LineSink::take);
    }
    void TearDown() override
    {
        // Root goes first, so the console it may free is gone before the sink that its handler
        // points to.
        root.reset();
        sink.reset();
        uitest::WidgetTest::TearDown();
    }
    // Types the text and confirms it with Return, as the keyboard would.
    void enter(const char* text)
    {
        // Keys only reach the field after it takes focus, so focus is set before typing.
        VelUIView::setFocus(console->inputField());
        for (const char* p = text; *p; ++p) {
            // The byte goes through uint8_t so characters above 127 do not sign-extend; it is used
            // as both key code and character.
            VelKey key(uint32_t(uint8_t(*p)), 0, uint16_t(uint8_t(*p)), 0);
            console->inputField()->keyDown(&key);
        }
        // Return carries character 13 and ends the line.
        VelKey ret(VelKey::KeyReturn, 0, 13, 0);
        console->inputField()->keyDown(&ret);
    }
    int recall(uint32_t code)
    {
        // Arrow keys are sent with a code only and no character; the field's keyDown result is
        // returned so a test can see whether the key was handled.
        VelKey key(code, 0, 0, 0);
        return console->inputField()->keyDown(&key);
    }
    std::string input() const { return console->inputField()->textString(0); }
    std::string outputLine(uint32_t i) const
    {
        auto* label = static_cast<VelUILabel*>(console->outputContent()->childAt(i));
        return label ? label->text()->toStdString(0) : "<none>";
    }

    VelRef<VelUIView> root;
    VelUICommandLineView* console = nullptr;
    VelRef<LineSink> sink;
};

}  // namespace

TEST_F(ConsoleTest, ReturnEchoesHandsOverClearsAndRefocuses)
{
    enter("dir Work");
    EXPECT_EQ(sink->lines, (std::vector<std::string>{"dir Work"}));
    EXPECT_EQ(sink->senders, (std::vector<VelObject*>{console}));
    ASSERT_EQ(console->outputLineCount(), 1u);
    EXPECT_EQ(outputLine(0), "dir Work");
    EXPECT_EQ(input(), "");
    EXPECT_TRUE(console->inputField()->isFocused());
    EXPECT_EQ(console->historyCount(), 1u);
    // Position −1 means no history entry is being recalled.
    EXPECT_EQ(console->historyPosition(), -1);

    // An empty line is handed over but neither echoed nor kept.
    enter("");
    EXPECT_EQ(sink->lines.size(), 2u);
    EXPECT_EQ(sink->lines.back(), "");
    EXPECT_EQ(console->outputLineCount(), 1u);
    EXPECT_EQ(console->historyCount(), 1u);
}

TEST_F(ConsoleTest, HistoryAndOutputKeepTheNewest32)
{
    // 33 lines go in; the oldest, c0, is dropped from both lists.
    for (int i = 0; i < 33; ++i)
        enter(("c" + std::to_string(i)).c_str());
    EXPECT_EQ(console->historyCount(), 32u);
    // History is newest first, so index 0 is c32 and index 31 is c1.
    EXPECT_EQ(console->historyAt(0)->toStdString(0), "c32");
    EXPECT_EQ(console->historyAt(31)->toStdString(0), "c1");
    EXPECT_EQ(console->outputLineCount(), 32u);
    EXPECT_EQ(outputLine(0), "c1");
    EXPECT_EQ(outputLine(31), "c32");

    console->clearOutput();
    console->clearHistory();
    EXPECT_EQ(console->outputLineCount(), 0u);
    EXPECT_EQ(console->historyCount(), 0u);
}

TEST_F(ConsoleTest, UpUpDownRecallsNewestSecondNewestNewest)
{
    EXPECT_EQ(recall(VelKey::KeyUp), 1);  // an empty history: handled by the field, nothing recalled
    EXPECT_EQ(input(), "");
    for (const char* line : {"one", "two", "three"})
        enter(line);
    recall(VelKey::KeyUp);
    EXPECT_EQ(input(), "three");
    recall(VelKey::KeyUp);
    EXPECT_EQ(input(), "two");
    // The caret sits at the end of the recalled "two", index 3.
    EXPECT_EQ(console->inputField()->caretIndex(), 3u);
    recall(VelKey::KeyDown);
    EXPECT_EQ(input(), "three");
    // Going Down past the newest entry leaves "three" in the field.
    recall(VelKey::KeyDown);
    EXPECT_EQ(input(), "three");
    // Editing a recalled line leaves the history as it was.
    VelKey bang('!', 0, '!', 0);
    console->inputField()->keyDown(&bang);
    EXPECT_EQ(input(), "three!");
    EXPECT_EQ(console->historyAt(0)->toStdString(0), "three");
}

TEST_F(ConsoleTest, AHandlerThatRemovesTheConsoleEndsTheSubmit)
{
    // The extra reference keeps the console alive after the handler takes it out of the tree, so
    // the checks below can still read it.
    VelRef<VelUICommandLineView> keep(console);
    sink->react = [this] { console->removeFromParent(); };
    enter("quit");
    EXPECT_EQ(console->parent(), nullptr);
    // Nothing after the handler ran: the line stays, no focus is taken.
    EXPECT_EQ(input(), "quit");
    EXPECT_FALSE(console->inputField()->isFocused());
}

TEST_F(ConsoleTest, AHandlerThatReleasesTheConsoleLeavesNothingDangling)
{
    // The tree holds the only reference; removing frees the console once
    // submit lets go (ASan reports any use after that). Called directly,
    // no key dispatch holds the console meanwhile.
    sink->react = [this] { console->removeFromParent(); };
    console->setInputTextC("quit", 0);
    VelUIView::setFocus(console->inputField());
    // submit returns 1 even though the handler freed the console, and no focus is left on the
    // freed field.
    EXPECT_EQ(console->submit(), 1);
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_EQ(VelUIView::focusedView(), nullptr);
}

TEST_F(ConsoleTest, ControllerRepliesAppearAsOutputLines)
{
    class Ctl : public VelCommandLineController {
    public:
        const VelCommandEntry* commandTable() const override
        {
            // Only NOP is known, so "what" produces the controller's reply for an unknown command.
            static const VelCommandEntry table[] = {{"NOP", nullptr}, {nullptr, nullptr}};
            return table;
        }
    };
    auto controller = VelRef<Ctl>::adopt(new Ctl());
    console->setController(controller.get());
    // setController does not link back: nothing is printed yet.
    enter("what");
    // Only the echo appears; there is no reply line yet.
    EXPECT_EQ(console->outputLineCount(), 1u);
    controller->setView(console);
    enter("what");
    // Now there are three lines: the first echo, the second echo and the reply at index 2.
    ASSERT_EQ(console->outputLineCount(), 3u);
    EXPECT_EQ(outputLine(2), "Unknown command: what");
}

TEST_F(ConsoleTest, StylesFontsAndLayout)
{
    auto out = VelRef<VelDrawTextStyle>::adopt(new VelDrawTextStyle());
    auto cmd = VelRef<VelDrawTextStyle>::adopt(new VelDrawTextStyle());
    auto out2 = VelRef<VelDrawTextStyle>::adopt(new VelDrawTextStyle());
    console->setOutputTextStyle(out.get());
    console->setCommandTextStyle(cmd.get());
    enter("typed");
    console->print("printed", 0);
    auto* echoLine = static_cast<VelUILabel*>(console->outputContent()->childAt(0));
    auto* printLine = static_cast<VelUILabel*>(console->outputContent()->childAt(1));
    // Echoed commands use the command style and printed text uses the output style.
    EXPECT_EQ(echoLine->textStyle(), cmd.get());
    EXPECT_EQ(printLine->textStyle(), out.get());
    console->setOutputTextStyle(out2.get());
    // Changing the output style restyles lines already printed, but echo lines keep the command
    // style.
    EXPECT_EQ(printLine->textStyle(), out2.get());
    EXPECT_EQ(echoLine->textStyle(), cmd.get());

    VelFont* font = plainFont();  // line height 20
    console->setFont(font);
    EXPECT_EQ(printLine->font(), font);
    EXPECT_FLOAT_EQ(console->inputField()->paddingLeft(), 6.4f);
    EXPECT_FLOAT_EQ(console->inputField()->paddingTop(), 2.4f);
    EXPECT_FLOAT_EQ(console->outputContent()->paddingRight(), 6.4f);
    EXPECT_FLOAT_EQ(console->outputContent()->paddingTop(), 0.0f);

    root->layoutTree();
    EXPECT_FLOAT_EQ(console->inputField()->contentHeight(), 20.0f);
    // The output area gets the height the input row leaves: the field's 20-high content plus its
    // padding takes 24.8 of the 300.
    EXPECT_FLOAT_EQ(console->outputArea()->outerHeight(), 300.0f - 24.8f);
}

TEST_F(ConsoleTest, HidingGivesUpTheFocusAndShowingTakesIt)
{
    // Hiding clears focus, and showing again focuses the input field.
    console->setHidden(1);
    EXPECT_EQ(VelUIView::focusedView(), nullptr);
    console->setHidden(0);
    EXPECT_TRUE(console->inputField()->isFocused());
    console->setHidden(1);
    EXPECT_EQ(VelUIView::focusedView(), nullptr);
}

TEST_F(ConsoleTest, ThemeEntriesAndTheirFallbacks)
{
    // Only MainBackground, LabelText and ConsoleSlider are set, so every console-specific entry
    // has to fall back.
    auto theme = VelRef<VelUITheme>::adopt(new VelUITheme());
    auto main = VelRef<VelDrawStyle>::adopt(new VelDrawStyle());
    auto labelText = VelRef<VelDrawTextStyle>::adopt(new VelDrawTextStyle());
    auto slider = VelRef<VelDrawStyle>::adopt(new VelDrawStyle());
    theme->setStyle(VelUITheme::MainBackground, main.get());
    theme->setStyle(VelUITheme::LabelText, labelText.get());
    theme->setStyle(VelUITheme::ConsoleSlider, slider.get());
    console->print("before", 0);
    console->applyTheme(theme.get(), true);

    EXPECT_EQ(console->backgroundStyle(), main.get());
    // With no ConsoleText entry, output, command and input text all fall back to LabelText, and
    // the console and input backgrounds fall back to MainBackground.
    EXPECT_EQ(console->outputTextStyle(), labelText.get());
    EXPECT_EQ(console->commandTextStyle(), labelText.get());
    EXPECT_EQ(console->inputField()->textStyle(), labelText.get());
    EXPECT_EQ(console->inputField()->backgroundStyle(), main.get());
    // A line printed before theming is restyled as well.
    EXPECT_EQ(static_cast<VelUILabel*>(console->outputContent()->childAt(0))->textStyle(), labelText.get());
    VelUISlider* bar = console->outputArea()->verticalBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->backgroundStyle(), nullptr);
    // The scroll bar gets no background of its own; only its thumb takes ConsoleSlider.
    EXPECT_EQ(bar->thumb()->backgroundStyle(), slider.get());
    // The parts the console themes itself are not themed again as plain views.
    EXPECT_EQ(console->outputArea()->backgroundStyle(), nullptr);

    auto consoleBg = VelRef<VelDrawStyle>::adopt(new VelDrawStyle());
    auto consoleText = VelRef<VelDrawTextStyle>::adopt(new VelDrawTextStyle());
    auto inputText = VelRef<VelDrawTextStyle>::adopt(new VelDrawTextStyle());
    theme->setStyle(VelUITheme::ConsoleBackground, consoleBg.get());
    theme->setStyle(VelUITheme::ConsoleText, consoleText.get());
    theme->setStyle(VelUITheme::ConsoleInputFieldText, inputText.get());
    // Once the console entries exist they win over the fallbacks; recursion is not needed, since
    // the console themes these parts itself.
    console->applyTheme(theme.get(), false);
    EXPECT_EQ(console->backgroundStyle(), consoleBg.get());
    EXPECT_EQ(console->outputTextStyle(), consoleText.get());
    EXPECT_EQ(console->commandTextStyle(), consoleText.get());
    EXPECT_EQ(console->inputField()->textStyle(), inputText.get());
}
