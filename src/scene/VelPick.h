// Turns a point on the screen into a ray or a point in 3-D and tests the
// ray against triangles (a list of faces, one face, or a 3-D object's
// mesh). It works on a snapshot of the GL viewport and matrices taken by
// capture(), so callers capture right after setting up the camera.
// Screen points are window pixels with y from the top.
#pragma once

#include <cstdint>

#include "core/VelObject.h"
#include "math/VelPoint.h"

class VelFace3F;
class VelObject3D;

class VelPick : public VelObject {
public:
    VelPick() = default;

    // Reads the viewport and the modelview and projection matrices.
    void capture();
    void setValid(int8_t valid) { captured_ = valid; }
    int8_t isValid() const { return captured_; }
    const int32_t* viewport() const { return viewport_; }
    const double* modelview() const { return modelview_; }
    const double* projection() const { return projection_; }

    // The point at z = depth on the line from the origin through the
    // screen point's far-plane point: 0; -1 before a capture or for a
    // null argument; -2 when the unprojection fails.
    int8_t unprojectAtDepth(const VelPoint2F* screen, VelPoint3F* out, float depth);
    // Window coordinates with y from the top: 0; -1 before a capture or
    // for a null argument; -2 when the projection fails.
    int8_t project(const VelPoint3F* point, VelPoint3F* outScreen);
    // The near-plane point and the vector to the far-plane point: 0; -1
    // before a capture, for a null argument or when the near point fails;
    // -2 when the far point fails.
    int8_t pickRay(VelPoint3F* origin, VelPoint3F* direction, const VelPoint2F* screen);
    // Captures under the given transform (each part may be null), then
    // tests the faces in order: 1 hit, 0 none; -1 for a null list or
    // screen point; -2 when the ray fails. The GL matrices are unchanged.
    int8_t pickFaces(VelFace3F** faces, uint32_t count, const VelPoint3F* translation, const VelPoint3F* rotation,
                     const VelPoint3F* scale, const VelPoint2F* screen);
    // Captures under the object's own transform (as its update composes
    // it, without the parents'), then tests the mesh's triangles: 1 hit, 0
    // none; -1 for a null object or screen point; -2 without a mesh; -3
    // when the ray fails; -4 when a triangle cannot be produced. The GL
    // matrices are unchanged.
    int8_t pickObject(VelObject3D* object, const VelPoint2F* screen);
    // Where the ray of the last capture meets the face: 1 with the point
    // in hit, 0 when it misses; -1 for a null argument; -2 when the ray
    // fails.
    int8_t hitPointOnFace(VelFace3F* face, const VelPoint2F* screen, VelPoint3F* hit);

    VelPick* retain()
    {
        VelObject::retain();
        return this;
    }

private:
    // GL's bottom-origin window y of a screen y.
    double windowY(float screenY) const;

    int32_t viewport_[4] = {0, 0, 0, 0};
    double modelview_[16] = {};
    double projection_[16] = {};
    int8_t captured_ = 0;
};
