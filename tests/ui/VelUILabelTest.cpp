/*
 * Checks how a label keeps or splits its text and how its marquee scrolls. Text stays on one line,
 * with newlines shown as spaces, unless setMaxLines(0) asks for splitting. Wrap and fill flags
 * then decide where lines break during layout. The marquee is driven by tick calls of 0.25 s each,
 * and the offsets recorded after each tick are compared with hand-traced positions for the plain
 * fixture font. Its line height is 20 and its advance per unit is 10.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "text/VelSplitStringU16.h"
#include "ui/VelUILabel.h"

using namespace VelViewFlags;

namespace {

// Narrows each UTF-16 unit of one line to a char, which suits the ASCII text used here. Returns an
// empty string when the text or the line's units are null.
std::string textOf(VelStringU16* text, uint32_t line)
{
    uint32_t length = 0;
    const uint16_t* u = text ? text->lineUnits(line, &length) : nullptr;
    return u ? std::string(u, u + length) : std::string();
}

class VelUILabelTest : public uitest::WidgetTest {
protected:
    // A 100 x 20 label with a 250-point text (25 units of advance 10).
    VelRef<VelUILabel> marqueeLabel(uint16_t labelFlags)
    {
        // The second constructor argument holds label flags such as the marquee options; view
        // flags come third elsewhere.
        auto label = VelRef<VelUILabel>::adopt(new VelUILabel(VelRectF(0, 0, 100, 20), labelFlags));
        label->setFont(plainFont());
        // Twenty-five units at advance 10 give 250 points, wider than the 100-point frame, so
        // layout starts a marquee.
        label->setText(std::string(25, 'a').c_str(), 0);
        label->layoutTree();
        return label;
    }
    // Offsets after each of n ticks of 0.25 s.
    std::vector<float> run(VelUILabel* label, int n)
    {
        std::vector<float> offsets;
        for (int i = 0; i < n; ++i) {
            label->tick(0.25);
            // NaN marks a tick after which no marquee state exists, so any comparison with it
            // fails.
            offsets.push_back(label->marqueeState() ? label->marqueeState()->offset : NAN);
        }
        return offsets;
    }
};

}  // namespace

TEST_F(VelUILabelTest, KeepsOneLineOrSplitsByMaxLines)
{
    VelUILabel label;
    label.setText("one\ntwo", 0);
    ASSERT_NE(label.text(), nullptr);
    // With the default line limit the text is not split, and the newline comes back as a space.
    EXPECT_EQ(label.text()->isSplit(), 0);
    EXPECT_EQ(textOf(label.text(), 0), "one two");

    label.setMaxLines(0);  // a plain text is set again, now split
    EXPECT_EQ(label.text()->isSplit(), 1);
    label.setText("one\ntwo", 0);
    EXPECT_EQ(label.text()->lineCount(), 2u);
    EXPECT_EQ(textOf(label.text(), 1), "two");

    // An empty string clears both the display text and the editable text.
    label.setText("", 0);
    EXPECT_EQ(label.text(), nullptr);
    EXPECT_EQ(label.editableText(), nullptr);
    // A second argument of 1 decodes entities, turning "&lt;b&gt;" into "<b>".
    label.setText("&lt;b&gt;", 1);
    EXPECT_EQ(textOf(label.text(), 0), "<b>");
    // The string-pointer overload with null also clears the text.
    label.setText(static_cast<const VelStringU16*>(nullptr));
    EXPECT_EQ(label.text(), nullptr);
}

TEST_F(VelUILabelTest, WrapWidthSplitsAtBreaksWhileFillWidthWraps)
{
    VelFont* font = plainFont();
    // A 60-wide column that grows to its children's height. The two labels below are laid out in
    // it, one under the other.
    auto root = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(0, 0, 60, 200), arrangeColumn | wrapHeight));
    auto* wrapped = uitest::adopt(root.get(), new VelUILabel(VelRectF(), 0, wrapWidth | wrapHeight));
    auto* filled = uitest::adopt(root.get(), new VelUILabel(VelRectF(), 0, fillWidth | wrapHeight));
    for (VelUILabel* label : {wrapped, filled}) {
        label->setMaxLines(0);
        label->setFont(font);
        label->setText("aaa bbb ccc\nd", 0);
    }
    int passes = 0;
    // layoutTree returns true while another pass is needed. The loop stops at the pass limit, so
    // the check below proves the layout settles before reaching it.
    while (root->layoutTree() && passes < VelViewNode::kMaxLayoutPasses)
        ++passes;
    EXPECT_LT(passes, VelViewNode::kMaxLayoutPasses);

    // The wrapping label breaks only at the explicit newline, giving 2 lines of 20 = 40 points.
    EXPECT_EQ(wrapped->text()->lineCount(), 2u);
    EXPECT_EQ(wrapped->frame().width(), 100.0f);
    EXPECT_EQ(wrapped->frame().height(), 40.0f);
    // Held to the column's 60 points, the filled label breaks at spaces into "aaa ", "bbb ", "ccc"
    // and "d": 4 lines of 20 = 80.
    ASSERT_EQ(filled->text()->lineCount(), 4u);
    EXPECT_EQ(textOf(filled->text(), 0), "aaa ");
    EXPECT_EQ(textOf(filled->text(), 2), "ccc");
    EXPECT_EQ(filled->frame().width(), 60.0f);
    EXPECT_EQ(filled->frame().height(), 80.0f);
    // The column stacks both labels: 40 + 80 = 120.
    EXPECT_EQ(root->frame().height(), 120.0f);
}

TEST_F(VelUILabelTest, LinearMarqueeRestsLeavesAndReenters)
{
    auto label = marqueeLabel(0);
    const VelUILabel::Marquee* m = label->marqueeState();
    ASSERT_NE(m, nullptr);
    // The extent is the text's full width, 25 units x 10.
    EXPECT_EQ(m->extent, 250.0f);
    EXPECT_EQ(m->speed, 50.0f);  // 2.5 lines of 20
    const std::vector<float> offsets = run(label.get(), 40);
    // 1 s at rest, then 12.5 points a tick until the text has left.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(offsets[size_t(i)], 0.0f) << i;
    // Each 0.25 s tick at 50 points per second moves 12.5 points.
    EXPECT_EQ(offsets[4], 12.5f);
    // Ticks 4 to 24 are 21 steps: 21 x 12.5 = 262.5, past the 250-point extent.
    EXPECT_EQ(offsets[24], 262.5f);
    // After all 40 ticks the text is moving near its place again, so it does not count as scrolled
    // past.
    EXPECT_EQ(label->hasScrolledPast(), 0);
    // The restart jumps to minus the label width of 100.
    EXPECT_EQ(offsets[25], -100.0f);  // back in from the far side
    // From -100, seven steps of 12.5 reach -12.5 by tick 32.
    EXPECT_EQ(offsets[32], -12.5f);
    for (int i = 33; i < 38; ++i)  // at its place again, resting 1 s
        EXPECT_EQ(offsets[size_t(i)], 0.0f) << i;
    EXPECT_EQ(offsets[38], 12.5f);
}

TEST_F(VelUILabelTest, MarqueeVariants)
{
    // With scrollFromOutside the offset begins at minus the label width, before any tick.
    auto outside = marqueeLabel(VelUILabel::scrollFromOutside);
    EXPECT_EQ(outside->marqueeState()->offset, -100.0f);
    std::vector<float> offsets = run(outside.get(), 13);
    EXPECT_EQ(offsets[3], -100.0f);  // waits outside
    EXPECT_EQ(offsets[4], -87.5f);
    // Eight steps from tick 4 to 11 cover the 100 points: -100 + 8 x 12.5 = 0.
    EXPECT_EQ(offsets[11], 0.0f);    // rests at its place
    EXPECT_EQ(offsets[12], 0.0f);

    auto eased = marqueeLabel(VelUILabel::scrollEased);
    offsets = run(eased.get(), 40);
    int resting = 0;
    for (float o : offsets)
        resting += std::fabs(o - 75.0f) < 1e-4f;
    EXPECT_GE(resting, 4);  // the centre of its travel: (250 - 100) / 2

    // scrollAlways starts a marquee even for "aa", whose 20 points fit the 100-point label.
    auto always = VelRef<VelUILabel>::adopt(new VelUILabel(VelRectF(0, 0, 100, 20), VelUILabel::scrollAlways));
    always->setFont(plainFont());
    always->setText("aa", 0);
    always->layoutTree();
    ASSERT_NE(always->marqueeState(), nullptr);
    run(always.get(), 6);
    EXPECT_GT(always->marqueeState()->offset, 0.0f);

    // With default flags, text that fits gets no marquee.
    auto fits = VelRef<VelUILabel>::adopt(new VelUILabel(VelRectF(0, 0, 100, 20)));
    fits->setFont(plainFont());
    fits->setText("aa", 0);
    fits->layoutTree();
    EXPECT_EQ(fits->marqueeState(), nullptr);
}

TEST_F(VelUILabelTest, RunningMarqueeKeepsItsProgressWhenTheTextGrows)
{
    auto label = marqueeLabel(0);
    run(label.get(), 8);  // four ticks of rest, four of motion
    // Four moving ticks give an offset of 50, while the position reads 150.
    EXPECT_EQ(label->marqueeState()->position, 150.0f);
    label->setText(std::string(50, 'a').c_str(), 0);
    label->layoutTree();
    // Fifty units at advance 10.
    EXPECT_EQ(label->marqueeState()->extent, 500.0f);
    // The position keeps its share of the extent: 150 x 500 / 250 = 300.
    EXPECT_EQ(label->marqueeState()->position, 300.0f);
}

TEST_F(VelUILabelTest, ScrollOnceEndsOutOfView)
{
    // Runs once with linear motion and once with eased motion.
    for (uint16_t motion : {uint16_t(0), uint16_t(VelUILabel::scrollEased)}) {
        auto label = marqueeLabel(VelUILabel::scrollOnce | VelUILabel::hideWhenScrolledOut | motion);
        std::vector<float> offsets = run(label.get(), 80);
        EXPECT_TRUE(label->isHidden()) << motion;
        EXPECT_GE(offsets.back(), 250.0f) << motion;  // never brought back
        // Scrolled past is reported only when the final offset is beyond the 250-point extent.
        EXPECT_EQ(label->hasScrolledPast(), offsets.back() > 250.0f ? 1 : 0);
    }
}

TEST_F(VelUILabelTest, SpeedAndPauseSettings)
{
    VelUILabel bare(VelRectF(0, 0, 100, 20));
    // With no font there is no line height to convert lines into points, so the call fails with -1
    // and creates no state.
    EXPECT_EQ(bare.setScrollSpeedInLines(2.0f), -1);
    EXPECT_EQ(bare.marqueeState(), nullptr);
    // -1 means there is no marquee state to ask.
    EXPECT_EQ(bare.hasScrolledPast(), -1);
    // Setting a pause creates the marquee state even without a font.
    bare.setScrollPause(3.0f);
    ASSERT_NE(bare.marqueeState(), nullptr);
    EXPECT_EQ(bare.marqueeState()->pause, 3.0f);
    EXPECT_EQ(bare.releaseIdleMarquee(), 1);  // the owner's pause holds it
    bare.resetScrollPause();
    EXPECT_EQ(bare.marqueeState()->pause, 1.0f);
    // With the pause back at its default of 1 s, nothing holds the idle state, so it is released
    // and 0 is returned.
    EXPECT_EQ(bare.releaseIdleMarquee(), 0);
    EXPECT_EQ(bare.marqueeState(), nullptr);

    VelUILabel label(VelRectF(0, 0, 100, 20));
    label.setFont(plainFont());
    EXPECT_EQ(label.setScrollSpeedInLines(2.0f), 0);
    // Two lines at line height 20 give 40 points per second.
    EXPECT_EQ(label.marqueeState()->speed, 40.0f);
    label.resetScrollSpeed();
    // The horizontal default is 2.5 lines: 50 points per second.
    EXPECT_EQ(label.marqueeState()->speed, 50.0f);
    label.setVerticalScroll(true);
    label.resetScrollSpeed();
    // The vertical default is one line: 20 points per second.
    EXPECT_EQ(label.marqueeState()->speed, 20.0f);
    label.disableScrolling();
    EXPECT_EQ(label.marqueeState(), nullptr);
}

TEST_F(VelUILabelTest, MarqueeNeverDividesByZero)
{
    // A text without extent (no font, wrapped width) starts a marquee at
    // extent 0; its next extent restarts it instead of rescaling.
    VelUILabel label(VelRectF(0, 0, 0, 20), VelUILabel::scrollAlways, wrapWidth);
    label.setText("aaaa", 0);
    label.layoutTree();
    ASSERT_NE(label.marqueeState(), nullptr);
    EXPECT_EQ(label.marqueeState()->extent, 0.0f);
    label.setFont(plainFont());
    label.layoutTree();
    // Four units at advance 10.
    EXPECT_EQ(label.marqueeState()->extent, 40.0f);
    // A finite position after the change from extent 0 shows the restart avoided dividing by the
    // old extent.
    EXPECT_TRUE(std::isfinite(label.marqueeState()->position));

    // Eased with nothing to travel: nothing moves.
    VelUILabel flat(VelRectF(0, 0, 0, 20), VelUILabel::scrollAlways | VelUILabel::scrollEased, wrapWidth);
    flat.setText("a", 0);
    flat.layoutTree();
    ASSERT_NE(flat.marqueeState(), nullptr);
    for (int i = 0; i < 10; ++i)
        flat.tick(0.25);
    // With one unit in a zero-width frame there is nothing to travel, yet ticking leaves both
    // values finite.
    EXPECT_TRUE(std::isfinite(flat.marqueeState()->offset));
    EXPECT_TRUE(std::isfinite(flat.marqueeState()->position));
}
