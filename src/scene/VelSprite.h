// What every sprite has: a textured, coloured quad with a size, a pivot,
// an optional scale, four texture coordinates with wrap modes, one colour
// or four corner colours, and the cached corner geometry. The 2-D and 3-D
// sprites place and draw it; animated values arrive by property code.
#pragma once

#include <cstdint>
#include <memory>

#include "core/VelObject.h"
#include "core/VelRef.h"
#include "math/VelPoint.h"
#include "math/VelSize.h"

class VelColor3F;
class VelColor4F;
struct VelRectF;
class VelTexture;
class VelTextureAnimFrame;

class VelSprite : public VelObject {
public:
    enum Flags : uint8_t {
        FlagHidden = 1,
        FlagGeometryStale = 2,
        FlagFixedSize = 4,
        FlagFixedPivot = 8,
        FlagFixedTexture = 16,
    };
    enum ColorMode : int8_t {
        ColorNone = 0,
        ColorSingle = 1,
        ColorCorners = 4,
    };

    VelSprite();
    ~VelSprite() override;

    // Property codes shared by every kind.
    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;
    virtual int32_t spriteKind() const { return 0; }
    // Size setters that leave the geometry as it is (see the checked ones).
    virtual void setSizeWH(float width, float height) { size_.set(width, height); }
    virtual void setSizeFrom(const VelSize2F* size);
    virtual void setWidth(float width) { size_.setWidth(width); }
    virtual void setHeight(float height) { size_.setHeight(height); }
    virtual void draw() {}
    VelSprite* retain() { VelObject::retain(); return this; }

    // > 0 hides, 0 shows, < 0 toggles.
    void setHidden(int32_t v);
    bool isHidden() const { return flags_ & FlagHidden; }
    void setFixedSize(bool on);
    void setFixedPivot(bool on);
    void setFixedTexture(bool on) { setFlag(FlagFixedTexture, on); }
    bool hasFixedSize() const { return flags_ & FlagFixedSize; }
    bool hasFixedPivot() const { return flags_ & FlagFixedPivot; }
    bool hasFixedTexture() const { return flags_ & FlagFixedTexture; }
    bool isGeometryStale() const { return flags_ & FlagGeometryStale; }
    uint8_t flags() const { return flags_; }

    // Checked: a change marks the geometry stale.
    void setSize(float width, float height);
    void setSizeChecked(const VelSize2F* size);
    void setWidthChecked(float width);
    void setHeightChecked(float height);
    const VelSize2F& size() const { return size_; }
    float width() const { return size_.width(); }
    float height() const { return size_.height(); }
    VelSize2F scaledSize() const { return VelSize2F(scaledWidth(), scaledHeight()); }
    float scaledWidth() const { return size_.width() * scaleX(); }
    float scaledHeight() const { return size_.height() * scaleY(); }

    void setPivot(float x, float y);
    void setPivotFrom(const VelPoint2F& p) { setPivot(p.x(), p.y()); }
    void setPivotX(float x) { setPivot(x, pivot_.y()); }
    void setPivotY(float y) { setPivot(pivot_.x(), y); }
    const VelPoint2F& pivot() const { return pivot_; }
    float pivotX() const { return pivot_.x(); }
    float pivotY() const { return pivot_.y(); }

    void setScale(const VelPoint2F* scale);  // null removes it
    void setScaleXY(float x, float y);
    void setScaleUniform(float s) { setScaleXY(s, s); }
    void setScaleX(float x);
    void setScaleY(float y);
    const VelPoint2F* scale() const { return scale_.get(); }
    float scaleX() const { return scale_ ? scale_->x() : 1.0f; }
    float scaleY() const { return scale_ ? scale_->y() : 1.0f; }

    void setTexture(VelTexture* texture);
    VelTexture* texture() const { return texture_.get(); }
    // Modes above 3 are stored as 3 (clip).
    void setWrapModes(uint8_t s, uint8_t t);
    uint8_t wrapMode(uint32_t axis) const { return axis == 0 ? wrapS_ : wrapT_; }
    void setTexCoord(uint32_t corner, float u, float v);
    void setTexCoordU(uint32_t corner, float u);
    void setTexCoordV(uint32_t corner, float v);
    // Four coordinates; null frees them (drawn untextured).
    void setTexCoords(const VelPoint2F* four);
    void resetTexCoords();
    void resetTexCoordsFlipped();
    // From a pixel rectangle measured from the image's top-left: 0; -1
    // without rectangle or texture.
    int8_t setTexCoordsFromPixelRect(const VelRectF* rect, bool flip, bool resize);
    void flipTexCoords(bool horizontal, bool vertical);
    const VelPoint2F* texCoords() const { return texCoords_.get(); }
    VelPoint2F texCoord(uint32_t i) const;
    float texCoordU(uint32_t i) const { return texCoord(i).x(); }
    float texCoordV(uint32_t i) const { return texCoord(i).y(); }

    void setColor(float r, float g, float b, float a);
    void setColorWhite() { setColor(1, 1, 1, 1); }
    // Keep alpha; null frees the colours.
    void setColorFrom3F(const VelColor3F* c);
    void setGrey(float v);
    // Keeps r, g, b.
    void setAlpha(float a);
    void setColorFrom4F(const VelColor4F* c);
    void setCornerColorsWhite();
    void clearColors();
    int8_t colorMode() const { return colorMode_; }
    // Colour i (0 for any i out of range); null without colours.
    float* colorAt(int32_t i) const;

    const VelPoint2F* corners() const { return corners_; }
    // Recomputes the corners from size and pivot when stale.
    void refreshGeometry();

protected:
    void setFlag(uint8_t bit, bool on);
    void markGeometryStale() { flags_ |= FlagGeometryStale; }
    // Size, pivot, texture and coordinates of the frame, each unless fixed.
    void applyTextureFrame(const VelTextureAnimFrame* frame);
    // Steps 3 to 5 of drawing: client arrays, texture and colour.
    void applyDrawState();

private:
    // The single colour, switching into mode 1 as opaque white first.
    float* singleColor();
    VelPoint2F* ensureTexCoords();

    VelPoint2F corners_[4];
    std::unique_ptr<float[]> colors_;
    int8_t colorMode_ = ColorNone;
    VelPoint2F pivot_;
    std::unique_ptr<VelPoint2F> scale_;
    VelSize2F size_{16.0f, 16.0f};
    uint8_t flags_ = FlagGeometryStale;
    VelRef<VelTexture> texture_;
    std::unique_ptr<VelPoint2F[]> texCoords_;
    uint8_t wrapS_ = 3;
    uint8_t wrapT_ = 3;
};
