// A sprite in the 3-D world: a position, an optional rotation in degrees
// and a scale factor from pixel sizes to world units (256 pixels make one
// unit by default); the quad lies in its local x-y plane.
#pragma once

#include <memory>

#include "scene/VelSprite.h"

class VelFace3F;

class VelSprite3D : public VelSprite {
public:
    VelSprite3D() = default;
    explicit VelSprite3D(float factor) : scaleFactor_(factor) {}

    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;
    int32_t spriteKind() const override { return 2; }
    // Sizes in pixels, stored divided by the factor.
    void setSizeWH(float width, float height) override;
    void setSizeFrom(const VelSize2F* size) override;
    void setWidth(float width) override;
    void setHeight(float height) override;
    void draw() override;

    void setPosition(float x, float y, float z) { position_.set(x, y, z); }
    void setPositionFrom(const VelPoint3F& p) { position_.set(p); }
    void setPositionX(float x) { position_.setX(x); }
    void setPositionY(float y) { position_.setY(y); }
    void setPositionZ(float z) { position_.setZ(z); }
    const VelPoint3F& position() const { return position_; }

    void setRotation(const VelPoint3F* r);  // null removes it
    void setRotationXYZ(float x, float y, float z);
    void setRotationX(float x);
    void setRotationY(float y);
    void setRotationZ(float z);
    const VelPoint3F* rotation() const { return rotation_.get(); }
    float rotationX() const { return rotation_ ? rotation_->x() : 0.0f; }
    float rotationY() const { return rotation_ ? rotation_->y() : 0.0f; }
    float rotationZ() const { return rotation_ ? rotation_->z() : 0.0f; }

    // Keeps the size in pixels unless the size is fixed.
    void setScaleFactor(float factor);
    float scaleFactor() const { return scaleFactor_; }
    // Faces (0, 1, 2) and (0, 2, 3) of the quad: 0; -1 without faces.
    int8_t buildFaces(VelFace3F* faces[2]);

private:
    VelPoint3F* ensureRotation();

    VelPoint3F position_;
    std::unique_ptr<VelPoint3F> rotation_;
    float scaleFactor_ = 256.0f;
};
