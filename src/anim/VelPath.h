// Base of every path kind (Bezier curves, polylines): a name and the
// capacity operations the concrete paths give meaning to.
#pragma once

#include <cstdint>
#include <memory>

#include "core/VelObject.h"

class VelPath : public VelObject {
public:
    enum Kind : int32_t {
        KindPlain = 0,
        KindPolyline = 1,
        KindBezier = 2,
    };

    VelPath() = default;
    ~VelPath() override;

    virtual int32_t numDimensions() const;
    virtual int32_t pathKind() const;
    // Room for exactly count points, the points held dropped.
    virtual int32_t reserve(uint32_t count);
    // Capacity enlarged by the growth step, the points kept.
    virtual int32_t grow();
    // Drops every point and table.
    virtual void clear();

    // The name, or null when there is none.
    const char* name() const { return name_.get(); }
    // A copy of the text; null deletes the name.
    void setName(const char* text);
    void clearName() { name_.reset(); }

protected:
    // The segment that holds distance d in a cumulative length table of
    // count entries: a guess from d's share of the total, then a short
    // scan. Counts below 3, d of 0 or below, and a guess that is not
    // finite give 0; d at or beyond the total gives count - 2.
    static uint32_t segmentIndexIn(const float* lengths, uint32_t count, float d);

private:
    std::unique_ptr<char[]> name_;
};
