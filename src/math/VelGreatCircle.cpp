/*
 * Implements great-circle geometry on positions given as longitude and latitude in degrees. Most
 * operations come in two forms: trigonometric formulas, and ByVectors variants that use vector
 * algebra on unit directions. sphericalToPoint maps positions to vectors with y toward the north
 * pole, x toward longitude 0 on the equator and negative z toward longitude 90; pointToSpherical
 * maps vectors back. The anonymous-namespace helpers convert degrees, clamp trig inputs, wrap
 * longitudes and compute the haversine angle shared by the distance and intermediate-point code. A
 * null pointer makes a function return early or give a default value.
 */
#include "math/VelGreatCircle.h"

#include <algorithm>
#include <cmath>

#include "math/VelMathFunctions.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

float rad(float degrees) { return float(degrees * kRadiansPerDegree); }

// Arc sines and cosines of rounded values may fall just outside -1..1.
float clampUnit(float x) { return std::clamp(x, -1.0f, 1.0f); }

VelPoint3F unit(const VelSphericalCoords2F* c)
{
    VelPoint3F p;
    sphericalToUnitPoint(c, &p);
    return p;
}

// A longitude in radians, shifted into [-180, 180) degrees in double.
float wrappedLongitude(double radians)
{
    // Adding 540, a full turn plus 180, keeps the fmod argument non-negative for inputs down to
    // -540 degrees. For example, 180 becomes 720 mod 360 - 180 = -180, and -190 becomes 350 - 180
    // = 170.
    return float(std::fmod(radians * kDegreesPerRadian + 540.0, 360.0) - 180.0);
}

// The same in single precision, as the interpolation and midpoint round it.
float wrappedLongitudeF(float radians)
{
    return std::fmod(float(radians * kDegreesPerRadian + 540.0), 360.0f) - 180.0f;
}

// The angular distance (haversine) between two positions in radians.
float angularDistance(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b)
{
    const float phi1 = rad(a->latitude());
    const float phi2 = rad(b->latitude());
    const float dPhi = phi2 - phi1;
    const float dLambda = rad(b->longitude()) - rad(a->longitude());
    const float s1 = std::sin(dPhi * 0.5f);
    const float s2 = std::sin(dLambda * 0.5f);
    // h is the haversine of the central angle. atan2 of sqrt(h) and sqrt(1 - h) gives half that
    // angle, which is doubled on return.
    const float h = s1 * s1 + std::cos(phi1) * std::cos(phi2) * s2 * s2;
    const float c = std::atan2(std::sqrt(h), std::sqrt(1.0f - h));
    return c + c;
}

}  // namespace

void sphericalToPoint(const VelSphericalCoords2F* c, VelPoint3F* out, float radius)
{
    if (!c || !out)
        return;
    const float lat = rad(c->latitude());
    const float lon = rad(c->longitude());
    // Longitude 0, latitude 0 maps to (radius, 0, 0); longitude 90 to (0, 0, -radius); latitude 90
    // to (0, radius, 0).
    out->set(radius * std::cos(lat) * std::cos(lon), radius * std::sin(lat),
             -radius * std::cos(lat) * std::sin(lon));
}

void sphericalToUnitPoint(const VelSphericalCoords2F* c, VelPoint3F* out)
{
    sphericalToPoint(c, out, 1.0f);
}

void pointToSpherical(const VelPoint3F* p, VelSphericalCoords2F* out)
{
    if (!p || !out)
        return;
    // atan2(x, z) measures from +z, and subtracting 90 degrees lines it up with sphericalToPoint:
    // (1, 0, 0) gives longitude 0 and (0, 0, -1) gives 90. Latitude divides y by the length, so p
    // need not be unit.
    const float lon = float(std::atan2(p->x(), p->z()) * kDegreesPerRadian - 90.0);
    const float lat = float(std::asin(clampUnit(p->y() / p->length())) * kDegreesPerRadian);
    out->set(lon, lat);
}

float greatCircleDistance(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b,
                          float radius)
{
    if (!a || !b)
        return 0.0f;
    return angularDistance(a, b) * radius;
}

float greatCircleDistanceByVectors(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b,
                                   float radius)
{
    if (!a || !b)
        return 0.0f;
    VelPoint3F u;
    VelPoint3F v;
    sphericalToPoint(a, &u, radius);
    sphericalToPoint(b, &v, radius);
    return radius * angleBetweenVectors(&u, &v);
}

void greatCircleIntermediate(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b,
                             VelSphericalCoords2F* out, float f)
{
    if (!a || !b || !out)
        return;
    const float delta = angularDistance(a, b);
    // Coinciding ends would divide 0 by sin 0.
    if (delta == 0.0f) {
        out->set(*a);
        return;
    }
    const float phi1 = rad(a->latitude()), lambda1 = rad(a->longitude());
    const float phi2 = rad(b->latitude()), lambda2 = rad(b->longitude());
    // A and B are the spherical interpolation weights. f = 0 gives A = 1 and B = 0, so the result
    // is a; f = 1 gives b.
    const float A = std::sin((1.0f - f) * delta) / std::sin(delta);
    const float B = std::sin(f * delta) / std::sin(delta);
    // The blend uses a local frame, with z toward the north pole and x toward longitude 0, that
    // differs from sphericalToPoint's axes. It is turned back to degrees with atan2 in that same
    // frame.
    const float x = A * std::cos(phi1) * std::cos(lambda1) + B * std::cos(phi2) * std::cos(lambda2);
    const float y = A * std::cos(phi1) * std::sin(lambda1) + B * std::cos(phi2) * std::sin(lambda2);
    const float z = A * std::sin(phi1) + B * std::sin(phi2);
    out->set(wrappedLongitudeF(std::atan2(y, x)),
             float(std::atan2(z, std::hypot(x, y)) * kDegreesPerRadian));
}

void greatCircleInterpolateByVectors(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b,
                                     VelSphericalCoords2F* out, VelPoint3F* direction,
                                     float fraction)
{
    if (!a || !b || !out)
        return;
    const VelPoint3F u = unit(a);
    const VelPoint3F v = unit(b);
    VelPoint3F n = u.cross(v);
    // |u x v| and u . v are the sine and cosine of the arc between the ends, so atan2 gives the
    // arc in 0..pi, which is then scaled by the fraction.
    const float angle = fraction * std::atan2(n.length(), u.dot(v));
    n.normalize();
    // t is the unit tangent at u pointing toward v, so u cos(angle) + t sin(angle) walks along the
    // arc at unit length.
    const VelPoint3F t = n.cross(u);
    if (direction)
        *direction = t;
    const VelPoint3F p = VelPoint3F::sum(VelPoint3F::product(u, std::cos(angle)),
                                         VelPoint3F::product(t, std::sin(angle)));
    pointToSpherical(&p, out);
}

void greatCircleMidpoint(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b,
                         VelSphericalCoords2F* out)
{
    if (!a || !b || !out)
        return;
    const float phi1 = rad(a->latitude());
    const float phi2 = rad(b->latitude());
    const float lambda1 = rad(a->longitude());
    const float dLambda = rad(b->longitude() - a->longitude());
    // bx and by give b's position in a frame rotated to put a at longitude 0. For a at (0, 0) and
    // b at longitude 90 on the equator: bx = 0, by = 1 and cx = 1, so the midpoint has latitude 0
    // and longitude 45.
    const float bx = std::cos(phi2) * std::cos(dLambda);
    const float by = std::cos(phi2) * std::sin(dLambda);
    const float cx = std::cos(phi1) + bx;
    const float lat = std::atan2(std::sin(phi1) + std::sin(phi2), std::sqrt(cx * cx + by * by));
    out->set(wrappedLongitudeF(lambda1 + std::atan2(by, cx)), float(lat * kDegreesPerRadian));
}

void greatCircleMidpointByVectors(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b,
                                  VelSphericalCoords2F* out)
{
    if (!a || !b || !out)
        return;
    VelPoint3F m = VelPoint3F::sum(unit(a), unit(b));
    m.normalize();
    pointToSpherical(&m, out);
}

float initialBearing(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b)
{
    if (!a || !b)
        return 0.0f;
    const float phi1 = rad(a->latitude());
    const float phi2 = rad(b->latitude());
    const float dLambda = rad(b->longitude() - a->longitude());
    const float theta =
        std::atan2(std::sin(dLambda) * std::cos(phi2),
                   std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda));
    // atan2 yields -180..180 degrees; adding 360 and taking fmod maps this to 0..360, so -90
    // becomes 270.
    return std::fmod(float(theta * kDegreesPerRadian + 360.0), 360.0f);
}

float initialBearingByVectors(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b)
{
    if (!a || !b)
        return 0.0f;
    const VelPoint3F u = unit(a);
    const VelPoint3F v = unit(b);
    // c1 is the normal of the path's great circle. c2 is the normal of the meridian through a,
    // since (0, 1, 0) is the north pole in these axes.
    const VelPoint3F c1 = u.cross(v);
    const VelPoint3F c2 = u.cross(VelPoint3F(0.0f, 1.0f, 0.0f));
    const float theta = signedAngleBetweenVectors(&c1, &c2, &u);
    return float(std::fmod(theta * kDegreesPerRadian + 360.0, 360.0));
}

float finalBearing(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b)
{
    // This is the bearing at b back toward a, turned by 180 degrees: a reverse bearing of 270
    // gives 450 mod 360 = 90.
    return std::fmod(initialBearing(b, a) + 180.0f, 360.0f);
}

VelPoint3F greatCircleAxis(const VelSphericalCoords2F* c, float bearing)
{
    if (!c)
        return {};
    const float phi = rad(c->latitude());
    const float lambda = rad(c->longitude());
    const float theta = rad(bearing);
    const float sPhi = std::sin(phi), cPhi = std::cos(phi);
    const float sLambda = std::sin(lambda), cLambda = std::cos(lambda);
    const float sTheta = std::sin(theta), cTheta = std::cos(theta);
    // The result is perpendicular to the position's sphericalToPoint direction and has unit length
    // up to rounding.
    return {sLambda * cTheta - sPhi * cLambda * sTheta, sTheta * cPhi,
            cLambda * cTheta + sLambda * sPhi * sTheta};
}

VelPoint3F greatCircleAxisByVector(const VelPoint3F* p, float bearing)
{
    if (!p)
        return {};
    // east and north are the local directions at p. Dividing by their lengths inside the products
    // normalises them, so p need not be unit.
    const VelPoint3F east = VelPoint3F(0.0f, 1.0f, 0.0f).cross(*p);
    const VelPoint3F north = p->cross(east);
    const float theta = rad(bearing);
    return VelPoint3F::difference(VelPoint3F::product(north, std::sin(theta) / north.length()),
                                  VelPoint3F::product(east, std::cos(theta) / east.length()));
}

void pointAtBearing(const VelSphericalCoords2F* start, VelSphericalCoords2F* out, float distance,
                    float bearing, float radius)
{
    if (!start || !out)
        return;
    // Distance over radius is the angular distance. From (0, 0) on bearing 90 with distance radius
    // x pi/2, sinPhi2 is about 0 and dLambda is atan2(1, 0) = pi/2, giving longitude 90, latitude
    // 0.
    const float delta = distance / radius;
    const float theta = rad(bearing);
    const float phi1 = rad(start->latitude());
    const float lambda1 = rad(start->longitude());
    const float sinPhi2 = clampUnit(std::sin(phi1) * std::cos(delta) +
                                    std::cos(phi1) * std::sin(delta) * std::cos(theta));
    const float lat = float(std::asin(sinPhi2) * kDegreesPerRadian);
    const float dLambda = std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi1),
                                     std::cos(delta) - sinPhi2 * std::sin(phi1));
    out->set(wrappedLongitude(double(lambda1 + dLambda)), lat);
}

void pointAtBearingByVectors(const VelSphericalCoords2F* start, VelSphericalCoords2F* out,
                             VelPoint3F* direction, float distance, float bearing, float radius)
{
    if (!start || !out)
        return;
    const VelPoint3F p = unit(start);
    const float delta = distance / radius;
    const float theta = rad(bearing);
    // east is up x p, normalised, so north = p x east is unit as well. Bearing 0 moves along north
    // and bearing 90 along east. q is p turned toward t by the angular distance.
    VelPoint3F east = VelPoint3F(0.0f, 1.0f, 0.0f).cross(p);
    east.normalize();
    const VelPoint3F north = p.cross(east);
    const VelPoint3F t = VelPoint3F::sum(VelPoint3F::product(north, std::cos(theta)),
                                         VelPoint3F::product(east, std::sin(theta)));
    if (direction)
        *direction = t;
    const VelPoint3F q = VelPoint3F::sum(VelPoint3F::product(p, std::cos(delta)),
                                         VelPoint3F::product(t, std::sin(delta)));
    pointToSpherical(&q, out);
}

int pathIntersection(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b,
                     VelSphericalCoords2F* out, float bearingA, float bearingB)
{
    if (!a || !b || !out)
        return VelPathIntersectionAmbiguous;
    const float phi1 = rad(a->latitude()), lambda1 = rad(a->longitude());
    const float phi2 = rad(b->latitude()), lambda2 = rad(b->longitude());
    const float theta13 = rad(bearingA), theta23 = rad(bearingB);
    const float dPhi = phi2 - phi1;
    const float dLambda = lambda2 - lambda1;

    const float s1 = std::sin(dPhi / 2.0f);
    const float s2 = std::sin(dLambda / 2.0f);
    // delta12 is the haversine angle between the starts; exactly zero means both paths begin at
    // the same place.
    const float delta12 =
        2.0f * std::asin(clampUnit(std::sqrt(s1 * s1 + std::cos(phi1) * std::cos(phi2) * s2 * s2)));
    if (delta12 == 0.0f)
        return VelPathIntersectionSamePoint;

    // thetaA and thetaB are unsigned bearings along the arc joining the starts, from a and from b
    // respectively. The sign of sin(dLambda) tells whether b lies east of a, and therefore which
    // of the two is measured the other way round the compass.
    const float thetaA = std::acos(clampUnit((std::sin(phi2) - std::sin(phi1) * std::cos(delta12)) /
                                             (std::sin(delta12) * std::cos(phi1))));
    const float thetaB = std::acos(clampUnit((std::sin(phi1) - std::sin(phi2) * std::cos(delta12)) /
                                             (std::sin(delta12) * std::cos(phi2))));
    float theta12;
    float theta21;
    if (std::sin(dLambda) > 0.0f) {
        theta12 = thetaA;
        theta21 = float(kTwoPi - thetaB);
    } else {
        theta12 = float(kTwoPi - thetaA);
        theta21 = thetaB;
    }

    const float alpha1 = theta13 - theta12;
    const float alpha2 = theta21 - theta23;
    const float sa1 = std::sin(alpha1), sa2 = std::sin(alpha2);
    // Both sines are zero when both paths run along the arc joining the starts, which gives
    // endless meeting points. Opposite signs mean the paths leave that arc on opposite sides.
    if (sa1 == 0.0f && sa2 == 0.0f)
        return VelPathIntersectionInfinite;
    if (sa1 * sa2 < 0.0f)
        return VelPathIntersectionAmbiguous;

    const float ca1 = std::cos(alpha1), ca2 = std::cos(alpha2);
    // alpha3 is the angle at the meeting point and delta13 the angular distance from a to it. The
    // point is then reached from a on bearingA, as in pointAtBearing.
    const float alpha3 = std::acos(clampUnit(-ca1 * ca2 + sa1 * sa2 * std::cos(delta12)));
    const float delta13 =
        std::atan2(std::sin(delta12) * sa1 * sa2, ca2 + ca1 * std::cos(alpha3));
    const float sinPhi3 = clampUnit(std::sin(phi1) * std::cos(delta13) +
                                    std::cos(phi1) * std::sin(delta13) * std::cos(theta13));
    const float lat = float(std::asin(sinPhi3) * kDegreesPerRadian);
    const float dLambda13 = std::atan2(std::sin(theta13) * std::sin(delta13) * std::cos(phi1),
                                       std::cos(delta13) - std::sin(phi1) * sinPhi3);
    const float lon = wrappedLongitude(double(lambda1 + dLambda13));
    // A path through a pole or from antipodal starts divides by zero above;
    // never report such a result as found.
    if (!std::isfinite(lat) || !std::isfinite(lon))
        return VelPathIntersectionAmbiguous;
    out->set(lon, lat);
    return VelPathIntersectionFound;
}
