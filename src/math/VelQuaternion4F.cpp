/*
 * Float quaternion arithmetic: length and dot product, normalisation, the inverse, the Hamilton
 * product, axis-angle and Euler conversions, slerp and point rotation. Most operations that take
 * pointers return early on null and leave the target unchanged. Point rotation builds the full
 * matrix through toMatrix and applies its upper 3x3 part, so GL output and point rotation share
 * one conversion.
 */
#include "math/VelQuaternion4F.h"

#include <cmath>

#include "math/VelMathFunctions.h"

float VelQuaternion4F::length() const { return std::sqrt(dot(*this)); }

float VelQuaternion4F::dot(const VelQuaternion4F& o) const
{
    return x_ * o.x_ + y_ * o.y_ + z_ * o.z_ + w_ * o.w_;
}

float VelQuaternion4F::normalize()
{
    const float len = length();
    // 1/0 would fill the quaternion with NaN.
    const float factor = len != 0.0f ? 1.0f / len : 0.0f;
    set(x_ * factor, y_ * factor, z_ * factor, w_ * factor);
    // Returning the factor instead of the length lets callers spot the zero case, which returns 0.
    // For example, (0,0,3,4) has length 5, becomes (0,0,0.6,0.8) and returns 0.2.
    return factor;
}

float VelQuaternion4F::inverse(VelQuaternion4F* out) const
{
    const float len = length();
    // The factor is computed even when out is null, so the return value still reports 1 / length.
    const float factor = len != 0.0f ? 1.0f / len : 0.0f;
    if (out)
        out->set(-x_ * factor, -y_ * factor, -z_ * factor, w_ * factor);
    return factor;
}

void VelQuaternion4F::setProduct(const VelQuaternion4F* a, const VelQuaternion4F* b)
{
    if (!a || !b)
        return;
    // Here w = aw*bw - a·b and the vector part is aw*b + bw*a + a×b. This may be a or b; every
    // argument to set is computed before it writes.
    const float ax = a->x_, ay = a->y_, az = a->z_, aw = a->w_;
    const float bx = b->x_, by = b->y_, bz = b->z_, bw = b->w_;
    set(aw * bx + ax * bw + ay * bz - az * by, aw * by + ay * bw + az * bx - ax * bz,
        aw * bz + az * bw + ax * by - ay * bx, aw * bw - ax * bx - ay * by - az * bz);
}

float VelQuaternion4F::setRelative(const VelQuaternion4F* a, const VelQuaternion4F* b)
{
    if (!a || !b)
        return 0.0f;
    VelQuaternion4F inv;
    // For a unit a, a * this equals b, so this is the rotation that carries a onto b.
    const float factor = a->inverse(&inv);
    setProduct(&inv, b);
    return factor;
}

void VelQuaternion4F::setAxisAngle(const VelPoint3F* axis, float radians)
{
    if (!axis)
        return;
    // The half angle is used because a quaternion turns by twice its angle. For example, 180
    // degrees about (0,0,1) gives (0,0,1,cos 90°), which is about (0,0,1,0).
    const float half = radians * 0.5f;
    const float s = std::sin(half);
    set(axis->x() * s, axis->y() * s, axis->z() * s, std::cos(half));
}

void VelQuaternion4F::setAxisAngleDegrees(const VelPoint3F* axis, float degrees)
{
    if (!axis)
        return;
    // The product is taken in double, and only the half angle is rounded to float.
    const float half = float(double(degrees) * kRadiansPerDegree * 0.5);
    const float s = std::sin(half);
    set(axis->x() * s, axis->y() * s, axis->z() * s, std::cos(half));
}

void VelQuaternion4F::axis(VelPoint3F* out) const
{
    if (!out)
        return;
    // For a unit quaternion, 1 - w² is the squared sine of the half angle, and dividing by its
    // root recovers the axis. For example, (0,0,0.7071,0.7071) gives s ≈ 0.5, r ≈ 0.7071 and axis
    // ≈ (0,0,1).
    const float s = 1.0f - w_ * w_;
    // This case means |w| ≥ 1, with no rotation or a non-unit quaternion, and the zero vector
    // avoids dividing by zero.
    if (s <= 0.0f) {
        out->setZero();
        return;
    }
    const float r = std::sqrt(s);
    out->set(x_ / r, y_ / r, z_ / r);
}

// The result is twice the half angle whose cosine is w.
float VelQuaternion4F::angle() const { return 2.0f * safeAcos(w_); }

void VelQuaternion4F::slerp(const VelQuaternion4F* a, const VelQuaternion4F* b, float t)
{
    if (!a || !b)
        return;
    VelQuaternion4F to(*b);
    float cosTheta = a->dot(to);
    // q and -q are the same rotation, so flipping b makes the path take the shorter arc. A dot of
    // -0.5 becomes 0.5, an angle of 60 rather than 120 degrees.
    if (cosTheta < 0.0f) {
        cosTheta = -cosTheta;
        to.negate();
    }
    float wa = 1.0f - t;
    float wb = t;
    // Nearly parallel inputs keep the linear weights 1-t and t, because sinTheta near 0 would make
    // the division blow up.
    if (!(cosTheta > 0.9999f)) {
        const float sinTheta = std::sqrt(1.0f - cosTheta * cosTheta);
        const float theta = std::atan2(sinTheta, cosTheta);
        // For example, with t = 0.5 and theta = π/3, both weights are sin(π/6)/sin(π/3) ≈ 0.5774.
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    set(wa * a->x_ + wb * to.x_, wa * a->y_ + wb * to.y_, wa * a->z_ + wb * to.z_,
        wa * a->w_ + wb * to.w_);
}

void VelQuaternion4F::toMatrix(double* out) const { quaternionToMatrix(this, out); }

void VelQuaternion4F::rotatePoint(const VelPoint3F* in, VelPoint3F* out) const
{
    if (!in || !out)
        return;
    // In column order, m[0], m[4] and m[8] form the first row, so each output is a row of the 3x3
    // part times the input; the translation entries are not read.
    double m[16];
    toMatrix(m);
    const double x = in->x(), y = in->y(), z = in->z();
    out->set(float(m[0] * x + m[4] * y + m[8] * z), float(m[1] * x + m[5] * y + m[9] * z),
             float(m[2] * x + m[6] * y + m[10] * z));
}

void VelQuaternion4F::rotatePoint(VelPoint3F* p) const
{
    if (!p)
        return;
    const VelPoint3F in(*p);
    rotatePoint(&in, p);
}

void VelQuaternion4F::setFromEulerRadians(const VelPoint3F* angles)
{
    if (!angles)
        return;
    // The half angles and trigonometry are done in double, and each component is rounded once. For
    // example, angles (0,0,π) give about (1,0,0,0), a turn of 180 degrees about X.
    const double hx = double(angles->x()) / 2.0;
    const double hy = double(angles->y()) / 2.0;
    const double hz = double(angles->z()) / 2.0;
    const double cx = std::cos(hx), sx = std::sin(hx);
    const double cy = std::cos(hy), sy = std::sin(hy);
    const double cz = std::cos(hz), sz = std::sin(hz);
    set(float(cy * sz * cx - sy * cz * sx), float(cy * cz * sx + sy * sz * cx),
        float(sy * cz * cx - cy * sz * sx), float(cy * cz * cx + sy * sz * sx));
}

void VelQuaternion4F::toEulerRadians(VelPoint3F* out) const { quaternionToEuler(this, out); }
