// A point swinging along a circular arc: `from` turned about the axis
// from x to by the angle the progress has run (its position, in radians).
// The ends are normalised and scaled by the radius; a full turn has no end
// point and ends where it began, and its range cannot be changed.
#pragma once

#include <cstdint>

#include "anim/VelProgress.h"
#include "math/VelPoint.h"

class VelPoint3FArcTrans : public VelPoint3F {
public:
    VelPoint3FArcTrans() : VelPoint3FArcTrans(nullptr, nullptr, false, 1, 0, 0.0f) {}
    // Null ends are the zero point; parallel ends give the zero axis, about
    // which nothing turns.
    VelPoint3FArcTrans(const VelPoint3F* from, const VelPoint3F* to, bool fullTurn, uint16_t loops, uint8_t flags,
                       float radius);
    VelPoint3FArcTrans(const VelPoint3FArcTrans&) = delete;
    VelPoint3FArcTrans& operator=(const VelPoint3FArcTrans&) = delete;

    int8_t update(float dt) { return refreshed(progress_.update(dt)); }
    int8_t step(float delta) { return refreshed(progress_.step(delta)); }
    int8_t setPosition(float position) { return refreshed(progress_.setPosition(position)); }
    int8_t setFraction(float f) { return refreshed(progress_.setFraction(f)); }
    void refresh() { set(turned(progress_.position())); }
    void reset();
    void toEnd();
    void finish();
    void stopHere();
    // New ends, used as given (neither normalised nor scaled, the axis
    // kept), under the same fraction. A null from is the current value, a
    // null to keeps the end.
    void setRange(const VelPoint3F* from, const VelPoint3F* to);
    void setRange(const float* from, const float* to);
    // Both ends at v (null: the current value): the angle becomes 0.
    void jumpTo(const float* v);
    void copyFrom(const VelPoint3FArcTrans* source);

    // The value at a position, or after a time step, of a copy of the
    // progress; nothing here changes.
    VelPoint3F valueAt(float position) const;
    VelPoint3F valueAfter(float dt) const;

    const VelPoint3F* from() const { return &from_; }
    // Null for a full turn.
    const VelPoint3F* to() const { return hasTo_ ? &to_ : nullptr; }
    const VelPoint3F* axis() const { return &axis_; }
    float radius() const { return radius_; }
    float* radiusPointer() { return &radius_; }
    VelProgress* progress() { return &progress_; }
    const VelProgress* progress() const { return &progress_; }
    float duration() const { return progress_.duration(); }
    const void* valuePointer() const { return static_cast<const VelPoint3F*>(this); }

private:
    int8_t refreshed(int8_t r)
    {
        if (r >= 1)
            refresh();
        return r;
    }
    VelPoint3F turned(float angle) const;
    // Keeps the fraction under the angle between the current ends.
    void remeasure();

    float radius_ = 0.0f;
    VelPoint3F axis_{};
    VelPoint3F from_{};
    VelPoint3F to_{};
    bool hasTo_ = false;
    VelProgress progress_;
};
