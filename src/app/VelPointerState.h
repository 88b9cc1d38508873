// The application's pointer tracking: one record per button with the
// movement of the last event, the offset from the press position and the
// pressed state before and after the last event, plus the last position
// reported by any event.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "math/VelPoint.h"

class VelPointerRecord {
public:
    const VelPoint2I* delta() const { return &delta_; }
    const VelPoint2I* offsetFromStart() const { return &offsetFromStart_; }
    int32_t deltaX() const { return delta_.x(); }
    int32_t deltaY() const { return delta_.y(); }
    int32_t offsetX() const { return offsetFromStart_.x(); }
    int32_t offsetY() const { return offsetFromStart_.y(); }
    int8_t isPressed() const { return static_cast<int8_t>(pressed_); }
    bool justPressed() const { return pressed_ == 1 && wasPressed_ == 0; }
    bool justReleased() const { return pressed_ == 0 && wasPressed_ == 1; }
    // The offset from the press reaches dx horizontally or dy vertically.
    bool movedAtLeast(int32_t dx, int32_t dy) const
    {
        return std::abs(offsetFromStart_.x()) >= dx || std::abs(offsetFromStart_.y()) >= dy;
    }

private:
    friend class VelPointerState;
    friend class VelMultiPointerState;

    // The record's side of a press, release and move.
    bool press(const VelPoint2I& point);
    void release();
    void move(const VelPoint2I& point);
    void clearPressed()
    {
        pressed_ = 0;
        wasPressed_ = 0;
    }

    VelPoint2I delta_;
    VelPoint2I position_;
    VelPoint2I offsetFromStart_;
    VelPoint2I pressPosition_;
    uint8_t pressed_ = 0;
    uint8_t wasPressed_ = 0;
};

class VelPointerState {
public:
    // count records (its low 8 bits; none becomes one).
    explicit VelPointerState(int32_t count = 1);

    // Each answers -1 for an index outside the records or a null point,
    // else 0, and stores the point as the last position.
    int32_t press(int32_t index, const VelPoint2I* point);
    int32_t release(int32_t index, const VelPoint2I* point);
    int32_t move(int32_t index, const VelPoint2I* point);

    int32_t setLastPosition(const VelPoint2I* point);
    const VelPoint2I* lastPosition() const { return &lastPosition_; }
    int32_t lastX() const { return lastPosition_.x(); }
    int32_t lastY() const { return lastPosition_.y(); }

    uint8_t count() const { return static_cast<uint8_t>(records_.size()); }
    // The records made for a constructor argument: its low byte, at least 1.
    static uint8_t recordCount(int32_t count);
    VelPointerRecord* record(int32_t index);
    int8_t isPressed(int32_t index) const;
    int8_t pressedCount() const;
    void clearPressed();

private:
    VelPointerRecord* checked(int32_t index, const VelPoint2I* point);

    VelPoint2I lastPosition_;
    std::vector<VelPointerRecord> records_;
};
