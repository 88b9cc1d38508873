// The engine's rotation value: animated, interpolated with slerp, turned
// to and from axis-angle and Euler angles and into the GL matrix that 3-D
// objects multiply on. (x, y, z) is the vector part, w the scalar. The
// default is all zeros, not the identity.
#pragma once

#include "math/VelPoint.h"

struct VelQuaternion4F {
    VelQuaternion4F() = default;
    VelQuaternion4F(float x, float y, float z, float w) : x_(x), y_(y), z_(z), w_(w) {}

    void set(float x, float y, float z, float w)
    {
        x_ = x;
        y_ = y;
        z_ = z;
        w_ = w;
    }
    void set(const VelQuaternion4F& o) { set(o.x_, o.y_, o.z_, o.w_); }
    void setX(float v) { x_ = v; }
    void setY(float v) { y_ = v; }
    void setZ(float v) { z_ = v; }
    void setW(float v) { w_ = v; }
    float x() const { return x_; }
    float y() const { return y_; }
    float z() const { return z_; }
    float w() const { return w_; }
    void setZero() { set(0.0f, 0.0f, 0.0f, 0.0f); }
    void setIdentity() { set(0.0f, 0.0f, 0.0f, 1.0f); }
    bool equals(const VelQuaternion4F& o) const
    {
        return x_ == o.x_ && y_ == o.y_ && z_ == o.z_ && w_ == o.w_;
    }

    float length() const;
    float dot(const VelQuaternion4F& o) const;
    // Scales to unit length and returns the factor 1 / length; the zero
    // quaternion stays zero and the factor is 0.
    float normalize();
    void negate() { set(-x_, -y_, -z_, -w_); }
    void conjugate() { set(-x_, -y_, -z_, w_); }
    // out = the conjugate divided by the length (not its square), which is
    // the inverse of a unit quaternion; returns 1 / length. The zero
    // quaternion writes zero and returns 0.
    float inverse(VelQuaternion4F* out) const;

    // this = a * b (Hamilton product); null arguments do nothing.
    void setProduct(const VelQuaternion4F* a, const VelQuaternion4F* b);
    // this = inverse(a) * b; returns the factor of inverse (0 for null).
    float setRelative(const VelQuaternion4F* a, const VelQuaternion4F* b);

    // (axis * sin(a/2), cos(a/2)); the axis is not normalised; null ignored.
    void setAxisAngle(const VelPoint3F* axis, float radians);
    void setAxisAngleDegrees(const VelPoint3F* axis, float degrees);
    // The zero vector when there is no rotation.
    void axis(VelPoint3F* out) const;
    float angle() const;

    // this = the interpolation from a to b along the shorter arc, not
    // normalised afterwards; neither argument changes.
    void slerp(const VelQuaternion4F* a, const VelQuaternion4F* b, float t);

    // The rotation matrix, 16 doubles in GL column order.
    void toMatrix(double* out) const;
    void rotatePoint(const VelPoint3F* in, VelPoint3F* out) const;
    void rotatePoint(VelPoint3F* p) const;

    // Computed in double. A lone angles.z turns about X, a lone angles.x
    // about Y and a lone angles.y about Z.
    void setFromEulerRadians(const VelPoint3F* angles);
    void toEulerRadians(VelPoint3F* out) const;

private:
    float x_ = 0.0f;
    float y_ = 0.0f;
    float z_ = 0.0f;
    float w_ = 0.0f;
};
