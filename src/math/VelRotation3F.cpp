/*
 * Implements the lazy rotation record. Setters change the axis or angle and mark both caches
 * stale. quaternion() rebuilds the quaternion on demand and marks the matrix stale, and matrix()
 * first asks for the quaternion so it never converts an outdated one. The caches are mutable so
 * that the const getters can refresh them.
 */
#include "math/VelRotation3F.h"

#include <algorithm>

VelRotation3F::VelRotation3F(const VelPoint3F& axis, float radians) : VelRotation3F(&axis, radians)
{
}

VelRotation3F::VelRotation3F(const VelPoint3F* axis, float radians)
    : hasAxis_(true), angle_(radians), flags_(QuaternionStale | MatrixStale)
{
    axis_.set(axis);
    quaternion_.setAxisAngle(&axis_, angle_);
}

VelRotation3F::VelRotation3F(const VelRotation3F* other) : flags_(0) { copyFrom(other); }

void VelRotation3F::setAxis(const VelPoint3F* axis)
{
    // A null pointer keeps the current axis when one is set, and zeroes it only when there was
    // none.
    if (axis)
        axis_ = *axis;
    else if (!hasAxis_)
        axis_.setZero();
    hasAxis_ = true;
    flags_ |= QuaternionStale | MatrixStale;
}

void VelRotation3F::setAngle(float radians)
{
    angle_ = radians;
    flags_ |= QuaternionStale | MatrixStale;
}

void VelRotation3F::set(const VelPoint3F* axis, float radians)
{
    setAxis(axis);
    setAngle(radians);
}

void VelRotation3F::setQuaternion(const VelQuaternion4F* q)
{
    if (!q)
        return;
    hasAxis_ = false;
    quaternion_ = *q;
    // The quaternion is now current, but the matrix has to follow it.
    flags_ = uint8_t((flags_ & ~QuaternionStale) | MatrixStale);
}

const VelQuaternion4F* VelRotation3F::quaternion() const
{
    if (flags_ & QuaternionStale) {
        if (hasAxis_)
            quaternion_.setAxisAngle(&axis_, angle_);
        flags_ = uint8_t((flags_ & ~QuaternionStale) | MatrixStale);
    }
    return &quaternion_;
}

const double* VelRotation3F::matrix() const
{
    quaternion();
    if (flags_ & MatrixStale) {
        quaternion_.toMatrix(matrix_);
        flags_ &= uint8_t(~MatrixStale);
    }
    return matrix_;
}

void VelRotation3F::copyFrom(const VelRotation3F* other)
{
    // Copying onto itself returns early.
    if (!other || other == this)
        return;
    // Refreshing the other rotation first means both caches arrive current, and the copied flags
    // are clear.
    other->matrix();
    axis_ = other->axis_;
    hasAxis_ = other->hasAxis_;
    angle_ = other->angle_;
    quaternion_ = other->quaternion_;
    std::copy(other->matrix_, other->matrix_ + 16, matrix_);
    flags_ = other->flags_;
}
