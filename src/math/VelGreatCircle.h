// Great-circle geometry on a sphere: conversions between positions
// (longitude and latitude in degrees) and directions, distances, bearings,
// midpoints, interpolation, the point reached on a bearing and the meeting
// point of two paths. Longitudes produced lie in [-180, 180), bearings in
// [0, 360) degrees clockwise from north; distances are in the radius's
// unit. Single precision unless a comment says double.
#pragma once

#include "math/VelPoint.h"
#include "math/VelSphericalCoords2F.h"

// pathIntersection results.
enum VelPathIntersection : int {
    VelPathIntersectionFound = 0,
    VelPathIntersectionSamePoint = -1,
    VelPathIntersectionInfinite = -2,
    VelPathIntersectionAmbiguous = -3,
};

void sphericalToPoint(const VelSphericalCoords2F* c, VelPoint3F* out, float radius);
void sphericalToUnitPoint(const VelSphericalCoords2F* c, VelPoint3F* out);
// A zero vector gives NaN.
void pointToSpherical(const VelPoint3F* p, VelSphericalCoords2F* out);

// Haversine distance.
float greatCircleDistance(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b,
                          float radius);
float greatCircleDistanceByVectors(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b,
                                   float radius);
// The point the fraction of the way from a to b; a itself when they coincide.
void greatCircleIntermediate(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b,
                             VelSphericalCoords2F* out, float fraction);
// The same by turning a toward b; direction (may be null) receives the
// direction of travel at a.
void greatCircleInterpolateByVectors(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b,
                                     VelSphericalCoords2F* out, VelPoint3F* direction,
                                     float fraction);
void greatCircleMidpoint(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b,
                         VelSphericalCoords2F* out);
void greatCircleMidpointByVectors(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b,
                                  VelSphericalCoords2F* out);

// Bearing at a toward b, and the bearing on arrival at b.
float initialBearing(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b);
float initialBearingByVectors(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b);
float finalBearing(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b);

// The pole of the great circle that leaves the position on the bearing.
VelPoint3F greatCircleAxis(const VelSphericalCoords2F* c, float bearing);
VelPoint3F greatCircleAxisByVector(const VelPoint3F* p, float bearing);

// Where travelling the distance on the bearing from start arrives.
void pointAtBearing(const VelSphericalCoords2F* start, VelSphericalCoords2F* out, float distance,
                    float bearing, float radius);
void pointAtBearingByVectors(const VelSphericalCoords2F* start, VelSphericalCoords2F* out,
                             VelPoint3F* direction, float distance, float bearing, float radius);

// Where the path from a on bearingA meets the path from b on bearingB.
// out is written only when the result is VelPathIntersectionFound;
// degenerate geometry (a path through a pole, antipodal starts) that has
// no finite answer is ambiguous.
int pathIntersection(const VelSphericalCoords2F* a, const VelSphericalCoords2F* b,
                     VelSphericalCoords2F* out, float bearingA, float bearingB);
