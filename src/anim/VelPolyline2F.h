// A polyline of 2-D points with an optional bounding rectangle; the kind
// the stroke recorder produces, the strip renderer draws and the letter
// recogniser reads. Appends keep the tables current; setPoint, translate
// and scale leave them to updateTables.
#pragma once

#include <cstdint>
#include <memory>

#include "anim/VelPolyline.h"
#include "math/VelPoint.h"
#include "math/VelRect.h"

class VelPolylineLocator;

class VelPolyline2F : public VelPolyline {
public:
    // Room for 200 points.
    VelPolyline2F();
    // With flag 4 (TableBounds) a bounds rectangle; both tables exist after
    // the reserve whatever the flags.
    VelPolyline2F(uint32_t capacity, uint8_t flags);
    ~VelPolyline2F() override;

    // reserve (-1 when it fails), then the bounds with flag 4 (-2); 0.
    int32_t init(uint32_t capacity, uint8_t flags);

    int32_t numDimensions() const override;
    int32_t reserve(uint32_t count) override;
    int32_t grow() override;
    // Tables, points and bounds go.
    void clear() override;
    // Point i + 1 minus point i: 0; -1 without that segment or for null out.
    int32_t segmentVector(uint32_t i, VelPoint2F* out) const override;

    const VelPoint2F* points() const { return points_.get(); }
    const VelPoint2F* point(uint32_t i) const { return i < count_ ? &points_[i] : nullptr; }
    const VelPoint2F* lastPoint() const { return count_ > 0 ? &points_[count_ - 1] : nullptr; }
    const VelRectF* bounds() const { return bounds_.get(); }

    void setPoint(uint32_t i, const VelPoint2F* p);
    void setPoint(uint32_t i, float x, float y);
    // Grows when full; extends the bounds and the tables. 0; -1 for null;
    // -2 when no room can be made.
    int8_t appendPoint(float x, float y);
    int8_t appendPoint(const VelPoint2F* p);
    void translate(const VelPoint2F* offset);
    void scale(const VelPoint2F* factors);

    // 4 with bounds, + 2 with angles, + 1 with lengths.
    uint8_t tableFlags() const;
    // Recomputes the chosen tables (flags as TableFlags) from point first
    // over n points, later lengths shifted by the change: 0, or -1 when
    // first is past the points or n is 0.
    int32_t updateTables(uint8_t which, uint32_t first, uint32_t n);
    int32_t updateTables(uint32_t first, uint32_t n) { return updateTables(tableFlags(), first, n); }
    int32_t updateAllTables(uint8_t which) { return updateTables(which, 0, count_); }
    int32_t updateAllTables() { return updateTables(tableFlags(), 0, count_); }

    // The point at the locator's distance: the last point at or beyond the
    // total, else on the locator's segment (its start when the segment has
    // no length). 0; -1 for a null argument; -2 when the segment no longer
    // holds the distance.
    int32_t pointAtLocator(const VelPolylineLocator* locator, VelPoint2F* out) const;

    // The path file in its polyline form. Loading keeps (and refreshes) a
    // bounds rectangle the polyline had before.
    int32_t loadFromFile(const char* path);
    int8_t saveToFile(const char* path, bool formatted) const;

private:
    std::unique_ptr<VelPoint2F[]> points_;
    std::unique_ptr<VelRectF> bounds_;
};
