// Rectangles with the origin at the minimum corner: VelRectF is the frame
// type of views, sprites and viewports, VelRectI its integer twin. Every
// containment and overlap test includes the edges.
#pragma once

#include <cstdint>

#include "math/VelPoint.h"
#include "math/VelSize.h"

struct VelInsets4F;

// Data and the operations both rectangle types share.
template <typename D, typename P, typename S, typename T>
struct VelRectBase {
    VelRectBase() = default;
    VelRectBase(T x, T y, T width, T height) : origin_(x, y), size_(width, height) {}

    void setZero() { set(T(0), T(0), T(0), T(0)); }
    void set(T x, T y, T width, T height)
    {
        origin_.set(x, y);
        size_.set(width, height);
    }

    T x() const { return origin_.x(); }
    T y() const { return origin_.y(); }
    T width() const { return size_.width(); }
    T height() const { return size_.height(); }
    T minX() const { return x(); }
    T maxX() const { return T(x() + width()); }
    T minY() const { return y(); }
    T maxY() const { return T(y() + height()); }

    bool equals(const D* o) const { return o && origin_.equals(o->origin_) && size_.equals(o->size_); }

    bool containsPoint(T px, T py) const
    {
        return x() <= px && px <= maxX() && y() <= py && py <= maxY();
    }
    bool containsPoint(const P* p) const { return p && containsPoint(p->x(), p->y()); }
    bool containsRect(const D* o) const
    {
        return o && o->x() >= x() && o->maxX() <= maxX() && o->y() >= y() && o->maxY() <= maxY();
    }
    // Touching rectangles intersect.
    bool intersects(const D* o) const
    {
        return o && !(o->y() > maxY() || y() > o->maxY() || o->x() > maxX() || x() > o->maxX());
    }

    // The bounding rectangle of a and b: 0; a copy of the one given: 1;
    // zero when both are null: -1.
    int setUnion(const D* a, const D* b)
    {
        if (a && b) {
            const T left = a->x() < b->x() ? a->x() : b->x();
            const T top = a->y() < b->y() ? a->y() : b->y();
            const T right = a->maxX() > b->maxX() ? a->maxX() : b->maxX();
            const T bottom = a->maxY() > b->maxY() ? a->maxY() : b->maxY();
            set(left, top, T(right - left), T(bottom - top));
            return 0;
        }
        return copyEither(a, b);
    }
    // The overlap of a and b: 1; zero when they are disjoint: 0; a copy of
    // the one given: 1; zero when both are null: -1.
    int setIntersection(const D* a, const D* b)
    {
        if (a && b) {
            if (!a->intersects(b)) {
                setZero();
                return 0;
            }
            const T left = a->x() > b->x() ? a->x() : b->x();
            const T top = a->y() > b->y() ? a->y() : b->y();
            const T right = a->maxX() < b->maxX() ? a->maxX() : b->maxX();
            const T bottom = a->maxY() < b->maxY() ? a->maxY() : b->maxY();
            set(left, top, T(right - left), T(bottom - top));
            return 1;
        }
        return copyEither(a, b);
    }

protected:
    P origin_;
    S size_;

private:
    int copyEither(const D* a, const D* b)
    {
        const D* given = a ? a : b;
        if (!given) {
            setZero();
            return -1;
        }
        origin_ = given->origin_;
        size_ = given->size_;
        return 1;
    }
};

struct VelRectF : VelRectBase<VelRectF, VelPoint2F, VelSize2F, float> {
    using VelRectBase::containsPoint;
    using VelRectBase::set;
    using VelRectBase::VelRectBase;

    VelRectF() = default;
    VelRectF(const VelPoint2F* origin, const VelSize2F* size) { set(origin, size); }
    explicit VelRectF(const VelRectF* other) { set(other); }

    static VelRectF make(float x, float y, float width, float height) { return {x, y, width, height}; }
    static VelRectF zeroRect() { return {}; }

    // Each part is copied when its pointer is given.
    void set(const VelPoint2F* origin, const VelSize2F* size)
    {
        origin_.set(origin);
        size_.set(size);
    }
    void set(const VelRectF* other)
    {
        if (other)
            *this = *other;
    }
    void set(const VelRectF& other) { *this = other; }
    void setX(float x) { origin_.setX(x); }
    void setY(float y) { origin_.setY(y); }
    void setOrigin(float x, float y) { origin_.set(x, y); }
    void setWidth(float width) { size_.setWidth(width); }
    void setHeight(float height) { size_.setHeight(height); }
    void setSize(float width, float height) { size_.set(width, height); }
    void setSize(const VelSize2F* size) { size_.set(size); }

    VelPoint2F* origin() { return &origin_; }
    const VelPoint2F* origin() const { return &origin_; }
    VelSize2F* size() { return &size_; }
    const VelSize2F* size() const { return &size_; }
    // x + width / 2, or x when the width is 0 or negative.
    float centerX() const { return width() > 0.0f ? x() + width() * 0.5f : x(); }
    float centerY() const { return height() > 0.0f ? y() + height() * 0.5f : y(); }

    // Grows (expand) or shrinks (shrink) every edge by its inset.
    void expand(float left, float right, float top, float bottom);
    void expand(const VelInsets4F* insets);
    void shrink(float left, float right, float top, float bottom);
    void shrink(const VelInsets4F* insets);

    // The origin is (0, 0) and the size empty.
    bool isNull() const { return origin_.isZero() && size_.isEmpty(); }
    // Heap copy; null when memory is short.
    VelRectF* clone() const;

    bool equalsFloored(const VelRectF* other) const;
    bool equalsRounded(const VelRectF* other) const;

    // The plain test on the rectangle widened by the insets (null insets
    // give the plain test).
    bool containsPoint(const VelPoint2F* p, const VelInsets4F* insets) const;

    // Moves the edges out so the point lies inside; true when anything moved.
    bool extendToInclude(float px, float py);
    // -1 for null, else 1 when anything moved and 0 when not.
    int8_t extendToInclude(const VelPoint2F* p);
    // Centres this rectangle in outer (null leaves it unchanged).
    void centerIn(const VelRectF* outer);
};

struct VelRectI : VelRectBase<VelRectI, VelPoint2I, VelSize2I, int32_t> {
    using VelRectBase::VelRectBase;

    VelRectI() = default;

    // x + width / 2 (halving truncated toward zero), or x when the width is 0.
    int32_t centerX() const { return width() != 0 ? x() + width() / 2 : x(); }
    int32_t centerY() const { return height() != 0 ? y() + height() / 2 : y(); }
};
