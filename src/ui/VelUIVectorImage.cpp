/*
 * Keeps retained vector data together with its natural size, which is read from the data's 2-D
 * bounds when the data is set. Layout fits the image rectangle from that size, sizeToFit wraps the
 * view to it, and drawing scales the GL output by the image rectangle divided by it.
 */
#include "ui/VelUIVectorImage.h"

#include <GL/gl.h>

#include "app/VelCameraNode.h"
#include "math/VelColor4F.h"
#include "math/VelPoint.h"
#include "scene/VelMatrixStack.h"

VelUIVectorImage::~VelUIVectorImage() = default;

void VelUIVectorImage::setVectorData(VelVertexArrayData* data)
{
    // Setting the same data again leaves the size and the layout mark untouched.
    if (data == data_.get())
        return;
    data_.set(data);
    naturalSize_ = VelSize2F();
    VelPoint2F max;
    // Only a 0 result from bounds2D takes the max corner as the size; otherwise it stays (0, 0)
    // and drawContent draws nothing.
    if (data && data->bounds2D(nullptr, &max) == 0)
        naturalSize_ = VelSize2F(max.x(), max.y());
    setNeedsLayout(true);
}

void VelUIVectorImage::layoutSubviews()
{
    if (!data_)
        return;
    VelSize2F size = contentSize();
    if (keepsAspect()) {
        size = naturalSize_;
        size.scaleToFit(contentSize());
    }
    setImageRect(VelRectF(contentX(), contentY(), size.width(), size.height()));
}

bool VelUIVectorImage::sizeToFit()
{
    if (!data_)
        return false;
    return wrapToPicture(naturalSize_.width(), naturalSize_.height());
}

void VelUIVectorImage::drawContent(uint8_t state)
{
    // A picture without extent has no scale to draw it at.
    if (!data_ || naturalSize_.width() == 0 || naturalSize_.height() == 0)
        return;
    VelMatrixStack::pushCurrent();
    // Maps the natural size onto the image rectangle; for example, natural width 200 into a
    // 50-wide rectangle gives sx 0.25.
    float sx = imageRect().width() / naturalSize_.width();
    float sy = imageRect().height() / naturalSize_.height();
    float x = contentX();
    float y = contentY();
    if (VelCameraNode::isCurrent2D() == 1) {
        if (const VelCameraNode* camera = VelCameraNode::currentNode())
            y = camera->convertY(y);
        sy = -sy;  // the data's y grows upward
    }
    glTranslatef(x, y, 0);
    if (sx != 1 || sy != 1)
        glScalef(sx, sy, 1);
    // Data with its own colours draws them; otherwise the tint style's main colour for the state
    // is used, or opaque white.
    if (!data_->hasArray(VelVertexArrayData::SlotColors)) {
        const VelDrawStyle* tint = tintStyle() ? tintStyle()->styleForState(state) : nullptr;
        const VelColor4F* colour = tint ? tint->colorAt(VelDrawStyle::ColorMain) : nullptr;
        if (colour)
            colour->applyGL();
        else
            glColor4f(1, 1, 1, 1);
    }
    data_->enableClientArrays();
    data_->drawElements();
    // Matches the push above so the translate and scale do not reach later drawing.
    VelMatrixStack::popCurrent();
}
