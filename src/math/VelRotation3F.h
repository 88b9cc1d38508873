// The rotation record a 3-D object owns: set as an axis and an angle or as
// a quaternion, with the quaternion and the GL matrix kept as caches that
// are refreshed only when read after a change. Everything lives inside the
// object, so copies never share parts.
#pragma once

#include <cstdint>

#include "math/VelPoint.h"
#include "math/VelQuaternion4F.h"

class VelRotation3F {
public:
    // Which caches are stale.
    enum Flags : uint8_t { QuaternionStale = 1, MatrixStale = 2 };

    // No axis, angle 0, the zero quaternion, matrix stale.
    VelRotation3F() = default;
    VelRotation3F(const VelPoint3F& axis, float radians);
    // A null axis gives the zero axis.
    VelRotation3F(const VelPoint3F* axis, float radians);
    // An empty rotation, then copyFrom.
    explicit VelRotation3F(const VelRotation3F* other);

    // A null pointer sets the zero axis.
    void setAxis(const VelPoint3F* axis);
    void setAngle(float radians);
    void set(const VelPoint3F* axis, float radians);
    // Drops the axis; null does nothing.
    void setQuaternion(const VelQuaternion4F* q);

    // Null when the rotation has no axis.
    const VelPoint3F* axis() const { return hasAxis_ ? &axis_ : nullptr; }
    float angle() const { return angle_; }
    uint8_t flags() const { return flags_; }

    // Recomputed from axis and angle when stale; a rotation without an axis
    // keeps its current quaternion.
    const VelQuaternion4F* quaternion() const;
    // 16 doubles in GL column order, for glMultMatrixd.
    const double* matrix() const;

    // Refreshes the other's caches, then copies axis, angle, caches and
    // flags; null does nothing.
    void copyFrom(const VelRotation3F* other);

private:
    VelPoint3F axis_;
    bool hasAxis_ = false;
    float angle_ = 0.0f;
    mutable VelQuaternion4F quaternion_;
    mutable double matrix_[16] = {};
    mutable uint8_t flags_ = MatrixStale;
};
