// Base of the image views: whether the picture keeps its aspect ratio, the
// rectangle it is drawn into (in the parent's content coordinates, like
// the frame) and the draw style that tints it. The picture itself is the
// subclass's: a texture or vector data.
#pragma once

#include <cstdint>

#include "core/VelRef.h"
#include "graphics/VelDrawStyle.h"
#include "ui/VelUIView.h"

class VelColor4F;
class VelTexture;
class VelVertexArrayData;

class VelUIImage : public VelUIView {
public:
    enum ImageFlags : uint8_t {
        KeepAspect = 1,
    };

    VelUIImage();
    explicit VelUIImage(uint8_t imageFlags);
    VelUIImage(uint8_t imageFlags, uint32_t viewFlags);
    explicit VelUIImage(const VelRectF& frame);
    VelUIImage(const VelRectF& frame, uint32_t viewFlags);
    VelUIImage(const VelRectF& frame, uint8_t imageFlags, uint32_t viewFlags);
    ~VelUIImage() override;

    bool sizeToFit() override;
    void drawContent(uint8_t state) override;
    void applyTheme(VelUITheme* theme, bool recursive) override;
    uint8_t viewType() const override { return TypeImage; }
    // The picture; the base holds none.
    virtual void setTexture(VelTexture* texture);
    virtual VelTexture* texture() const;
    virtual void setVectorData(VelVertexArrayData* data);
    virtual VelVertexArrayData* vectorData() const;

    bool keepsAspect() const { return (imageFlags_ & KeepAspect) != 0; }
    void setKeepsAspect(bool keep);
    void setTintStyle(VelDrawStyle* style);
    VelDrawStyle* tintStyle() const { return tint_.get(); }
    VelDrawStyle* editableTintStyle();
    // Sets the colour on the tint, or makes a flat-colour tint holding it.
    void setTintColor(const VelColor4F* colour);
    const VelRectF& imageRect() const { return imageRect_; }

protected:
    // Content sized to the picture along the wrapped axes; true when it changed.
    bool wrapToPicture(float width, float height);
    void setImageRect(const VelRectF& rect) { imageRect_ = rect; }

private:
    uint8_t imageFlags_ = KeepAspect;
    VelRectF imageRect_;
    VelRef<VelDrawStyle> tint_;
};
