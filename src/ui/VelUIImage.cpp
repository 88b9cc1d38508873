/*
 * Base image view that keeps a keep-aspect flag, a tint draw style and an image rectangle, themes
 * its background and tint, and offers wrapToPicture for subclasses to size the content frame to a
 * picture. Its setters request layout only when a value actually changes.
 */
#include "ui/VelUIImage.h"

#include <new>

#include "math/VelColor4F.h"
#include "ui/VelUITheme.h"

using namespace VelViewFlags;

// An omitted image flag defaults to KeepAspect, an omitted frame is empty and omitted view flags
// are 0.
VelUIImage::VelUIImage() : VelUIImage(VelRectF(), KeepAspect, 0) {}

VelUIImage::VelUIImage(uint8_t imageFlags) : VelUIImage(VelRectF(), imageFlags, 0) {}

VelUIImage::VelUIImage(uint8_t imageFlags, uint32_t viewFlags) : VelUIImage(VelRectF(), imageFlags, viewFlags) {}

VelUIImage::VelUIImage(const VelRectF& frame) : VelUIImage(frame, KeepAspect, 0) {}

VelUIImage::VelUIImage(const VelRectF& frame, uint32_t viewFlags) : VelUIImage(frame, KeepAspect, viewFlags) {}

VelUIImage::VelUIImage(const VelRectF& frame, uint8_t imageFlags, uint32_t viewFlags)
    : VelUIView(frame, viewFlags), imageFlags_(imageFlags)
{
}

VelUIImage::~VelUIImage() = default;

bool VelUIImage::sizeToFit()
{
    return false;
}

void VelUIImage::drawContent(uint8_t) {}

void VelUIImage::setTexture(VelTexture*) {}

VelTexture* VelUIImage::texture() const
{
    return nullptr;
}

void VelUIImage::setVectorData(VelVertexArrayData*) {}

VelVertexArrayData* VelUIImage::vectorData() const
{
    return nullptr;
}

void VelUIImage::applyTheme(VelUITheme* theme, bool recursive)
{
    if (!theme)
        return;
    setBackgroundStyle(theme->style(VelUITheme::ImageBackground));
    setTintStyle(theme->style(VelUITheme::Image));
    if (recursive)
        applyThemeToChildren(theme, true);
    setNeedsLayout(true);
}

void VelUIImage::setKeepsAspect(bool keep)
{
    // Sets or clears only the KeepAspect bit, leaving any other bits, and does nothing when the
    // result is unchanged.
    const uint8_t flags = keep ? uint8_t(imageFlags_ | KeepAspect) : uint8_t(imageFlags_ & ~KeepAspect);
    if (flags == imageFlags_)
        return;
    imageFlags_ = flags;
    setNeedsLayout(true);
}

void VelUIImage::setTintStyle(VelDrawStyle* style)
{
    if (style == tint_.get())
        return;
    tint_.set(style);
    setNeedsLayout(true);
}

VelDrawStyle* VelUIImage::editableTintStyle()
{
    // Layout is requested before the style is handed out, since the caller may change it.
    setNeedsLayout(true);
    return tint_.get();
}

void VelUIImage::setTintColor(const VelColor4F* colour)
{
    // With a tint present only its colour changes; otherwise a new flat-fill style is made, left
    // null if allocation fails. Neither path requests layout.
    if (tint_) {
        tint_->setColor(colour);
        return;
    }
    tint_ = VelRef<VelDrawStyle>::adopt(new (std::nothrow) VelDrawStyle(VelDrawStyle::FillFlat, colour));
}

bool VelUIImage::wrapToPicture(float width, float height)
{
    // Sizes apply only along the wrapped axes: with wrapWidth alone, a 64 by 32 picture sets the
    // width to 64 and keeps the content height.
    if (!hasAnyFlag(wrapWidth | wrapHeight))
        return false;
    const VelRectF content = contentFrame();
    VelRectF sized = content;
    if (hasAnyFlag(wrapWidth))
        sized.setWidth(width);
    if (hasAnyFlag(wrapHeight))
        sized.setHeight(height);
    if (sized.equalsRounded(&content))
        return false;
    setContentFrame(&sized);
    return true;
}
