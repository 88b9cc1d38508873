// Text measuring: advances, run and line widths, heights, fit factors and
// aligned bounds.
#include <algorithm>

#include "graphics/VelDrawTextStyle.h"
#include "math/VelFace3F.h"
#include "text/VelFont.h"
#include "text/VelStringU16.h"
#include "text/VelTextAlignment.h"

namespace {

// A null style means no horizontal scaling.
float styleScaleX(const VelDrawTextStyle* style)
{
    return style ? style->scaleX() : 1.0f;
}

// A null style means no vertical scaling.
float styleScaleY(const VelDrawTextStyle* style)
{
    return style ? style->scaleY() : 1.0f;
}

// Null text counts as empty, so the measures built on this return 0 for it.
bool isEmpty(const VelStringU16* text)
{
    return !text || text->unitCount() == 0;
}

}  // namespace

// Height times the style's vertical scale, then the font's scale_ when asked. Example: height 16,
// scaleY 1.5, scale_ 2 gives 48.
float VelFont::lineHeightScaled(const VelDrawTextStyle* style, bool applyFontScale) const
{
    const float h = float(height_) * styleScaleY(style);
    return applyFontScale ? h * scale_ : h;
}

float VelFont::baselineScaled(const VelDrawTextStyle* style, bool applyFontScale) const
{
    const float b = float(baseline_) * styleScaleY(style);
    return applyFontScale ? b * scale_ : b;
}

// Codes at or past codeMapSize_ advance 0. A monospace font gives width_ to every code in range,
// even one without a glyph; otherwise the glyph's width is used, or 0 when glyphFor finds none.
float VelFont::charAdvance(uint16_t code, const VelDrawTextStyle* style, bool applyFontScale) const
{
    if (code >= codeMapSize_)
        return 0;
    float advance = 0;
    if (isMonospace()) {
        advance = float(width_);
    } else if (const VelFontChar* glyph = glyphFor(code)) {
        advance = float(glyph->width());
    }
    advance *= styleScaleX(style);
    return applyFontScale ? advance * scale_ : advance;
}

// The unscaled width of a run, so that callers can take the widest of several lines before scaling
// once. Kerning is a fraction of height_ added between each adjacent pair, counting skipped codes
// too. Example: 3 units of width 10, height 20, kerning 0.1 gives 30 + 2 * 2 = 34.
float VelFont::rawRunWidth(const uint16_t* units, uint32_t count, const VelDrawTextStyle* style) const
{
    if (!units || count == 0)
        return 0;
    float sum = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t code = units[i];
        if (code >= codeMapSize_)
            continue;
        if (isMonospace()) {
            sum += float(width_);
        } else if (const VelFontChar* glyph = glyphFor(code)) {
            sum += float(glyph->width());
        }
    }
    const float kerning = style ? float(height_) * style->kerning() : 0.0f;
    if (count > 1 && kerning != 0)
        sum += float(count - 1) * kerning;
    return sum;
}

float VelFont::applyWidthScales(float width, const VelDrawTextStyle* style, bool applyFontScale) const
{
    const float sx = styleScaleX(style);
    if (sx != 1.0f && width != 0)
        width *= sx;
    return applyFontScale ? width * scale_ : width;
}

float VelFont::unitsWidth(const uint16_t* units, uint32_t count, const VelDrawTextStyle* style,
                          bool applyFontScale) const
{
    return applyWidthScales(rawRunWidth(units, count, style), style, applyFontScale);
}

// maxLines 0 means every line. Lines come from the text's own lineUnits, so a split string is
// split at breaks on demand. The scales are applied once, to the widest raw width.
float VelFont::widestLineWidth(VelStringU16* text, const VelDrawTextStyle* style, bool applyFontScale,
                               uint32_t maxLines) const
{
    if (isEmpty(text))
        return 0;
    uint32_t n = text->lineCount();
    if (maxLines != 0)
        n = std::min(n, maxLines);
    float widest = 0;
    for (uint32_t line = 0; line < n; ++line) {
        uint32_t length = 0;
        const uint16_t* units = text->lineUnits(line, &length);
        widest = std::max(widest, rawRunWidth(units, length, style));
    }
    return applyWidthScales(widest, style, applyFontScale);
}

float VelFont::textWidth(VelStringU16* text, const VelDrawTextStyle* style, bool applyFontScale) const
{
    return widestLineWidth(text, style, applyFontScale, 0);
}

float VelFont::textWidthLines(VelStringU16* text, const VelDrawTextStyle* style, bool applyFontScale,
                              uint32_t maxLines) const
{
    return widestLineWidth(text, style, applyFontScale, maxLines);
}

// An unsplit string, or a single counted line, is one height_ tall. Otherwise n lines take n
// heights plus n - 1 gaps of height_ times the style's interline. Example: height 10, 3 lines,
// interline 0.5 gives 30 + 2 * 5 = 40.
float VelFont::textHeight(VelStringU16* text, const VelDrawTextStyle* style, bool applyFontScale,
                          uint32_t maxLines) const
{
    if (isEmpty(text))
        return 0;
    uint32_t n = text->lineCount();
    if (maxLines != 0)
        n = std::min(n, maxLines);
    float h = float(height_);
    if (text->isSplit() && n > 1) {
        const float interline = style ? float(height_) * style->interline() : 0.0f;
        h = float(height_) * float(n) + float(n - 1) * interline;
    }
    const float sy = styleScaleY(style);
    if (sy != 1.0f && h != 0)
        h *= sy;
    return applyFontScale ? h * scale_ : h;
}

float VelFont::textHeightAll(VelStringU16* text, const VelDrawTextStyle* style, bool applyFontScale) const
{
    return textHeight(text, style, applyFontScale, 0);
}

// An empty text has height 0, which returns 0 rather than dividing by it.
float VelFont::heightScaleFor(VelStringU16* text, const VelDrawTextStyle* style, bool applyFontScale,
                              float targetHeight) const
{
    const float h = textHeightAll(text, style, applyFontScale);
    return h == 0 ? 0 : targetHeight / h;
}

float VelFont::widthScaleFor(VelStringU16* text, const VelDrawTextStyle* style, bool applyFontScale,
                             float targetWidth) const
{
    const float w = widestLineWidth(text, style, applyFontScale, 0);
    return w == 0 ? 0 : targetWidth / w;
}

// Measures the bounds with alignment 0 and returns the smaller axis ratio, so the text fits both
// ways; an axis of size 0 counts as 1. Example: bounds 200x50, target 100x100 gives min(0.5, 2) =
// 0.5.
float VelFont::fitScale(VelStringU16* text, const VelDrawTextStyle* style, const VelRectF* target,
                        bool applyFontScale) const
{
    if (!target)
        return 1.0f;
    VelRectF bounds;
    textBounds(text, 0, style, &bounds, applyFontScale);
    const float sx = bounds.width() == 0 ? 1.0f : target->width() / bounds.width();
    const float sy = bounds.height() == 0 ? 1.0f : target->height() / bounds.height();
    return std::min(sx, sy);
}

// A null out returns 0 without writing. The rectangle is offset so that the alignment point sits
// at the origin, and the whole rectangle is multiplied by the font scale at the end. Example:
// width 100, centred, gives x = -50.
int32_t VelFont::textBounds(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style, VelRectF* out,
                            bool applyFontScale) const
{
    if (!out)
        return 0;
    const float w = textWidth(text, style, false);
    const float h = textHeight(text, style, false, 0);
    float x = 0;
    // Left, and any value the switch does not name, leave x at 0.
    switch (horizontalAlignment(alignment, VelAlignLeft)) {
    case VelAlignCenter:
        x = -w / 2;
        break;
    case VelAlignRight:
        x = -w;
        break;
    default:
        break;
    }
    float y = 0;
    // Top, and any value the switch does not name, leave y at 0. The baseline cases use baseline_
    // without the style's vertical scale.
    switch (verticalAlignment(alignment, VelAlignTop)) {
    case VelAlignBottom:
        y = -h;
        break;
    case VelAlignMiddle:
        y = -h / 2;
        break;
    case VelAlignBaseline:
        y = -float(baseline_);
        break;
    case VelAlignHalfBaseline:
        y = -float(baseline_) / 2;
        break;
    default:
        break;
    }
    const float s = applyFontScale ? scale_ : 1.0f;
    *out = VelRectF(x * s, y * s, w * s, h * s);
    return 0;
}

// Empty text, or a null out, returns 1 and writes an empty rectangle when out is given; otherwise
// this returns the result of textBounds.
int32_t VelFont::textBoundsChecked(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                                   VelRectF* out, bool applyFontScale) const
{
    if (isEmpty(text) || !out) {
        if (out)
            *out = VelRectF();
        return 1;
    }
    return textBounds(text, alignment, style, out, applyFontScale);
}

// Writes two triangles at z 0 that cover the bounds: (x,y), (x,maxY), (maxX,maxY) and (x,y),
// (maxX,maxY), (maxX,y).
int32_t VelFont::textFaces(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style, VelFace3F** faces,
                           bool applyFontScale) const
{
    // Both faces are written: a missing second one is refused too.
    if (!faces || !faces[0] || !faces[1])
        return -1;
    VelRectF b;
    // Empty text keeps the default-constructed rectangle.
    if (!isEmpty(text))
        textBounds(text, alignment, style, &b, applyFontScale);
    faces[0]->setPoints(b.x(), b.y(), 0, b.x(), b.maxY(), 0, b.maxX(), b.maxY(), 0);
    faces[1]->setPoints(b.x(), b.y(), 0, b.maxX(), b.maxY(), 0, b.maxX(), b.y(), 0);
    return 0;
}
