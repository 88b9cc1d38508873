// Per-frame update, animated properties and input dispatch. Handlers may
// remove or release views while an event or a tick is under way, so the view
// being served is retained and children are walked through references.
#include "app/VelPointerState.h"
#include "ui/VelUIView.h"

void VelUIView::updateTree(double dt)
{
    if (isHidden())
        return;
    VelRef<VelUIView> self(this);
    tick(dt);
    // By index: a tick may remove children (this frame then skips the next one).
    for (uint32_t i = 0; VelUIView* child = childAt(i); ++i) {
        if (child->isHidden())
            continue;
        VelRef<VelUIView> keep(child);
        child->updateTree(dt);
    }
}

void VelUIView::handleMessage(VelObject*, uint32_t code, uint32_t, const void* value)
{
    if (!value || code > PropertyHidden)
        return;
    const float* v = static_cast<const float*>(value);
    switch (code) {
    case PropertyPosition:
    case PropertyPositionXY:
        setOuterPosition(v[0], v[1]);
        break;
    case PropertySize:
        setOuterSize(v[0], v[1]);
        break;
    case PropertyWidth:
        setOuterWidth(v[0]);
        break;
    case PropertyHeight:
        setOuterHeight(v[0]);
        break;
    case PropertyX:
        setOuterX(v[0]);
        break;
    case PropertyY:
        setOuterY(v[0]);
        break;
    case PropertyHidden:
        setHidden(*static_cast<const int8_t*>(value));
        break;
    default:
        break;
    }
}

std::vector<VelRef<VelUIView>> VelUIView::dispatchOrder() const
{
    std::vector<VelRef<VelUIView>> order;
    if (!children_)
        return order;
    order.reserve(children_->size());
    for (auto it = children_->rbegin(); it != children_->rend(); ++it)
        order.emplace_back(*it);
    return order;
}

int VelUIView::offerToChildren(PointerSlot slot, int32_t button, VelPointerState* pointer)
{
    VelRef<VelUIView> self(this);
    for (const VelRef<VelUIView>& child : dispatchOrder()) {
        // A handler may have taken a later sibling out of this view.
        if (child->parent_ != this || child->isHidden() || !child->isInputEnabled())
            continue;
        if ((child.get()->*slot)(button, pointer) > 0)
            return 1;
    }
    return 0;
}

int VelUIView::pointerDown(int32_t button, VelPointerState* pointer)
{
    if (childCount() == 0)
        return 0;
    if (clipsChildren()) {
        const VelPoint2F origin = absoluteOrigin();
        const VelRectF bounds(origin.x(), origin.y(), frame_.width(), frame_.height());
        if (!pointer || !bounds.containsPoint(static_cast<float>(pointer->lastX()), static_cast<float>(pointer->lastY())))
            return 0;
    }
    return offerToChildren(&VelUIView::pointerDown, button, pointer);
}

int VelUIView::pointerUp(int32_t button, VelPointerState* pointer)
{
    return offerToChildren(&VelUIView::pointerUp, button, pointer);
}

int VelUIView::pointerDragged(int32_t button, VelPointerState* pointer)
{
    return offerToChildren(&VelUIView::pointerDragged, button, pointer);
}

int VelUIView::pointerMoved(VelPointerState*)
{
    return 0;
}

int VelUIView::keyDown(VelKey*)
{
    return 0;
}

int VelUIView::keyUp(VelKey*)
{
    return 0;
}

int VelUIView::keyAux(VelKey*)
{
    return 0;
}
