/*
 * Implements the out-of-line members of the float points VelPoint2F and VelPoint3F and of the
 * integer points. Local helpers supply degree conversion, a side-of-line value, interpolation and
 * a fused dot product. VelPoint3F's length and angleRadiansTo both use that dot product, so they
 * round alike. Static sum, difference, product and quotient copy the first operand and apply a
 * compound operator, and distances, plane normals and direction build on them. Members taking
 * pointers check them for null and then do nothing, return false or -1, or zero the point.
 */
#include "math/VelPoint.h"

#include <algorithm>
#include <cmath>

#include "math/VelGLMatrix4x4.h"
#include "math/VelGreatCircle.h"
#include "math/VelMathFunctions.h"
#include "math/VelRandomizer.h"

namespace {

// Both convert in double through the shared constants and round to float once.
float toDegrees(float radians) { return float(double(radians) * kDegreesPerRadian); }
float toRadians(float degrees) { return float(double(degrees) * kRadiansPerDegree); }

// The negated cross product (p - s) x (e - s). With s = (0,0) and e = (1,0), a point at (0,-1)
// gives +1 and one at (0,1) gives -1, so a positive value means the right of s->e when y points
// up.
float sideValue(float px, float py, float sx, float sy, float ex, float ey)
{
    return (ey - sy) * (px - sx) - (py - sy) * (ex - sx);
}

// Not clamped: t outside [0, 1] extrapolates past a or b.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// The dot product fused as z z' + (x x' + y y'): one length then serves the
// point transitions' distances and the arc's angle alike.
float fusedDot(const VelPoint3F& a, const VelPoint3F& b)
{
    return std::fma(a.z(), b.z(), std::fma(a.x(), b.x(), a.y() * b.y()));
}

// The angle between normalised copies; null counts as the zero vector.
template <typename P>
float angleBetweenDirections(const P* a, const P* b)
{
    P na(a);
    P nb(b);
    na.normalize();
    nb.normalize();
    return safeAcos(na.dot(nb));
}

}  // namespace

// --- VelPoint2F

void VelPoint2F::set(const VelPoint3F* other)
{
    // z is dropped.
    if (other)
        set(other->x(), other->y());
}

void VelPoint2F::setFromArray(const float* xy)
{
    if (xy)
        set(xy[0], xy[1]);
}

void VelPoint2F::toPoint3F(VelPoint3F* out) const
{
    if (out)
        out->set(x(), y(), 0.0f);
}

// Compares the integer cells the coordinates fall in. 1.1 and 1.9 match, but -0.1 and 0.1 do not,
// because they floor to -1 and 0.
bool VelPoint2F::equalsFloored(const VelPoint2F* other) const
{
    return other && equalsFloored(*other);
}

bool VelPoint2F::equalsFloored(const VelPoint2F& o) const
{
    return std::floor(x()) == std::floor(o.x()) && std::floor(y()) == std::floor(o.y());
}

bool VelPoint2F::equalsRounded(const VelPoint2F* other) const
{
    return other && equalsRounded(*other);
}

// std::round sends halves away from zero, so 0.4 and -0.4 match, while 0.5 and -0.5 become 1 and
// -1.
bool VelPoint2F::equalsRounded(const VelPoint2F& o) const
{
    return std::round(x()) == std::round(o.x()) && std::round(y()) == std::round(o.y());
}

// Strict bounds on both axes: a point exactly the tolerance away fails, and a tolerance of 0 or
// less never matches.
bool VelPoint2F::equalsWithin(const VelPoint2F* o, float tolerance) const
{
    return o && o->x() - tolerance < x() && x() < o->x() + tolerance &&
           o->y() - tolerance < y() && y() < o->y() + tolerance;
}

// The result is to minus from. A null end zeroes the point rather than leaving it as it was.
void VelPoint2F::setDifference(const VelPoint2F* from, const VelPoint2F* to)
{
    if (from && to)
        set(to->x() - from->x(), to->y() - from->y());
    else
        setZero();
}

// Moves the point along the ray from p. With p = (1,1), the point at (3,1) and factor 2 the result
// is (5,1); factor 0 collapses onto p. Factor 1 returns early, so no rounding touches the point.
void VelPoint2F::scaleAbout(const VelPoint2F* p, float factor)
{
    if (!p || factor == 1.0f)
        return;
    set(p->x() + (x() - p->x()) * factor, p->y() + (y() - p->y()) * factor);
}

float VelPoint2F::length() const { return std::hypot(x(), y()); }

// A zero vector is left as it is, so the result is not always of unit length.
void VelPoint2F::normalize()
{
    const float len = length();
    if (len != 0.0f)
        divide(len);
}

float VelPoint2F::distanceTo(float px, float py) const { return std::hypot(px - x(), py - y()); }
float VelPoint2F::distanceX(const VelPoint2F& o) const { return std::fabs(x() - o.x()); }
float VelPoint2F::distanceY(const VelPoint2F& o) const { return std::fabs(y() - o.y()); }

void VelPoint2F::setLerp(const VelPoint2F& a, const VelPoint2F& b, float t)
{
    set(lerp(a.x(), b.x(), t), lerp(a.y(), b.y(), t));
}

// Moves part out of total of the way from a to b. With a = 0, b = 10, total 4 and part 1 the
// result is 2.5.
void VelPoint2F::setLerpRatio(const VelPoint2F& a, const VelPoint2F& b, float total, float part)
{
    set(a.x() + (b.x() - a.x()) * part / total, a.y() + (b.y() - a.y()) * part / total);
}

void VelPoint2F::rotateDegrees(float degrees, bool reverse)
{
    rotateRadians(toRadians(degrees), reverse);
}

// Positive radians turn counter-clockwise when y points up, so (1,0) by pi/2 gives about (0,1).
// Both arguments to set are computed from the old x and y.
void VelPoint2F::rotateRadians(float radians, bool reverse)
{
    if (reverse)
        radians = -radians;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    set(x() * c - y() * s, x() * s + y() * c);
}

// Polar to Cartesian from degrees: 90 degrees and length 2 give about (0,2).
void VelPoint2F::setFromAngle(float degrees, float length)
{
    const float radians = toRadians(degrees);
    set(length * std::cos(radians), length * std::sin(radians));
}

// atan2 yields (-pi, pi], and the wrap maps (0,-1) from -90 to 270 degrees.
float VelPoint2F::angleDegrees() const { return wrapDegrees360(toDegrees(angleRadians())); }
float VelPoint2F::angleRadians() const { return std::atan2(y(), x()); }
// Nothing is normalised here, so both points should be unit vectors. safeAcos keeps a dot product
// just past 1 from giving NaN.
float VelPoint2F::angleTo(const VelPoint2F& o) const { return toDegrees(safeAcos(dot(o))); }

float VelPoint2F::angleDegreesBetween(const VelPoint2F* a, const VelPoint2F* b)
{
    return toDegrees(angleRadiansBetween(a, b));
}

float VelPoint2F::angleRadiansBetween(const VelPoint2F* a, const VelPoint2F* b)
{
    return angleBetweenDirections(a, b);
}

bool VelPoint2F::lineSideTest(float ax, float ay, float bx, float by) const
{
    return lineSideTest(x(), y(), ax, ay, bx, by);
}

int8_t VelPoint2F::lineSideTest(const VelPoint2F* a, const VelPoint2F* b) const
{
    return lineSideTest(this, a, b);
}

bool VelPoint2F::lineSideTest(float px, float py, float ax, float ay, float bx, float by)
{
    // True only strictly on the positive side of a->b; a point on the line gives false.
    return sideValue(px, py, ax, ay, bx, by) > 0.0f;
}

// -1 marks a null argument, which callers must tell apart from 0, the not-positive side.
int8_t VelPoint2F::lineSideTest(const VelPoint2F* p, const VelPoint2F* a, const VelPoint2F* b)
{
    if (!p || !a || !b)
        return -1;
    return lineSideTest(p->x(), p->y(), a->x(), a->y(), b->x(), b->y()) ? 1 : 0;
}

bool VelPoint2F::isInTriangle(float ax, float ay, float bx, float by, float cx, float cy) const
{
    return isInTriangle(x(), y(), ax, ay, bx, by, cx, cy);
}

int8_t VelPoint2F::isInTriangle(const VelPoint2F* a, const VelPoint2F* b,
                                const VelPoint2F* c) const
{
    return isInTriangle(this, a, b, c);
}

// Inside when the three side tests agree, which accepts either winding of a, b, c. A point on an
// edge gets false from that edge, so it counts only if the other two tests are false as well.
bool VelPoint2F::isInTriangle(float px, float py, float ax, float ay, float bx, float by,
                              float cx, float cy)
{
    const bool s1 = lineSideTest(px, py, ax, ay, bx, by);
    const bool s2 = lineSideTest(px, py, bx, by, cx, cy);
    const bool s3 = lineSideTest(px, py, cx, cy, ax, ay);
    return s1 == s2 && s2 == s3;
}

int8_t VelPoint2F::isInTriangle(const VelPoint2F* p, const VelPoint2F* a, const VelPoint2F* b,
                                const VelPoint2F* c)
{
    if (!p || !a || !b || !c)
        return -1;
    return isInTriangle(p->x(), p->y(), a->x(), a->y(), b->x(), b->y(), c->x(), c->y()) ? 1 : 0;
}

// --- VelPoint3F

VelPoint3F::VelPoint3F(const double* xyz)
{
    // Each double is rounded to float; a null array skips the set.
    if (xyz)
        set(float(xyz[0]), float(xyz[1]), float(xyz[2]));
}

void VelPoint3F::setRandomDirection() { setRandomDirection(VelRandomizer::shared()); }

// Starts from setUnitZ, then turns about X and Y by angles from nextFloatUpTo with a full turn as
// the bound. A null randomizer leaves the setUnitZ result.
void VelPoint3F::setRandomDirection(VelRandomizer* randomizer)
{
    constexpr float kFullTurn = 6.2831855f;
    setUnitZ();
    if (!randomizer)
        return;
    rotateX(randomizer->nextFloatUpTo(kFullTurn));
    rotateY(randomizer->nextFloatUpTo(kFullTurn));
}

// Reads three consecutive floats, so xyz must point to at least three.
void VelPoint3F::setFromArray(const float* xyz)
{
    if (!xyz)
        return;
    const float vx = xyz[0];
    setX(vx);
    const float vy = xyz[1];
    setY(vy);
    const float vz = xyz[2];
    setZ(vz);
}

void VelPoint3F::setXYFromArray(const float* xy)
{
    if (xy)
        setXY(xy[0], xy[1]);
}

void VelPoint3F::copyTo(VelPoint2F* out) const
{
    if (out)
        out->set(x(), y());
}

// Replaces the point in place with the product that transformPointByMatrix computes from its
// current value.
void VelPoint3F::transform(const VelGLMatrix4x4* matrix)
{
    if (matrix)
        *this = transformPointByMatrix(matrix->data(), this);
}

VelSphericalCoords2F VelPoint3F::toSphericalCoords() const
{
    VelSphericalCoords2F c;
    pointToSpherical(this, &c);
    return c;
}

// Ties go to the later component. A NaN in y or z is passed over because >= fails, while a NaN in
// x is returned.
float VelPoint3F::maxComponent() const
{
    float m = x();
    if (y() >= m)
        m = y();
    if (z() >= m)
        m = z();
    return m;
}

bool VelPoint3F::equalsOrNegated(const VelPoint3F& o) const
{
    return equals(o) || (x() == -o.x() && y() == -o.y() && z() == -o.z());
}

// Right-handed: x cross y is z, and a vector crossed with itself is zero.
VelPoint3F VelPoint3F::cross(const VelPoint3F& b) const
{
    return {y() * b.z() - z() * b.y(), z() * b.x() - x() * b.z(), x() * b.y() - y() * b.x()};
}

void VelPoint3F::setDifference(const VelPoint3F* from, const VelPoint3F* to)
{
    if (from && to)
        *this = difference(*to, *from);
    else
        setZero();
}

float VelPoint3F::length() const { return std::sqrt(fusedDot(*this, *this)); }

void VelPoint3F::normalize()
{
    const float len = length();
    if (len != 0.0f)
        divide(len);
}

// Collinear points give a zero normal, which normalize leaves at zero.
void VelPoint3F::setNormal(const VelPoint3F& a, const VelPoint3F& b, const VelPoint3F& c)
{
    setPlaneNormal(a, b, c);
    normalize();
}

void VelPoint3F::setPlaneNormal(const VelPoint3F& a, const VelPoint3F& b, const VelPoint3F& c)
{
    *this = planeNormal(a, b, c);
}

// (a - b) x (b - c). With a = (0,0,0), b = (1,0,0), c = (1,1,0) the result is (0,0,1), so points
// counter-clockwise as seen from +z give +z.
VelPoint3F VelPoint3F::planeNormal(const VelPoint3F& a, const VelPoint3F& b, const VelPoint3F& c)
{
    return difference(a, b).cross(difference(b, c));
}

void VelPoint3F::setLerp(const VelPoint3F& a, const VelPoint3F& b, float t)
{
    set(lerp(a.x(), b.x(), t), lerp(a.y(), b.y(), t), lerp(a.z(), b.z(), t));
}

void VelPoint3F::setLerpRatio(const VelPoint3F& a, const VelPoint3F& b, float total, float part)
{
    set(a.x() + (b.x() - a.x()) * part / total, a.y() + (b.y() - a.y()) * part / total,
        a.z() + (b.z() - a.z()) * part / total);
}

float VelPoint3F::distanceSquared(const VelPoint3F& o) const
{
    return distanceSquaredTo(o.x(), o.y(), o.z());
}

float VelPoint3F::distance(const VelPoint3F& o) const { return distanceTo(o.x(), o.y(), o.z()); }

// The squared form avoids a root for comparisons, and distanceTo takes the root of this same
// value.
float VelPoint3F::distanceSquaredTo(float px, float py, float pz) const
{
    return difference(*this, VelPoint3F(px, py, pz)).lengthSquared();
}

float VelPoint3F::distanceTo(float px, float py, float pz) const
{
    return std::sqrt(distanceSquaredTo(px, py, pz));
}

float VelPoint3F::distanceX(const VelPoint3F& o) const { return std::fabs(x() - o.x()); }
float VelPoint3F::distanceY(const VelPoint3F& o) const { return std::fabs(y() - o.y()); }
float VelPoint3F::distanceZ(const VelPoint3F& o) const { return std::fabs(z() - o.z()); }

// Right-handed turns. rotateZ by pi/2 takes (1,0,0) to about (0,1,0), rotateX carries y toward z,
// and rotateY carries z toward x.
void VelPoint3F::rotateX(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    set(x(), y() * c - z() * s, y() * s + z() * c);
}

void VelPoint3F::rotateY(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    set(x() * c + z() * s, y(), z() * c - x() * s);
}

void VelPoint3F::rotateZ(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    set(x() * c - y() * s, x() * s + y() * c, z());
}

void VelPoint3F::toAnglesRadians(VelPoint3F* out) const
{
    if (!out)
        return;
    float yaw = 0.0f;
    // Yaw is measured from +z toward +x. It stays 0 when x and z are both under 1e-7, so a
    // vertical vector gets no arbitrary heading.
    if (std::fabs(x()) >= 1e-7f || std::fabs(z()) >= 1e-7f)
        yaw = std::atan2(x(), z());
    const float pitch = std::atan2(y(), std::hypot(x(), z()));
    // Pitch is negated, so (0,1,0) gives (-pi/2, 0, 0). The third angle is always 0.
    out->set(-pitch, yaw, 0.0f);
}

void VelPoint3F::toAnglesDegrees(VelPoint3F* out) const
{
    if (!out)
        return;
    toAnglesRadians(out);
    // Each angle is wrapped into [0, 360), so the -90 pitch of an upward vector reads 270.
    out->set(wrapDegrees360(toDegrees(out->x())), wrapDegrees360(toDegrees(out->y())), 0.0f);
}

float VelPoint3F::angleDegreesTo(const VelPoint3F& o) const { return toDegrees(angleRadiansTo(o)); }
// Assumes unit vectors, like VelPoint2F::angleTo. The dot product goes through fusedDot, so it
// rounds as length does.
float VelPoint3F::angleRadiansTo(const VelPoint3F& o) const { return safeAcos(fusedDot(*this, o)); }

float VelPoint3F::angleDegrees(const VelPoint3F* a, const VelPoint3F* b)
{
    return toDegrees(angleRadians(a, b));
}

float VelPoint3F::angleRadians(const VelPoint3F* a, const VelPoint3F* b)
{
    return angleBetweenDirections(a, b);
}

// Treats x, y and z as angles in radians and writes three rotated axes, each output optional. Zero
// angles give (1,0,0), (0,1,0) and (0,0,1).
void VelPoint3F::rotationAxes(VelPoint3F* xAxis, VelPoint3F* yAxis, VelPoint3F* zAxis) const
{
    const float sx = std::sin(x()), cx = std::cos(x());
    const float sy = std::sin(y()), cy = std::cos(y());
    const float sz = std::sin(z()), cz = std::cos(z());
    if (xAxis)
        xAxis->set(cy * cz, sx * sy * cz + cx * sz, -cx * sy * cz + sx * sz);
    if (yAxis)
        yAxis->set(-cy * sz, cx * cz - sx * sy * sz, cx * sy * sz + sx * cz);
    if (zAxis)
        zAxis->set(sy, -sx * cy, cx * cy);
}

// Product and quotient work per component, not as a dot product. The float overloads first
// broadcast the scalar to all three components.
VelPoint3F VelPoint3F::sum(const VelPoint3F& a, const VelPoint3F& b) { return VelPoint3F(a) += b; }
VelPoint3F VelPoint3F::difference(const VelPoint3F& a, const VelPoint3F& b) { return VelPoint3F(a) -= b; }
VelPoint3F VelPoint3F::product(const VelPoint3F& a, const VelPoint3F& b) { return VelPoint3F(a) *= b; }
VelPoint3F VelPoint3F::quotient(const VelPoint3F& a, const VelPoint3F& b) { return VelPoint3F(a) /= b; }
VelPoint3F VelPoint3F::sum(const VelPoint3F& a, float s) { return sum(a, VelPoint3F(s, s, s)); }
VelPoint3F VelPoint3F::difference(const VelPoint3F& a, float s) { return difference(a, VelPoint3F(s, s, s)); }
VelPoint3F VelPoint3F::product(const VelPoint3F& a, float s) { return product(a, VelPoint3F(s, s, s)); }
VelPoint3F VelPoint3F::quotient(const VelPoint3F& a, float s) { return quotient(a, VelPoint3F(s, s, s)); }

// --- integer points

bool VelPoint2I::equalsWithin(const VelPoint2I* o, int32_t tolerance) const
{
    if (!o)
        return false;
    // Widening to 64 bits keeps o->x() + tolerance from overflowing int32 near the limits. The
    // bounds are strict, as in the float version.
    const int64_t t = tolerance;
    return int64_t(o->x()) - t < x() && x() < int64_t(o->x()) + t && int64_t(o->y()) - t < y() &&
           y() < int64_t(o->y()) + t;
}

void VelPoint3I::copyTo(VelPoint2I* out) const
{
    // z is dropped, as in VelPoint3S::copyTo below.
    if (out)
        out->set(x(), y());
}

void VelPoint3S::copyTo(VelPoint2S* out) const
{
    if (out)
        out->set(x(), y());
}
