// A triangle in the plane with its point test (edges count as inside),
// for spawn areas and hit shapes.
#pragma once

#include "math/VelPoint.h"

struct VelTriangle2F {
    VelTriangle2F() = default;
    VelTriangle2F(float ax, float ay, float bx, float by, float cx, float cy)
        : a(ax, ay), b(bx, by), c(cx, cy)
    {
    }
    // Each corner copied when not null.
    VelTriangle2F(const VelPoint2F* pa, const VelPoint2F* pb, const VelPoint2F* pc)
    {
        a.set(pa);
        b.set(pb);
        c.set(pc);
    }

    void setZero()
    {
        a.setZero();
        b.setZero();
        c.setZero();
    }
    // Either winding; a point on an edge is inside.
    bool containsPoint(const VelPoint2F* p) const;

    VelPoint2F a;
    VelPoint2F b;
    VelPoint2F c;
};
