// What every polyline holds besides its points: a cumulative length table
// and the direction of each segment, both at the capacity of the points.
// Segment i joins point i to point i + 1.
#pragma once

#include <cstdint>
#include <memory>

#include "anim/VelPath.h"
#include "math/VelPoint.h"

class VelPolyline : public VelPath {
public:
    // Table flags of the constructors and the table updates.
    enum TableFlags : uint8_t {
        TableLengths = 1,
        TableAngles = 2,
        TableBounds = 4,
    };

    // Capacity and growth 200, no tables.
    VelPolyline();
    VelPolyline(uint32_t capacity, uint8_t flags);
    ~VelPolyline() override;

    // Every field 0 first; -1 for a capacity below 2 (left so); with flag
    // 1 a zeroed lengths table (-3 when it cannot be had), with flag 2 an
    // angles table (-4); then capacity = growth = the given one.
    int32_t init(uint32_t capacity, uint8_t flags);
    void releaseTables();

    int32_t pathKind() const override;
    int32_t reserve(uint32_t count) override;
    int32_t grow() override;
    // Frees the tables; capacity 0, the count is the subclass's to reset.
    void clear() override;
    // Kept for the operation table's layout: always -1.
    virtual int32_t reservedOperation();
    // Point i + 1 minus point i; -1 here.
    virtual int32_t segmentVector(uint32_t i, VelPoint2F* out) const;

    uint32_t count() const { return count_; }
    uint32_t capacity() const { return capacity_; }
    uint32_t growth() const { return growth_; }
    void setGrowth(uint32_t growth) { growth_ = growth; }
    const float* lengths() const { return lengths_.get(); }
    const float* angles() const { return angles_.get(); }

    float totalLength() const;
    float lengthAt(uint32_t k) const;
    float segmentStart(uint32_t i) const;
    float segmentLength(uint32_t i) const;
    // Direction of segment i in degrees, [0, 360).
    float angleAt(uint32_t i) const;
    bool isInSegment(uint32_t i, float d) const;
    uint32_t segmentCount() const { return count_ > 0 ? count_ - 1 : 0; }
    uint32_t segmentIndexAt(float d) const { return segmentIndexIn(lengths_.get(), count_, d); }

protected:
    bool hasSegment(uint32_t i) const { return count_ > 0 && i < count_ - 1; }

    uint32_t capacity_ = 0;
    uint32_t count_ = 0;
    uint32_t growth_ = 0;
    std::unique_ptr<float[]> lengths_;
    std::unique_ptr<float[]> angles_;
};
