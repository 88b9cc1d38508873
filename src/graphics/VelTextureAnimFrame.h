// One frame of a texture animation: a texture (retained), the quad of
// texture coordinates that cuts its cell out of the sheet (corners
// top-left, top-right, bottom-right, bottom-left; v = 0 at the bottom),
// the cell's size in pixels and a pivot, as fractions and in pixels. The
// two pivot forms follow each other.
#pragma once

#include <cstdint>

#include "anim/VelAnimFrame.h"
#include "math/VelPoint.h"
#include "math/VelSize.h"

class VelTexture;

class VelTextureAnimFrame : public VelAnimFrame {
public:
    static constexpr int kCorners = 4;

    VelTextureAnimFrame();
    // Releases the texture.
    ~VelTextureAnimFrame() override;

    VelTexture* texture() const { return texture_; }
    // The four corners as 8 floats (u, v pairs).
    const float* texCoords() const { return texCoords_; }
    // Corners outside 0..3 read as (0, 0) and are not set.
    VelPoint2F texCoord(int8_t corner) const;
    float texCoordU(int8_t corner) const { return texCoord(corner).x(); }
    float texCoordV(int8_t corner) const { return texCoord(corner).y(); }
    VelSize2US pixelSize() const { return pixelSize_; }
    uint16_t pixelWidth() const { return pixelSize_.width(); }
    uint16_t pixelHeight() const { return pixelSize_.height(); }
    VelPoint2F pivot() const { return pivot_; }
    float pivotX() const { return pivot_.x(); }
    float pivotY() const { return pivot_.y(); }
    VelPoint2S pixelPivot() const { return pixelPivot_; }
    int16_t pixelPivotX() const { return pixelPivot_.x(); }
    int16_t pixelPivotY() const { return pixelPivot_.y(); }
    bool isDefaultTexCoords() const;

    // Each corner change recomputes the pixel size (with a texture) and
    // the pixel pivot.
    void setTexCoord(int8_t corner, float u, float v);
    void setTexCoordU(int8_t corner, float u);
    void setTexCoordV(int8_t corner, float v);
    // Pixel positions (y from the bottom) over the texture's size; nothing
    // without a texture or with an empty one.
    void setPixelTexCoord(int8_t corner, float x, float y);
    void setPixelTexCoordX(int8_t corner, float x);
    void setPixelTexCoordY(int8_t corner, float y);
    void resetTexCoords();

    void setPivot(float x, float y);
    void setPivot(const VelPoint2F* pivot);
    void setPivotX(float x);
    void setPivotY(float y);
    void setPixelPivot(int16_t x, int16_t y);
    void setPixelPivot(const VelPoint2S* pivot);
    void setPixelPivotX(int16_t x);
    void setPixelPivotY(int16_t y);

    // Retains the new texture, releases the old one and recomputes.
    void setTexture(VelTexture* texture);
    // Loads through the shared textures, falling back to the file name in
    // data/textures/ under the data directory: 0; -1 null path; -2 both failed.
    int8_t loadTextureFile(const char* path);

    // -1 without a texture, else the texture's bind result.
    int32_t bindTexture() const;
    // Binds the texture when there is one and points the texture
    // coordinate array at the corners: 0.
    int32_t applyTexCoords() const;
    void setTexCoordPointer() const;
    const float* bindAndGetTexCoords() const;

    // The pixel size from the corners and the texture (magnitudes,
    // saturated to 16 bits).
    void updatePixelSize();
    // The pixel pivot from the pivot; when that changes, the pivot follows
    // once from the rounded pixel pivot.
    void updatePixelPivot();
    // The pivot from the pixel pivot (kept with an empty pixel size); when
    // that changes, the pixel pivot follows once.
    void updatePivot();

private:
    void cornerChanged();
    void computePixelPivot();
    bool computePivot();

    float texCoords_[kCorners * 2];
    VelSize2US pixelSize_;
    VelPoint2F pivot_;
    VelPoint2S pixelPivot_;
    VelTexture* texture_ = nullptr;
};
