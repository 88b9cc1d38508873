/*
 * Each record holds one pointer's pressed flag, its position, its movement since the last event
 * and its offset from where the press began. The state owns a fixed number of records. It checks
 * each call's index and point, stores the accepted point as a single last position shared by all
 * records, and then passes the event to the record.
 */
#include "app/VelPointerState.h"

bool VelPointerRecord::press(const VelPoint2I& point)
{
    if (pressed_)
        return false;  // a second press keeps the first press position
    pressed_ = 1;
    // A fresh press clears the earlier pressed flag and starts delta and offset from zero at the
    // press point.
    wasPressed_ = 0;
    delta_ = VelPoint2I();
    position_ = point;
    pressPosition_ = point;
    offsetFromStart_ = VelPoint2I();
    return true;
}

void VelPointerRecord::release()
{
    // Keeps the pressed value from just before the release, then zeroes every position of the
    // record.
    wasPressed_ = pressed_;
    pressed_ = 0;
    delta_ = VelPoint2I();
    position_ = VelPoint2I();
    offsetFromStart_ = VelPoint2I();
    pressPosition_ = VelPoint2I();
}

void VelPointerRecord::move(const VelPoint2I& point)
{
    wasPressed_ = pressed_;
    // From position (10,10), a move to (13,7) gives delta (3,-3); with the press at (5,5), the
    // offset becomes (8,2).
    delta_ = VelPoint2I(point.x() - position_.x(), point.y() - position_.y());
    position_ = point;
    offsetFromStart_ = VelPoint2I(point.x() - pressPosition_.x(), point.y() - pressPosition_.y());
}

VelPointerState::VelPointerState(int32_t count) : records_(recordCount(count))
{
}

uint8_t VelPointerState::recordCount(int32_t count)
{
    // Only the low byte is used, and 0 becomes 1: 256 gives 1 record and 300 gives 44.
    const auto low = static_cast<uint8_t>(count & 0xFF);
    return low == 0 ? 1 : low;
}

VelPointerRecord* VelPointerState::record(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(records_.size()))
        return nullptr;
    return &records_[static_cast<size_t>(index)];
}

VelPointerRecord* VelPointerState::checked(int32_t index, const VelPoint2I* point)
{
    // The shared last position changes only for accepted calls, and before the record itself
    // changes.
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
    // The press result is ignored, so a second press still updates the shared last position.
    r->press(*point);
    return 0;
}

int32_t VelPointerState::release(int32_t index, const VelPoint2I* point)
{
    VelPointerRecord* r = checked(index, point);
    if (!r)
        return -1;
    r->release();
    return 0;
}

int32_t VelPointerState::move(int32_t index, const VelPoint2I* point)
{
    VelPointerRecord* r = checked(index, point);
    if (!r)
        return -1;
    r->move(*point);
    return 0;
}

int32_t VelPointerState::setLastPosition(const VelPoint2I* point)
{
    if (point)
        lastPosition_ = *point;
    // Null is ignored and 0 is returned in every case.
    return 0;
}

int8_t VelPointerState::isPressed(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(records_.size()))
        return 0;
    // An index outside the records reads as not pressed.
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
    for (VelPointerRecord& r : records_)
        r.clearPressed();
}
