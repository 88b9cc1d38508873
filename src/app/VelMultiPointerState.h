// Pointer tracking where every record keeps its own last position instead
// of one shared by all (for several independent pointers).
#pragma once

#include <cstdint>
#include <vector>

#include "app/VelPointerState.h"

class VelMultiPointerRecord : public VelPointerRecord {
public:
    int32_t lastX() const { return lastPosition_.x(); }
    int32_t lastY() const { return lastPosition_.y(); }

private:
    friend class VelMultiPointerState;

    VelPoint2I lastPosition_;
};

class VelMultiPointerState {
public:
    explicit VelMultiPointerState(int32_t count = 1);

    // -1 for an index outside the records or a null point, else 0.
    // A press of a pressed record changes nothing, its last position included.
    int32_t press(uint32_t index, const VelPoint2I* point);
    int32_t release(uint32_t index, const VelPoint2I* point);
    int32_t move(uint32_t index, const VelPoint2I* point);

    uint8_t count() const { return static_cast<uint8_t>(records_.size()); }
    VelMultiPointerRecord* record(uint32_t index);
    int8_t isPressed(uint32_t index) const;
    int8_t pressedCount() const;
    void clearPressed();

private:
    VelMultiPointerRecord* checked(uint32_t index, const VelPoint2I* point);

    std::vector<VelMultiPointerRecord> records_;
};
