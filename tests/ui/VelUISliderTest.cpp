/*
 * Checks the slider and the scroll view built on it. For the slider this covers thumb placement by
 * ratio and value, the listener list and its behaviour while notifying, and drags that move the
 * value. For the scroll view it covers content placement, scroll limits, bar creation and removal,
 * bar lengths, and drag scrolling that takes a press away from a button. Listener records each
 * code and float value it is sent and may run a hook while being told. The slider fixture is a
 * vertical 14 x 104 slider. Tests that set a UI unit reset it to 0 before they end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UITestSupport.h"
#include "ui/VelUIScrollView.h"
#include "ui/VelUISlider.h"
#include "ui/VelUIUnit.h"

using namespace VelViewFlags;

namespace {

// Records the values it is told and may run a hook while told.
class Listener : public VelObject {
public:
    // Reads the message payload as a float, which is how the slider and scroll view send values in
    // these tests.
    void handleMessage(VelObject*, uint32_t code, uint32_t, const void* value) override
    {
        codes.push_back(code);
        values.push_back(*static_cast<const float*>(value));
        if (onTold)
            onTold(this);
    }
    std::vector<uint32_t> codes;
    std::vector<float> values;
    // Runs after the value is recorded, so a hook can change the slider's listener list in the
    // middle of a notification.
    std::function<void(Listener*)> onTold;
};

class VelUISliderTest : public uitest::WidgetTest {
protected:
    // A vertical slider whose track is 100 points (padding 2 on each side).
    VelRef<VelUISlider> slider = VelRef<VelUISlider>::adopt(new VelUISlider(VelRectF(0, 0, 14, 104), 0));
};

// Runs at most ten layout passes, stopping as soon as layoutTree reports that nothing more is
// needed.
void settle(VelUIView* root)
{
    for (int i = 0; i < 10 && root->layoutTree(); ++i) {
    }
}

}  // namespace

TEST_F(VelUISliderTest, PlacesTheThumbByRatioAndValue)
{
    VelUIControl* thumb = slider->thumb();
    ASSERT_NE(thumb, nullptr);
    // A vertical slider's thumb hugs the left and fills the track's width.
    EXPECT_TRUE(thumb->hasAllFlags(alignLeft | fillWidth));
    slider->setThumbRatio(0.25f);
    slider->setValue(0.5f);
    settle(slider.get());
    EXPECT_EQ(thumb->frame().height(), 25.0f);
    // A thumb ratio of 0.25 makes the thumb 25 points tall, leaving 75 to travel. A value of 0.5
    // puts it at 37.5.
    EXPECT_EQ(thumb->frame().y(), 37.5f);
    // The width is 14 minus padding 2 on each side.
    EXPECT_EQ(thumb->frame().width(), 10.0f);

    // A ratio above 1 is capped at the whole 100-point track, so the thumb starts at 0.
    slider->setThumbRatio(1.5f);
    settle(slider.get());
    EXPECT_EQ(thumb->frame().y(), 0.0f);
    EXPECT_EQ(thumb->frame().height(), 100.0f);

    // Turning horizontal swaps the thumb's alignment and fill flags to the other axis.
    slider->setHorizontal(true);
    EXPECT_TRUE(thumb->hasAllFlags(alignTop | fillHeight));
    EXPECT_FALSE(thumb->hasAnyFlag(alignLeft | fillWidth));
    // The value is still 0.5 from earlier, so nothing changes and 0 is returned; a changed value
    // returns 1.
    EXPECT_EQ(slider->setValue(0.5f), 0);
    EXPECT_EQ(slider->setValue(1.7f), 1);  // not clamped
    EXPECT_EQ(slider->value(), 1.7f);
}

TEST_F(VelUISliderTest, TellsEachLiveListenerOnce)
{
    auto a = VelRef<Listener>::adopt(new Listener());
    auto* b = new Listener();
    // The repeated listener and the null are ignored, leaving two entries in the order added.
    slider->addListener(a.get());
    slider->addListener(a.get());
    slider->addListener(b);
    slider->addListener(nullptr);
    EXPECT_EQ(slider->listenerCount(), 2u);
    EXPECT_EQ(slider->indexOfListener(b), 1);
    slider->setValue(0.25f);
    EXPECT_EQ(a->values, std::vector<float>{0.25f});
    // Code 47 is the vertical value code; below, 46 is the horizontal one.
    EXPECT_EQ(a->codes, std::vector<uint32_t>{47});
    velRelease(b);  // destroyed: gone at the next notice
    slider->setValue(0.5f);
    EXPECT_EQ(slider->listenerCount(), 1u);
    EXPECT_EQ(slider->indexOfListener(a.get()), 0);
    // Removal returns -1 for null, 1 when the listener was present and 0 when it was not. Clearing
    // the now empty list also returns 0.
    EXPECT_EQ(slider->removeListener(nullptr), -1);
    EXPECT_EQ(slider->removeListener(a.get()), 1);
    EXPECT_EQ(slider->removeListener(a.get()), 0);
    EXPECT_EQ(slider->removeAllListeners(), 0);
}

TEST_F(VelUISliderTest, ListenersMayLeaveWhileTold)
{
    auto first = VelRef<Listener>::adopt(new Listener());
    auto second = VelRef<Listener>::adopt(new Listener());
    auto third = VelRef<Listener>::adopt(new Listener());
    // first removes itself while being told. second removes third before third's turn comes.
    first->onTold = [&](Listener* self) { slider->removeListener(self); };
    second->onTold = [&](Listener*) { slider->removeListener(third.get()); };
    slider->addListener(first.get());
    slider->addListener(second.get());
    slider->addListener(third.get());
    slider->setValue(0.5f);
    EXPECT_EQ(first->values.size(), 1u);
    EXPECT_EQ(second->values.size(), 1u);
    // third was removed during the same notification and is never told.
    EXPECT_TRUE(third->values.empty());
    // Only second stays: first left on its own and second removed third.
    EXPECT_EQ(slider->listenerCount(), 1u);
    slider->setValue(0.75f);
    EXPECT_EQ(first->values.size(), 1u);
    EXPECT_EQ(second->values.size(), 2u);
}

TEST_F(VelUISliderTest, MessagesAndDragsMoveTheValue)
{
    const float v = 0.5f;
    // The vertical slider ignores the horizontal value code 46.
    slider->handleMessage(nullptr, 46, 0, &v);  // horizontal code: not for a vertical slider
    EXPECT_EQ(slider->value(), 0.0f);
    slider->handleMessage(nullptr, 47, 0, &v);
    EXPECT_EQ(slider->value(), 0.5f);

    // A UI unit of 4 sets how far a pointer must move before a drag counts.
    setUIUnit(4.0f);
    auto root = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(0, 0, 200, 200)));
    root->addChild(slider.get());
    slider->setValue(0.0f);
    slider->setThumbRatio(0.2f);  // thumb 20 of 100: 80 to travel
    settle(root.get());
    VelUIControl* thumb = slider->thumb();
    // The press at (5, 5) lands on the thumb, which starts at the top of the track.
    EXPECT_EQ(root->pointerDown(0, press(5, 5)), 0);
    ASSERT_EQ(thumb->state(), VelUIView::StatePressed);
    root->pointerDragged(0, move(5, 7));  // below the unit: nothing yet
    EXPECT_EQ(slider->value(), 0.0f);
    root->pointerDragged(0, move(5, 45));
    EXPECT_EQ(thumb->frame().y(), 38.0f);
    // The value is the thumb's position over the 80 points of travel.
    EXPECT_EQ(slider->value(), 38.0f / 80.0f);
    root->pointerDragged(0, move(5, 400));
    // A drag stops the value at 1, although setValue accepts values above it.
    EXPECT_EQ(slider->value(), 1.0f);
    root->pointerUp(0, release(5, 400));
    setUIUnit(0.0f);
    // Detaches the slider so the fixture's reference is the only one left.
    root->removeAllChildren();
}

namespace {

class VelUIScrollViewTest : public uitest::WidgetTest {
protected:
    // A 100 x 100 scroll view over a content of the given size.
    VelRef<VelUIScrollView> scrollOver(float width, float height)
    {
        auto scroll = VelRef<VelUIScrollView>::adopt(new VelUIScrollView(VelRectF(0, 0, 100, 100)));
        // The content's own (5, 5) origin is dropped when it is set as content, as the first test
        // checks.
        auto content = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(5, 5, width, height)));
        scroll->setContentView(content.get());
        return scroll;
    }
};

}  // namespace

TEST_F(VelUIScrollViewTest, ScrollsWithinTheContentRange)
{
    auto scroll = scrollOver(100, 300);
    scroll->setVerticalScrollBarVisible(true);
    VelUIView* content = scroll->contentView();
    EXPECT_EQ(content->frame().x(), 0.0f);  // placed at the origin
    // true takes the amount as a ratio; 2 is held at 1, which moves the 300-point content by its
    // 200-point overflow.
    scroll->setScrollY(true, 2.0f);
    EXPECT_EQ(content->outerY(), -200.0f);
    EXPECT_EQ(scroll->scrollY(true), 1.0f);
    ASSERT_NE(scroll->verticalBar(), nullptr);
    EXPECT_EQ(scroll->verticalBar()->value(), 1.0f);
    // false takes the amount in points.
    scroll->setScrollY(false, 50.0f);
    EXPECT_EQ(scroll->scrollY(false), 50.0f);
    const float half = 0.5f;
    // The vertical value code from a bar scrolls by ratio: half of 200 gives -100.
    scroll->handleMessage(nullptr, 47, 0, &half);
    EXPECT_EQ(content->outerY(), -100.0f);

    // Content shorter than the view has nothing to scroll, so both the offset and the bar stay at
    // 0.
    auto shortOne = scrollOver(100, 40);
    shortOne->setVerticalScrollBarVisible(true);
    shortOne->setScrollY(true, 1.0f);
    EXPECT_EQ(shortOne->contentView()->outerY(), 0.0f);
    EXPECT_EQ(shortOne->verticalBar()->value(), 0.0f);
    EXPECT_EQ(shortOne->scrollY(true), 0.0f);
}

TEST_F(VelUIScrollViewTest, HidingABarTurnsItsDirectionOff)
{
    auto scroll = scrollOver(300, 300);
    scroll->setShowsScrollBars(true);
    ASSERT_NE(scroll->horizontalBar(), nullptr);
    // Hiding the horizontal bar removes it and also turns off horizontal scrolling, so setScrollX
    // below has no effect.
    scroll->setHorizontalScrollBarVisible(false);
    EXPECT_EQ(scroll->horizontalBar(), nullptr);
    EXPECT_FALSE(scroll->isHorizontalScrollEnabled());
    scroll->setScrollX(false, 50.0f);
    EXPECT_EQ(scroll->contentView()->outerX(), 0.0f);
    EXPECT_EQ(scroll->scrollX(false), 0.0f);
    EXPECT_EQ(scroll->childCount(), 2);  // content and the vertical bar
}

TEST_F(VelUIScrollViewTest, BothBarsKeepTheirLengthsOverManyPasses)
{
    auto scroll = scrollOver(300, 300);
    scroll->setShowsScrollBars(true);
    // Forces 40 full layout passes to show the bar lengths do not drift from pass to pass.
    for (int i = 0; i < 40; ++i) {
        scroll->setNeedsLayout(true);
        scroll->layoutTree();
    }
    // With both bars shown, each bar's length of 86 and position of 86 leave a 14-point corner
    // where they would otherwise meet.
    EXPECT_EQ(scroll->verticalBar()->outerHeight(), 86.0f);
    EXPECT_EQ(scroll->horizontalBar()->outerWidth(), 86.0f);
    EXPECT_EQ(scroll->verticalBar()->outerX(), 86.0f);
    EXPECT_EQ(scroll->horizontalBar()->outerY(), 86.0f);
}

TEST_F(VelUIScrollViewTest, ReplacingTheContentLeavesNoStaleBar)
{
    auto scroll = scrollOver(100, 300);
    scroll->setVerticalScrollBarVisible(true);
    auto other = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(0, 0, 100, 500)));
    // Replacing the content removes the old bars, leaving the content as the only child.
    scroll->setContentView(other.get());
    EXPECT_EQ(scroll->verticalBar(), nullptr);
    EXPECT_EQ(scroll->childCount(), 1);
    scroll->setVerticalScrollBarVisible(true);
    // One fresh bar per enabled direction, and nothing else.
    EXPECT_EQ(scroll->childCount(), 3);
    // Children are ordered content, then the horizontal bar, then the vertical bar.
    EXPECT_EQ(scroll->childAt(1), scroll->horizontalBar());
    EXPECT_EQ(scroll->childAt(2), scroll->verticalBar());
    // Setting the same view again still removes the bars.
    scroll->setContentView(other.get());  // the same view again
    EXPECT_EQ(scroll->contentView(), other.get());
    EXPECT_EQ(scroll->childCount(), 1);
}

TEST_F(VelUIScrollViewTest, DraggingTheContentTakesThePressFromAButton)
{
    setUIUnit(4.0f);
    auto scroll = scrollOver(100, 300);
    scroll->setClipsChildren(true);
    scroll->setDragScrollEnabled(true);
    auto receiver = VelRef<uitest::Receiver>::adopt(new uitest::Receiver());
    auto* button = uitest::adopt(scroll->contentView(), new VelUIControl(VelRectF(10, 10, 50, 30)));
    button->setAction(receiver.get(), &uitest::Receiver::act, VelUIControl::EventClick);

    // The press reaches the button inside the content, which shows as pressed.
    EXPECT_EQ(scroll->pointerDown(0, press(20, 20)), 1);
    EXPECT_EQ(button->state(), VelUIView::StatePressed);
    EXPECT_EQ(scroll->pointerDragged(0, move(20, 18)), 0);  // below the threshold
    EXPECT_FALSE(scroll->isDragging());
    // A 20-point move passes the 4-point threshold: the drag starts and the button is released
    // from its pressed state.
    EXPECT_EQ(scroll->pointerDragged(0, move(20, 0)), 1);
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_EQ(button->state(), VelUIView::StateNormal);
    EXPECT_EQ(scroll->contentView()->frame().y(), -18.0f);
    EXPECT_EQ(scroll->pointerUp(0, release(20, 0)), 1);
    // Because the drag took the press, releasing the pointer does not click the button.
    EXPECT_EQ(receiver->count(VelUIControl::EventClick), 0);
    EXPECT_FALSE(scroll->isDragging());
    setUIUnit(0.0f);
}

TEST_F(VelUIScrollViewTest, ScrollListsShowTheBarOfTheirDirection)
{
    // true makes a vertical list: the scroll view clips and wraps its width, and the content
    // stacks as a column.
    VelRef<VelUIScrollView> column =
        VelRef<VelUIScrollView>::adopt(createScrollList(VelRectF(0, 0, 80, 120), arrangeColumn | childrenRight, true));
    ASSERT_TRUE(column);
    EXPECT_TRUE(column->hasAllFlags(clipsChildren | wrapWidth));
    EXPECT_TRUE(column->contentView()->hasAllFlags(wrapHeight | fillWidth | arrangeColumn | childrenRight));
    EXPECT_NE(column->verticalBar(), nullptr);
    EXPECT_EQ(column->horizontalBar(), nullptr);
    EXPECT_FALSE(column->isHorizontalScrollEnabled());

    // With no flags and false, the content becomes a row aligned to the top, and only a horizontal
    // bar is made; the child count is content plus that bar.
    VelRef<VelUIScrollView> row = VelRef<VelUIScrollView>::adopt(createScrollList(VelRectF(0, 0, 80, 120), 0, false));
    EXPECT_TRUE(row->contentView()->hasAllFlags(wrapWidth | fillHeight | arrangeRow | childrenTop));
    EXPECT_EQ(row->verticalBar(), nullptr);
    EXPECT_NE(row->horizontalBar(), nullptr);
    EXPECT_EQ(row->childCount(), 2);
}
