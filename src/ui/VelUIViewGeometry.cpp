// Frame, outer box (margins), content box (padding) and maximum size.
#include <new>

#include "ui/VelUIView.h"

namespace {
// With insets present a box side may not go negative.
float clampSide(float value, bool clamp)
{
    // Without insets no clamping is done, so a negative size passes through.
    return clamp && value < 0.0f ? 0.0f : value;
}
}  // namespace

// Returns true only for an equal size. A null size counts as different and marks layout.
bool VelUIView::markLayoutIfSizeDiffers(const VelSize2F* newSize)
{
    const bool equal = newSize && newSize->width() == frame_.width() && newSize->height() == frame_.height();
    if (!equal)
        setNeedsLayout(true);
    return equal;
}

void VelUIView::storeFrameSize(float width, float height)
{
    const VelSize2F size(width, height);
    // The comparison has to run before the store; afterwards it would always see an equal size.
    markLayoutIfSizeDiffers(&size);
    frame_.setWidth(width);
    frame_.setHeight(height);
}

VelRectF& VelUIView::editableFrame()
{
    // Layout is marked on every call, because the caller may change the frame through the returned
    // reference.
    setNeedsLayout(true);
    return frame_;
}

void VelUIView::setFrame(const VelRectF& frame)
{
    storeFrameSize(frame.width(), frame.height());
    // Only a size change marks layout; moving the frame does not.
    frame_.setX(frame.x());
    frame_.setY(frame.y());
}

void VelUIView::setFrame(const VelRectF* frame)
{
    if (frame)
        setFrame(*frame);
}

void VelUIView::setOuterX(float x)
{
    // The outer box starts before the left margin: setOuterX(10) with a left margin of 4 puts the
    // frame at x 14. This does not mark layout.
    frame_.setX(x + marginLeft());
}

void VelUIView::setOuterY(float y)
{
    frame_.setY(y + marginTop());
}

void VelUIView::setOuterPosition(float x, float y)
{
    setOuterX(x);
    setOuterY(y);
}

void VelUIView::setOuterWidth(float width)
{
    // Example: outer width 100 with margins 10 and 10 gives a frame width of 80. An outer width of
    // 15 gives -5, which becomes 0 because margins exist.
    storeFrameSize(clampSide(width - marginLeft() - marginRight(), margins_ != nullptr), frame_.height());
}

void VelUIView::setOuterHeight(float height)
{
    storeFrameSize(frame_.width(), clampSide(height - marginTop() - marginBottom(), margins_ != nullptr));
}

void VelUIView::setOuterSize(float width, float height)
{
    const bool clamp = margins_ != nullptr;
    storeFrameSize(clampSide(width - marginLeft() - marginRight(), clamp),
                   clampSide(height - marginTop() - marginBottom(), clamp));
}

void VelUIView::setOuterFrame(const VelRectF* outer)
{
    // A null outer frame drops the margins and zeroes the frame.
    if (!outer) {
        margins_.reset();
        setFrame(VelRectF());
        return;
    }
    VelRectF frame(outer->x(), outer->y(), outer->width(), outer->height());
    frame.shrink(margins_.get());
    const bool clamp = margins_ != nullptr;
    frame.setWidth(clampSide(frame.width(), clamp));
    frame.setHeight(clampSide(frame.height(), clamp));
    setFrame(frame);
}

void VelUIView::setContentX(float x)
{
    // The content box starts after the left padding: setContentX(10) with a padding of 3 puts the
    // frame at x 7.
    frame_.setX(x - paddingLeft());
}

void VelUIView::setContentY(float y)
{
    frame_.setY(y - paddingTop());
}

void VelUIView::setContentOrigin(float x, float y)
{
    setContentX(x);
    setContentY(y);
}

void VelUIView::setContentWidth(float width)
{
    // Adds both paddings to the content width. The result is clamped only when padding exists.
    storeFrameSize(clampSide(paddingLeft() + width + paddingRight(), padding_ != nullptr), frame_.height());
}

void VelUIView::setContentHeight(float height)
{
    storeFrameSize(frame_.width(), clampSide(paddingTop() + height + paddingBottom(), padding_ != nullptr));
}

void VelUIView::setContentFrame(const VelRectF* content)
{
    // Mirrors setOuterFrame. A null content frame drops the padding and zeroes the frame;
    // otherwise the frame grows outward by the padding.
    if (!content) {
        padding_.reset();
        setFrame(VelRectF());
        return;
    }
    VelRectF frame(content->x(), content->y(), content->width(), content->height());
    frame.expand(padding_.get());
    const bool clamp = padding_ != nullptr;
    frame.setWidth(clampSide(frame.width(), clamp));
    frame.setHeight(clampSide(frame.height(), clamp));
    setFrame(frame);
}

void VelUIView::setMargins(const VelInsets4F& margins)
{
    // Unlike setPadding, changing the margins does not mark layout.
    if (margins_)
        margins_->set(margins);
    else
        margins_.reset(new (std::nothrow) VelInsets4F(margins));
}

void VelUIView::setOrClearMargins(const VelInsets4F* margins)
{
    if (margins)
        setMargins(*margins);
    else
        margins_.reset();
}

void VelUIView::setPadding(const VelInsets4F& padding)
{
    if (padding_)
        padding_->set(padding);
    else
        padding_.reset(new (std::nothrow) VelInsets4F(padding));
    setNeedsLayout(true);
}

void VelUIView::setOrClearPadding(const VelInsets4F* padding)
{
    if (padding) {
        setPadding(*padding);
        return;
    }
    padding_.reset();
    setNeedsLayout(true);
}

void VelUIView::setPaddingSide(Side side, float value)
{
    // Setting a side to zero on a view without padding allocates nothing.
    if (!padding_) {
        if (value == 0.0f)
            return;
        padding_.reset(new (std::nothrow) VelInsets4F());
        if (!padding_)
            return;
    }
    VelInsets4F& p = *padding_;
    // Any side other than left, right or top reads as bottom.
    const float current = side == SideLeft ? p.left() : side == SideRight ? p.right() : side == SideTop ? p.top() : p.bottom();
    // An unchanged value returns early and does not mark layout.
    if (current == value)
        return;
    switch (side) {
    case SideLeft:
        p.setLeft(value);
        break;
    case SideRight:
        p.setRight(value);
        break;
    case SideTop:
        p.setTop(value);
        break;
    case SideBottom:
        p.setBottom(value);
        break;
    }
    setNeedsLayout(true);
}

void VelUIView::setPaddingLeft(float value)
{
    setPaddingSide(SideLeft, value);
}

void VelUIView::setPaddingRight(float value)
{
    setPaddingSide(SideRight, value);
}

void VelUIView::setPaddingTop(float value)
{
    setPaddingSide(SideTop, value);
}

void VelUIView::setPaddingBottom(float value)
{
    setPaddingSide(SideBottom, value);
}

void VelUIView::setMaxSize(const VelSize2F* size)
{
    // Null clears the limit and an existing one is updated in place. Every path marks layout.
    if (!size)
        maxSize_.reset();
    else if (maxSize_)
        maxSize_->set(size->width(), size->height());
    else
        maxSize_.reset(new (std::nothrow) VelSize2F(size->width(), size->height()));
    setNeedsLayout(true);
}

void VelUIView::setMaxSize(const VelSize2F& size)
{
    setMaxSize(&size);
}

void VelUIView::setMaxWidth(float width)
{
    // A positive width sets the limit. A new limit gets height -1, which sizeToFit ignores because
    // it applies only positive limits.
    if (width > 0.0f) {
        if (maxSize_)
            maxSize_->setWidth(width);
        else
            maxSize_.reset(new (std::nothrow) VelSize2F(width, -1.0f));
    } else if (maxSize_) {
        // Clearing the width drops the whole limit when the height is not positive either.
        // Otherwise the non-positive width is stored, and sizeToFit ignores it.
        if (maxSize_->height() <= 0.0f)
            maxSize_.reset();
        else
            maxSize_->setWidth(width);
    } else {
        // Clearing when no limit exists changes nothing and does not mark layout.
        return;
    }
    setNeedsLayout(true);
}

void VelUIView::setMaxHeight(float height)
{
    // Mirrors setMaxWidth with the axes swapped.
    if (height > 0.0f) {
        if (maxSize_)
            maxSize_->setHeight(height);
        else
            maxSize_.reset(new (std::nothrow) VelSize2F(-1.0f, height));
    } else if (maxSize_) {
        if (maxSize_->width() <= 0.0f)
            maxSize_.reset();
        else
            maxSize_->setHeight(height);
    } else {
        return;
    }
    setNeedsLayout(true);
}
