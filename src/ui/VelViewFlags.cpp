/*
 * Selects one gravity bit from a flag word. Each selector tests three bits in a fixed order (left
 * or top, then centre, then right or bottom), so conflicting bits resolve to the earliest. The two
 * converters turn a parent's children gravity into the matching own alignment bit, which
 * arrangeChildren applies to each child.
 */
#include "ui/VelViewFlags.h"

namespace VelViewFlags {

namespace {
uint32_t firstOf(uint32_t flags, uint32_t a, uint32_t b, uint32_t c, uint32_t fallback)
{
    if (flags & a)
        return a;
    if (flags & b)
        return b;
    if (flags & c)
        return c;
    return fallback;
}
}  // namespace

uint32_t ownHorizontalGravity(uint32_t flags, uint32_t fallback)
{
    return firstOf(flags, alignLeft, alignCenterX, alignRight, fallback);
}

uint32_t ownVerticalGravity(uint32_t flags, uint32_t fallback)
{
    return firstOf(flags, alignTop, alignCenterY, alignBottom, fallback);
}

uint32_t childHorizontalGravity(uint32_t flags, uint32_t fallback)
{
    return firstOf(flags, childrenLeft, childrenCenterX, childrenRight, fallback);
}

uint32_t childVerticalGravity(uint32_t flags, uint32_t fallback)
{
    return firstOf(flags, childrenTop, childrenCenterY, childrenBottom, fallback);
}

uint32_t childToOwnHorizontal(uint32_t flags)
{
    // Example: childrenCenterX together with childrenRight selects childrenCenterX and yields
    // alignCenterX.
    switch (childHorizontalGravity(flags, 0)) {
    case childrenLeft:
        return alignLeft;
    case childrenCenterX:
        return alignCenterX;
    case childrenRight:
        return alignRight;
    default:
        return 0;
    }
}

uint32_t childToOwnVertical(uint32_t flags)
{
    switch (childVerticalGravity(flags, 0)) {
    case childrenTop:
        return alignTop;
    case childrenCenterY:
        return alignCenterY;
    case childrenBottom:
        return alignBottom;
    default:
        return 0;
    }
}

}  // namespace VelViewFlags
