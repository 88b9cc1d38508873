/*
 * Keeps the focused view in one function-local weak holder, so a destroyed view reads back as no
 * focus.
 */
#include "core/VelViewNode.h"

#include "core/VelWeak.h"

namespace {
VelWeak<VelViewNode>& focusHolder()
{
    static VelWeak<VelViewNode> holder;
    return holder;
}
}  // namespace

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
