// The six clip planes of the current view, extracted from the GL
// projection and model-view matrices, for culling points, spheres and
// boxes and for measuring depth from a plane. A point is inside a plane
// when its signed distance is positive; a NaN distance never rejects.
#pragma once

#include <cstdint>

#include "core/VelObject.h"
#include "math/VelPoint.h"

class VelSphereF;
struct VelBox3F;
struct VelCube3F;
class VelGLMatrix4x4;

class VelFrustum : public VelObject {
public:
    enum Plane : uint32_t { Right = 0, Left = 1, Bottom = 2, Top = 3, Near = 4, Far = 5 };
    // The failing plane reported for a point or sphere that is inside.
    static constexpr uint8_t kNoPlane = 255;

    // All planes zero until updateFromGL or copyTo fills them.
    VelFrustum() = default;

    // Planes of projection x model-view as GL holds them now, normalised.
    void updateFromGL();
    void normalizePlane(uint32_t plane);
    void copyTo(VelFrustum* dst) const;
    // Plane indexes are 0..5 (see Plane). {a, b, c, d} of one plane.
    const float* plane(uint32_t index) const { return planes_[index]; }

    float planeDistance(const float* xyz, uint32_t plane) const;
    float planeDistance(uint32_t plane, float x, float y, float z) const;
    bool isInFrontOfPlane(const VelPoint3F* p, uint32_t plane) const;
    bool isInFrontOfPlane(uint32_t plane, float x, float y, float z) const;

    // failingPlane (may be null) receives the first rejecting plane or
    // kNoPlane.
    bool containsPoint(const VelPoint3F* p, uint8_t* failingPlane = nullptr) const;
    bool containsPoint(float x, float y, float z, uint8_t* failingPlane = nullptr) const;
    // Rejected when the centre is a radius or more outside one plane; null
    // gives false.
    bool containsSphere(const VelPoint3F* center, float radius,
                        uint8_t* failingPlane = nullptr) const;
    bool containsSphere(const VelSphereF* sphere, uint8_t* failingPlane = nullptr) const;
    bool containsSphere(float x, float y, float z, float radius,
                        uint8_t* failingPlane = nullptr) const;

    // Conservative: rejected only when all eight corners lie outside one
    // same plane, so a box that encloses or crosses the view is kept.
    bool containsBox(const VelPoint3F* min, const VelPoint3F* max) const;
    bool containsBox(const VelBox3F* box) const;
    bool containsBox(const VelPoint3F* offset, const VelBox3F* box) const;
    bool containsBox(const VelCube3F* cube) const;

    // Signed distance of the matrix's translation (an object's transform)
    // from the plane, in double, rounded to float.
    float objectDistance(const VelGLMatrix4x4* matrix, uint32_t plane) const;

private:
    float planes_[6][4] = {};
};
