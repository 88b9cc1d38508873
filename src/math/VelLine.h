// Segments: VelLine2F in the plane (with the intersection of the lines
// through two of them) and VelLine3F in space (rays for picking, tests
// against spheres). Plain values.
#pragma once

#include "math/VelPoint.h"

// A plane segment that holds its two ends by value, so copying a line copies both ends. The delta,
// length and intersection code in VelLine.cpp reads only these two fields.
struct VelLine2F {
    VelLine2F() = default;
    VelLine2F(float x1, float y1, float x2, float y2) : start_(x1, y1), end_(x2, y2) {}
    // Each end copied when not null.
    VelLine2F(const VelPoint2F* start, const VelPoint2F* end) { set(start, end); }

    void set(float x1, float y1, float x2, float y2)
    {
        start_.set(x1, y1);
        end_.set(x2, y2);
    }
    // The pointer constructor goes through here, so its null rule comes from VelPoint2F::set and
    // applies equally to setStart and setEnd.
    void set(const VelPoint2F* start, const VelPoint2F* end)
    {
        start_.set(start);
        end_.set(end);
    }
    void setStart(const VelPoint2F* p) { start_.set(p); }
    void setStart(float x, float y) { start_.set(x, y); }
    void setStartX(float v) { start_.setX(v); }
    void setStartY(float v) { start_.setY(v); }
    void setEnd(const VelPoint2F* p) { end_.set(p); }
    void setEnd(float x, float y) { end_.set(x, y); }
    void setEndX(float v) { end_.setX(v); }
    void setEndY(float v) { end_.setY(v); }
    float startX() const { return start_.x(); }
    float startY() const { return start_.y(); }
    float endX() const { return end_.x(); }
    float endY() const { return end_.y(); }

    // Absolute coordinate differences, never negative, so they say nothing about which way the
    // segment runs.
    float deltaX() const;
    float deltaY() const;
    float length() const;

    // The crossing of the two infinite lines (a vertical line takes the
    // slope 1e10). False, with out unchanged, for parallel lines or a null
    // argument.
    bool intersection(const VelLine2F* other, VelPoint2F* out) const;

private:
    VelPoint2F start_;
    VelPoint2F end_;
};

// A space segment by value. Unlike VelLine2F its setters take references, so there is no null
// case, and start() and end() hand out pointers into the object.
struct VelLine3F {
    VelLine3F() = default;
    VelLine3F(float x1, float y1, float z1, float x2, float y2, float z2)
        : start_(x1, y1, z1), end_(x2, y2, z2)
    {
    }
    VelLine3F(const VelPoint3F& start, const VelPoint3F& end) : start_(start), end_(end) {}

    void set(float x1, float y1, float z1, float x2, float y2, float z2)
    {
        start_.set(x1, y1, z1);
        end_.set(x2, y2, z2);
    }
    void set(const VelPoint3F& start, const VelPoint3F& end)
    {
        start_ = start;
        end_ = end;
    }
    void setStart(const VelPoint3F& p) { start_ = p; }
    void setStart(float x, float y, float z) { start_.set(x, y, z); }
    void setStartX(float v) { start_.setX(v); }
    void setStartY(float v) { start_.setY(v); }
    void setStartZ(float v) { start_.setZ(v); }
    void setEnd(const VelPoint3F& p) { end_ = p; }
    void setEnd(float x, float y, float z) { end_.set(x, y, z); }
    void setEndX(float v) { end_.setX(v); }
    void setEndY(float v) { end_.setY(v); }
    void setEndZ(float v) { end_.setZ(v); }
    // These point at the members themselves. They follow later set calls, writing through the
    // non-const form moves that end, and they dangle once the line is destroyed.
    const VelPoint3F* start() const { return &start_; }
    VelPoint3F* start() { return &start_; }
    const VelPoint3F* end() const { return &end_; }
    VelPoint3F* end() { return &end_; }
    float startX() const { return start_.x(); }
    float startY() const { return start_.y(); }
    float startZ() const { return start_.z(); }
    float endX() const { return end_.x(); }
    float endY() const { return end_.y(); }
    float endZ() const { return end_.z(); }

    // end - start
    VelPoint3F direction() const { return VelPoint3F::difference(end_, start_); }
    // Per-axis extents through VelPoint3F::distanceX and its siblings. Start (1,5,0) and end
    // (4,2,0) give 3 for both x and y.
    float deltaX() const { return end_.distanceX(start_); }
    float deltaY() const { return end_.distanceY(start_); }
    float deltaZ() const { return end_.distanceZ(start_); }
    // Both rebuild direction() on every call. lengthSquared orders segments the same way as
    // length, so it serves for comparisons.
    float length() const { return direction().length(); }
    float lengthSquared() const { return direction().lengthSquared(); }

private:
    VelPoint3F start_;
    VelPoint3F end_;
};
