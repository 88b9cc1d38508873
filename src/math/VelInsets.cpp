/*
 * Builds insets from a pair of rectangles and makes heap copies. The VelInsets4F constructor calls
 * VelInsets::fromRects, then reorders its left, top, right, bottom values into its own left,
 * right, top, bottom set call.
 */
#include "math/VelInsets.h"

#include <new>

#include "math/VelRect.h"

VelInsets4F::VelInsets4F(const VelRectF* inner, const VelRectF* outer)
{
    const VelInsets between = VelInsets::fromRects(outer, inner);
    set(between.left(), between.right(), between.top(), between.bottom());
}

VelInsets4F* VelInsets4F::clone() const { return new (std::nothrow) VelInsets4F(*this); }

VelInsets VelInsets::fromRects(const VelRectF* outer, const VelRectF* inner)
{
    if (!outer || !inner)
        return {};
    // Outer x from 0 to 10 and inner x from 2 to 7 give left 2 and right 3.
    return {inner->minX() - outer->minX(), inner->minY() - outer->minY(),
            outer->maxX() - inner->maxX(), outer->maxY() - inner->maxY()};
}

VelInsets* VelInsets::clone() const { return new (std::nothrow) VelInsets(*this); }
