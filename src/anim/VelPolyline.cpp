/*
 * Maintains the two per-point tables shared by polylines of any dimension: the running length up
 * to each point and the direction of each segment. init allocates only the tables its flags name.
 * reserve and grow always allocate both, zero-filled, at the new capacity, and subclasses then
 * size their own point storage to match. The read accessors check that the table exists and that
 * the index is in range, and answer 0 on any miss.
 */
#include "anim/VelPolyline.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kDefaultCapacity = 200;

// A copy of the first keep entries of old in a new table of size entries.
std::unique_ptr<float[]> grownTable(const float* old, uint32_t keep, uint32_t size)
{
    std::unique_ptr<float[]> table(new (std::nothrow) float[size]());
    if (table && old)
        std::copy(old, old + std::min(keep, size), table.get());
    return table;
}

}  // namespace

VelPolyline::VelPolyline() : capacity_(kDefaultCapacity), growth_(kDefaultCapacity)
{
}

VelPolyline::VelPolyline(uint32_t capacity, uint8_t flags)
{
    init(capacity, flags);
}

VelPolyline::~VelPolyline() = default;

int32_t VelPolyline::init(uint32_t capacity, uint8_t flags)
{
    capacity_ = count_ = growth_ = 0;
    lengths_.reset();
    angles_.reset();
    if (capacity < 2)
        return -1;
    if (flags & TableLengths) {
        lengths_.reset(new (std::nothrow) float[capacity]());
        if (!lengths_) {
            releaseTables();
            return -3;
        }
    }
    if (flags & TableAngles) {
        angles_.reset(new (std::nothrow) float[capacity]());
        if (!angles_) {
            releaseTables();
            return -4;
        }
    }
    capacity_ = growth_ = capacity;
    return 0;
}

void VelPolyline::releaseTables()
{
    lengths_.reset();
    angles_.reset();
    capacity_ = growth_ = 0;
}

int32_t VelPolyline::pathKind() const
{
    return KindPolyline;
}

// A count of 0 leaves both tables absent and capacity 0 but still answers 0. Any allocation
// failure clears everything and answers -2.
int32_t VelPolyline::reserve(uint32_t count)
{
    lengths_.reset();
    angles_.reset();
    count_ = 0;
    if (count > 0) {
        lengths_.reset(new (std::nothrow) float[count]());
        angles_.reset(new (std::nothrow) float[count]());
        if (!lengths_ || !angles_) {
            clear();
            return -2;
        }
    }
    capacity_ = count;
    return 0;
}

int32_t VelPolyline::grow()
{
    // With growth 0 the size is unchanged, so the tables are reallocated at the same capacity and
    // the call succeeds.
    const uint32_t size = capacity_ + growth_;
    std::unique_ptr<float[]> lengths = grownTable(lengths_.get(), capacity_, size);
    std::unique_ptr<float[]> angles = grownTable(angles_.get(), capacity_, size);
    // On failure, clear drops the old tables as well, so the polyline is left with no tables at
    // all.
    if (!lengths || !angles) {
        clear();
        return -2;
    }
    lengths_ = std::move(lengths);
    angles_ = std::move(angles);
    capacity_ = size;
    return 0;
}

void VelPolyline::clear()
{
    lengths_.reset();
    angles_.reset();
    capacity_ = 0;
}

int32_t VelPolyline::reservedOperation()
{
    return -1;
}

int32_t VelPolyline::segmentVector(uint32_t, VelPoint2F*) const
{
    return -1;
}

float VelPolyline::totalLength() const
{
    // lengths_[k] is the distance along the polyline up to point k. For example, entries {0, 3, 7}
    // give totalLength 7 and segmentLength(1) = 4.
    return lengths_ && count_ > 0 ? lengths_[count_ - 1] : 0.0f;
}

float VelPolyline::lengthAt(uint32_t k) const
{
    return lengths_ && k < count_ ? lengths_[k] : 0.0f;
}

float VelPolyline::segmentStart(uint32_t i) const
{
    return lengths_ && hasSegment(i) ? lengths_[i] : 0.0f;
}

float VelPolyline::segmentLength(uint32_t i) const
{
    return lengths_ && hasSegment(i) ? lengths_[i + 1] - lengths_[i] : 0.0f;
}

float VelPolyline::angleAt(uint32_t i) const
{
    return angles_ && hasSegment(i) ? angles_[i] : 0.0f;
}

bool VelPolyline::isInSegment(uint32_t i, float d) const
{
    // Half-open: with lengths {0, 3, 7}, d = 3 lies in segment 1, not segment 0, and d = 7 lies in
    // no segment.
    return lengths_ && hasSegment(i) && lengths_[i] <= d && d < lengths_[i + 1];
}
