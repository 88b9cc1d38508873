// A rotation about a fixed axis from one angle to another: a quaternion
// that is its own current value, over a progress whose duration is the
// angle between the ends. Every change recomputes the quaternion of the
// angle fma(to - from, fraction, from), even when the ends are equal. The
// axis is used as given (not normalised).
#pragma once

#include <cstdint>

#include "anim/VelProgress.h"
#include "math/VelPoint.h"
#include "math/VelQuaternion4F.h"

class VelQuaternion4FTrans : public VelQuaternion4F {
public:
    // The zero axis, both angles 0: the identity.
    VelQuaternion4FTrans() : VelQuaternion4FTrans(nullptr, 1, 0, 0.0f, 0.0f) {}
    // A null axis is the zero axis.
    VelQuaternion4FTrans(const VelPoint3F* axis, uint16_t loops, uint8_t flags, float from, float to)
    {
        init(axis, loops, flags, from, to);
    }
    VelQuaternion4FTrans(const VelQuaternion4FTrans&) = delete;
    VelQuaternion4FTrans& operator=(const VelQuaternion4FTrans&) = delete;

    void init(const VelPoint3F* axis, uint16_t loops, uint8_t flags, float from, float to);

    int8_t update(float dt) { return refreshed(progress_.update(dt)); }
    int8_t step(float delta) { return refreshed(progress_.step(delta)); }
    int8_t setPosition(float position) { return refreshed(progress_.setPosition(position)); }
    int8_t setFraction(float f) { return refreshed(progress_.setFraction(f)); }
    void refresh() { setAxisAngle(&axis_, angle()); }
    void reset();
    void toEnd();
    void finish();
    // The current angle becomes the end; the value and the duration stay.
    void stopHere();
    // New angles under the same fraction; the value follows them.
    void setRange(float from, float to);
    void copyFrom(const VelQuaternion4FTrans* source);

    float from() const { return from_; }
    float to() const { return to_; }
    const VelPoint3F* axis() const { return &axis_; }
    VelProgress* progress() { return &progress_; }
    const VelProgress* progress() const { return &progress_; }
    float duration() const { return progress_.duration(); }
    const void* valuePointer() const { return static_cast<const VelQuaternion4F*>(this); }

private:
    int8_t refreshed(int8_t r)
    {
        if (r >= 1)
            refresh();
        return r;
    }
    // The angle at the current fraction.
    float angle() const;

    float from_ = 0.0f;
    float to_ = 0.0f;
    VelPoint3F axis_{};
    VelProgress progress_;
};
