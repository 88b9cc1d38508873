/*
 * Checks how buttons, check boxes and cycle buttons build and lay out their children and how they
 * react to clicks. Frames are checked after settle, which repeats layout passes until the tree
 * stops asking for more work. The tests also cover the return codes for adding or replacing parts,
 * the factory function createButton, the check box toggle order, and wrapping and clamping of the
 * cycle button's selection.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "graphics/VelVertexArrayData.h"
#include "support/RectExpect.h"
#include "ui/VelUIBitmapImage.h"
#include "ui/VelUIButton.h"
#include "ui/VelUICheckBox.h"
#include "ui/VelUICycleButton.h"
#include "ui/VelUILabel.h"

using namespace VelViewFlags;
using uitest::Receiver;

namespace {

class VelUIButtonTest : public uitest::WidgetTest {
protected:
    static void settle(VelUIView* view)
    {
        // The empty body is intended: each condition check runs one layoutTree pass, and the loop
        // stops when a pass reports no further work or after kMaxLayoutPasses passes.
        for (int i = 0; i < VelViewNode::kMaxLayoutPasses && view->layoutTree(); ++i) {
        }
    }
};

}  // namespace

TEST_F(VelUIButtonTest, RowPutsASquareImageBesideTheTitle)
{
    auto button = VelRef<VelUIButton>::adopt(
        new VelUIButton(VelRectF(0, 0, 200, 40), VelUIButton::HasTitle | VelUIButton::HasImage, arrangeRow));
    ASSERT_NE(button->image(), nullptr);
    ASSERT_NE(button->titleLabel(), nullptr);
    // The image comes first among the children, ahead of the title.
    EXPECT_EQ(button->indexOfChild(button->image()), 0);
    EXPECT_EQ(button->titleLabel()->alignment(), 33);
    EXPECT_TRUE(button->titleLabel()->clipsChildren());
    settle(button.get());
    // In a 200×40 row the image takes a square as tall as the button, 40×40, and the title gets
    // the remaining 200 − 40 = 160.
    veltest::expectRect(button->image()->frame(), 0, 0, 40, 40);
    veltest::expectRect(button->titleLabel()->frame(), 40, 0, 160, 40);
    // Both parts already exist, so adding either again returns 1 instead of creating a second one.
    EXPECT_EQ(button->addTitle(nullptr, 0), 1);
    EXPECT_EQ(button->addImage(nullptr, 1), 1);
}

TEST_F(VelUIButtonTest, ColumnGivesTheTitleOneLine)
{
    auto button = VelRef<VelUIButton>::adopt(
        new VelUIButton(VelRectF(0, 0, 60, 100), VelUIButton::HasTitle | VelUIButton::HasImage, arrangeColumn));
    button->titleLabel()->setFont(plainFont());
    EXPECT_EQ(button->titleLabel()->alignment(), 12);
    settle(button.get());
    // The title gets one line of the font, 20 high, at the bottom of the 60×100 column, and the
    // image takes the other 100 − 20 = 80.
    veltest::expectRect(button->image()->frame(), 0, 0, 60, 80);
    veltest::expectRect(button->titleLabel()->frame(), 0, 80, 60, 20);

    // A title added first still ends up after the image.
    auto late = VelRef<VelUIButton>::adopt(new VelUIButton(VelUIButton::HasTitle));
    // Even with no texture, setImage creates the image view and puts it before the existing title.
    late->setImage(nullptr);
    EXPECT_EQ(late->indexOfChild(late->image()), 0);
    EXPECT_EQ(late->indexOfChild(late->titleLabel()), 1);
}

TEST_F(VelUIButtonTest, FactoryMakesAClickableButton)
{
    auto receiver = VelRef<Receiver>::adopt(new Receiver());
    VelRef<VelTexture> texture = blankTexture(8, 8);
    const VelSize2F size(120, 30);
    // The title text has an entity in it; the factory decodes it, as the check on the label text
    // below shows.
    auto button = VelRef<VelUIButton>::adopt(createButton(
        "Go &amp; see", 2, texture.get(), &size, VelUIButton::HasTitle | VelUIButton::HasImage, arrangeRow,
        receiver.get(), static_cast<VelUIControl::Action>(&Receiver::act), nullptr, nullptr, plainFont()));
    ASSERT_TRUE(button);
    veltest::expectRect(button->frame(), 0, 0, 120, 30);
    EXPECT_EQ(button->eventMask(), VelUIControl::EventClick);
    EXPECT_EQ(button->image()->texture(), texture.get());
    // The factory makes the image match its parent's width and height.
    EXPECT_TRUE(button->image()->hasAllFlags(matchWidth | matchHeight));
    ASSERT_NE(button->titleLabel()->text(), nullptr);
    EXPECT_EQ(button->titleLabel()->text()->toStdString(0), "Go & see");
    button->pressAt(10, 10);
    // A press and release at the same point inside the button counts as a click and reaches the
    // receiver once.
    EXPECT_EQ(button->releaseAt(10, 10), 1);
    EXPECT_EQ(receiver->count(VelUIControl::EventClick), 1);
}

TEST_F(VelUIButtonTest, CheckBoxToggles)
{
    auto receiver = VelRef<Receiver>::adopt(new Receiver());
    auto box = VelRef<VelUICheckBox>::adopt(new VelUICheckBox(VelRectF(0, 0, 100, 20), VelUICheckBox::HasLabel));
    bool seen = false;
    receiver->onAct = [&](VelUIControl* sender) { seen = static_cast<VelUICheckBox*>(sender)->isChecked(); };
    box->setAction(receiver.get(), &Receiver::act, VelUIControl::EventClick);
    box->pressAt(5, 5);
    box->releaseAt(5, 5);
    // The handler reads isChecked from inside the action, so true here shows the state changed
    // before the action ran.
    EXPECT_TRUE(seen);  // already toggled when the action runs
    EXPECT_TRUE(box->isChecked());
    // Traced: the box is already checked, so 2 and 1 both return 0; unchecking returns 1 and
    // checking again returns 2.
    EXPECT_EQ(box->setChecked(2), 0);
    EXPECT_EQ(box->setChecked(1), 0);
    EXPECT_EQ(box->setChecked(0), 1);
    EXPECT_EQ(box->setChecked(1), 2);
    EXPECT_EQ(box->currentImage(), nullptr);  // no theme: no images
    EXPECT_NE(box->label(), nullptr);
}

TEST_F(VelUIButtonTest, CheckBoxRowLeavesAGapAfterItsImage)
{
    auto box = VelRef<VelUICheckBox>::adopt(
        new VelUICheckBox(VelRectF(0, 0, 100, 20), VelUICheckBox::HasLabel, arrangeRow));
    VelRef<VelTexture> on = blankTexture(4, 4);
    VelRef<VelTexture> off = blankTexture(4, 4);
    // Adding either state image for the first time returns 0.
    EXPECT_EQ(box->addImage(on.get(), VelUICheckBox::kCheckedImageTag, 1), 0);
    EXPECT_EQ(box->addImage(off.get(), VelUICheckBox::kUncheckedImageTag, 1), 0);
    // A tag that is neither state tag, or a null texture, is refused with -1.
    EXPECT_EQ(box->addImage(off.get(), 3, 1), -1);
    EXPECT_EQ(box->addImage(nullptr, 1, 1), -1);
    // A tag already in use is replaced and returns 1, so the label stays third, after the two
    // images.
    EXPECT_EQ(box->addImage(on.get(), VelUICheckBox::kCheckedImageTag, 1), 1);
    EXPECT_EQ(box->indexOfChild(box->label()), 2);
    box->setChecked(1);
    box->setChecked(0);
    // After the toggle back to unchecked, only the unchecked image is shown.
    EXPECT_TRUE(box->childWithTag(VelUICheckBox::kCheckedImageTag)->isHidden());
    EXPECT_FALSE(box->childWithTag(VelUICheckBox::kUncheckedImageTag)->isHidden());
    box->label()->setFont(plainFont());
    box->label()->setTextStyle(nullptr);
    VelDrawTextStyle small;
    small.setScaleY(0.8f);  // line height 16: gap 8
    box->label()->setTextStyle(&small);
    settle(box.get());
    VelUIView* image = box->currentImage();
    // The image is a square as tall as the 20-high box. The gap is half the 16 line height, so the
    // label starts at 20 + 8 = 28 and is 100 − 28 = 72 wide.
    veltest::expectRect(image->frame(), 0, 0, 20, 20);
    EXPECT_EQ(image->marginRight(), 8.0f);
    veltest::expectRect(box->label()->frame(), 28, 0, 72, 20);
    // small is a local declared after box, so it is destroyed first; clearing the style here keeps
    // the label from holding a pointer to it.
    box->label()->setTextStyle(nullptr);
}

TEST_F(VelUIButtonTest, CycleButtonStepsThroughItsItems)
{
    auto cycle = VelRef<VelUICycleButton>::adopt(new VelUICycleButton(VelRectF(0, 0, 100, 20)));
    EXPECT_EQ(cycle->icon(), nullptr);  // no theme, no icon
    EXPECT_EQ(cycle->selectedIndex(), -1);
    cycle->addItem("A", 0);
    // The first item added becomes the selection.
    EXPECT_EQ(cycle->selectedIndex(), 0);
    cycle->addItem("B", 0);
    cycle->addItem("C", 0);
    std::string shown;
    for (int i = 0; i < 3; ++i) {
        cycle->pressAt(5, 5);
        cycle->releaseAt(5, 5);
        shown += cycle->label()->text()->toStdString(0);
    }
    // Each click moves to the next item and wraps at the end: from A the three clicks show B, C,
    // then A again.
    EXPECT_EQ(shown, "BCA");
    // Indexes out of range are clamped to the ends: 99 becomes 2 and −5 becomes 0.
    EXPECT_EQ(cycle->setSelectedIndex(99), 2);
    EXPECT_EQ(cycle->setSelectedIndex(-5), 0);
    settle(cycle.get());  // lays out without an icon
    // With no icon the label takes the full 100 width.
    EXPECT_EQ(cycle->label()->frame().width(), 100.0f);
    cycle->clearItems();
    // With no items left, any index gives −1.
    EXPECT_EQ(cycle->setSelectedIndex(3), -1);
}

TEST_F(VelUIButtonTest, CycleButtonIconFollowsTheLineHeight)
{
    auto cycle = VelRef<VelUICycleButton>::adopt(new VelUICycleButton(VelRectF(0, 0, 100, 30)));
    VelRef<VelTexture> texture = blankTexture(4, 4);
    // Setting the icon returns 0 the first time, 1 when it replaces an icon, and −1 for a null
    // texture.
    EXPECT_EQ(cycle->setIcon(texture.get(), 1), 0);
    EXPECT_EQ(cycle->setIcon(texture.get(), 1), 1);
    EXPECT_EQ(cycle->setIcon(nullptr, 1), -1);
    EXPECT_EQ(cycle->indexOfChild(cycle->icon()), 0);
    cycle->label()->setFont(plainFont());
    settle(cycle.get());
    const VelUIView* icon = cycle->icon();
    EXPECT_EQ(icon->contentWidth(), 16.0f);
    EXPECT_EQ(icon->contentHeight(), 16.0f);
    EXPECT_EQ(icon->marginRight(), 8.0f);
    // The 16-wide icon plus its 8 margin takes 24, so the label's outer width is 100 − 24 = 76.
    EXPECT_EQ(cycle->label()->outerWidth(), 100.0f - 24.0f);
}
