// The layout pass: filling the parent, gravity, rows and columns, and
// wrapping a view around its children.
#include <algorithm>

#include "app/VelDevice.h"
#include "scene/VelCamera.h"
#include "ui/VelUIView.h"

using namespace VelViewFlags;

namespace {

VelSize2F displaySizeInPoints()
{
    const VelDevice* device = VelDevice::instance();
    // A zero size without a device.
    return device ? device->displaySizeInPoints() : VelSize2F();
}

// What a root view fills: the current camera's viewport, else the display.
VelSize2F rootAvailableSize()
{
    const VelDevice* device = VelDevice::instance();
    // The camera as it stands: filling must not create one.
    const VelCamera* camera = VelCamera::currentCamera();
    if (camera && device) {
        const VelSize2F viewport = camera->viewportSize();
        // The viewport size is converted from pixels to points.
        return device->sizeFromPixels(&viewport);
    }
    return displaySizeInPoints();
}

// Offset of a child's frame along one axis for an own gravity bit; false
// when the bit is none of near, centre, far.
bool gravityOffset(uint32_t gravity, uint32_t nearBit, uint32_t centreBit, uint32_t farBit, float reference,
                   float outerExtent, float leadingMargin, float* offset)
{
    // Bits are compared for equality, so gravity must be a single bit. Example: reference 200,
    // outer extent 50, leading margin 5. Near gives 5, centre gives 100 - 25 + 5 = 80, far gives
    // 200 - 50 + 5 = 155.
    if (gravity == nearBit)
        *offset = leadingMargin;
    else if (gravity == centreBit)
        *offset = reference / 2.0f - outerExtent / 2.0f + leadingMargin;
    else if (gravity == farBit)
        *offset = reference - outerExtent + leadingMargin;
    else
        return false;
    return true;
}

}  // namespace

// Works on the outer box. Each filled axis goes to position 0 with the available extent, and
// setOuterFrame then takes the margins off inside it. Returns false without fill flags or when
// nothing changed.
bool VelUIView::fillParent()
{
    if (!(flags_ & (fillWidth | fillHeight)))
        return false;
    const VelSize2F available = parent_ ? parent_->contentSize() : rootAvailableSize();
    const VelRectF outer = outerFrame();
    VelRectF filled = outer;
    if (flags_ & fillWidth) {
        filled.setX(0.0f);
        filled.setWidth(available.width());
    }
    if (flags_ & fillHeight) {
        filled.setY(0.0f);
        filled.setHeight(available.height());
    }
    // The rounded comparison keeps differences below rounding from counting as a change and
    // triggering a relayout.
    if (filled.equalsRounded(&outer))
        return false;
    setOuterFrame(&filled);
    return true;
}

void VelUIView::arrangeChildren()
{
    if (!children_ || children_->empty())
        return;
    const uint32_t f = flags_;
    VelSize2F reference = contentSize();
    // Alignment then follows the display size, while the offsets still land in this view's content
    // coordinates.
    if (f & alignToDisplay)
        reference = displaySizeInPoints();
    const float contentW = contentWidth();
    const float contentH = contentHeight();

    for (VelUIView* child : *children_) {
        if (child->isHidden())
            continue;
        float offset = 0.0f;
        // A row sets x by stacking, so only vertical gravity applies to it. A column is the mirror
        // case.
        if (!(f & arrangeRow)) {
            // The parent's children gravity overrides the child's own alignment. The child's own
            // alignment counts only when the parent has none, and with neither the position is
            // left alone.
            uint32_t g = childToOwnHorizontal(f);
            if (!g)
                g = ownHorizontalGravity(child->flags_, 0);
            if (gravityOffset(g, alignLeft, alignCenterX, alignRight, reference.width(), child->outerWidth(),
                              child->marginLeft(), &offset))
                child->frame_.setX(offset);
        }
        if (!(f & arrangeColumn)) {
            uint32_t g = childToOwnVertical(f);
            if (!g)
                g = ownVerticalGravity(child->flags_, 0);
            if (gravityOffset(g, alignTop, alignCenterY, alignBottom, reference.height(), child->outerHeight(),
                              child->marginTop(), &offset))
                child->frame_.setY(offset);
        }
    }

    // Forward stacking steps through each child's left margin, frame and right margin. Reverse
    // stacking starts at the content's far edge and moves back by each outer width.
    const bool reverse = (f & arrangeReverse) != 0;
    float shift = 0.0f;
    if (f & arrangeRow) {
        const uint32_t g = childHorizontalGravity(f, childrenLeft);
        float x = reverse ? contentW : 0.0f;
        for (VelUIView* child : *children_) {
            if (child->isHidden())
                continue;
            if (reverse) {
                x -= child->outerWidth();
                child->frame_.setX(x + child->marginLeft());
            } else {
                x += child->marginLeft();
                child->frame_.setX(x);
                x = child->frame_.maxX() + child->marginRight();
            }
        }
        // Forward example: content width 300, children ending at x 200. Centre shifts by 50, right
        // by 100. In reverse, x ends at the leftmost edge, and the fallback gravity is left.
        // Example: 200 of children in 300 leaves x = 100, and the shift of -100 packs them at 0.
        if (reverse)
            shift = g == childrenLeft ? -x : g == childrenCenterX ? -x / 2.0f : 0.0f;
        else
            shift = g == childrenCenterX ? (contentW - x) / 2.0f : g == childrenRight ? contentW - x : 0.0f;
        if (shift != 0.0f) {
            for (VelUIView* child : *children_) {
                if (!child->isHidden())
                    child->frame_.setX(child->frame_.x() + shift);
            }
        }
    } else if (f & arrangeColumn) {
        const uint32_t g = childVerticalGravity(f, childrenTop);
        float y = reverse ? contentH : 0.0f;
        for (VelUIView* child : *children_) {
            if (child->isHidden())
                continue;
            if (reverse) {
                y -= child->outerHeight();
                child->frame_.setY(y + child->marginTop());
            } else {
                y += child->marginTop();
                child->frame_.setY(y);
                y = child->frame_.maxY() + child->marginBottom();
            }
        }
        if (reverse)
            shift = g == childrenTop ? -y : g == childrenCenterY ? -y / 2.0f : 0.0f;
        else
            shift = g == childrenCenterY ? (contentH - y) / 2.0f : g == childrenBottom ? contentH - y : 0.0f;
        if (shift != 0.0f) {
            for (VelUIView* child : *children_) {
                if (!child->isHidden())
                    child->frame_.setY(child->frame_.y() + shift);
            }
        }
    }
}

// Takes the bounding box of the visible children's outer frames on the wrapped axes and makes the
// content box that size, capped by any positive maximum. Then it moves the children so the box
// starts at the content origin. Returns only whether the size changed.
bool VelUIView::sizeToFit()
{
    const bool wrapW = (flags_ & wrapWidth) != 0;
    const bool wrapH = (flags_ & wrapHeight) != 0;
    if (!wrapW && !wrapH)
        return false;

    // With no children at all these zeros stand, so each wrapped side shrinks to zero.
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    bool any = false;
    for (uint32_t i = 0; VelUIView* child = childAt(i); ++i) {
        if (child->isHidden())
            continue;
        const VelRectF outer = child->outerFrame();
        if (!any) {
            minX = outer.x();
            minY = outer.y();
            maxX = outer.maxX();
            maxY = outer.maxY();
            any = true;
            continue;
        }
        if (wrapW) {
            minX = std::min(minX, outer.x());
            maxX = std::max(maxX, outer.maxX());
        }
        if (wrapH) {
            minY = std::min(minY, outer.y());
            maxY = std::max(maxY, outer.maxY());
        }
    }
    // When every child is hidden, the view keeps its size.
    if (childCount() > 0 && !any)
        return false;

    const VelRectF content = contentFrame();
    VelRectF wrapped = content;
    // Example: children spanning x 10 to 110 give width 100, and dx = 10 then moves them back to
    // start at 0.
    if (wrapW)
        wrapped.setWidth(maxX - minX);
    if (wrapH)
        wrapped.setHeight(maxY - minY);
    if (maxSize_) {
        if (maxSize_->width() > 0.0f && maxSize_->width() < wrapped.width())
            wrapped.setWidth(maxSize_->width());
        if (maxSize_->height() > 0.0f && maxSize_->height() < wrapped.height())
            wrapped.setHeight(maxSize_->height());
    }
    // The content origin is kept and the padding is added around it.
    const bool changed = !wrapped.equalsRounded(&content);
    if (changed)
        setContentFrame(&wrapped);

    // Children start at the content origin in the wrapped directions.
    const float dx = wrapW ? minX : 0.0f;
    const float dy = wrapH ? minY : 0.0f;
    // The children move even when the size stayed the same.
    if (dx != 0.0f || dy != 0.0f) {
        for (uint32_t i = 0; VelUIView* child = childAt(i); ++i) {
            if (!child->isHidden())
                child->frame_.set(child->frame_.x() - dx, child->frame_.y() - dy, child->frame_.width(),
                                  child->frame_.height());
        }
    }
    return changed;
}

// Works bottom-up. The view's own layoutSubviews runs first when marked. Then each visible child
// fills its parent if marked and lays out its own subtree. Arrangement and wrapping follow.
bool VelUIView::layoutTree()
{
    if (isHidden())
        return false;
    const bool needs = needsLayout();
    if (needs)
        layoutSubviews();

    bool childChanged = false;
    for (uint32_t i = 0; VelUIView* child = childAt(i); ++i) {
        if (child->isHidden())
            continue;
        if (child->needsLayout())
            child->fillParent();
        if (child->layoutTree())
            childChanged = true;
    }

    if (!childChanged && !needs) {
        setNeedsLayout(false);
        return false;
    }
    // The flags are read before sizeToFit, whose setContentFrame marks layout again.
    const uint32_t flagsBefore = flags_;
    arrangeChildren();
    const bool resized = sizeToFit();
    if (resized || (childChanged && (flagsBefore & relayoutOnChildChange))) {
        // A second pass when the size changed, or when a child changed and the view asks for
        // relayout on that. The flag is cleared after it, since sizeToFit marked it.
        layoutSubviews();
        setNeedsLayout(false);
        return true;
    }
    setNeedsLayout(false);
    // Equals needs here. A changed child inside an unmarked view that did not resize returns
    // false, so the change stops rising.
    return childChanged ? needs : true;
}
