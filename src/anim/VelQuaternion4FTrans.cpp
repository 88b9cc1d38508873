/*
 * Keeps the quaternion in step with a progress whose duration is the angle span, so going from 0
 * to 90 gives a duration of 90.
 */
#include "anim/VelQuaternion4FTrans.h"

#include <cmath>

void VelQuaternion4FTrans::init(const VelPoint3F* axis, uint16_t loops, uint8_t flags, float from, float to)
{
    axis_ = axis ? *axis : VelPoint3F{};
    from_ = from;
    to_ = to;
    progress_.init(loops, flags, std::fabs(to - from));
    setAxisAngle(&axis_, from);
}

float VelQuaternion4FTrans::angle() const
{
    const float diff = to_ - from_;
    // From 10 to 30 at fraction 0.25, this gives 15.
    return std::fma(diff, progress_.fraction(), from_);
}

void VelQuaternion4FTrans::reset()
{
    progress_.reset();
    refresh();
}

void VelQuaternion4FTrans::toEnd()
{
    progress_.toEnd();
    refresh();
}

void VelQuaternion4FTrans::finish()
{
    progress_.finish();
    refresh();
}

void VelQuaternion4FTrans::stopHere()
{
    // The angle is read before progress_.stopHere sets the fraction to 1, after which angle()
    // would give the old end.
    const float a = angle();
    progress_.stopHere();
    to_ = a;
}

void VelQuaternion4FTrans::setRange(float from, float to)
{
    from_ = from;
    to_ = to;
    // The fraction is read before the new duration is set, then applied again as a position within
    // it.
    const float f = progress_.fraction();
    progress_.setDuration(std::fabs(to - from));
    progress_.setFraction(f);
    refresh();
}

void VelQuaternion4FTrans::copyFrom(const VelQuaternion4FTrans* source)
{
    if (!source)
        return;
    progress_.copyFrom(&source->progress_);
    set(*source);
    axis_ = source->axis_;
    setRange(source->from_, source->to_);
}
