/*
 * Out-of-line VelRectF operations: inset growth and shrinking, heap copies, tolerant comparisons,
 * inset-widened hit tests, growing to enclose a point, and centring. The origin is the minimum
 * corner, so growing on the left or top moves the origin back and adds to the size.
 */
#include "math/VelRect.h"

#include <new>

#include "math/VelInsets.h"

void VelRectF::expand(float left, float right, float top, float bottom)
{
    // The origin moves back by left and top, and the size grows by both opposite insets. For
    // example, (0,0,10,10) with every inset 2 becomes (-2,-2,14,14).
    origin_.subtract(left, top);
    size_.add(left + right, top + bottom);
}

void VelRectF::expand(const VelInsets4F* insets)
{
    if (insets)
        expand(insets->left(), insets->right(), insets->top(), insets->bottom());
}

void VelRectF::shrink(float left, float right, float top, float bottom)
{
    origin_.add(left, top);
    size_.subtract(left + right, top + bottom);
}

void VelRectF::shrink(const VelInsets4F* insets)
{
    if (insets)
        shrink(insets->left(), insets->right(), insets->top(), insets->bottom());
}

VelRectF* VelRectF::clone() const { return new (std::nothrow) VelRectF(*this); }

bool VelRectF::equalsFloored(const VelRectF* o) const
{
    return o && origin_.equalsFloored(o->origin_) && size_.equalsFloored(o->size_);
}

bool VelRectF::equalsRounded(const VelRectF* o) const
{
    return o && origin_.equalsRounded(o->origin_) && size_.equalsRounded(o->size_);
}

bool VelRectF::containsPoint(const VelPoint2F* p, const VelInsets4F* insets) const
{
    if (!insets)
        return containsPoint(p);
    VelRectF widened(*this);
    widened.expand(insets);
    return widened.containsPoint(p);
}

bool VelRectF::extendToInclude(float px, float py)
{
    bool changed = false;
    // The width is taken from the old right edge before x moves. For example, x=10, w=5 and px=4
    // give w=11 and x=4, so the right edge stays at 15.
    if (px < x()) {
        setWidth(maxX() - px);
        setX(px);
        changed = true;
    } else if (px > maxX()) {
        setWidth(px - x());
        changed = true;
    }
    if (py < y()) {
        setHeight(maxY() - py);
        setY(py);
        changed = true;
    } else if (py > maxY()) {
        setHeight(py - y());
        changed = true;
    }
    return changed;
}

int8_t VelRectF::extendToInclude(const VelPoint2F* p)
{
    if (!p)
        return -1;
    return extendToInclude(p->x(), p->y()) ? 1 : 0;
}

void VelRectF::centerIn(const VelRectF* outer)
{
    if (!outer)
        return;
    origin_.set(outer->origin_);
    // The offset goes negative when this rectangle is larger, so it overhangs evenly. For example,
    // widths 100 and 40 give x = outer.x + 30.
    if (outer->width() != width())
        origin_.addX((outer->width() - width()) * 0.5f);
    if (outer->height() != height())
        origin_.addY((outer->height() - height()) * 0.5f);
}
