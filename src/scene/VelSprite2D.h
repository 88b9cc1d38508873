// A sprite on the screen: a position in display pixels with y measured
// from the top, and a rotation about the axis out of the screen. Drawn
// after the current camera's pixel or unit projection.
#pragma once

#include "scene/VelSprite.h"

struct VelInsets4F;

class VelSprite2D : public VelSprite {
public:
    VelSprite2D() = default;

    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;
    int32_t spriteKind() const override { return 1; }
    void draw() override;

    void setPosition(float x, float y) { position_.set(x, y); }
    void setPositionFrom(const VelPoint2F* p) { position_.set(p); }
    void setPositionFrom(const VelPoint2F& p) { position_.set(p); }
    void setPositionX(float x) { position_.setX(x); }
    void setPositionY(float y) { position_.setY(y); }
    const VelPoint2F& position() const { return position_; }
    float positionX() const { return position_.x(); }
    float positionY() const { return position_.y(); }
    void setRotation(float degrees) { rotation_ = degrees; }
    float rotation() const { return rotation_; }

    // Extent in top-origin display coordinates.
    float left() const { return position_.x() - scaledWidth() * pivotX(); }
    float right() const { return left() + scaledWidth(); }
    float top() const { return position_.y() - scaledHeight() * pivotY(); }
    float bottom() const { return top() + scaledHeight(); }
    // Strictly inside.
    bool containsPoint(float x, float y) const;
    bool containsPointWithInsets(float x, float y, const VelInsets4F* margins) const;

private:
    VelPoint2F position_;
    float rotation_ = 0.0f;
};
