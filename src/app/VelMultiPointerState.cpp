/*
 * Tracks several pointers, each in a record that adds its own last position to the shared press,
 * move and release logic. Each call checks the index and the point, updates the record through the
 * base record methods, and stores the point as that record's last position. The record count is
 * normalised the same way as in VelPointerState.
 */
#include "app/VelMultiPointerState.h"

// The count keeps only its low byte, and 0 becomes 1, so 300 gives 44 records.
VelMultiPointerState::VelMultiPointerState(int32_t count) : records_(VelPointerState::recordCount(count))
{
}

VelMultiPointerRecord* VelMultiPointerState::record(uint32_t index)
{
    return index < records_.size() ? &records_[index] : nullptr;
}

VelMultiPointerRecord* VelMultiPointerState::checked(uint32_t index, const VelPoint2I* point)
{
    return point ? record(index) : nullptr;
}

int32_t VelMultiPointerState::press(uint32_t index, const VelPoint2I* point)
{
    VelMultiPointerRecord* r = checked(index, point);
    if (!r)
        return -1;
    // The base press returns false for an already pressed record, so only a fresh press moves the
    // last position.
    if (r->press(*point))
        r->lastPosition_ = *point;
    return 0;
}

int32_t VelMultiPointerState::release(uint32_t index, const VelPoint2I* point)
{
    VelMultiPointerRecord* r = checked(index, point);
    if (!r)
        return -1;
    // Release and move always store the point first, whatever state the record is in.
    r->lastPosition_ = *point;
    r->release();
    return 0;
}

int32_t VelMultiPointerState::move(uint32_t index, const VelPoint2I* point)
{
    VelMultiPointerRecord* r = checked(index, point);
    if (!r)
        return -1;
    r->lastPosition_ = *point;
    r->move(*point);
    return 0;
}

int8_t VelMultiPointerState::isPressed(uint32_t index) const
{
    // An index outside the records reads as not pressed.
    return index < records_.size() ? records_[index].isPressed() : 0;
}

int8_t VelMultiPointerState::pressedCount() const
{
    int8_t n = 0;
    for (const VelMultiPointerRecord& r : records_)
        n = static_cast<int8_t>(n + (r.isPressed() == 1 ? 1 : 0));
    return n;
}

void VelMultiPointerState::clearPressed()
{
    for (VelMultiPointerRecord& r : records_)
        r.clearPressed();
}
