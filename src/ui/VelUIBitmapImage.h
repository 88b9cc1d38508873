// An image view that draws a texture, whole or a sub-rectangle of it,
// optionally tinted by its draw style.
#pragma once

#include <memory>

#include "core/VelRef.h"
#include "graphics/VelTexture.h"
#include "ui/VelUIImage.h"

class VelUIBitmapImage : public VelUIImage {
public:
    using VelUIImage::VelUIImage;
    ~VelUIBitmapImage() override;

    void layoutSubviews() override;
    bool sizeToFit() override;
    void drawContent(uint8_t state) override;
    uint8_t viewType() const override { return TypeBitmapImage; }
    void setTexture(VelTexture* texture) override;
    VelTexture* texture() const override { return texture_.get(); }

    // u and v for the corners top left, top right, bottom right, bottom
    // left of the image rectangle; null draws the whole texture.
    void setTexCoords(const float* coords);
    void setTexCoords(float minU, float maxU, float minV, float maxV);
    void setTexCoordsFromRect(const VelRectF* rect);
    const float* texCoords() const { return texCoords_.get(); }

private:
    VelRef<VelTexture> texture_;
    std::unique_ptr<float[]> texCoords_;
};
