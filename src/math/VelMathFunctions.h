// Free math functions shared by the value types and the engine: fast
// approximations, angle arithmetic in degrees, 2-D segments, lines against
// spheres, conversions between quaternions, Euler angles and matrices,
// tolerance tests, numeric-text tests and random points in triangles.
// Single precision unless a comment says double. Great-circle geometry is
// in VelGreatCircle.h.
#pragma once

#include <cstdint>

#include "math/VelPoint.h"

struct VelQuaternion4F;
struct VelLine3F;
class VelSphereF;

// Degrees per radian and radians per degree, in double; results are
// rounded to float afterwards.
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943;

// --- approximations and scalar helpers

// A fast, coarse arc tangent of y/x in radians (NaN at the origin).
double fastAtan2(double y, double x);
// Bit-level estimate for positive normal inputs, within about 6 %.
float fastSqrt(float x);
// Range reduction and three Heron steps: 0 for x <= 0, +inf for +inf.
float approxSqrt(float x);
// acos clamped to its domain: pi at or below -1, 0 at or above 1.
float safeAcos(float x);
// Into [0, 360), [-180, 180) and, for b - a, [-180, 180]. Non-finite
// input gives NaN.
float wrapDegrees360(float a);
float wrapDegrees180(float a);
float angleDifferenceDegrees(float a, float b);
// The remainder of x by n with the sign of x, fraction kept. NaN when n is
// 0, x is not finite or lies outside the int range.
float floatModInt(float x, int n);
// Strictly within 1e-8 of 0.
bool isNearlyZero(float x);
bool isNearlyEqual(float a, float b);
// value taken from [inMin, inMax] to [outMin, outMax]; an empty input
// range has no answer (inf or NaN).
float remapValue(float inMin, float inMax, float value, float outMin, float outMax);

// --- angles and vectors

// Degrees; the 2-D forms clamp the dot product so that rounding cannot
// leave acos's domain.
float angleBetweenUnitVectors2D(const VelPoint2F* a, const VelPoint2F* b);
float angleBetweenVectors2D(const VelPoint2F* a, const VelPoint2F* b);
// Radians in [0, pi].
float angleBetweenVectors(const VelPoint3F* a, const VelPoint3F* b);
// Negative when a reference is given and (a x b) points away from it.
float signedAngleBetweenVectors(const VelPoint3F* a, const VelPoint3F* b,
                                const VelPoint3F* reference);
// out = normalise(p) turned about normalise(axis) by the angle.
void rotateDirectionAroundAxis(const VelPoint3F* p, const VelPoint3F* axis, float radians,
                               VelPoint3F* out);
// m16 (GL column order) times (p, 1) in double, without the divide by w.
VelPoint3F transformPointByMatrix(const double* m16, const VelPoint3F* p);

// --- segments, lines and spheres

// Positive when p, q, r turn counter-clockwise.
float orientation2D(const VelPoint2F* p, const VelPoint2F* q, const VelPoint2F* r);
// r within the box spanned by p and q, edges included.
bool isInBoundingBox2D(const VelPoint2F* p, const VelPoint2F* q, const VelPoint2F* r);
// Touching end points and overlapping collinear segments intersect.
bool segmentsIntersect2D(const VelPoint2F* a, const VelPoint2F* b, const VelPoint2F* c,
                         const VelPoint2F* d);
bool lineTouchesSphere(const VelLine3F* line, const VelSphereF* sphere);
bool segmentTouchesSphere(const VelLine3F* line, const VelSphereF* sphere);
// Where the infinite line meets the sphere: 0, 1 or 2 points, written to
// the given outputs. A line without direction meets nothing.
int8_t lineSphereIntersections(const VelLine3F* line, const VelSphereF* sphere,
                               VelPoint3F* first, VelPoint3F* second);
// Uniform over the triangle, from two draws of the shared randomizer;
// out stays as it is without one.
void randomPointInTriangle(const VelPoint2F* a, const VelPoint2F* b, const VelPoint2F* c,
                           VelPoint2F* out);

// --- rotations

// Radians, computed in double. Not the inverse of eulerToQuaternion.
void quaternionToEuler(const VelQuaternion4F* q, VelPoint3F* out);
// Half-angle sines and cosines in single precision, products in double.
void eulerToQuaternion(const VelPoint3F* radians, VelQuaternion4F* out);
// The rotation matrix of q in GL column order; zero q gives the identity.
void quaternionToMatrix(const VelQuaternion4F* q, double* m16);
// The shortest rotation that turns from into to. Both vectors are
// normalised in place. Returns out.
VelQuaternion4F* rotationBetweenVectors(VelQuaternion4F* out, VelPoint3F* from, VelPoint3F* to);

// --- numeric text (the empty text passes, null fails)

bool isDigitString(const char* text);
// Digits, with one leading sign allowed.
bool isIntegerString(const char* text);
// An integer with at most one decimal point of the current C locale.
bool isNumericString(const char* text);
