// The engine's camera base and the 2-D camera: a viewport in display pixels
// (top-origin), optionally fitted to a fixed aspect inside the display, and
// the unit-width and pixel orthographic projections. Every 3-D operation has
// a virtual slot here with a neutral default, so code holding a VelCamera can
// drive either kind. Owns the process-wide current camera.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/VelCameraNode.h"
#include "math/VelPoint.h"
#include "math/VelRect.h"
#include "math/VelSize.h"

class VelFrustum;
class VelPropertyMap;

class VelCamera : public VelCameraNode {
public:
    enum Flags : uint16_t {
        FlagProjectionFrustum = 0x01,
        FlagViewFrustum = 0x02,
        FlagRotationMove = 0x04,
        FlagPositionMove = 0x08,
        FlagLookAt = 0x10,
        FlagViewMatrixOff = 0x20,
        FlagAutoFit = 0x40,
        FlagProjectionFrustumStale = 0x80,
        FlagViewFrustumStale = 0x100,
    };
    enum Kind : int8_t {
        Kind2D = 0,
        Kind3D = 1,
    };

    // The viewport starts as the whole display.
    VelCamera();
    explicit VelCamera(uint16_t flags);
    ~VelCamera() override;

    int objectType() const override;

    virtual int8_t is3D() const;
    virtual void makeCurrent();
    virtual void projectionChanged() {}
    virtual void viewChanged() {}

    virtual void setPositionXYZ(float, float, float) {}
    virtual void setPositionArray(const float*) {}
    virtual void setPositionX(float) {}
    virtual void setPositionY(float) {}
    virtual void setPositionZ(float) {}
    virtual void setPositionXY(float, float) {}
    virtual void setPosition(const VelPoint3F&) {}
    virtual void translateX(float) {}
    virtual void translateY(float) {}
    virtual void translateZ(float) {}
    virtual void translateXY(float, float) {}
    virtual void translate(const VelPoint3F&) {}
    virtual const VelPoint3F* position() const { return nullptr; }
    virtual float positionX() const { return 0.0f; }
    virtual float positionY() const { return 0.0f; }
    virtual float positionZ() const { return 0.0f; }
    // (x, z) of the position.
    virtual VelPoint2F positionXZ() const { return VelPoint2F(); }

    virtual void setRotationXYZ(float, float, float) {}
    virtual void setRotationArray(const float*) {}
    virtual void setRotationX(float) {}
    virtual void setRotationY(float) {}
    virtual void setRotationZ(float) {}
    virtual void setRotation(const VelPoint3F&) {}
    virtual void rotateX(float) {}
    virtual void rotateY(float) {}
    virtual void rotateZ(float) {}
    virtual void rotate(const VelPoint3F&) {}
    virtual const VelPoint3F* rotation() const { return nullptr; }
    virtual float rotationX() const { return 0.0f; }
    virtual float rotationY() const { return 0.0f; }
    virtual float rotationZ() const { return 0.0f; }

    virtual void setTargetXYZ(float, float, float) {}
    virtual void setTarget(const VelPoint3F&) {}
    virtual const VelPoint3F* target() const { return nullptr; }
    virtual void setUpXYZ(float, float, float) {}
    virtual void setUp(const VelPoint3F*) {}
    virtual const VelPoint3F* up() const { return nullptr; }

    virtual void setFovY(float) {}
    virtual float fovY() const { return 0.0f; }
    virtual float fovYPortrait() const { return 0.0f; }
    virtual void setClipPlanes(float, float) {}
    virtual void setNearClipPlane(float) {}
    virtual float nearClipPlane() const { return 0.0f; }
    virtual void setFarClipPlane(float) {}
    virtual float farClipPlane() const { return 0.0f; }
    virtual VelFrustum* cameraFrustum() { return nullptr; }
    virtual VelFrustum* viewFrustum() { return nullptr; }

    virtual void drawAxes() {}
    virtual void applyViewMatrix() {}
    virtual void applyProjection() {}
    // Orthographic projection one unit wide and height/width units high.
    virtual void applyUnitOrtho();
    // Orthographic projection with one unit per display pixel.
    virtual void applyPixelOrtho();

    virtual void setPositionMove(const VelPoint3F*, const VelPoint3F*) {}
    virtual int8_t advancePositionMove(bool, float) { return -1; }
    virtual int8_t seekPositionMove(bool, float) { return -1; }
    virtual void setRotationMove(const VelPoint3F*, const VelPoint3F*) {}
    virtual int8_t advanceRotationMove(bool, float) { return -1; }
    virtual int8_t seekRotationMove(bool, float) { return -1; }
    virtual int8_t isMoveFinished() const { return 1; }

    // Viewport, fixed aspect, projection mode, flags, name (" copy" appended
    // unless keepName) and a copy of the properties go to dest.
    virtual void copyTo(bool keepName, VelCamera* dest) const;

    // Viewport.
    void setViewportSize(float width, float height);
    void setViewport(float x, float y, float width, float height);
    // Fits the rectangle to the fixed aspect (bars on two sides) and sets it.
    void setViewportFitted(float x, float y, float width, float height);
    void fitToDisplay() override;
    void setViewportOrigin(float x, float y);
    void recomputeAspect();
    const VelRectF& viewport() const { return viewport_; }
    const VelPoint2F& viewportOrigin() const { return *viewport_.origin(); }
    const VelSize2F& viewportSize() const { return *viewport_.size(); }
    float viewportX() const { return viewport_.x(); }
    float viewportY() const { return viewport_.y(); }
    float viewportWidth() const { return viewport_.width(); }
    float viewportHeight() const { return viewport_.height(); }
    float aspect() const { return aspect_; }
    float inverseAspect() const { return inverseAspect_; }
    float diagonal() const;

    void setFixedAspect(float widthOverHeight) { fixedAspect_ = widthOverHeight; }
    float fixedAspect() const { return fixedAspect_; }
    void clearFixedAspect() { fixedAspect_ = -1.0f; }

    void setAutoFit(bool on);
    bool isAutoFit() const override { return (flags_ & FlagAutoFit) != 0; }
    void disableViewMatrix() { flags_ |= FlagViewMatrixOff; }
    void enableViewMatrix() { flags_ &= uint16_t(~FlagViewMatrixOff); }
    uint16_t flags() const { return flags_; }
    uint8_t projectionMode() const override { return projectionMode_; }

    // Top-origin y to the y of the applied 2-D projection; other modes keep it.
    float convertY(float y) const override;

    // Display pixels to viewport-relative points and back; the integer forms
    // use the origin truncated to integers.
    VelPoint2F displayToViewport(const VelPoint2F& p) const;
    VelPoint2F displayToViewport(const VelPoint2F* p) const { return displayToViewport(*p); }
    VelPoint2I displayToViewport(const VelPoint2I& p) const;
    VelPoint2F viewportToDisplay(const VelPoint2F& p) const;
    VelPoint2F viewportToDisplay(const VelPoint2F* p) const { return viewportToDisplay(*p); }
    VelPoint2I viewportToDisplay(const VelPoint2I& p) const;
    // The same through the current camera; unchanged when there is none.
    static VelPoint2F displayToCurrentViewport(const VelPoint2F& p);
    static VelPoint2F currentViewportToDisplay(const VelPoint2F& p);

    void setName(const char* text);
    const char* name() const { return name_ ? name_->c_str() : nullptr; }
    // 1 the map existed, 0 created, -1 out of memory.
    int createProperties();
    VelPropertyMap* properties() const { return properties_.get(); }
    void deleteProperties();

    // The current camera, created on demand with the default kind and flags.
    static VelCamera* current();
    // Replaces the current camera by a new one of the kind (0 2-D); stores
    // kind and flags as the defaults. Null, and no current camera, on failure.
    static VelCamera* createCurrent(int8_t kind, uint16_t flags);
    // Makes cam current (retained, fitted when it auto-fits); null clears.
    static void setCurrent(VelCamera* cam);
    static void releaseCurrent();
    static VelCamera* currentCamera() { return static_cast<VelCamera*>(currentNode()); }

protected:
    // glViewport for the top-origin viewport inside the display.
    void applyGLViewport() const;
    void setProjectionMode(uint8_t mode) { projectionMode_ = mode; }

    uint16_t flags_;

private:
    void applyOrtho(double top, uint8_t mode);

    VelRectF viewport_;
    mutable float diagonal_ = 0.0f;
    float fixedAspect_ = -1.0f;
    float aspect_ = 0.0f;
    float inverseAspect_ = 0.0f;
    uint8_t projectionMode_ = ProjectionNone;
    std::unique_ptr<std::string> name_;
    std::unique_ptr<VelPropertyMap> properties_;

    static inline int8_t defaultKind_ = Kind2D;
    static inline uint16_t defaultFlags_ = 0;
};
