// A cubic Bezier path's bookkeeping: node counts, capacity and a
// cumulative length table (lengths[k] is the curve length from node 0 to
// node k). Segment i joins node i to node i + 1. The table is only as
// current as the last length update of the concrete path.
#pragma once

#include <cstdint>
#include <memory>

#include "anim/VelPath.h"

class VelBezier : public VelPath {
public:
    // Capacity and growth 200, no table.
    VelBezier();
    // Every field 0; a capacity above 1 becomes capacity and growth.
    explicit VelBezier(uint32_t capacity);
    ~VelBezier() override;

    // As the constructor: 0, or -1 for a capacity of 1 or less (left 0).
    int8_t init(uint32_t capacity);

    int32_t pathKind() const override;
    // A table of count entries (none for 0), count 0: 0, or -2 after clear.
    int32_t reserve(uint32_t count) override;
    // The table enlarged by the growth step: 0, or -2 after clear.
    int32_t grow() override;
    // Frees the table; capacity 0, count and growth stay.
    void clear() override;

    uint32_t capacity() const { return capacity_; }
    uint32_t count() const { return count_; }
    uint32_t growth() const { return growth_; }
    void setGrowth(uint32_t growth) { growth_ = growth; }
    const float* lengths() const { return lengths_.get(); }
    // Frees the table; capacity and growth 0.
    void releaseLengths();

    float totalLength() const;
    float lengthAt(uint32_t k) const;
    float segmentStart(uint32_t i) const;
    float segmentLength(uint32_t i) const;
    bool isInSegment(uint32_t i, float d) const;
    uint32_t segmentCount() const { return count_ > 0 ? count_ - 1 : 0; }
    uint32_t segmentIndexAt(float d) const { return segmentIndexIn(lengths_.get(), count_, d); }

protected:
    bool hasSegment(uint32_t i) const { return count_ > 0 && i < count_ - 1; }

    uint32_t capacity_ = 0;
    uint32_t count_ = 0;
    uint32_t growth_ = 0;
    std::unique_ptr<float[]> lengths_;
};
