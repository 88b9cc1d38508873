/*
 * Tracks press state per pointer in a record array whose size is fixed at construction. press,
 * move and release each go through checked first. checked answers -1 for a null point or an
 * out-of-range index, and otherwise stores the point as the last position. move works out delta
 * from the previous position and the offset from the press position. release zeroes every position
 * and keeps the former pressed state in wasPressed_, so a move after release measures its offset
 * from zero.
 */
#include "core/VelPointerState.h"

namespace {

// Only the low byte of count is used, and 0 becomes 1: 300 gives 44 records and 256 gives 1.
uint8_t recordCount(int32_t count)
{
    const auto low = static_cast<uint8_t>(count & 0xFF);
    return low == 0 ? 1 : low;
}

}  // namespace

VelPointerState::VelPointerState(int32_t count) : records_(recordCount(count))
{
}

VelPointerRecord* VelPointerState::record(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(records_.size()))
        return nullptr;
    return &records_[static_cast<size_t>(index)];
}

VelPointerRecord* VelPointerState::checked(int32_t index, const VelPoint2I* point)
{
    // lastPosition_ is updated even when press then ignores the call as a second press.
    VelPointerRecord* r = point ? record(index) : nullptr;
    if (r)
        lastPosition_ = *point;
    return r;
}

int32_t VelPointerState::press(int32_t index, const VelPoint2I* point)
{
    VelPointerRecord* r = checked(index, point);
    if (!r)
        return -1;
    if (r->pressed_)
        return 0;  // a second press keeps the first press position
    r->pressed_ = 1;
    r->wasPressed_ = 0;
    r->delta_ = VelPoint2I();
    r->position_ = *point;
    r->pressPosition_ = *point;
    r->offsetFromStart_ = VelPoint2I();
    return 0;
}

int32_t VelPointerState::release(int32_t index, const VelPoint2I* point)
{
    VelPointerRecord* r = checked(index, point);
    if (!r)
        return -1;
    r->wasPressed_ = r->pressed_;
    r->pressed_ = 0;
    r->delta_ = VelPoint2I();
    r->position_ = VelPoint2I();
    r->offsetFromStart_ = VelPoint2I();
    r->pressPosition_ = VelPoint2I();
    return 0;
}

int32_t VelPointerState::move(int32_t index, const VelPoint2I* point)
{
    VelPointerRecord* r = checked(index, point);
    if (!r)
        return -1;
    r->wasPressed_ = r->pressed_;
    // Example: position (10,20), then a move to (13,18), gives delta (3,-2).
    r->delta_ = VelPoint2I(point->x() - r->position_.x(), point->y() - r->position_.y());
    r->position_ = *point;
    r->offsetFromStart_ = VelPoint2I(point->x() - r->pressPosition_.x(), point->y() - r->pressPosition_.y());
    return 0;
}

int32_t VelPointerState::setLastPosition(const VelPoint2I* point)
{
    if (point)
        lastPosition_ = *point;
    return 0;
}

int8_t VelPointerState::isPressed(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(records_.size()))
        return 0;
    return static_cast<int8_t>(records_[static_cast<size_t>(index)].pressed_);
}

int8_t VelPointerState::pressedCount() const
{
    int8_t n = 0;
    for (const VelPointerRecord& r : records_)
        n = static_cast<int8_t>(n + (r.pressed_ == 1 ? 1 : 0));
    return n;
}

void VelPointerState::clearPressed()
{
    for (VelPointerRecord& r : records_) {
        r.pressed_ = 0;
        r.wasPressed_ = 0;
    }
}
