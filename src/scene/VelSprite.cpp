/*
 * Holds a textured, coloured quad and turns it into fixed-function GL state. Setters change size,
 * pivot, scale, texture, texture coordinates and colours, and handleMessage routes numbered
 * messages to the same setters. Size and pivot changes raise a stale flag so that refreshGeometry
 * rebuilds corners_ only when something changed. Texture coordinates, scale and colours live in
 * buffers that stay null until first set, and applyDrawState reads them to switch GL client arrays
 * on or off.
 */
#include "scene/VelSprite.h"

#include <GL/gl.h>

#include <algorithm>
#include <new>
#include <utility>

#include "graphics/VelTexture.h"
#include "graphics/VelTextureAnimFrame.h"
#include "graphics/VelTextureContainer.h"
#include "math/VelColor4F.h"
#include "math/VelColorFloat.h"
#include "math/VelRect.h"

namespace {

// Message codes handleMessage accepts; any other code falls to the default branch and is ignored.
enum Code : uint32_t {
    CodeGray = 9,
    CodeColor3 = 10,
    CodeColor4 = 11,
    CodeGrayAlt = 13,
    CodeAlpha = 14,
    CodeTexture = 38,
    CodeTextureFrame = 39,
    CodeHide = 41,
};

// Highest wrap-mode index; setWrapModes clamps larger inputs to it, so 7 becomes 3.
constexpr uint8_t kLastWrapMode = 3;

}  // namespace

VelSprite::VelSprite() = default;

VelSprite::~VelSprite() = default;

void VelSprite::handleMessage(VelObject*, uint32_t code, uint32_t, const void* value)
{
    // Every message carries its value by pointer, so a null value is dropped before any cast is
    // dereferenced.
    if (!value)
        return;
    switch (code) {
    case CodeGray:
    case CodeGrayAlt:
        setGrey(*static_cast<const float*>(value));
        break;
    case CodeColor3:
        setColorFrom3F(static_cast<const VelColor3F*>(value));
        break;
    case CodeColor4:
        setColorFrom4F(static_cast<const VelColor4F*>(value));
        break;
    case CodeAlpha:
        setAlpha(*static_cast<const float*>(value));
        break;
    case CodeTexture:
        // The texture arrives through a const void*, so const is cast away to hand setTexture a
        // mutable pointer.
        setTexture(static_cast<VelTexture*>(const_cast<void*>(value)));
        break;
    case CodeTextureFrame:
        applyTextureFrame(static_cast<const VelTextureAnimFrame*>(value));
        break;
    case CodeHide:
        // Reads one signed byte, handled as in setHidden.
        setHidden(*static_cast<const int8_t*>(value));
        break;
    default:
        break;
    }
}

void VelSprite::applyTextureFrame(const VelTextureAnimFrame* frame)
{
    // Each fixed flag keeps the caller's size, pivot or texture; otherwise the frame's value wins.
    // frame must be non-null, which handleMessage checks but direct callers must ensure.
    if (!hasFixedSize()) {
        const float w = frame->pixelWidth();
        const float h = frame->pixelHeight();
        // Compares with the current size before setSizeWH overwrites it, so a frame of the same
        // pixel size leaves the geometry unmarked.
        if (w != size_.width() || h != size_.height())
            markGeometryStale();
        setSizeWH(w, h);
    }
    if (!hasFixedPivot())
        setPivot(frame->pivotX(), frame->pivotY());
    if (!hasFixedTexture())
        setTexture(frame->texture());
    // UVs are copied only when a texture is present after the step above; otherwise the old
    // coordinates stay.
    if (texture_) {
        const VelPoint2F uv[4] = {frame->texCoord(0), frame->texCoord(1), frame->texCoord(2), frame->texCoord(3)};
        setTexCoords(uv);
    }
}

void VelSprite::setSizeFrom(const VelSize2F* size)
{
    // Unlike setSize, this writes size_ without marking geometry stale, so corners_ keep the old
    // size until something else marks them.
    if (size)
        size_.set(*size);
}

void VelSprite::setFlag(uint8_t bit, bool on)
{
    flags_ = on ? uint8_t(flags_ | bit) : uint8_t(flags_ & ~bit);
}

void VelSprite::setHidden(int32_t v)
{
    // Any negative value flips the hidden bit, 0 clears it and any positive value sets it.
    if (v < 0)
        flags_ ^= FlagHidden;
    else
        setFlag(FlagHidden, v > 0);
}

void VelSprite::setFixedSize(bool on)
{
    // Returns early when the flag already matches, so geometry is marked stale only on a real
    // change.
    if (hasFixedSize() == on)
        return;
    setFlag(FlagFixedSize, on);
    markGeometryStale();
}

void VelSprite::setFixedPivot(bool on)
{
    if (hasFixedPivot() == on)
        return;
    setFlag(FlagFixedPivot, on);
    markGeometryStale();
}

void VelSprite::setSize(float width, float height)
{
    // Exact float comparison: an unchanged size leaves the stale flag alone.
    if (width == size_.width() && height == size_.height())
        return;
    size_.set(width, height);
    markGeometryStale();
}

void VelSprite::setSizeChecked(const VelSize2F* size)
{
    if (size)
        setSize(size->width(), size->height());
}

void VelSprite::setWidthChecked(float width)
{
    setSize(width, size_.height());
}

void VelSprite::setHeightChecked(float height)
{
    setSize(size_.width(), height);
}

void VelSprite::setPivot(float x, float y)
{
    if (x == pivot_.x() && y == pivot_.y())
        return;
    pivot_.set(x, y);
    markGeometryStale();
}

void VelSprite::setScale(const VelPoint2F* scale)
{
    // A null scale frees the buffer, leaving the sprite with no explicit scale.
    if (!scale) {
        scale_.reset();
        return;
    }
    setScaleXY(scale->x(), scale->y());
}

void VelSprite::setScaleXY(float x, float y)
{
    // Allocated on first use; if allocation fails the call does nothing and scale_ stays null.
    if (!scale_)
        scale_.reset(new (std::nothrow) VelPoint2F);
    if (scale_)
        scale_->set(x, y);
}

void VelSprite::setScaleX(float x)
{
    setScaleXY(x, scaleY());
}

void VelSprite::setScaleY(float y)
{
    setScaleXY(scaleX(), y);
}

void VelSprite::setTexture(VelTexture* texture)
{
    // Calls set only when the pointer differs.
    if (texture != texture_.get())
        texture_.set(texture);
}

void VelSprite::setWrapModes(uint8_t s, uint8_t t)
{
    wrapS_ = std::min(s, kLastWrapMode);
    wrapT_ = std::min(t, kLastWrapMode);
}

VelPoint2F* VelSprite::ensureTexCoords()
{
    // Allocated once as four points, one per corner, then reused; callers must handle a null
    // return from a failed allocation.
    if (!texCoords_)
        texCoords_.reset(new (std::nothrow) VelPoint2F[4]);
    return texCoords_.get();
}

void VelSprite::setTexCoord(uint32_t corner, float u, float v)
{
    // Corners beyond 3 are ignored without allocating the buffer.
    VelPoint2F* uv = corner < 4 ? ensureTexCoords() : nullptr;
    if (uv)
        uv[corner].set(u, v);
}

void VelSprite::setTexCoordU(uint32_t corner, float u)
{
    VelPoint2F* uv = corner < 4 ? ensureTexCoords() : nullptr;
    if (uv)
        uv[corner].setX(u);
}

void VelSprite::setTexCoordV(uint32_t corner, float v)
{
    VelPoint2F* uv = corner < 4 ? ensureTexCoords() : nullptr;
    if (uv)
        uv[corner].setY(v);
}

void VelSprite::setTexCoords(const VelPoint2F* four)
{
    // Null frees the buffer, after which applyDrawState draws without texturing.
    if (!four) {
        texCoords_.reset();
        return;
    }
    if (VelPoint2F* uv = ensureTexCoords())
        std::copy(four, four + 4, uv);
}

void VelSprite::resetTexCoords()
{
    // Corner order matches refreshGeometry (top-left, top-right, bottom-right, bottom-left), with
    // v = 1 on the top edge.
    setTexCoord(0, 0, 1);
    setTexCoord(1, 1, 1);
    setTexCoord(2, 1, 0);
    setTexCoord(3, 0, 0);
}

// Same corners with v reversed, so the image appears upside down relative to resetTexCoords.
void VelSprite::resetTexCoordsFlipped()
{
    setTexCoord(0, 0, 0);
    setTexCoord(1, 1, 0);
    setTexCoord(2, 1, 1);
    setTexCoord(3, 0, 1);
}

// Converts a pixel rectangle to UVs with v counted from the bottom: on a 256x128 texture, x=64,
// y=32, w=64, h=32 gives u 0.25 to 0.5, vTop 1-32/128=0.75 and vBottom 1-64/128=0.5. Returns -1
// without a rect or texture.
int8_t VelSprite::setTexCoordsFromPixelRect(const VelRectF* rect, bool flip, bool resize)
{
    if (!rect || !texture_)
        return -1;
    const float tw = float(texture_->width());
    const float th = float(texture_->height());
    const float u0 = rect->x() / tw;
    const float u1 = (rect->x() + rect->width()) / tw;
    const float vTop = 1.0f - rect->y() / th;
    const float vBottom = 1.0f - (rect->y() + rect->height()) / th;
    // flip swaps which v value goes on the top corners.
    const float top = flip ? vBottom : vTop;
    const float bottom = flip ? vTop : vBottom;
    setTexCoord(0, u0, top);
    setTexCoord(1, u1, top);
    setTexCoord(2, u1, bottom);
    setTexCoord(3, u0, bottom);
    // resize makes the quad match the rectangle's pixel size, marking geometry stale if it
    // changed.
    if (resize)
        setSize(rect->width(), rect->height());
    return 0;
}

void VelSprite::flipTexCoords(bool horizontal, bool vertical)
{
    // Nothing to flip when no coordinates were ever set.
    if (!texCoords_)
        return;
    VelPoint2F* uv = texCoords_.get();
    // Horizontal swaps u between left and right corners (0 with 1, 3 with 2); vertical swaps v
    // between top and bottom (0 with 3, 1 with 2).
    if (horizontal) {
        const float u0 = uv[0].x(), u1 = uv[1].x(), u2 = uv[2].x(), u3 = uv[3].x();
        uv[0].setX(u1);
        uv[1].setX(u0);
        uv[3].setX(u2);
        uv[2].setX(u3);
    }
    if (vertical) {
        const float v0 = uv[0].y(), v1 = uv[1].y(), v2 = uv[2].y(), v3 = uv[3].y();
        uv[0].setY(v3);
        uv[3].setY(v0);
        uv[1].setY(v2);
        uv[2].setY(v1);
    }
}

VelPoint2F VelSprite::texCoord(uint32_t i) const
{
    // No buffer or an index above 3 gives a default point.
    return texCoords_ && i < 4 ? texCoords_[i] : VelPoint2F();
}

float* VelSprite::singleColor()
{
    // Entering single mode frees any corner buffer and starts from opaque white; a failed
    // allocation leaves ColorNone and returns null, so the colour setters do nothing.
    if (colorMode_ != ColorSingle) {
        colors_.reset(new (std::nothrow) float[4]);
        colorMode_ = colors_ ? ColorSingle : ColorNone;
        if (!colors_)
            return nullptr;
        std::fill(colors_.get(), colors_.get() + 4, 1.0f);
    }
    return colors_.get();
}

void VelSprite::setColor(float r, float g, float b, float a)
{
    if (float* c = singleColor()) {
        c[0] = r;
        c[1] = g;
        c[2] = b;
        c[3] = a;
    }
}

void VelSprite::setColorFrom3F(const VelColor3F* colour)
{
    // Null clears all colour, so applyDrawState falls back to white. Otherwise alpha keeps its
    // value, or 1 when switching from another mode.
    if (!colour) {
        clearColors();
        return;
    }
    if (float* c = singleColor()) {
        c[0] = colour->red();
        c[1] = colour->green();
        c[2] = colour->blue();
    }
}

void VelSprite::setGrey(float v)
{
    if (float* c = singleColor())
        c[0] = c[1] = c[2] = v;
}

void VelSprite::setAlpha(float a)
{
    if (float* c = singleColor())
        c[3] = a;
}

void VelSprite::setColorFrom4F(const VelColor4F* colour)
{
    if (!colour) {
        clearColors();
        return;
    }
    setColor(colour->red(), colour->green(), colour->blue(), colour->alpha());
}

void VelSprite::setCornerColorsWhite()
{
    // Sixteen floats, RGBA for each of the four corners, all white, replacing any previous
    // colours.
    colors_.reset(new (std::nothrow) float[16]);
    colorMode_ = colors_ ? ColorCorners : ColorNone;
    if (colors_)
        std::fill(colors_.get(), colors_.get() + 16, 1.0f);
}

void VelSprite::clearColors()
{
    colors_.reset();
    colorMode_ = ColorNone;
}

float* VelSprite::colorAt(int32_t i) const
{
    if (!colors_)
        return nullptr;
    // colorMode_ is compared as a count of RGBA entries; an index out of that range falls back to
    // entry 0, and entry i starts at float i*4.
    if (i < 0 || i >= colorMode_)
        i = 0;
    return colors_.get() + i * 4;
}

void VelSprite::refreshGeometry()
{
    // Rebuilds only after a size or pivot change has marked the geometry stale.
    if (!(flags_ & FlagGeometryStale))
        return;
    const float w = size_.width();
    const float h = size_.height();
    // Pivot is a fraction of the size measured from the top-left with y going down: 100x50 with
    // pivot (0.5, 0.5) gives corners (-50,25), (50,25), (50,-25), (-50,-25); pivot (0, 0) puts the
    // top-left at the origin.
    const float px = w * pivot_.x();
    const float py = h * pivot_.y();
    corners_[0].set(-px, py);
    corners_[1].set(w - px, py);
    corners_[2].set(w - px, py - h);
    corners_[3].set(-px, py - h);
    flags_ &= uint8_t(~FlagGeometryStale);
}

void VelSprite::applyDrawState()
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    // Texturing needs both a texture and coordinates; otherwise the texture and coordinate array
    // are switched off so a previous draw's state does not carry over.
    if (texture_ && texCoords_) {
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        texture_->bind();
        // Wrap modes are texture parameters of the bound texture, so they are set after bind on
        // every draw.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrapMode(wrapS_));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrapMode(wrapT_));
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords_.get());
    } else {
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    // Corner mode feeds a per-vertex colour array, single mode sets one current colour, and
    // otherwise white is set so an earlier glColor does not tint this sprite.
    if (colorMode_ == ColorCorners && colors_) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, colors_.get());
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        if (colorMode_ == ColorSingle && colors_)
            glColor4fv(colors_.get());
        else
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
}
