// Building a text's triangle list: two triangles per drawn glyph, lines
// stacked downward from the anchor, aligned line by line.
#include <GL/gl.h>

#include <algorithm>

#include "graphics/VelDrawTextStyle.h"
#include "math/VelColor4F.h"
#include "text/VelFont.h"
#include "text/VelStringU16.h"
#include "text/VelTextAlignment.h"

namespace {

// The two colours of a gradient fill (first: top or left corners), or
// false when the text has no vertex colours.
bool gradientColours(const VelDrawTextStyle* style, bool* horizontal, VelColor4F* first, VelColor4F* second)
{
    // No vertex colours are made without a style colour. None are made either when the flat bit is
    // set, even together with a gradient bit, or when neither gradient bit is set. With both
    // gradient bits, horizontal wins.
    if (!style || !style->color())
        return false;
    const uint8_t fill = style->fillMode();
    if ((fill & VelDrawStyle::FillFlat) ||
        !(fill & (VelDrawStyle::FillHorizontalGradient | VelDrawStyle::FillVerticalGradient)))
        return false;
    const VelColor4F* main = style->colorAt(VelDrawStyle::ColorMain);
    const VelColor4F* other = style->colorAt(VelDrawStyle::ColorGradient);
    const VelColor4F white(1, 1, 1, 1);
    const VelColor4F mainColour = main ? *main : white;
    const VelColor4F otherColour = other ? *other : white;
    *horizontal = (fill & VelDrawStyle::FillHorizontalGradient) != 0;
    // Horizontal: the second colour on top; vertical: the main colour on the left.
    *first = *horizontal ? otherColour : mainColour;
    *second = *horizontal ? mainColour : otherColour;
    return true;
}

// Writes one RGBA colour into four consecutive floats.
void putColour(float* to, const VelColor4F& c)
{
    to[0] = c.red();
    to[1] = c.green();
    to[2] = c.blue();
    to[3] = c.alpha();
}

}  // namespace

// Always empties the geometry first, so no quads of an earlier text remain. Room is reserved for
// one quad per unit of the kept lines. Units without a glyph write nothing.
void VelFont::buildGeometry(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                            VelVertexArrayData* geometry, uint32_t maxLines) const
{
    if (!geometry)
        return;
    geometry->clearArrays();
    geometry->clearIndices();
    if (!text || text->unitCount() == 0) {
        geometry->clearNeedsUpdate();
        return;
    }
    // For example, five lines with maxLines 2 build two lines.
    uint32_t lines = text->lineCount();
    if (maxLines > 0)
        lines = std::min(lines, maxLines);
    uint32_t units = 0;
    for (uint32_t l = 0; l < lines; ++l)
        units += text->lineLength(l);
    const float height = float(height_);
    // Interline and kerning are fractions of the line height: height 20 and kerning 0.05 put 1
    // unit between glyphs.
    const float interline = style ? height * style->interline() : 0.0f;
    const float kerning = style ? height * style->kerning() : 0.0f;
    bool horizontalGradient = false;
    VelColor4F first, second;
    const bool coloured = gradientColours(style, &horizontalGradient, &first, &second);

    geometry->setIndices(GL_TRIANGLES, 6 * units, GL_UNSIGNED_INT);
    geometry->setAttribArray(VelVertexArrayData::SlotVertices, 2, GL_FLOAT, int32_t(4 * units));
    geometry->setAttribArray(VelVertexArrayData::SlotTexCoords, 2, GL_FLOAT, int32_t(4 * units));
    if (coloured)
        geometry->setAttribArray(VelVertexArrayData::SlotColors, 4, GL_FLOAT, int32_t(4 * units));
    auto* indices = static_cast<uint32_t*>(geometry->indices());
    auto* xy = static_cast<float*>(geometry->attribData(VelVertexArrayData::SlotVertices));
    auto* uv = static_cast<float*>(geometry->attribData(VelVertexArrayData::SlotTexCoords));
    auto* rgba = static_cast<float*>(geometry->attribData(VelVertexArrayData::SlotColors));
    // Nothing is written through an array that could not be made.
    if ((units > 0 && (!indices || !xy || !uv)) || (coloured && units > 0 && !rgba)) {
        geometry->clearArrays();
        geometry->clearIndices();
        geometry->clearNeedsUpdate();
        return;
    }

    // The block height is lines * height + (lines - 1) * interline. With 3 lines, height 20 and
    // interline 4 that is 68. Top alignment keeps top at 0 and stacks the text below it. Bottom
    // gives top 68, middle gives 34, baseline gives 68 - (20 - 16) = 64 for baseline 16, which
    // puts the last line's baseline at y 0, and half-baseline gives 64 - 8 = 56.
    const float block = lines <= 1 ? height : height * float(lines) + float(lines - 1) * interline;
    float top = 0;
    switch (verticalAlignment(alignment, VelAlignTop)) {
    case VelAlignBottom:
        top = block;
        break;
    case VelAlignMiddle:
        top = block / 2;
        break;
    case VelAlignBaseline:
        top = block - (height - float(baseline_));
        break;
    case VelAlignHalfBaseline:
        top = block - (height - float(baseline_)) - float(baseline_) / 2;
        break;
    default:
        break;
    }

    uint32_t quad = 0;
    for (uint32_t l = 0; l < lines; ++l) {
        uint32_t length = 0;
        const uint16_t* line = text->lineUnits(l, &length);
        // Each line steps down by height + interline.
        const float lineTop = top - float(l) * (height + interline);
        const float lineBottom = lineTop - height;
        const uint32_t firstQuad = quad;
        float pen = 0;
        float rightEdge = 0;
        for (uint32_t j = 0; line && j < length; ++j) {
            const VelFontChar* glyph = glyphFor(line[j]);
            // A unit with no glyph is skipped without moving the pen.
            if (!glyph)
                continue;
            // A monospace font advances every glyph by width_.
            const float advance = isMonospace() ? float(width_) : float(glyph->width());
            const uint32_t k = 4 * quad;
            // The corners run top-left, bottom-left, bottom-right, top-right, and the texture
            // corners match them. Indices (k, k+1, k+2) and (k, k+2, k+3) make the two triangles.
            const float corners[8] = {pen, lineTop, pen, lineBottom, pen + advance, lineBottom, pen + advance, lineTop};
            const float coords[8] = {glyph->left,  glyph->top,    glyph->left,  glyph->bottom,
                                     glyph->right, glyph->bottom, glyph->right, glyph->top};
            std::copy(corners, corners + 8, xy + 2 * k);
            std::copy(coords, coords + 8, uv + 2 * k);
            if (coloured) {
                // Corners 0 and 3 are the top, 0 and 1 the left.
                const bool firstAt[4] = {true, !horizontalGradient, false, horizontalGradient};
                for (int c = 0; c < 4; ++c)
                    putColour(rgba + 4 * (k + uint32_t(c)), firstAt[c] ? first : second);
            }
            const uint32_t six[6] = {k, k + 1, k + 2, k, k + 2, k + 3};
            std::copy(six, six + 6, indices + 6 * quad);
            ++quad;
            rightEdge = pen + advance;
            pen += advance;
            // No kerning is added after the line's last unit.
            if (kerning != 0 && j + 1 < length)
                pen += kerning;
        }
        // Right is tested before centre here, unlike the bounds.
        float shift = 0;
        // rightEdge is the end of the last drawn glyph, without kerning. Right alignment moves the
        // line so that it ends at x 0, and centre moves it by half: a width of 100 shifts it by
        // -50. Each line is aligned on its own.
        if (alignment & VelAlignRight)
            shift = -rightEdge;
        else if (alignment & VelAlignCenter)
            shift = -rightEdge / 2;
        if (shift != 0)
            for (uint32_t v = 4 * firstQuad; v < 4 * quad; ++v)
                xy[2 * v] += shift;
    }
    // Cleared so that drawGeometry reuses these arrays until someone marks them again.
    geometry->clearNeedsUpdate();
}
