/*
 * Keeps one animation frame's texture reference, its four u, v corners, the cell size in pixels
 * derived from them, and a pivot held both as fractions of that size and in pixels. The setters
 * return early when nothing changes. Corner and texture changes go through updatePixelSize first
 * and then the pivot updates, so the pixel size is current before any pivot is converted. The two
 * pivot forms convert through computePixelPivot and computePivot, and each update runs the reverse
 * conversion at most once, so the two forms settle without looping.
 */
#include "graphics/VelTextureAnimFrame.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "graphics/VelTexture.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelFilePath.h"

namespace {

// The full texture: TL (0, 1), TR (1, 1), BR (1, 0), BL (0, 0). The constructor copies it, and
// isDefaultTexCoords compares against it exactly.
constexpr float kDefaultCorners[VelTextureAnimFrame::kCorners * 2] = {0, 1, 1, 1, 1, 0, 0, 0};

bool validCorner(int8_t corner)
{
    return corner >= 0 && corner < VelTextureAnimFrame::kCorners;
}

// Truncated toward zero into the range; NaN gives 0.
template <typename T>
T saturate(double value)
{
    // Checked first because std::clamp passes NaN through, and converting NaN to an integer is
    // undefined.
    if (std::isnan(value))
        return T(0);
    return T(std::clamp(value, double(std::numeric_limits<T>::min()), double(std::numeric_limits<T>::max())));
}

}  // namespace

VelTextureAnimFrame::VelTextureAnimFrame()
{
    std::copy_n(kDefaultCorners, kCorners * 2, texCoords_);
}

VelTextureAnimFrame::~VelTextureAnimFrame()
{
    velRelease(texture_);
}

VelPoint2F VelTextureAnimFrame::texCoord(int8_t corner) const
{
    return validCorner(corner) ? VelPoint2F(texCoords_[corner * 2], texCoords_[corner * 2 + 1]) : VelPoint2F();
}

bool VelTextureAnimFrame::isDefaultTexCoords() const
{
    return std::equal(texCoords_, texCoords_ + kCorners * 2, kDefaultCorners);
}

void VelTextureAnimFrame::cornerChanged()
{
    // Without a texture the old pixel size stays, and the pixel pivot is recomputed from the
    // unchanged fractional pivot.
    if (texture_)
        updatePixelSize();
    updatePixelPivot();
}

void VelTextureAnimFrame::setTexCoord(int8_t corner, float u, float v)
{
    if (!validCorner(corner) || (texCoords_[corner * 2] == u && texCoords_[corner * 2 + 1] == v))
        return;
    texCoords_[corner * 2] = u;
    texCoords_[corner * 2 + 1] = v;
    cornerChanged();
}

void VelTextureAnimFrame::setTexCoordU(int8_t corner, float u)
{
    if (!validCorner(corner) || texCoords_[corner * 2] == u)
        return;
    texCoords_[corner * 2] = u;
    cornerChanged();
}

void VelTextureAnimFrame::setTexCoordV(int8_t corner, float v)
{
    if (!validCorner(corner) || texCoords_[corner * 2 + 1] == v)
        return;
    texCoords_[corner * 2 + 1] = v;
    cornerChanged();
}

void VelTextureAnimFrame::setPixelTexCoord(int8_t corner, float x, float y)
{
    // An empty texture would divide by zero, so the call is dropped. Example: x 64, y 32 on a
    // 256x128 texture gives u 0.25, v 0.25.
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0)
        return;
    setTexCoord(corner, x / float(texture_->width()), y / float(texture_->height()));
}

void VelTextureAnimFrame::setPixelTexCoordX(int8_t corner, float x)
{
    if (texture_ && texture_->width() != 0)
        setTexCoordU(corner, x / float(texture_->width()));
}

void VelTextureAnimFrame::setPixelTexCoordY(int8_t corner, float y)
{
    if (texture_ && texture_->height() != 0)
        setTexCoordV(corner, y / float(texture_->height()));
}

void VelTextureAnimFrame::resetTexCoords()
{
    if (isDefaultTexCoords())
        return;
    std::copy_n(kDefaultCorners, kCorners * 2, texCoords_);
    cornerChanged();
}

void VelTextureAnimFrame::setPivot(float x, float y)
{
    if (pivot_.equals(x, y))
        return;
    pivot_.set(x, y);
    updatePixelPivot();
}

void VelTextureAnimFrame::setPivot(const VelPoint2F* pivot)
{
    if (pivot)
        setPivot(pivot->x(), pivot->y());
}

void VelTextureAnimFrame::setPivotX(float x)
{
    setPivot(x, pivot_.y());
}

void VelTextureAnimFrame::setPivotY(float y)
{
    setPivot(pivot_.x(), y);
}

void VelTextureAnimFrame::setPixelPivot(int16_t x, int16_t y)
{
    if (pixelPivot_.x() == x && pixelPivot_.y() == y)
        return;
    pixelPivot_.set(x, y);
    updatePivot();
}

void VelTextureAnimFrame::setPixelPivot(const VelPoint2S* pivot)
{
    if (pivot)
        setPixelPivot(pivot->x(), pivot->y());
}

void VelTextureAnimFrame::setPixelPivotX(int16_t x)
{
    setPixelPivot(x, pixelPivot_.y());
}

void VelTextureAnimFrame::setPixelPivotY(int16_t y)
{
    setPixelPivot(pixelPivot_.x(), y);
}

void VelTextureAnimFrame::setTexture(VelTexture* texture)
{
    if (texture == texture_)
        return;
    VelTexture* old = texture_;
    // The new texture is retained before the old one is released. With a null texture the pixel
    // size keeps its last value, but both pivot updates still run.
    texture_ = velRetain(texture);
    velRelease(old);
    if (texture_)
        updatePixelSize();
    updatePixelPivot();
    updatePivot();
}

int8_t VelTextureAnimFrame::loadTextureFile(const char* path)
{
    if (!path)
        return -1;
    // The current texture is dropped first, so on any failure the frame is left without one (pixel
    // size unchanged) and -2 is returned.
    velRelease(texture_);
    texture_ = nullptr;
    VelTexture* texture = nullptr;
    if (loadTexture(path, &texture) < 0) {
        // A failed load may still hand back a texture, which is released before the retry.
        velRelease(texture);
        texture = nullptr;
        const std::string fallback = joinPath({dataDirectory, "data/textures/", fileNameOfPath(path)});
        if (loadTexture(fallback.c_str(), &texture) < 0) {
            velRelease(texture);
            return -2;
        }
    }
    // Takes over the reference loadTexture returned without retaining it again.
    texture_ = texture;
    updatePixelSize();
    updatePixelPivot();
    updatePivot();
    return 0;
}

int32_t VelTextureAnimFrame::bindTexture() const
{
    return texture_ ? texture_->bind() : -1;
}

int32_t VelTextureAnimFrame::applyTexCoords() const
{
    // The bind result is ignored, so the call reports 0 even when binding fails or there is no
    // texture.
    if (texture_)
        texture_->bind();
    setTexCoordPointer();
    return 0;
}

void VelTextureAnimFrame::setTexCoordPointer() const
{
    // GL keeps only the address and reads the array at draw time, so this frame must stay alive
    // until the drawing that uses it.
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords_);
}

const float* VelTextureAnimFrame::bindAndGetTexCoords() const
{
    if (texture_)
        texture_->bind();
    return texCoords_;
}

void VelTextureAnimFrame::updatePixelSize()
{
    if (!texture_)
        return;
    // A mirrored cell (u1 < u0) has a negative extent: its size is the magnitude.
    const double width = std::fabs(double(texture_->width()) * double(texCoords_[2] - texCoords_[0]));
    const double height = std::fabs(double(texture_->height()) * double(texCoords_[1] - texCoords_[7]));
    // Width is TR u minus TL u times the texture width, and height is TL v minus BL v times its
    // height. Example: on a 256x128 texture with TL (0.25, 1), TR (0.5, 1) and BL v 0.5, the size
    // is 64 x 64. Values past 65535 saturate.
    pixelSize_.set(saturate<uint16_t>(width), saturate<uint16_t>(height));
}

void VelTextureAnimFrame::computePixelPivot()
{
    // Truncates: pivot 0.3 on width 64 gives 19.2, stored as 19.
    pixelPivot_.set(saturate<int16_t>(double(pixelSize_.width()) * pivot_.x()),
                    saturate<int16_t>(double(pixelSize_.height()) * pivot_.y()));
}

bool VelTextureAnimFrame::computePivot()
{
    // A zero dimension would divide by zero, so that component keeps its fractional value.
    const float x = pixelSize_.width() ? float(pixelPivot_.x()) / float(pixelSize_.width()) : pivot_.x();
    const float y = pixelSize_.height() ? float(pixelPivot_.y()) / float(pixelSize_.height()) : pivot_.y();
    if (pivot_.equals(x, y))
        return false;
    pivot_.set(x, y);
    return true;
}

void VelTextureAnimFrame::updatePixelPivot()
{
    const VelPoint2S before = pixelPivot_;
    computePixelPivot();
    // Only a changed pixel pivot feeds back. Pivot 0.3 on width 64 gives pixel 19, and the pivot
    // then becomes 19/64 = 0.296875. If the pixel had stayed 19, the requested 0.3 would be kept.
    if (!(before.x() == pixelPivot_.x() && before.y() == pixelPivot_.y()))
        computePivot();
}

void VelTextureAnimFrame::updatePivot()
{
    // Pixel pivot 19 on width 64 gives pivot 0.296875, whose conversion back is 19 again.
    if (computePivot())
        computePixelPivot();
}
