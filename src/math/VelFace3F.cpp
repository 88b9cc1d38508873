/*
 * Holds a triangle face with derived values that are computed lazily and cached: normal, plane
 * distance, centroid and bounding radius, each guarded by a bit in flags_. Getters such as
 * normal(), planeDistance(), centroid() and radius() compute on demand and set their bit. setPoint
 * and setPoints reset flags_ to CornersSet alone, so the cached values are rebuilt on next use.
 * The intersection methods build on one another: signed distance to the plane, then the line-plane
 * hit, then three edge planes that decide whether the hit lies inside the triangle.
 */
#include "math/VelFace3F.h"

#include <algorithm>
#include <cmath>

VelFace3F::VelFace3F(const VelPoint3F& p0, const VelPoint3F& p1, const VelPoint3F& p2)
    : p0_(p0), p1_(p1), p2_(p2), flags_(CornersSet)
{
}

VelFace3F::VelFace3F(const VelPoint3F& p0, const VelPoint3F& p1, const VelPoint3F& p2,
                     const VelPoint3F& normal)
    : p0_(p0), p1_(p1), p2_(p2), normal_(normal), flags_(CornersSet | NormalValid)
{
}

// A null other returns before anything is copied. Otherwise the source's normal is computed and
// normalized first, so the copy always carries NormalValid; that updates other's cache, which is
// why other is not const.
VelFace3F::VelFace3F(VelFace3F* other)
{
    if (!other)
        return;
    if (other->flags_ & CornersSet) {
        p0_ = other->p0_;
        p1_ = other->p1_;
        p2_ = other->p2_;
    }
    other->computeNormal(true);
    normal_ = other->normal_;
    centroid_ = other->centroid_;
    radius_ = other->radius_;
    planeD_ = other->planeD_;
    flags_ = other->flags_;
}

void VelFace3F::setPoint(uint32_t index, const VelPoint3F& p)
{
    // Indices above 2 are ignored.
    if (index > 2)
        return;
    corner(index) = p;
    // Assigning CornersSet alone clears NormalValid, PlaneValid, CentroidValid and RadiusValid, so
    // every cached value is recomputed on next use.
    flags_ = CornersSet;
}

void VelFace3F::setPoint(uint32_t index, float x, float y, float z)
{
    setPoint(index, VelPoint3F(x, y, z));
}

void VelFace3F::setPointXY(uint32_t index, float x, float y)
{
    if (index > 2)
        return;
    corner(index).setXY(x, y);
    flags_ = CornersSet;
}

void VelFace3F::setPoints(const VelPoint3F& p0, const VelPoint3F& p1, const VelPoint3F& p2)
{
    p0_ = p0;
    p1_ = p1;
    p2_ = p2;
    flags_ = CornersSet;
}

void VelFace3F::setPoints(float x0, float y0, float z0, float x1, float y1, float z1, float x2,
                          float y2, float z2)
{
    setPoints(VelPoint3F(x0, y0, z0), VelPoint3F(x1, y1, z1), VelPoint3F(x2, y2, z2));
}

void VelFace3F::setPoints(const VelFace3F* other)
{
    if (!other)
        return;
    if (other->flags_ & CornersSet) {
        p0_ = other->p0_;
        p1_ = other->p1_;
        p2_ = other->p2_;
    }
    flags_ = CornersSet;
}

const VelPoint3F* VelFace3F::point(uint32_t index) const
{
    // Null until corners have been set, in which case pointX, pointY and pointZ read 0.
    if (index > 2 || !(flags_ & CornersSet))
        return nullptr;
    return index == 0 ? &p0_ : index == 1 ? &p1_ : &p2_;
}

float VelFace3F::pointX(uint32_t index) const
{
    const VelPoint3F* p = point(index);
    return p ? p->x() : 0.0f;
}

float VelFace3F::pointY(uint32_t index) const
{
    const VelPoint3F* p = point(index);
    return p ? p->y() : 0.0f;
}

float VelFace3F::pointZ(uint32_t index) const
{
    const VelPoint3F* p = point(index);
    return p ? p->z() : 0.0f;
}

void VelFace3F::translate(const VelPoint3F& v)
{
    p0_.add(v);
    p1_.add(v);
    p2_.add(v);
}

void VelFace3F::moveAlongNormal(float distance)
{
    // normal() computes a unit normal when none is cached; a normal set through setNormal is used
    // as stored.
    translate(VelPoint3F::product(*normal(), distance));
}

void VelFace3F::setNormal(const VelPoint3F& n)
{
    // An equal normal keeps the cached plane distance. A different one drops PlaneValid, because d
    // depends on the normal.
    if ((flags_ & NormalValid) && normal_.equals(n))
        return;
    normal_ = n;
    flags_ = uint8_t((flags_ | NormalValid) & ~PlaneValid);
}

void VelFace3F::setNormal(float x, float y, float z) { setNormal(VelPoint3F(x, y, z)); }

void VelFace3F::computeNormal(bool normalize)
{
    // An already valid normal returns early, so normalize has no effect on a cached normal.
    if (flags_ & NormalValid)
        return;
    // (p1 - p0) × (p2 - p0): p0 = (0,0,0), p1 = (1,0,0) and p2 = (0,1,0) give (0,0,1).
    normal_ = VelPoint3F::difference(p1_, p0_).cross(VelPoint3F::difference(p2_, p0_));
    if (normalize)
        normal_.normalize();
    flags_ = uint8_t((flags_ | NormalValid) & ~PlaneValid);
}

const VelPoint3F* VelFace3F::normal()
{
    computeNormal(true);
    return &normal_;
}

void VelFace3F::setPlaneDistance(float d)
{
    if ((flags_ & PlaneValid) && planeD_ == d)
        return;
    planeD_ = d;
    flags_ |= PlaneValid;
}

void VelFace3F::computePlaneDistance()
{
    if (flags_ & PlaneValid)
        return;
    // d = -p0·n makes n·p + d zero for every point of the plane: with normal (0,0,1) and p0 at z =
    // 2, d is -2.
    planeD_ = -p0_.dot(*normal());
    flags_ |= PlaneValid;
}

float VelFace3F::planeDistance()
{
    computePlaneDistance();
    return planeD_;
}

float VelFace3F::signedDistance(const VelPoint3F* p)
{
    const float d = planeDistance();
    return signedDistance(normal(), p, d);
}

// Positive on the side the normal points to, and 0 when either pointer is null.
float VelFace3F::signedDistance(const VelPoint3F* normal, const VelPoint3F* p, float d)
{
    return normal && p ? normal->dot(*p) + d : 0.0f;
}

void VelFace3F::computeCentroid()
{
    // Without corners the centroid keeps its old value and its bit stays clear.
    if ((flags_ & CentroidValid) || !(flags_ & CornersSet))
        return;
    centroid_ = VelPoint3F::quotient(VelPoint3F::sum(VelPoint3F::sum(p0_, p1_), p2_), 3.0f);
    flags_ |= CentroidValid;
}

void VelFace3F::computeRadius()
{
    if (flags_ & RadiusValid)
        return;
    computeCentroid();
    // Takes the largest squared distance and then a single square root, giving the radius of a
    // sphere around the centroid that holds all three corners.
    const float d = std::max({centroid_.distanceSquared(p0_), centroid_.distanceSquared(p1_),
                              centroid_.distanceSquared(p2_)});
    radius_ = std::sqrt(d);
    flags_ |= RadiusValid;
}

const VelPoint3F* VelFace3F::centroid()
{
    computeCentroid();
    return &centroid_;
}

float VelFace3F::radius()
{
    computeRadius();
    return radius_;
}

void VelFace3F::flip()
{
    // Swapping two corners reverses the winding. A cached normal is recomputed so that it flips;
    // an uncached one is left for later.
    std::swap(p1_, p2_);
    if (flags_ & NormalValid) {
        invalidateNormal();
        computeNormal(true);
    }
}

int VelFace3F::edgePlaneNormal(VelPoint3F* outNormal, float* outD, const VelPoint3F* a,
                               const VelPoint3F* b)
{
    // Returns -1 for a null argument or a zero-length edge, which has no direction.
    if (!outNormal || !outD || !a || !b || a->equals(*b))
        return -1;
    // (a - b) × face normal lies in the face plane and is perpendicular to the edge, so the plane
    // through a with this normal contains the edge and stands upright on the face.
    VelPoint3F n = VelPoint3F::difference(*a, *b).cross(*normal());
    n.normalize();
    *outNormal = n;
    *outD = -a->dot(n);
    return 0;
}

int VelFace3F::edgePlaneNormal(VelPoint3F* outNormal, float* outD, uint32_t i, uint32_t j)
{
    if (i == j || i > 2 || j > 2)
        return -1;
    return edgePlaneNormal(outNormal, outD, &corner(i), &corner(j));
}

int VelFace3F::edgePlaneThrough(VelFace3F* out, const VelPoint3F* a, const VelPoint3F* b)
{
    if (!out)
        return -1;
    VelPoint3F n;
    float d = 0.0f;
    if (edgePlaneNormal(&n, &d, a, b) != 0)
        return -1;
    // Clearing the normal bit first makes setNormal always store n and drop PlaneValid, so the
    // setPlaneDistance call that follows always writes d.
    out->invalidateNormal();
    out->setNormal(n);
    out->setPlaneDistance(d);
    return 0;
}

int VelFace3F::edgePlane(VelFace3F* out, uint32_t i, uint32_t j)
{
    if (i == j || i > 2 || j > 2 || !out)
        return -1;
    VelPoint3F n = VelPoint3F::difference(corner(i), corner(j)).cross(*normal());
    n.normalize();
    out->invalidateNormal();
    out->setNormal(n);
    out->setPlaneDistance(-corner(i).dot(n));
    return 0;
}

bool VelFace3F::intersectLine(const VelPoint3F* a, const VelPoint3F* b, VelPoint3F* hit)
{
    if (!a || !b)
        return false;
    // ab points from b to a. along is the normal's component along ab; below 0.001 in size the
    // line counts as parallel to the plane and gives no hit.
    const VelPoint3F ab = VelPoint3F::difference(*a, *b);
    const float along = normal()->dot(ab);
    if (std::fabs(along) < 0.001f)
        return false;
    // t solves n·(b - t·ab) + d = 0. For the plane z = 0 with a = (0,0,1) and b = (0,0,-1): ab =
    // (0,0,2), along = 2, t = -0.5, and the hit is (0,0,0).
    const float t = (normal_.dot(*b) + planeDistance()) / along;
    if (hit)
        *hit = VelPoint3F::difference(*b, VelPoint3F::product(ab, t));
    return true;
}

bool VelFace3F::intersectSegment(const VelPoint3F* a, const VelPoint3F* b, VelPoint3F* hit)
{
    // Endpoints strictly on the same side give a positive product and no hit; an endpoint on the
    // plane gives 0 and goes on.
    if (!a || !b || signedDistance(a) * signedDistance(b) > 0.0f)
        return false;
    return intersectLine(a, b, hit);
}

bool VelFace3F::hitsTriangle(const VelPoint3F* a, const VelPoint3F* b, VelPoint3F* hit)
{
    VelPoint3F p;
    if (!intersectLine(a, b, &p))
        return false;
    VelFace3F edges[3];
    edgePlane(&edges[0], 0, 1);
    edgePlane(&edges[1], 1, 2);
    edgePlane(&edges[2], 2, 0);
    const float d0 = edges[0].signedDistance(&p);
    const float d1 = edges[1].signedDistance(&p);
    const float d2 = edges[2].signedDistance(&p);
    // The point is inside when it lies on the same side of all three edge planes, for either
    // winding. A point exactly on an edge plane gives 0 and counts as outside.
    const bool inside = (d0 < 0.0f && d1 < 0.0f && d2 < 0.0f) || (d0 > 0.0f && d1 > 0.0f && d2 > 0.0f);
    if (inside && hit)
        *hit = p;
    return inside;
}

bool VelFace3F::segmentHitsTriangle(const VelPoint3F* a, const VelPoint3F* b, VelPoint3F* hit)
{
    if (!a || !b || signedDistance(a) * signedDistance(b) > 0.0f)
        return false;
    return hitsTriangle(a, b, hit);
}

bool VelFace3F::lineHitsTriangle(const VelPoint3F* a, const VelPoint3F* b, VelPoint3F* hit)
{
    return a && b && hitsTriangle(a, b, hit);
}

bool VelFace3F::intersectsTriangle(const VelPoint3F* t)
{
    if (!t)
        return false;
    const float d0 = signedDistance(&t[0]);
    const float d1 = signedDistance(&t[1]);
    const float d2 = signedDistance(&t[2]);
    // If all three corners of t are on one side of this plane, t cannot cross it; a corner exactly
    // on the plane counts with the non-negative side.
    if ((d0 < 0.0f && d1 < 0.0f && d2 < 0.0f) || (d0 >= 0.0f && d1 >= 0.0f && d2 >= 0.0f))
        return false;
    // Otherwise at least one edge of t crosses the plane, and each edge is tested against this
    // triangle's interior. t must point to three consecutive points.
    return segmentHitsTriangle(&t[0], &t[1], nullptr) || segmentHitsTriangle(&t[1], &t[2], nullptr) ||
           segmentHitsTriangle(&t[2], &t[0], nullptr);
}
