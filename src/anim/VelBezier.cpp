/*
 * Manages the length table shared by Bezier paths. Reserve and grow replace the table with a
 * zeroed array, and any allocation failure ends in clear, which leaves no table and capacity 0.
 * The queries return 0 or false whenever the table is absent or the index lies outside count_, so
 * callers need no checks.
 */
#include "anim/VelBezier.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint32_t kDefaultCapacity = 200;

}  // namespace

VelBezier::VelBezier() : capacity_(kDefaultCapacity), growth_(kDefaultCapacity)
{
}

VelBezier::VelBezier(uint32_t capacity)
{
    init(capacity);
}

VelBezier::~VelBezier() = default;

int8_t VelBezier::init(uint32_t capacity)
{
    capacity_ = count_ = growth_ = 0;
    lengths_.reset();
    if (capacity <= 1)
        return -1;
    capacity_ = growth_ = capacity;
    return 0;
}

int32_t VelBezier::pathKind() const
{
    return KindBezier;
}

int32_t VelBezier::reserve(uint32_t count)
{
    lengths_.reset();
    count_ = 0;
    if (count > 0) {
        // Zeroed: a table read before the first length update gives 0.
        lengths_.reset(new (std::nothrow) float[count]());
        if (!lengths_) {
            clear();
            return -2;
        }
    }
    capacity_ = count;
    return 0;
}

int32_t VelBezier::grow()
{
    // Capacity 200 with growth 200 gives 400 entries: the first 200 are copied and the rest are 0.
    // The min bounds the copy should the sum wrap.
    const uint32_t size = capacity_ + growth_;
    std::unique_ptr<float[]> table(new (std::nothrow) float[size]());
    if (!table) {
        clear();
        return -2;
    }
    if (lengths_)
        std::copy(lengths_.get(), lengths_.get() + std::min(capacity_, size), table.get());
    lengths_ = std::move(table);
    capacity_ = size;
    return 0;
}

void VelBezier::clear()
{
    lengths_.reset();
    capacity_ = 0;
}

void VelBezier::releaseLengths()
{
    lengths_.reset();
    capacity_ = growth_ = 0;
}

float VelBezier::totalLength() const
{
    return lengths_ && count_ > 0 ? lengths_[count_ - 1] : 0.0f;
}

float VelBezier::lengthAt(uint32_t k) const
{
    return lengths_ && k < count_ ? lengths_[k] : 0.0f;
}

float VelBezier::segmentStart(uint32_t i) const
{
    return lengths_ && hasSegment(i) ? lengths_[i] : 0.0f;
}

float VelBezier::segmentLength(uint32_t i) const
{
    // With lengths {0, 3, 7}, segment 1 starts at 3 and is 4 long. isInSegment is half-open, so 3
    // lies in segment 1 and 7 lies in no segment.
    return lengths_ && hasSegment(i) ? lengths_[i + 1] - lengths_[i] : 0.0f;
}

bool VelBezier::isInSegment(uint32_t i, float d) const
{
    return lengths_ && hasSegment(i) && lengths_[i] <= d && d < lengths_[i + 1];
}
