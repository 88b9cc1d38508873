// One triangle of a mesh taken out for geometric queries: its corners and
// lazily computed normal, plane distance, centroid and bounding radius,
// with plane distances, line and segment intersections, point-in-triangle
// hits of lines and segments (picking) and triangle overlap. A plain
// value; the queries update the caches, so most of them are not const.
#pragma once

#include <cstdint>

#include "math/VelPoint.h"

class VelFace3F {
public:
    // Which derived values are valid, and whether the corners are set.
    enum Flags : uint8_t {
        PlaneValid = 1,
        NormalValid = 2,
        RadiusValid = 4,
        CentroidValid = 8,
        CornersSet = 16,
    };

    VelFace3F() = default;
    VelFace3F(const VelPoint3F& p0, const VelPoint3F& p1, const VelPoint3F& p2);
    // The normal is taken as valid.
    VelFace3F(const VelPoint3F& p0, const VelPoint3F& p1, const VelPoint3F& p2,
              const VelPoint3F& normal);
    // Computes the other face's normal first, then copies; null gives the
    // default.
    explicit VelFace3F(VelFace3F* other);

    // Index above 2 does nothing. Every corner change makes all derived
    // values stale.
    void setPoint(uint32_t index, const VelPoint3F& p);
    void setPoint(uint32_t index, float x, float y, float z);
    void setPointXY(uint32_t index, float x, float y);
    void setPoints(const VelPoint3F& p0, const VelPoint3F& p1, const VelPoint3F& p2);
    void setPoints(float x0, float y0, float z0, float x1, float y1, float z1, float x2, float y2,
                   float z2);
    // The other's corners when it has them; null does nothing.
    void setPoints(const VelFace3F* other);

    // Null (or 0) for an index above 2 or before the corners are set.
    const VelPoint3F* point(uint32_t index) const;
    float pointX(uint32_t index) const;
    float pointY(uint32_t index) const;
    float pointZ(uint32_t index) const;
    uint8_t flags() const { return flags_; }

    // Both keep the derived values as they are.
    void translate(const VelPoint3F& v);
    void moveAlongNormal(float distance);

    void setNormal(const VelPoint3F& n);
    void setNormal(float x, float y, float z);
    // (p1 - p0) x (p2 - p0) when not valid.
    void computeNormal(bool normalize);
    // The normalised normal, computed when needed.
    const VelPoint3F* normal();
    void invalidateNormal() { flags_ &= uint8_t(~NormalValid); }
    void invalidatePlane() { flags_ &= uint8_t(~PlaneValid); }
    void invalidateRadius() { flags_ &= uint8_t(~RadiusValid); }
    void invalidateCentroid() { flags_ &= uint8_t(~CentroidValid); }

    void setPlaneDistance(float d);
    void computePlaneDistance();
    // -dot(p0, normal)
    float planeDistance();
    // dot(normal, p) + plane distance: positive on the normal's side.
    float signedDistance(const VelPoint3F* p);
    static float signedDistance(const VelPoint3F* normal, const VelPoint3F* p, float d);

    void computeCentroid();
    void computeRadius();
    const VelPoint3F* centroid();
    // The largest distance from the centroid to a corner.
    float radius();

    // Exchanges p1 and p2, turning the normal round.
    void flip();

    // The plane through corner i that contains the edge i-j and stands on
    // the face, facing outward for a counter-clockwise face; written as
    // out's normal and plane distance. -1 for bad indexes or a null out.
    int edgePlane(VelFace3F* out, uint32_t i, uint32_t j);
    // The same through a and b; -1 when they are equal.
    int edgePlaneThrough(VelFace3F* out, const VelPoint3F* a, const VelPoint3F* b);
    int edgePlaneNormal(VelPoint3F* outNormal, float* outD, const VelPoint3F* a,
                        const VelPoint3F* b);
    int edgePlaneNormal(VelPoint3F* outNormal, float* outD, uint32_t i, uint32_t j);

    // The infinite line through a and b against the face's plane (not the
    // triangle); false when nearly parallel. hit may be null.
    bool intersectLine(const VelPoint3F* a, const VelPoint3F* b, VelPoint3F* hit);
    // The same unless both ends lie strictly on one side.
    bool intersectSegment(const VelPoint3F* a, const VelPoint3F* b, VelPoint3F* hit);
    // Whether the segment (or the infinite line) crosses the triangle
    // itself; a crossing exactly on an edge is no hit. hit may be null and
    // is written only on a hit.
    bool segmentHitsTriangle(const VelPoint3F* a, const VelPoint3F* b, VelPoint3F* hit);
    bool lineHitsTriangle(const VelPoint3F* a, const VelPoint3F* b, VelPoint3F* hit);
    // Whether the triangle of three consecutive points meets this one.
    bool intersectsTriangle(const VelPoint3F* t);

private:
    bool hitsTriangle(const VelPoint3F* a, const VelPoint3F* b, VelPoint3F* hit);
    VelPoint3F& corner(uint32_t i) { return i == 0 ? p0_ : i == 1 ? p1_ : p2_; }

    VelPoint3F p0_;
    VelPoint3F p1_;
    VelPoint3F p2_;
    VelPoint3F normal_;
    VelPoint3F centroid_;
    float radius_ = 0.0f;
    float planeD_ = 0.0f;
    uint8_t flags_ = 0;
};
