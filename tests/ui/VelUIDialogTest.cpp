/*
 * Tests VelUIDialog and VelUIInputDialog: sizes taken from the display, stacking of message,
 * content view and button bar, button lookup, dismissal and theming. The fixture pins the device
 * to pixel scale 1 and a 1280 x 720 display, so each expected size below follows from those
 * numbers. Closer acts as a button's action target and calls dismissDialogOf from inside the
 * click, so the tests can see the dismissal's result and its effect on the view tree and on focus.
 * Dialogs that get a parent are created with new and released right after addChild, so the parent
 * holds the reference the test relies on.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/VelDevice.h"
#include "app/VelKey.h"
#include "core/VelRef.h"
#include "ui/VelUIButton.h"
#include "ui/VelUIDialog.h"
#include "ui/VelUIEditText.h"
#include "ui/VelUIInputDialog.h"
#include "ui/VelUILabel.h"
#include "UITestSupport.h"

namespace {

// Closes the dialog its button sits in.
class Closer : public VelObject {
public:
    // Returns 1 so the click counts as handled, and stores dismissDialogOf's answer for the test
    // to read.
    int32_t close(VelUIControl* sender, uint32_t, uintptr_t)
    {
        ++calls;
        result = VelUIDialog::dismissDialogOf(sender);
        return 1;
    }
    int calls = 0;
    // Starts at 99 so a test can tell whether close ran at all.
    int32_t result = 99;
};

class DialogTest : public uitest::WidgetTest {
protected:
    void SetUp() override
    {
        uitest::WidgetTest::SetUp();
        // Scale and display size are set before any dialog is built, because dialog sizes are read
        // from them.
        VelDevice::instance()->setPixelScale(1.0f);
        VelDevice::instance()->setDisplaySize(1280, 720);
    }
};

}  // namespace

TEST_F(DialogTest, SizesComeFromTheDisplay)
{
    auto dialog = VelRef<VelUIDialog>::adopt(new VelUIDialog());
    // With 1280 x 720, the expected 512, 768 and 648 equal 0.4 and 0.6 of the width and 0.9 of the
    // height.
    EXPECT_FLOAT_EQ(dialog->minimumWidth(), 512.0f);
    EXPECT_FLOAT_EQ(dialog->maxWidth(), 768.0f);
    EXPECT_FLOAT_EQ(dialog->maxHeight(), 648.0f);
    EXPECT_EQ(dialog->viewType(), VelUIView::TypeDialog);
    EXPECT_FLOAT_EQ(dialog->paddingLeft(), 4.0f);

    // Empty, it is only its padded background at the minimum width.
    dialog->layoutTree();
    EXPECT_FLOAT_EQ(dialog->frame().width(), 512.0f);
}

TEST_F(DialogTest, AOneWordMessageGivesTheMinimumAndATallOneTheMaximum)
{
    auto dialog = VelRef<VelUIDialog>::adopt(new VelUIDialog());
    // The plain font gives the one-word label a real measured width, which still falls between the
    // minimum and maximum widths.
    dialog->setMessage("Hello", 0);
    dialog->messageLabel()->setFont(plainFont());
    dialog->layoutTree();
    EXPECT_GE(dialog->frame().width(), 512.0f);
    EXPECT_LT(dialog->frame().width(), 768.0f);

    // A label that comes out 300 wide and 400 high: 0.75 * 300 < 400.
    auto tall = VelRef<VelUIDialog>::adopt(new VelUIDialog());
    tall->setMessage("x", 0);
    VelUILabel* label = tall->messageLabel();
    // Clearing these flags keeps the hand-set 300 x 400 frame, so sizeToFit measures exactly that
    // label.
    label->clearFlags(VelViewFlags::fillWidth | VelViewFlags::wrapHeight);
    label->setFrame(VelRectF(0, 0, 300, 400));
    EXPECT_TRUE(tall->sizeToFit());
    EXPECT_FLOAT_EQ(tall->frame().width(), 768.0f);
}

TEST_F(DialogTest, PartsStackWithGaps)
{
    auto dialog = VelRef<VelUIDialog>::adopt(new VelUIDialog());
    dialog->setMessage("Hi", 0);
    VelUILabel* label = dialog->messageLabel();
    // As above, the label keeps its hand-set frame, here 100 x 20.
    label->clearFlags(VelViewFlags::fillWidth | VelViewFlags::wrapHeight);
    label->setFrame(VelRectF(10, 0, 100, 20));
    auto content = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(0, 0, 50, 30)));
    dialog->setContentView(content.get());
    dialog->addButton("OK", 0, 1, nullptr, nullptr);
    dialog->layoutSubviews();
    // The label's own x of 10 is overridden by the stacking.
    EXPECT_FLOAT_EQ(label->outerX(), 0.0f);
    // 26 is the label's 20 height plus a 6 gap.
    EXPECT_FLOAT_EQ(content->outerY(), 26.0f);
    // 62 is the content's 26 plus its 30 height plus another 6 gap.
    EXPECT_FLOAT_EQ(dialog->buttonBar()->outerY(), 62.0f);
}

TEST_F(DialogTest, ButtonLookups)
{
    auto dialog = VelRef<VelUIDialog>::adopt(new VelUIDialog());
    EXPECT_EQ(dialog->buttonCount(), 0);
    EXPECT_EQ(dialog->buttonAt(0), nullptr);
    EXPECT_EQ(dialog->buttonWithTag(1), nullptr);
    dialog->addButton("OK", 0, 1, nullptr, nullptr);
    // A non-button view with tag 2 sits in the bar between the two buttons. It counts toward
    // buttonCount, but buttonAt and buttonWithTag return null for it.
    auto stranger = VelRef<VelUIView>::adopt(new VelUIView());
    stranger->setTag(2);
    dialog->buttonBar()->addChild(stranger.get());
    dialog->addButton("Cancel", 0, 3, nullptr, nullptr);
    EXPECT_EQ(dialog->buttonCount(), 3);
    ASSERT_NE(dialog->buttonAt(0), nullptr);
    EXPECT_EQ(dialog->buttonAt(0)->titleLabel()->text()->toStdString(0), "OK");
    EXPECT_EQ(dialog->buttonAt(1), nullptr);
    // Index 3 is past the three children, so the lookup returns null.
    EXPECT_EQ(dialog->buttonAt(3), nullptr);
    EXPECT_EQ(dialog->buttonWithTag(3), dialog->buttonAt(2));
    EXPECT_EQ(dialog->buttonWithTag(2), nullptr);
    // Each added button gets a left margin of 8 and top padding of 6.
    EXPECT_EQ(dialog->buttonAt(2)->margins()->left(), 8.0f);
    EXPECT_EQ(dialog->buttonAt(2)->paddingTop(), 6.0f);
}

TEST_F(DialogTest, DismissOutsideADialogAndOnAParentlessOne)
{
    auto plain = VelRef<VelUIView>::adopt(new VelUIView());
    // Both a view with no dialog above it and null give -1.
    EXPECT_EQ(VelUIDialog::dismissDialogOf(plain.get()), -1);
    EXPECT_EQ(VelUIDialog::dismissDialogOf(nullptr), -1);

    // The owner hands its reference over: dismissing releases it.
    auto* dialog = new VelUIDialog();
    auto closer = VelRef<Closer>::adopt(new Closer());
    dialog->addButton("Close", 0, 1, closer.get(), &Closer::close);
    // A dialog with no parent answers 0 when dismissed.
    EXPECT_EQ(VelUIDialog::dismissDialogOf(dialog->buttonAt(0)), 0);
}

TEST_F(DialogTest, ARealClickOnADismissingButtonRemovesTheDialog)
{
    auto root = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(0, 0, 1280, 720)));
    auto closer = VelRef<Closer>::adopt(new Closer());
    auto* dialog = new VelUIDialog();
    dialog->setMessage("Really?", 0);
    dialog->addButton("Yes", 0, 1, closer.get(), &Closer::close);
    // The root keeps the dialog once the creation reference is released, so removing the dialog
    // from the root ends the test's hold on it.
    root->addChild(dialog);
    velRelease(dialog);
    root->layoutTree();
    root->layoutTree();
    VelUIButton* button = dialog->buttonAt(0);
    ASSERT_NE(button, nullptr);
    const VelPoint2F at = button->absoluteOrigin();
    // Two units in from the button's top-left corner, so the hit lands inside the button.
    const int x = int(at.x()) + 2, y = int(at.y()) + 2;
    root->pointerDown(0, press(x, y));
    root->pointerUp(0, release(x, y));
    EXPECT_EQ(closer->calls, 1);
    // dismissDialogOf answers 1 here because the dialog had a parent to be removed from, and the
    // root is left empty.
    EXPECT_EQ(closer->result, 1);
    EXPECT_EQ(root->childCount(), 0);
}

TEST_F(DialogTest, DismissingAnInputDialogDropsItsFocus)
{
    auto root = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(0, 0, 1280, 720)));
    auto* dialog = new VelUIInputDialog();
    root->addChild(dialog);
    velRelease(dialog);
    VelUIEditText* field = dialog->editText();
    ASSERT_NE(field, nullptr);
    // The field's default maximum length is 0.
    EXPECT_EQ(field->maxLength(), 0u);
    VelUIView::setFocus(field);
    ASSERT_TRUE(field->isFocused());
    // Dismissal from the focused field itself answers 1 and also clears the global focus.
    EXPECT_EQ(VelUIDialog::dismissDialogOf(field), 1);
    EXPECT_EQ(VelUIView::focusedView(), nullptr);
}

TEST_F(DialogTest, InputDialogTextHelpers)
{
    auto dialog = VelRef<VelUIInputDialog>::adopt(new VelUIInputDialog());
    dialog->addButton("OK", 0, 1, nullptr, nullptr);
    VelUIButton* ok = dialog->buttonAt(0);
    // With an empty field, the text lookup gives null and the string lookup gives an empty string.
    EXPECT_EQ(VelUIInputDialog::textOfDialogContaining(ok), nullptr);
    EXPECT_EQ(VelUIInputDialog::textStringOfDialogContaining(ok), "");
    // The maximum length is raised first, because a field keeps no more units than its maximum,
    // which starts at 0.
    dialog->editText()->setMaxLength(20);
    dialog->editText()->setTextC("name\\u00e9", 16);
    EXPECT_EQ(VelUIInputDialog::textStringOfDialogContaining(ok), "name\\u00e9");
    auto outside = VelRef<VelUIView>::adopt(new VelUIView());
    // A view outside any input dialog also gives an empty string.
    EXPECT_EQ(VelUIInputDialog::textStringOfDialogContaining(outside.get()), "");

    // One line of the font, plus the padding, in the layout.
    dialog->editText()->setFont(plainFont());
    dialog->layoutSubviews();
    // The plain font is 20 high, so 28 leaves 8 for the field's vertical padding.
    EXPECT_FLOAT_EQ(dialog->editText()->frame().height(), 28.0f);
}

TEST_F(DialogTest, ThemeEntriesAndFallbacks)
{
    auto theme = VelRef<VelUITheme>::adopt(new VelUITheme());
    auto main = VelRef<VelDrawStyle>::adopt(new VelDrawStyle());
    auto buttonBg = VelRef<VelDrawStyle>::adopt(new VelDrawStyle());
    auto buttonText = VelRef<VelDrawTextStyle>::adopt(new VelDrawTextStyle());
    auto messageText = VelRef<VelDrawTextStyle>::adopt(new VelDrawTextStyle());
    auto editBg = VelRef<VelDrawStyle>::adopt(new VelDrawStyle());
    auto editText = VelRef<VelDrawTextStyle>::adopt(new VelDrawTextStyle());
    theme->setStyle(VelUITheme::MainBackground, main.get());
    theme->setStyle(VelUITheme::ButtonBackground, buttonBg.get());
    theme->setStyle(VelUITheme::ButtonText, buttonText.get());
    theme->setStyle(VelUITheme::DialogMessageText, messageText.get());
    theme->setStyle(VelUITheme::EditTextBackground, editBg.get());
    theme->setStyle(VelUITheme::EditTextText, editText.get());

    auto dialog = VelRef<VelUIInputDialog>::adopt(new VelUIInputDialog());
    dialog->setMessage("Name?", 0);
    dialog->addButton("OK", 0, 1, nullptr, nullptr);
    // Only the generic entries are set, so the dialog falls back to MainBackground and the field
    // to EditTextText. The button bar gets no background at all.
    dialog->applyTheme(theme.get(), true);
    EXPECT_EQ(dialog->backgroundStyle(), main.get());
    EXPECT_EQ(dialog->messageLabel()->textStyle(), messageText.get());
    EXPECT_EQ(dialog->buttonBar()->backgroundStyle(), nullptr);
    EXPECT_EQ(dialog->buttonAt(0)->backgroundStyle(), buttonBg.get());
    EXPECT_EQ(dialog->buttonAt(0)->titleLabel()->textStyle(), buttonText.get());
    EXPECT_EQ(dialog->editText()->backgroundStyle(), editBg.get());
    EXPECT_EQ(dialog->editText()->textStyle(), editText.get());

    auto dialogBg = VelRef<VelDrawStyle>::adopt(new VelDrawStyle());
    auto inputText = VelRef<VelDrawTextStyle>::adopt(new VelDrawTextStyle());
    theme->setStyle(VelUITheme::DialogBackground, dialogBg.get());
    theme->setStyle(VelUITheme::InputDialogEditTextText, inputText.get());
    // Once the dialog-specific entries exist, a second apply prefers them over the generic ones.
    dialog->applyTheme(theme.get(), false);
    EXPECT_EQ(dialog->backgroundStyle(), dialogBg.get());
    EXPECT_EQ(dialog->editText()->textStyle(), inputText.get());
}
