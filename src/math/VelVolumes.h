// Bounding volumes: VelBox3F (an axis-aligned box by its corners, the
// bounding box of meshes), VelCube3F (a box by centre and half extents,
// tested against the view frustum) and VelSphereF (a bounding or collision
// sphere, which subclasses may extend through setRadius).
#pragma once

#include "math/VelPoint.h"
#include "math/VelSize.h"

struct VelLine3F;

struct VelBox3F {
    VelBox3F() = default;
    VelBox3F(const VelPoint3F& min, const VelPoint3F& max) : min_(min), max_(max) {}
    VelBox3F(float minX, float minY, float minZ, float maxX, float maxY, float maxZ)
        : min_(minX, minY, minZ), max_(maxX, maxY, maxZ)
    {
    }

    void setZero()
    {
        min_.setZero();
        max_.setZero();
    }
    void set(const VelPoint3F& min, const VelPoint3F& max)
    {
        min_ = min;
        max_ = max;
    }
    const VelPoint3F* min() const { return &min_; }
    VelPoint3F* min() { return &min_; }
    const VelPoint3F* max() const { return &max_; }
    VelPoint3F* max() { return &max_; }
    VelPoint2F size2D() const { return {max_.x() - min_.x(), max_.y() - min_.y()}; }
    VelPoint3F size() const { return VelPoint3F::difference(max_, min_); }

    // The 12 edges as GL lines; leaves the vertex array enabled.
    void drawWireframe() const;

private:
    VelPoint3F min_{-1.0f, -1.0f, -1.0f};
    VelPoint3F max_{1.0f, 1.0f, 1.0f};
};

struct VelCube3F {
    VelCube3F() = default;
    // A null half size keeps the default.
    VelCube3F(const VelPoint3F& center, const VelSize3F* halfSize) : center_(center)
    {
        setHalfSize(halfSize);
    }
    VelCube3F(float x, float y, float z, float halfWidth, float halfHeight, float halfDepth)
        : center_(x, y, z), halfSize_(halfWidth, halfHeight, halfDepth)
    {
    }

    void setCenter(const VelPoint3F& c) { center_ = c; }
    void setCenter(float x, float y, float z) { center_.set(x, y, z); }
    void setCenterX(float v) { center_.setX(v); }
    void setCenterY(float v) { center_.setY(v); }
    void setCenterZ(float v) { center_.setZ(v); }
    void setHalfSize(const VelSize3F* s) { halfSize_.set(s); }
    void setHalfSize(float w, float h, float d) { halfSize_.set(w, h, d); }
    void setHalfWidth(float v) { halfSize_.setWidth(v); }
    void setHalfHeight(float v) { halfSize_.setHeight(v); }
    void setHalfDepth(float v) { halfSize_.setDepth(v); }
    // Whole sides: the half size becomes half of each.
    void setSize(const VelSize3F* s) { setSize(s->width(), s->height(), s->depth()); }
    void setSize(float w, float h, float d) { halfSize_.set(w * 0.5f, h * 0.5f, d * 0.5f); }
    void setWidth(float v) { halfSize_.setWidth(v * 0.5f); }
    void setHeight(float v) { halfSize_.setHeight(v * 0.5f); }
    void setDepth(float v) { halfSize_.setDepth(v * 0.5f); }

    VelPoint3F center() const { return center_; }
    float centerX() const { return center_.x(); }
    float centerY() const { return center_.y(); }
    float centerZ() const { return center_.z(); }
    VelSize3F halfSize() const { return halfSize_; }
    float halfWidth() const { return halfSize_.width(); }
    float halfHeight() const { return halfSize_.height(); }
    float halfDepth() const { return halfSize_.depth(); }
    float width() const { return halfSize_.width() * 2.0f; }
    float height() const { return halfSize_.height() * 2.0f; }
    float depth() const { return halfSize_.depth() * 2.0f; }
    VelSize3F size() const { return {width(), height(), depth()}; }

    // The 12 edges around the current origin (the centre is not applied);
    // leaves the vertex array enabled.
    void drawEdges() const;

private:
    VelPoint3F center_;
    VelSize3F halfSize_{0.5f, 0.5f, 0.5f};
};

class VelSphereF {
public:
    VelSphereF() = default;
    // Null gives the default.
    explicit VelSphereF(const VelSphereF* other) { set(other); }
    VelSphereF(const VelPoint3F* center, float radius) : radius_(radius)
    {
        center_.set(center);
    }
    VelSphereF(float x, float y, float z, float radius) : center_(x, y, z), radius_(radius) {}
    // The collision-sphere pair deletes spheres that may be subclasses.
    virtual ~VelSphereF() = default;

    virtual void setRadius(float r) { radius_ = r; }
    void setCenter(const VelPoint3F& c) { center_ = c; }
    void setCenter(float x, float y, float z) { center_.set(x, y, z); }
    void setCenterX(float v) { center_.setX(v); }
    void setCenterY(float v) { center_.setY(v); }
    void setCenterZ(float v) { center_.setZ(v); }
    // Copies centre and radius; null gives radius 0 at the origin.
    void set(const VelSphereF* other);

    const VelPoint3F* center() const { return &center_; }
    VelPoint3F* center() { return &center_; }
    // Null outputs are skipped.
    void getCenter(float* x, float* y, float* z) const;
    float centerX() const { return center_.x(); }
    float centerY() const { return center_.y(); }
    float centerZ() const { return center_.z(); }
    float radius() const { return radius_; }
    float radiusSquared() const { return radius_ * radius_; }

    // Touching spheres intersect; null arguments give false.
    bool intersectsSphere(const VelSphereF* other) const;
    bool containsPoint(const VelPoint3F* p) const;
    bool intersectsLine(const VelLine3F* line) const;
    bool intersectsSegment(const VelLine3F* line) const;
    // The direction scaled to the radius (the centre is not added).
    VelPoint3F surfaceOffset(const VelPoint3F* direction) const;

    // A wire sphere at the centre, for development views.
    void drawDebug() const;

private:
    VelPoint3F center_;
    float radius_ = 0.0f;
};
