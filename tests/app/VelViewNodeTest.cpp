/*
 * Drives layoutUntilStable through a node whose layoutTree reports a change for a scripted number
 * of passes. For each case in a table it checks both the returned flag and how many layout passes
 * ran.
 */
#include <gtest/gtest.h>

#include "app/VelViewNode.h"

namespace {

// A node whose layout pass reports a change for the first `changingPasses`
// calls (negative: for ever), counting every call.
struct ScriptedNode : VelViewNode {
    // A changingPasses of 0 means the first pass already reports no change. A negative value means
    // every pass reports a change.
    explicit ScriptedNode(int changingPasses) : changing(changingPasses) {}
    int pointerMoved(VelPointerState*) override { return 0; }
    int pointerDown(int32_t, VelPointerState*) override { return 0; }
    int pointerUp(int32_t, VelPointerState*) override { return 0; }
    int pointerDragged(int32_t, VelPointerState*) override { return 0; }
    int keyDown(VelKey*) override { return 0; }
    int keyUp(VelKey*) override { return 0; }
    int keyAux(VelKey*) override { return 0; }
    void updateTree(double) override {}
    bool fillParent() override { return false; }
    bool layoutTree() override
    {
        ++calls;
        // With changing = 3, calls 1 to 3 return true and call 4 returns false, so a stable result
        // shows up on the fourth pass.
        return changing < 0 || calls <= changing;
    }
    void drawTree(const VelPoint2F*, const VelRectF*, uint8_t) override {}
    bool isHidden() const override { return false; }
    bool isInputEnabled() const override { return true; }
    bool needsLayout() const override { return false; }
    void setNeedsLayout(bool) override {}
    void setNeedsLayoutRecursive(bool) override {}
    float outerHeight() const override { return 0.0f; }
    float outerY() const override { return 0.0f; }

    int changing;
    int calls = 0;
};

TEST(VelViewNode, LayoutUntilStableRepeatsUntilNoChangeWithinTheCap)
{
    struct Case {
        int changingPasses;
        int maxPasses;
        int expectedCalls;
        bool expectedChanged;
    };
    // A cap of 0 runs no pass and reports no change. A node that never settles runs exactly the
    // cap and reports a change. Otherwise the passes run until the first one that reports no
    // change, and that pass is counted too.
    const Case cases[] = {
        {0, VelViewNode::kMaxLayoutPasses, 1, false},   // already stable
        {3, VelViewNode::kMaxLayoutPasses, 4, true},    // settles, then one quiet pass
        {-1, VelViewNode::kMaxLayoutPasses, VelViewNode::kMaxLayoutPasses, true},  // never settles
        {-1, 5, 5, true},
        {-1, 0, 0, false},
    };
    for (const Case& c : cases) {
        ScriptedNode node(c.changingPasses);
        EXPECT_EQ(node.layoutUntilStable(c.maxPasses), c.expectedChanged) << c.changingPasses;
        EXPECT_EQ(node.calls, c.expectedCalls) << c.changingPasses << "/" << c.maxPasses;
    }
}

}  // namespace
