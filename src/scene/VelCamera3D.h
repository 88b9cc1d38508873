// The perspective camera of 3-D scenes: eye position and Euler rotation or
// a look-at target with an up vector, a vertical field of view (with a
// wider one for portrait viewports), clip planes, the captured view matrix
// and optional frusta for culling. Scene files create their cameras as
// this class; animated values arrive through handleMessage.
#pragma once

#include <cstdint>
#include <memory>

#include "anim/VelPointTrans.h"
#include "core/VelRef.h"
#include "math/VelFrustum.h"
#include "math/VelGLMatrix4x4.h"
#include "math/VelPoint.h"
#include "scene/VelCamera.h"

class VelCamera3D : public VelCamera {
public:
    // What each feature bit of the flags word creates.
    static constexpr uint32_t kAllFeatures = FlagProjectionFrustum | FlagViewFrustum |
                                             FlagRotationMove | FlagPositionMove | FlagLookAt;

    VelCamera3D();
    // The flags word, and the features among its bits enabled.
    explicit VelCamera3D(uint16_t flags);
    ~VelCamera3D() override;

    // Creates what each bit needs (frusta, target and up) and sets the bits.
    void enableFeatures(uint32_t mask);
    // Destroys what each bit owns and clears the bits.
    void disableFeatures(uint32_t mask);
    void releaseResources();

    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;
    int8_t is3D() const override { return 1; }
    void projectionChanged() override;
    void viewChanged() override;

    void setPositionXYZ(float x, float y, float z) override;
    void setPositionArray(const float* xyz) override;
    void setPositionX(float x) override;
    void setPositionY(float y) override;
    void setPositionZ(float z) override;
    void setPositionXY(float x, float y) override;
    void setPosition(const VelPoint3F& p) override;
    void translateX(float dx) override;
    void translateY(float dy) override;
    void translateZ(float dz) override;
    void translateXY(float dx, float dy) override;
    void translate(const VelPoint3F& d) override;
    const VelPoint3F* position() const override { return &position_; }
    float positionX() const override { return position_.x(); }
    float positionY() const override { return position_.y(); }
    float positionZ() const override { return position_.z(); }
    VelPoint2F positionXZ() const override { return VelPoint2F(position_.x(), position_.z()); }

    void setRotationXYZ(float x, float y, float z) override;
    void setRotationArray(const float* xyz) override;
    void setRotationX(float x) override;
    void setRotationY(float y) override;
    void setRotationZ(float z) override;
    void setRotation(const VelPoint3F& r) override;
    void rotateX(float dx) override;
    void rotateY(float dy) override;
    void rotateZ(float dz) override;
    void rotate(const VelPoint3F& d) override;
    const VelPoint3F* rotation() const override { return &rotation_; }
    float rotationX() const override { return rotation_.x(); }
    float rotationY() const override { return rotation_.y(); }
    float rotationZ() const override { return rotation_.z(); }

    // Both create the target when absent, as setUp creates the up vector.
    void setTargetXYZ(float x, float y, float z) override;
    void setTarget(const VelPoint3F& t) override;
    const VelPoint3F* target() const override { return target_.get(); }
    void setUpXYZ(float x, float y, float z) override;
    void setUp(const VelPoint3F* up) override;
    const VelPoint3F* up() const override { return up_.get(); }

    // Also recomputes the portrait field of view for the present viewport.
    void setFovY(float degrees) override;
    float fovY() const override { return fovY_; }
    float fovYPortrait() const override { return fovYPortrait_; }
    void setClipPlanes(float nearPlane, float farPlane) override;
    void setNearClipPlane(float nearPlane) override;
    float nearClipPlane() const override { return near_; }
    void setFarClipPlane(float farPlane) override;
    float farClipPlane() const override { return far_; }
    VelFrustum* cameraFrustum() override { return cameraFrustum_.get(); }
    VelFrustum* viewFrustum() override { return viewFrustum_.get(); }

    void drawAxes() override;
    void applyViewMatrix() override;
    // Viewport and perspective; captures the view matrix and refreshes stale
    // frusta; leaves the modelview at identity.
    void applyProjection() override;
    // Multiplies the current GL matrix by the view: look-at when the feature
    // and both its vectors exist, else the Euler rotation and translation.
    virtual void applyView();
    virtual void copyTo3D(bool keepName, VelCamera3D* dest) const;

    // Moving points (features 0x08 and 0x04): a straight path over time.
    void setPositionMove(const VelPoint3F* from, const VelPoint3F* to) override;
    int8_t advancePositionMove(bool step, float dt) override;
    int8_t seekPositionMove(bool byFraction, float value) override;
    void setRotationMove(const VelPoint3F* from, const VelPoint3F* to) override;
    int8_t advanceRotationMove(bool step, float dt) override;
    int8_t seekRotationMove(bool byFraction, float value) override;
    int8_t isMoveFinished() const override;
    VelPoint3FTrans* positionMove() const { return positionMove_.get(); }
    VelPoint3FTrans* rotationMove() const { return rotationMove_.get(); }

    const VelGLMatrix4x4* viewMatrix() const { return viewMatrix_.get(); }

private:
    void computeFovYPortrait();
    void positionChanged() { viewChanged(); }

    float fovY_ = 0.0f;
    float fovYPortrait_ = 0.0f;
    VelPoint3F position_;
    VelPoint3F rotation_;
    std::unique_ptr<VelPoint3F> target_;
    std::unique_ptr<VelPoint3F> up_;
    float near_ = 1.0f;
    float far_ = 100.0f;
    std::unique_ptr<VelPoint3FTrans> positionMove_;
    std::unique_ptr<VelPoint3FTrans> rotationMove_;
    std::unique_ptr<VelGLMatrix4x4> viewMatrix_;
    VelRef<VelFrustum> viewFrustum_;
    VelRef<VelFrustum> cameraFrustum_;
};
