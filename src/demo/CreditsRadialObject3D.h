// A point cloud of the credits part: a 3-D object whose transform update
// also captures the combined transform, which its cloud mesh uses to place
// its quads after every update. Animated focus, blur and shake values
// (code 44, indices 470 to 472) go to the mesh.
#pragma once

#include "math/VelGLMatrix4x4.h"
#include "scene/VelObject3D.h"

class CreditsRadialObjectMesh;

class CreditsRadialObject3D : public VelObject3D {
public:
    enum ValueIndex : uint32_t {
        IndexFocus = 470,
        IndexBlurDistance = 471,
        IndexShake = 472,
    };

    CreditsRadialObject3D() { captured_.setIdentity(); }

    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;
    int updateWithParent(VelObject* sender, VelLightingManager* lights, VelObjectRenderingManager* queue,
                         float dt) override;
    // The object's transform on the matrix stack, captured and undone again.
    void updateTransform() override;

    // Stored on the mesh as given (the focus not negated).
    void setFocus(float focus);
    void setBlurDistance(float distance);
    void setShake(float shake);

    const VelGLMatrix4x4& capturedTransform() const { return captured_; }
    // Null when the mesh is no cloud.
    CreditsRadialObjectMesh* cloud() const;

private:
    VelGLMatrix4x4 captured_;
};
