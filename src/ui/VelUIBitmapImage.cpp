/*
 * Draws a texture into the view's image rectangle. The rectangle is either stretched over the
 * content frame or, when the view keeps aspect, scaled from the texture size and centered in it.
 * Optional texture coordinates pick a sub-rectangle, and a tint style chosen per state can color
 * the drawing. layoutSubviews must have run after a texture change, because drawContent only reads
 * imageRect.
 */
#include "ui/VelUIBitmapImage.h"

#include <algorithm>
#include <new>

#include "app/VelCameraNode.h"
#include "graphics/VelPrimitiveDraw.h"

VelUIBitmapImage::~VelUIBitmapImage() = default;

void VelUIBitmapImage::setTexture(VelTexture* texture)
{
    // Setting the same texture again returns early, so no layout is requested.
    if (texture == texture_.get())
        return;
    texture_.set(texture);
    setNeedsLayout(true);
}

void VelUIBitmapImage::setTexCoords(const float* coords)
{
    // Null frees the coordinate buffer, so drawing falls back to the whole texture.
    if (!coords) {
        texCoords_.reset();
        return;
    }
    // The eight-float buffer is made once and reused. If allocation fails, the coordinates stay
    // unset and the copy is skipped.
    if (!texCoords_)
        texCoords_.reset(new (std::nothrow) float[8]);
    if (texCoords_)
        std::copy(coords, coords + 8, texCoords_.get());
}

void VelUIBitmapImage::setTexCoords(float minU, float maxU, float minV, float maxV)
{
    // The top edge takes maxV and the bottom edge takes minV. For example, u and v from 0 to 0.5
    // gives (0,0.5), (0.5,0.5), (0.5,0), (0,0).
    const float coords[8] = {minU, maxV, maxU, maxV, maxU, minV, minU, minV};
    setTexCoords(coords);
}

void VelUIBitmapImage::setTexCoordsFromRect(const VelRectF* rect)
{
    if (!rect) {
        texCoords_.reset();
        return;
    }
    // The rectangle's x span becomes the u range and its y span becomes the v range.
    setTexCoords(rect->x(), rect->maxX(), rect->y(), rect->maxY());
}

void VelUIBitmapImage::layoutSubviews()
{
    if (!texture_)
        return;
    const VelRectF content = contentFrame();
    if (!keepsAspect()) {
        setImageRect(content);
        return;
    }
    VelSize2F size(float(texture_->width()), float(texture_->height()));
    // The texture's pixel size is scaled by scaleToFit against the content size, then centered
    // inside the content frame.
    size.scaleToFit(contentSize());
    VelRectF rect(0, 0, size.width(), size.height());
    rect.centerIn(&content);
    setImageRect(rect);
}

bool VelUIBitmapImage::sizeToFit()
{
    if (!texture_)
        return false;
    return wrapToPicture(float(texture_->width()), float(texture_->height()));
}

void VelUIBitmapImage::drawContent(uint8_t state)
{
    if (!texture_)
        return;
    // Only a result of exactly 1 counts as a 2D camera.
    const bool camera2D = VelCameraNode::isCurrent2D() == 1;
    const VelDrawStyle* tint = tintStyle() ? tintStyle()->styleForState(state) : nullptr;
    // A tint for this state adds FillTexture to its own fill mode, so the texture is drawn with
    // the tint's colors and blend mode. Without one, the plain textured rectangle is used.
    if (tint) {
        VelPrimitiveDraw::drawRectangle(imageRect(), tint->fillMode() | VelDrawStyle::FillTexture,
                                        tint->colorAt(VelDrawStyle::ColorMain),
                                        tint->colorAt(VelDrawStyle::ColorGradient), texture_.get(),
                                        texCoords_.get(), tint->blendMode(), camera2D);
    } else {
        VelPrimitiveDraw::drawTexturedRectangle(imageRect(), texture_.get(), texCoords_.get(), camera2D);
    }
}
