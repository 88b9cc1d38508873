/*
 * Tests a point against the triangle by two signed areas taken relative to corner c, compared with
 * the whole triangle's signed area.
 */
#include "math/VelTriangle2F.h"

bool VelTriangle2F::containsPoint(const VelPoint2F* p) const
{
    if (!p)
        return false;
    const float px = p->x(), py = p->y();
    const float s = (px - c.x()) * (b.y() - c.y()) + (py - c.y()) * (c.x() - b.x());
    const float t = (c.y() - a.y()) * (px - c.x()) + (a.x() - c.x()) * (py - c.y());
    const float d = (a.x() - c.x()) * (b.y() - c.y()) + (a.y() - c.y()) * (c.x() - b.x());
    // d is twice the triangle's signed area, so a clockwise winding makes it negative and flips
    // every sign test; a=(0,0), b=(1,0), c=(0,1) gives d = 1.
    if (d < 0.0f)
        return s <= 0.0f && t <= 0.0f && s + t >= d;
    return s >= 0.0f && t >= 0.0f && s + t <= d;
}
