// Points: the engine's coordinate and vector values. VelPoint2F and
// VelPoint3F carry positions, directions, normals, scales and Euler angles;
// the integer variants hold pixel positions, compact coordinates and mesh
// index triples. Plain values, copied freely.
#pragma once

#include <cstdint>

#include "math/VelComponents.h"

// The x, y (and z) names over the shared component arithmetic.
template <typename D, typename T, int N>
struct VelPointAxes : VelComponents<D, T, N> {
    using Base = VelComponents<D, T, N>;
    using Base::Base;

    T x() const { return this->at(0); }
    T y() const { return this->at(1); }
    T z() const requires(N == 3) { return this->at(2); }
    void setX(T v) { this->setAt(0, v); }
    void setY(T v) { this->setAt(1, v); }
    void setZ(T v) requires(N == 3) { this->setAt(2, v); }
    void setXY(T x, T y) requires(N == 3)
    {
        setX(x);
        setY(y);
    }

    void addX(T d) { this->addAt(0, d); }
    void addY(T d) { this->addAt(1, d); }
    void addZ(T d) requires(N == 3) { this->addAt(2, d); }
    void addXY(T dx, T dy) requires(N == 3)
    {
        addX(dx);
        addY(dy);
    }
    void subtractX(T d) { this->subtractAt(0, d); }
    void subtractY(T d) { this->subtractAt(1, d); }
    void subtractZ(T d) requires(N == 3) { this->subtractAt(2, d); }
    void scaleX(T f) { this->scaleAt(0, f); }
    void scaleY(T f) { this->scaleAt(1, f); }
    void scaleZ(T f) requires(N == 3) { this->scaleAt(2, f); }
    void divideX(T d) { this->divideAt(0, d); }
    void divideY(T d) { this->divideAt(1, d); }
    void divideZ(T d) requires(N == 3) { this->divideAt(2, d); }
};

class VelGLMatrix4x4;
class VelRandomizer;
struct VelPoint3F;
struct VelSphericalCoords2F;

struct VelPoint2F : VelPointAxes<VelPoint2F, float, 2> {
    using VelPointAxes::VelPointAxes;
    using VelPointAxes::equals;
    using VelPointAxes::set;

    VelPoint2F() = default;
    // The missing y is 0.
    explicit VelPoint2F(float x) : VelPointAxes(x, 0.0f) {}
    explicit VelPoint2F(const VelPoint2F* other) { set(other); }

    // x and y of a 3-D point.
    void set(const VelPoint3F* other);
    void setFromArray(const float* xy);
    void toPoint3F(VelPoint3F* out) const;

    bool equals(float x, float y) const { return this->x() == x && this->y() == y; }
    bool equalsFloored(const VelPoint2F* other) const;
    bool equalsFloored(const VelPoint2F& other) const;
    bool equalsRounded(const VelPoint2F* other) const;
    bool equalsRounded(const VelPoint2F& other) const;
    // Strictly within the tolerance on both axes; tolerance 0 never matches.
    bool equalsWithin(const VelPoint2F* other, float tolerance) const;
    bool isZero() const { return x() == 0.0f && y() == 0.0f; }
    bool isOne() const { return x() == 1.0f && y() == 1.0f; }

    float dot(const VelPoint2F& o) const { return x() * o.x() + y() * o.y(); }
    void setDifference(const VelPoint2F* from, const VelPoint2F* to);
    // this = p + (this - p) * factor
    void scaleAbout(const VelPoint2F* p, float factor);

    float length() const;
    float lengthSquared() const { return lengthSquared(x(), y()); }
    static float lengthSquared(float x, float y) { return x * x + y * y; }
    void normalize();

    float distanceSquared(const VelPoint2F& o) const { return distanceSquaredTo(o.x(), o.y()); }
    float distanceSquaredTo(float px, float py) const { return lengthSquared(px - x(), py - y()); }
    float distance(const VelPoint2F& o) const { return distanceTo(o.x(), o.y()); }
    float distanceTo(float px, float py) const;
    float distanceX(const VelPoint2F& o) const;
    float distanceY(const VelPoint2F& o) const;

    void setLerp(const VelPoint2F& a, const VelPoint2F& b, float t);
    void setLerpRatio(const VelPoint2F& a, const VelPoint2F& b, float total, float part);

    void rotateDegrees(float degrees, bool reverse);
    void rotateRadians(float radians, bool reverse);
    // (cos, sin) of the angle, times length.
    void setFromAngle(float degrees, float length = 1.0f);

    // atan2(y, x) in degrees, within [0, 360).
    float angleDegrees() const;
    // atan2(y, x), within [-pi, pi].
    float angleRadians() const;
    // acos of the dot product in degrees; neither vector is normalised.
    float angleTo(const VelPoint2F& o) const;
    // Angle between the normalised vectors; null counts as the zero vector.
    static float angleDegreesBetween(const VelPoint2F* a, const VelPoint2F* b);
    static float angleRadiansBetween(const VelPoint2F* a, const VelPoint2F* b);

    // True when the point lies on the positive side of the line a -> b.
    bool lineSideTest(float ax, float ay, float bx, float by) const;
    int8_t lineSideTest(const VelPoint2F* a, const VelPoint2F* b) const;
    static bool lineSideTest(float px, float py, float ax, float ay, float bx, float by);
    static int8_t lineSideTest(const VelPoint2F* p, const VelPoint2F* a, const VelPoint2F* b);

    // Inside when all three edges see the point on the same side; a point
    // on an edge is outside. Works for either winding.
    bool isInTriangle(float ax, float ay, float bx, float by, float cx, float cy) const;
    int8_t isInTriangle(const VelPoint2F* a, const VelPoint2F* b, const VelPoint2F* c) const;
    static bool isInTriangle(float px, float py, float ax, float ay, float bx, float by,
                             float cx, float cy);
    static int8_t isInTriangle(const VelPoint2F* p, const VelPoint2F* a, const VelPoint2F* b,
                               const VelPoint2F* c);
};

struct VelPoint3F : VelPointAxes<VelPoint3F, float, 3> {
    using VelPointAxes::VelPointAxes;
    using VelPointAxes::set;

    VelPoint3F() = default;
    // The missing components are 0.
    explicit VelPoint3F(float x) : VelPointAxes(x, 0.0f, 0.0f) {}
    VelPoint3F(float x, float y) : VelPointAxes(x, y, 0.0f) {}
    explicit VelPoint3F(const VelPoint3F* other) { set(other); }
    explicit VelPoint3F(const double* xyz);
    // A random direction drawn from the given randomizer; (0, 0, 1) for null.
    explicit VelPoint3F(VelRandomizer* randomizer) { setRandomDirection(randomizer); }

    // The three consecutive floats x, y, z.
    const float* data() const { return c_; }
    float* data() { return c_; }

    void setUnitX() { set(1.0f, 0.0f, 0.0f); }
    void setUnitY() { set(0.0f, 1.0f, 0.0f); }
    void setUnitZ() { set(0.0f, 0.0f, 1.0f); }
    // +Z turned about X, then about Y, by two random angles from the shared
    // randomizer (or the given one); stays +Z without a randomizer.
    void setRandomDirection();
    void setRandomDirection(VelRandomizer* randomizer);
    // Copied one by one, so the source may overlap this point.
    void setFromArray(const float* xyz);
    void setXYFromArray(const float* xy);
    void copyTo(VelPoint3F* out) const { VelPointAxes::copyTo(out); }
    void copyTo(VelPoint2F* out) const;

    // Moved by a GL-ordered matrix (in double, no divide by w); null ignored.
    void transform(const VelGLMatrix4x4* matrix);
    // Longitude and latitude of this direction.
    VelSphericalCoords2F toSphericalCoords() const;

    // The largest component.
    float maxComponent() const;
    bool isZero() const { return x() == 0.0f && y() == 0.0f && z() == 0.0f; }
    bool equalsOrNegated(const VelPoint3F& o) const;

    VelPoint3F cross(const VelPoint3F& b) const;
    void setCross(const VelPoint3F& a, const VelPoint3F& b) { *this = a.cross(b); }
    float dot(const VelPoint3F& o) const { return x() * o.x() + y() * o.y() + z() * o.z(); }
    float dot(const VelPoint3F* o) const { return o ? dot(*o) : 0.0f; }
    void setDifference(const VelPoint3F* from, const VelPoint3F* to);

    // The square root of fma(z, z, fma(x, x, y * y)).
    float length() const;
    float lengthSquared() const { return dot(*this); }
    // A zero vector stays unchanged.
    void normalize();
    // (a - b) x (b - c), normalised.
    void setNormal(const VelPoint3F& a, const VelPoint3F& b, const VelPoint3F& c);
    void setPlaneNormal(const VelPoint3F& a, const VelPoint3F& b, const VelPoint3F& c);
    static VelPoint3F planeNormal(const VelPoint3F& a, const VelPoint3F& b, const VelPoint3F& c);

    void setLerp(const VelPoint3F& a, const VelPoint3F& b, float t);
    void setLerpRatio(const VelPoint3F& a, const VelPoint3F& b, float total, float part);

    float distanceSquared(const VelPoint3F& o) const;
    float distanceSquared(const VelPoint3F* o) const { return o ? distanceSquared(*o) : 0.0f; }
    float distance(const VelPoint3F& o) const;
    float distance(const VelPoint3F* o) const { return o ? distance(*o) : 0.0f; }
    float distanceSquaredTo(float px, float py, float pz) const;
    float distanceTo(float px, float py, float pz) const;
    // Against (px, py, 0).
    float distanceSquaredTo(float px, float py) const { return distanceSquaredTo(px, py, 0.0f); }
    float distanceTo(float px, float py) const { return distanceTo(px, py, 0.0f); }
    float distanceX(const VelPoint3F& o) const;
    float distanceY(const VelPoint3F& o) const;
    float distanceZ(const VelPoint3F& o) const;

    void rotateX(float radians);
    void rotateY(float radians);
    void rotateZ(float radians);

    // Euler angles (pitch, yaw, 0) that turn +Z into this direction:
    // degrees wrapped into [0, 360), or plain radians.
    void toAnglesDegrees(VelPoint3F* out) const;
    void toAnglesRadians(VelPoint3F* out) const;

    // acos of the dot product, fused as in length(); neither vector is
    // normalised.
    float angleDegreesTo(const VelPoint3F& o) const;
    float angleRadiansTo(const VelPoint3F& o) const;
    // Angle between the normalised vectors; null counts as the zero vector.
    static float angleDegrees(const VelPoint3F* a, const VelPoint3F* b);
    static float angleRadians(const VelPoint3F* a, const VelPoint3F* b);

    // With this point holding Euler angles in radians, the three columns of
    // Rx(x) * Ry(y) * Rz(z); null outputs are skipped.
    void rotationAxes(VelPoint3F* xAxis, VelPoint3F* yAxis, VelPoint3F* zAxis) const;
    void setNegated(const VelPoint3F& o) { set(-o.x(), -o.y(), -o.z()); }

    static VelPoint3F sum(const VelPoint3F& a, const VelPoint3F& b);
    static VelPoint3F difference(const VelPoint3F& a, const VelPoint3F& b);
    static VelPoint3F product(const VelPoint3F& a, const VelPoint3F& b);
    static VelPoint3F quotient(const VelPoint3F& a, const VelPoint3F& b);
    static VelPoint3F sum(const VelPoint3F& a, float s);
    static VelPoint3F difference(const VelPoint3F& a, float s);
    static VelPoint3F product(const VelPoint3F& a, float s);
    static VelPoint3F quotient(const VelPoint3F& a, float s);

    VelPoint3F& operator+=(const VelPoint3F& o) { add(o); return *this; }
    VelPoint3F& operator-=(const VelPoint3F& o) { subtract(o); return *this; }
    VelPoint3F& operator*=(const VelPoint3F& o) { scale(o); return *this; }
    VelPoint3F& operator/=(const VelPoint3F& o) { divide(o); return *this; }
};

struct VelPoint2I : VelPointAxes<VelPoint2I, int32_t, 2> {
    using VelPointAxes::VelPointAxes;

    VelPoint2I() = default;
    explicit VelPoint2I(int32_t v) : VelPointAxes(v, v) {}
    explicit VelPoint2I(const VelPoint2I* other) { set(other); }

    // Strictly within the tolerance on both axes; null gives false.
    bool equalsWithin(const VelPoint2I* other, int32_t tolerance) const;
    bool isZero() const { return x() == 0 && y() == 0; }
};

// Getters sign-extend; arithmetic keeps the low 16 bits.
struct VelPoint2S : VelPointAxes<VelPoint2S, int16_t, 2> {
    using VelPointAxes::VelPointAxes;

    VelPoint2S() = default;
    explicit VelPoint2S(int16_t v) : VelPointAxes(v, v) {}
    explicit VelPoint2S(const VelPoint2S* other) { set(other); }
};

// A triangle's three vertex indices, among other integer triples.
struct VelPoint3I : VelPointAxes<VelPoint3I, int32_t, 3> {
    using VelPointAxes::VelPointAxes;
    using VelPointAxes::copyTo;

    VelPoint3I() = default;
    explicit VelPoint3I(int32_t v) : VelPointAxes(v, v, v) {}
    explicit VelPoint3I(const VelPoint3I* other) { set(other); }

    // Component 0, 1 or 2; any other index gives 0.
    int32_t at(int index) const { return index >= 0 && index < 3 ? c_[index] : 0; }
    void copyTo(VelPoint2I* out) const;
};

struct VelPoint3S : VelPointAxes<VelPoint3S, int16_t, 3> {
    using VelPointAxes::VelPointAxes;
    using VelPointAxes::copyTo;

    VelPoint3S() = default;
    explicit VelPoint3S(int16_t v) : VelPointAxes(v, v, v) {}
    explicit VelPoint3S(const VelPoint3S* other) { set(other); }

    void copyTo(VelPoint2S* out) const;
};

// Getters zero-extend; division is unsigned.
struct VelPoint3US : VelPointAxes<VelPoint3US, uint16_t, 3> {
    using VelPointAxes::VelPointAxes;

    VelPoint3US() = default;
    explicit VelPoint3US(uint16_t v) : VelPointAxes(v, v, v) {}
    explicit VelPoint3US(const VelPoint3US* other) { set(other); }
};
