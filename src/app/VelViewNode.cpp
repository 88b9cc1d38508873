/*
 * Runs bounded layout passes and keeps the process-wide focus in a function-local weak holder
 * created on first use.
 */
#include "app/VelViewNode.h"

#include "core/VelWeak.h"

namespace {
VelWeak<VelViewNode>& focusHolder()
{
    static VelWeak<VelViewNode> holder;
    return holder;
}
}  // namespace

bool VelViewNode::layoutUntilStable(int maxPasses)
{
    bool changed = false;
    // layoutTree is not called once maxPasses is reached, so maxPasses 0 runs none and returns
    // false.
    for (int pass = 0; pass < maxPasses && layoutTree(); ++pass)
        changed = true;
    return changed;
}

VelViewNode* VelViewNode::focusedNode()
{
    return focusHolder().get();
}

void VelViewNode::setFocusedNode(VelViewNode* view)
{
    focusHolder().set(view);
}

void VelViewNode::releaseFocusHolder()
{
    focusHolder().reset();
}
