/*
 * Drives a point around an arc. The constructor normalises both ends, takes their cross product as
 * the axis, and sets the progress duration to the angle between them or to a full turn, then
 * scales the ends by the radius. Each move reads the progress position as an angle and rotates
 * from_ about the axis by it with a quaternion. Range changes and jumps keep the fraction and
 * remeasure the duration, and a full turn ignores them.
 */
#include "anim/VelPoint3FArcTrans.h"

#include "math/VelQuaternion4F.h"

namespace {

// The duration of a full turn. Positions are radians, the same unit as the angle between the ends.
constexpr float kFullTurn = 6.2831855f;

}  // namespace

VelPoint3FArcTrans::VelPoint3FArcTrans(const VelPoint3F* from, const VelPoint3F* to, bool fullTurn, uint16_t loops,
                                       uint8_t flags, float radius)
    : radius_(radius)
{
    from_ = from ? *from : VelPoint3F{};
    to_ = to ? *to : VelPoint3F{};
    from_.normalize();
    to_.normalize();
    // The axis is taken from the unit ends, before scaling, so the radius never affects it.
    axis_ = from_.cross(to_);
    axis_.normalize();
    if (fullTurn) {
        progress_.init(loops, flags, kFullTurn);
        from_.scale(radius_);
        hasTo_ = false;
    } else {
        // Measured on the unit ends, so the duration is the angle itself, whatever the radius.
        progress_.init(loops, flags, from_.angleRadiansTo(to_));
        from_.scale(radius_);
        to_.scale(radius_);
        hasTo_ = true;
    }
    set(from_);
}

VelPoint3F VelPoint3FArcTrans::turned(float angle) const
{
    VelQuaternion4F q;
    q.setAxisAngle(&axis_, angle);
    VelPoint3F out;
    q.rotatePoint(&from_, &out);
    return out;
}

void VelPoint3FArcTrans::reset()
{
    progress_.reset();
    set(from_);
}

void VelPoint3FArcTrans::toEnd()
{
    progress_.toEnd();
    set(hasTo_ ? to_ : from_);
}

void VelPoint3FArcTrans::finish()
{
    progress_.finish();
    set(hasTo_ ? to_ : from_);
}

void VelPoint3FArcTrans::stopHere()
{
    progress_.stopHere();
    // The current point becomes the end while from_, the axis and the duration stay as they were.
    if (hasTo_)
        to_ = *this;
}

void VelPoint3FArcTrans::remeasure()
{
    const float f = progress_.fraction();
    // Uses the stored ends; their angle does not depend on their lengths, so scaled or unscaled
    // ends give the same duration.
    progress_.setDuration(VelPoint3F::angleRadians(&from_, &to_));
    progress_.setFraction(f);
    refresh();
}

void VelPoint3FArcTrans::setRange(const VelPoint3F* from, const VelPoint3F* to)
{
    if (!hasTo_)
        return;  // a full turn has no end to move
    // A null from restarts the arc at the current point, still turning about the old axis.
    from_ = from ? *from : static_cast<const VelPoint3F&>(*this);
    if (to)
        to_ = *to;
    remeasure();
}

void VelPoint3FArcTrans::setRange(const float* from, const float* to)
{
    VelPoint3F f, t;
    if (from)
        f.setFromArray(from);
    if (to)
        t.setFromArray(to);
    setRange(from ? &f : nullptr, to ? &t : nullptr);
}

void VelPoint3FArcTrans::jumpTo(const float* v)
{
    if (!hasTo_)
        return;
    if (v)
        from_.setFromArray(v);
    else
        from_ = *this;
    // Equal ends make the angle, and so the duration, 0.
    to_ = from_;
    remeasure();
}

void VelPoint3FArcTrans::copyFrom(const VelPoint3FArcTrans* source)
{
    if (!source)
        return;
    set(static_cast<const VelPoint3F&>(*source));
    axis_ = source->axis_;
    radius_ = source->radius_;
    from_ = source->from_;
    hasTo_ = source->hasTo_;
    // For a full turn the old to_ is kept, but to() hides it.
    if (hasTo_)
        to_ = source->to_;
    progress_.copyFrom(&source->progress_);
}

VelPoint3F VelPoint3FArcTrans::valueAt(float position) const
{
    // A copy of the progress is moved, so this object's state stays untouched.
    VelProgress copy(progress_);
    copy.setPosition(position);
    return turned(copy.position());
}

VelPoint3F VelPoint3FArcTrans::valueAfter(float dt) const
{
    VelProgress copy(progress_);
    copy.update(dt);
    return turned(copy.position());
}
