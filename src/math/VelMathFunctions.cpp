/*
 * Free numeric routines grouped by topic: scalar approximations and angle wrapping, vector angles
 * and rotations, 2-D segment tests, line and segment tests against spheres, conversions between
 * quaternions, Euler angles and matrices, and checks on numeric text. The functions share no state
 * of their own. The ones taking pointers return 0, false or an untouched output when a required
 * pointer is null. segmentsIntersect2D builds on orientation2D and isInBoundingBox2D, and the
 * sphere tests share two local helpers for the point of a line nearest a centre.
 * randomPointInTriangle draws from the shared VelRandomizer.
 */
#include "math/VelMathFunctions.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <clocale>
#include <cmath>
#include <limits>

#include "math/VelLine.h"
#include "math/VelQuaternion4F.h"
#include "math/VelRandomizer.h"
#include "math/VelVolumes.h"

namespace {

// Returned where there is no meaningful answer, such as a non-finite angle or a zero divisor.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

// --- approximations and scalar helpers

double fastAtan2(double y, double x)
{
    // Blends linearly between anchors at pi/4 and 3pi/4. (1,1) gives pi/4, (0,1) gives pi/2, and
    // in the x < 0 branch (-1,0) gives pi.
    constexpr double quarterPi = 0.7853981633974483;
    constexpr double threeQuarterPi = 2.356194490192345;
    const double a = std::fabs(y);
    const double r = x >= 0.0 ? quarterPi - quarterPi * (x - a) / (x + a)
                              : threeQuarterPi - quarterPi * (a + x) / (a - x);
    // The formulas work on |y|, so the sign of y is put back last, which makes the result odd in
    // y.
    return y < 0.0 ? -r : r;
}

float fastSqrt(float x)
{
    // Halving the exponent field halves the logarithm; 64 bits keep the
    // subtraction clear of overflow for any bit pattern.
    int64_t i = std::bit_cast<int32_t>(x);
    // For 4.0f the bits 0x40800000 become 0x40000000, which is exactly 2.0f.
    i = ((i - 8388608) >> 1) + 536870912;
    return std::bit_cast<float>(static_cast<uint32_t>(i));
}

float approxSqrt(float value)
{
    // NaN passes both guards and flows through the loops and Heron steps unchanged, so it comes
    // back as NaN.
    if (value <= 0.0f)
        return 0.0f;
    if (std::isinf(value))
        return value;
    double x = value;
    float scale = 1.0f;
    // Each factor of 100 in x is a factor of 10 in the root, and scale keeps track of it. The
    // loops leave x in [1, 100], so 400 becomes x = 4 with scale 10.
    while (x < 1.0) {
        x = x * 100.0f;
        scale = scale * 0.1f;
    }
    while (x > 100.0) {
        x = x * 0.01f;
        scale = scale * 10.0f;
    }
    // An input of 1 skips the Heron steps and returns exactly 1.
    if (x == 1.0)
        return scale;
    // Two starting guesses, split at x = 10, then g = (x/g + g)/2 three times. For x = 4 the
    // guesses run 1.741, 2.0193, 2.00009, so 400 gives about 20.
    float g = x > 10.0 ? 5.51f : 1.741f;
    for (int i = 0; i < 3; ++i)
        g = float((x / g + g) * 0.5);
    return g * scale;
}

float safeAcos(float x)
{
    // NaN fails both tests and reaches std::acos, which returns NaN.
    if (x <= -1.0f)
        return 3.14159274f;
    if (x >= 1.0f)
        return 0.0f;
    return std::acos(x);
}

// The loops below add or subtract 360 one turn at a time. A value many
// turns away (or one so large that a - 360 == a) would keep them going
// for ever; fmodf reduces it exactly to the same result first.
float wrapDegrees360(float a)
{
    if (!std::isfinite(a))
        return kNaN;
    // fmod keeps the sign of a, leaving a value in (-360, 360), so each loop runs at most once.
    // For example -370 becomes -10 and then 350.
    a = std::fmod(a, 360.0f);
    while (a < 0.0f)
        a += 360.0f;
    // Still needed after fmod, because a tiny negative such as -1e-6 plus 360 rounds to 360.0f,
    // and this loop turns that into 0.
    while (a >= 360.0f)
        a -= 360.0f;
    return a;
}

float wrapDegrees180(float a)
{
    if (!std::isfinite(a))
        return kNaN;
    // 190 becomes -170. -540 reduces to -180, which stays because the range includes -180.
    a = std::fmod(a, 360.0f);
    while (a < -180.0f)
        a += 360.0f;
    while (a >= 180.0f)
        a -= 360.0f;
    return a;
}

float angleDifferenceDegrees(float a, float b)
{
    // A non-finite difference gives NaN, including b - a overflowing to infinity.
    float d = b - a;
    if (!std::isfinite(d))
        return kNaN;
    // Both ends of the range are kept. With a = 350 and b = 10 the difference -340 becomes 20, and
    // exactly 180 or -180 stays as it is.
    d = std::fmod(d, 360.0f);
    while (d < -180.0f)
        d += 360.0f;
    while (d > 180.0f)
        d -= 360.0f;
    return d;
}

float floatModInt(float x, int n)
{
    // Division by zero and out-of-range conversions would be undefined.
    if (n == 0 || !std::isfinite(x) || x >= 2147483648.0f || x < -2147483648.0f)
        return kNaN;
    // Truncation toward zero and C++ integer division give the sign of x. For x = -7.5 and n = 3:
    // i = -7, whole = -1, and adding -0.5 gives -1.5. The 64-bit type keeps i / n from overflowing
    // when i is INT_MIN and n is -1.
    const int64_t i = static_cast<int64_t>(x);
    const int64_t whole = i - (i / n) * n;
    return float(whole) + (x - float(i));
}

// The bound is exclusive here, unlike isNearlyEqual.
bool isNearlyZero(float x) { return -1e-8f < x && x < 1e-8f; }

// An absolute tolerance, inclusive at the bound. From magnitude 0.125 upward, adjacent floats are
// more than 1e-8 apart, so there it accepts only exact equality.
bool isNearlyEqual(float a, float b) { return std::fabs(b - a) <= 1e-8f; }

float remapValue(float inMin, float inMax, float value, float outMin, float outMax)
{
    // Not clamped. With an input range 0 to 10 and an output range 100 to 200, 5 maps to 150 and
    // 20 maps to 300.
    return (outMax - outMin) * (value - inMin) / (inMax - inMin) + outMin;
}

// --- angles and vectors

float angleBetweenUnitVectors2D(const VelPoint2F* a, const VelPoint2F* b)
{
    // Nothing here normalises the inputs, so they are expected to be of unit length already.
    if (!a || !b)
        return 0.0f;
    // The dot product of rounded unit vectors can land just past 1.
    return float(safeAcos(a->dot(*b)) * kDegreesPerRadian);
}

float angleBetweenVectors2D(const VelPoint2F* a, const VelPoint2F* b)
{
    if (!a || !b)
        return 0.0f;
    // Works on copies, so the caller's vectors are untouched. A zero vector stays zero through
    // normalize, its dot product is 0, and the result is 90 degrees.
    VelPoint2F na(*a);
    VelPoint2F nb(*b);
    na.normalize();
    nb.normalize();
    return angleBetweenUnitVectors2D(&na, &nb);
}

float angleBetweenVectors(const VelPoint3F* a, const VelPoint3F* b)
{
    if (!a || !b)
        return 0.0f;
    // atan2 of |a x b| and a.b needs no normalisation, since both scale by |a||b|, and it keeps
    // its accuracy near 0 and pi. For example (1,0,0) and (0,2,0) give pi/2.
    return std::atan2(a->cross(*b).length(), a->dot(*b));
}

float signedAngleBetweenVectors(const VelPoint3F* a, const VelPoint3F* b,
                                const VelPoint3F* reference)
{
    if (!a || !b)
        return 0.0f;
    const VelPoint3F c = a->cross(*b);
    float s = 1.0f;
    // Written as !(>= 0) so that a NaN dot also flips the sign. A dot of exactly 0 keeps the angle
    // positive.
    if (reference && !(c.dot(*reference) >= 0.0f))
        s = -1.0f;
    return std::atan2(s * c.length(), a->dot(*b));
}

void rotateDirectionAroundAxis(const VelPoint3F* p, const VelPoint3F* axis, float radians,
                               VelPoint3F* out)
{
    if (!p || !axis || !out)
        return;
    // Both axis and point are normalised first, so the output is a unit direction whatever their
    // lengths; the matrix below is the axis-angle rotation. A zero axis stays zero, and the result
    // is then cos(radians) times v.
    VelPoint3F n(*axis);
    n.normalize();
    VelPoint3F v(*p);
    v.normalize();
    const float ax = n.x(), ay = n.y(), az = n.z();
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    const float t = 1.0f - c;
    const float x = v.x(), y = v.y(), z = v.z();
    out->set((t * ax * ax + c) * x + (t * ax * ay - az * s) * y + (t * ax * az + ay * s) * z,
             (t * ax * ay + az * s) * x + (t * ay * ay + c) * y + (t * ay * az - ax * s) * z,
             (t * ax * az - ay * s) * x + (t * ay * az + ax * s) * y + (t * az * az + c) * z);
}

VelPoint3F transformPointByMatrix(const double* m, const VelPoint3F* p)
{
    if (!m || !p)
        return {};
    const double x = p->x(), y = p->y(), z = p->z();
    // Rows read m[0], m[4], m[8], m[12] and so on in column-major order, with m[12] to m[14]
    // adding the translation. The fourth row is never read.
    return {float(m[0] * x + m[4] * y + m[8] * z + m[12]),
            float(m[1] * x + m[5] * y + m[9] * z + m[13]),
            float(m[2] * x + m[6] * y + m[10] * z + m[14])};
}

// --- segments, lines and spheres

float orientation2D(const VelPoint2F* p, const VelPoint2F* q, const VelPoint2F* r)
{
    if (!p || !q || !r)
        return 0.0f;
    // The expanded form of (q - p) x (r - p), which is twice the signed area. p = (0,0), q =
    // (1,0), r = (0,1) give 1, and collinear points give 0.
    return q->x() * r->y() + p->x() * q->y() + r->x() * p->y() - q->x() * p->y() -
           p->x() * r->y() - q->y() * r->x();
}

bool isInBoundingBox2D(const VelPoint2F* p, const VelPoint2F* q, const VelPoint2F* r)
{
    if (!p || !q || !r)
        return false;
    return std::min(p->x(), q->x()) <= r->x() && r->x() <= std::max(p->x(), q->x()) &&
           std::min(p->y(), q->y()) <= r->y() && r->y() <= std::max(p->y(), q->y());
}

bool segmentsIntersect2D(const VelPoint2F* a, const VelPoint2F* b, const VelPoint2F* c,
                         const VelPoint2F* d)
{
    if (!a || !b || !c || !d)
        return false;
    const float d1 = orientation2D(c, d, a);
    const float d2 = orientation2D(c, d, b);
    const float d3 = orientation2D(a, b, c);
    const float d4 = orientation2D(a, b, d);
    // Strictly opposite signs on both pairs mean a proper crossing. A product of exactly 0 falls
    // through to the collinear checks.
    if (d1 * d2 < 0.0f && d3 * d4 < 0.0f)
        return true;
    // A zero orientation puts an end on the other segment's line, and it counts only inside that
    // segment's box. With a = (0,0), b = (2,0), c = (2,0), d = (3,1), d3 is 0 and c lies on b, so
    // the segments touch.
    return (d1 == 0.0f && isInBoundingBox2D(c, d, a)) ||
           (d2 == 0.0f && isInBoundingBox2D(c, d, b)) ||
           (d3 == 0.0f && isInBoundingBox2D(a, b, c)) ||
           (d4 == 0.0f && isInBoundingBox2D(a, b, d));
}

namespace {

// The point at parameter t on the line start + (end - start) * t.
VelPoint3F pointOnLine(const VelLine3F& line, float t)
{
    // With t from projectionParameter, this is the point of the line nearest the centre.
    return VelPoint3F::sum(*line.start(), VelPoint3F::product(line.direction(), t));
}

float projectionParameter(const VelLine3F& line, const VelPoint3F& centre)
{
    const VelPoint3F d = line.direction();
    // Projects the centre onto the line in units of the segment, so t = 0 is the start and t = 1
    // is the end.
    return VelPoint3F::difference(centre, *line.start()).dot(d) / d.dot(d);
}

}  // namespace

bool lineTouchesSphere(const VelLine3F* line, const VelSphereF* sphere)
{
    if (!line || !sphere)
        return false;
    // Uses the infinite line, so the nearest point may lie beyond either end. Whether it lies
    // inside is left to VelSphereF::containsPoint.
    const VelPoint3F q = pointOnLine(*line, projectionParameter(*line, *sphere->center()));
    return sphere->containsPoint(&q);
}

bool segmentTouchesSphere(const VelLine3F* line, const VelSphereF* sphere)
{
    if (!line || !sphere)
        return false;
    float t = projectionParameter(*line, *sphere->center());
    // Clamping keeps the nearest point on the segment. For start (0,0,0), end (1,0,0) and centre
    // (3,0,0), t = 3 is clamped to 1, the squared distance is 4, and the segment touches only when
    // the radius is at least 2.
    if (t < 0.0f)
        t = 0.0f;
    else if (t > 1.0f)
        t = 1.0f;
    const VelPoint3F q = pointOnLine(*line, t);
    // Compares squares, so no root is taken, and a tangent segment counts as touching.
    return sphere->radiusSquared() >= q.distanceSquared(*sphere->center());
}

int8_t lineSphereIntersections(const VelLine3F* line, const VelSphereF* sphere,
                               VelPoint3F* first, VelPoint3F* second)
{
    if (!line || !sphere)
        return 0;
    const double sx = line->startX(), sy = line->startY(), sz = line->startZ();
    const double ex = line->endX(), ey = line->endY(), ez = line->endZ();
    const double cx = sphere->centerX(), cy = sphere->centerY(), cz = sphere->centerZ();
    const double r = sphere->radius();
    const double dx = ex - sx, dy = ey - sy, dz = ez - sz;
    const double A = dx * dx + dy * dy + dz * dz;
    // Start equal to end has no direction: the formulas would divide 0 by 0.
    if (A == 0.0)
        return 0;
    // These are the coefficients of A t^2 + B t + C = 0 for |start + t*d - centre|^2 = r^2. C is
    // |start - centre|^2 - r^2 written out.
    const double B = 2.0 * (dx * (sx - cx) + dy * (sy - cy) + dz * (sz - cz));
    const double C = cx * cx + cy * cy + cz * cz + sx * sx + sy * sy + sz * sz -
                     2.0 * (cx * sx + cy * sy + cz * sz) - r * r;
    const double D = B * B - 4.0 * A * C;
    // Written as !(D >= 0) so that a NaN discriminant also means no intersection.
    if (!(D >= 0.0))
        return 0;
    auto at = [&](double t, VelPoint3F* out) {
        out->set(float(sx * (1.0 - t) + ex * t), float(sy * (1.0 - t) + ey * t),
                 float(sz * (1.0 - t) + ez * t));
    };
    // The smaller root comes first, nearer the start along the direction. For start (-2,0,0), end
    // (2,0,0) and a unit sphere at the origin: A = 16, B = -16, C = 3, D = 64, so t = 0.25 and
    // 0.75 give x = -1 and x = 1. The count is returned even when the outputs are null.
    if (first)
        at((-B - std::sqrt(D)) / (2.0 * A), first);
    // A tangent line, with D exactly 0, returns 1 and leaves second untouched.
    if (D == 0.0)
        return 1;
    if (second)
        at((std::sqrt(D) - B) / (2.0 * A), second);
    return 2;
}

void randomPointInTriangle(const VelPoint2F* a, const VelPoint2F* b, const VelPoint2F* c,
                           VelPoint2F* out)
{
    VelRandomizer* random = VelRandomizer::shared();
    if (!a || !b || !c || !out || !random)
        return;
    float r1 = random->nextFloat();
    float r2 = random->nextFloat();
    // A pair past the diagonal is reflected through (0.5, 0.5), so r3 is not negative. For example
    // 0.7 and 0.6 become 0.3 and 0.4, with r3 = 0.3. The three values are barycentric weights for
    // a, b and c.
    if (r1 + r2 > 1.0f) {
        r1 = 1.0f - r1;
        r2 = 1.0f - r2;
    }
    const float r3 = 1.0f - r1 - r2;
    out->set(r1 * a->x() + r2 * b->x() + r3 * c->x(), r1 * a->y() + r2 * b->y() + r3 * c->y());
}

// --- rotations

void quaternionToEuler(const VelQuaternion4F* q, VelPoint3F* out)
{
    if (!q || !out)
        return;
    const double x = q->x(), y = q->y(), z = q->z(), w = q->w();
    // The clamp keeps asin away from NaN when rounding, or a quaternion that is not quite unit
    // length, pushes the argument past 1.
    const double p = std::clamp(-2.0 * (x * z + w * y), -1.0, 1.0);
    out->set(float(std::asin(p)), float(std::atan2(2.0 * (y * z - w * x), 1.0 - 2.0 * (x * x + y * y))),
             float(std::atan2(2.0 * (x * y - w * z), 1.0 - 2.0 * (y * y + z * z))));
}

void eulerToQuaternion(const VelPoint3F* radians, VelQuaternion4F* out)
{
    if (!radians || !out)
        return;
    // The half angles are formed in float before cos and sin. Zero angles give the arguments (0,
    // 0, 0, 1).
    const double cx = std::cos(radians->x() * 0.5f), sx = std::sin(radians->x() * 0.5f);
    const double cy = std::cos(radians->y() * 0.5f), sy = std::sin(radians->y() * 0.5f);
    const double cz = std::cos(radians->z() * 0.5f), sz = std::sin(radians->z() * 0.5f);
    out->set(float(cx * cy * sz - sx * sy * cz), float(sx * cy * cz + cx * sy * sz),
             float(cx * sy * cz - sx * cy * sz), float(cx * cy * cz + sx * sy * sz));
}

void quaternionToMatrix(const VelQuaternion4F* q, double* m)
{
    if (!q || !m)
        return;
    const float x = q->x(), y = q->y(), z = q->z(), w = q->w();
    // Computed in float, then widened to double. A 90-degree turn about z, with z = w = sqrt(1/2),
    // gives m[0] = 0, m[1] = 1, m[4] = -1, m[5] = 0, so column 0, the image of x, is (0,1,0).
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y + w * z);
    m[2] = 2.0f * (x * z - w * y);
    m[4] = 2.0f * (x * y - w * z);
    m[5] = 1.0f - 2.0f * (x * x + z * z);
    m[6] = 2.0f * (y * z + w * x);
    m[8] = 2.0f * (x * z + w * y);
    m[9] = 2.0f * (y * z - w * x);
    m[10] = 1.0f - 2.0f * (x * x + y * y);
    // All 16 entries are written, so m must hold 16 doubles. The translation and the last row are
    // reset to those of the identity.
    m[3] = m[7] = m[11] = m[12] = m[13] = m[14] = 0.0;
    m[15] = 1.0;
}

VelQuaternion4F* rotationBetweenVectors(VelQuaternion4F* out, VelPoint3F* from, VelPoint3F* to)
{
    if (!out || !from || !to)
        return out;
    // The caller's vectors are normalised in place.
    from->normalize();
    to->normalize();
    const float d = from->dot(*to);
    // Near-opposite vectors drive s toward 0 and make the division unstable. Instead the code
    // makes a half turn about an axis perpendicular to from: z cross from, or x cross from when
    // from lies close to the z axis.
    if (d < -0.999f) {
        VelPoint3F axis = VelPoint3F(0.0f, 0.0f, 1.0f).cross(*from);
        if (axis.lengthSquared() < 0.01f)
            axis = VelPoint3F(1.0f, 0.0f, 0.0f).cross(*from);
        axis.normalize();
        out->setAxisAngleDegrees(&axis, 180.0f);
        return out;
    }
    const VelPoint3F c = from->cross(*to);
    // s is 2cos(theta/2) and |c| is sin(theta), so c/s has length sin(theta/2) and s/2 is
    // cos(theta/2). From (1,0,0) to (0,1,0) this gives (0, 0, 0.707, 0.707).
    const float s = std::sqrt((d + 1.0f) * 2.0f);
    out->set(c.x() / s, c.y() / s, c.z() / s, s * 0.5f);
    return out;
}

// --- numeric text

bool isDigitString(const char* text)
{
    if (!text)
        return false;
    // Any character outside '0' to '9' fails, including signs, spaces and a decimal point.
    for (; *text; ++text)
        if (*text < '0' || *text > '9')
            return false;
    return true;
}

bool isIntegerString(const char* text)
{
    if (!text)
        return false;
    // Only one sign is skipped, so "+-1" fails, while a lone "+" passes because what remains is
    // empty.
    if (*text == '+' || *text == '-')
        ++text;
    return isDigitString(text);
}

bool isNumericString(const char* text)
{
    if (!text)
        return false;
    // Only the first character of the locale's decimal point is used, with '.' when it is empty.
    // In a comma locale "-3,5" passes and "-3.5" fails.
    const char* point = std::localeconv()->decimal_point;
    const char decimal = point && *point ? *point : '.';
    if (*text == '+' || *text == '-')
        ++text;
    bool seenPoint = false;
    for (; *text; ++text) {
        // A second decimal point falls through to the digit test and fails, so "1.2.3" is rejected
        // while "." alone passes.
        if (*text == decimal && !seenPoint)
            seenPoint = true;
        else if (*text < '0' || *text > '9')
            return false;
    }
    return true;
}
