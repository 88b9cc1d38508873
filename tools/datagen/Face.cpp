/*
 * Wraps FreeType to measure text and rasterise it into an Image. open creates the library and the
 * face, and it must succeed before the metrics, render, measure or draw are used, as these
 * dereference the face without a check; setPixelSize should come before the metrics and glyphs are
 * read. render loads one character and copies its 8-bit coverage into a tightly packed Glyph,
 * measure sums advances, draw blends each glyph's coverage into the image at a baseline, and
 * drawCentered combines both to centre a line box on a point.
 */
#include "Face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Image.h"

namespace datagen {

namespace {
FT_Face ftFace(void* p) { return static_cast<FT_Face>(p); }
// Converts 26.6 fixed point to whole pixels, rounding up: 65 / 64 units gives (65 + 63) >> 6 = 2.
int ceil64(long v) { return static_cast<int>((v + 63) >> 6); }
} // namespace

Face::~Face()
{
    // The face is released before the library it belongs to.
    if (face)
        FT_Done_Face(ftFace(face));
    if (library)
        FT_Done_FreeType(static_cast<FT_Library>(library));
}

std::string Face::open(const std::string& path)
{
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib))
        return "cannot start FreeType";
    // Stored before opening the face, so the destructor still releases the library when the font
    // file fails to open.
    library = lib;
    FT_Face f = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &f))
        return "cannot open the font file";
    face = f;
    return {};
}

void Face::setPixelSize(int pixels)
{
    // A width of 0 makes FreeType use the same size as the height.
    FT_Set_Pixel_Sizes(ftFace(face), 0, static_cast<FT_UInt>(pixels));
}

int Face::lineHeight() const
{
    const FT_Size_Metrics& m = ftFace(face)->size->metrics;
    // FreeType gives the descender as a negative value, so it is negated before rounding; ascender
    // and descender are each rounded up on their own.
    return ceil64(m.ascender) + ceil64(-m.descender);
}

int Face::baseline() const
{
    return ceil64(ftFace(face)->size->metrics.ascender);
}

bool Face::render(uint32_t code, Glyph& out, bool light) const
{
    FT_Face f = ftFace(face);
    // Characters with no glyph in the font are refused, except the space, which is still loaded
    // for its advance.
    if (FT_Get_Char_Index(f, code) == 0 && code != 32)
        return false;
    FT_Int32 flags = FT_LOAD_RENDER | (light ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Char(f, code, flags))
        return false;
    FT_GlyphSlot g = f->glyph;
    // The advance is rounded to the nearest pixel: +32 is half of 64.
    out.advance = static_cast<int>((g->advance.x + 32) >> 6);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    out.width = static_cast<int>(g->bitmap.width);
    out.rows = static_cast<int>(g->bitmap.rows);
    out.coverage.assign(static_cast<size_t>(out.width) * out.rows, 0);
    for (int y = 0; y < out.rows; ++y) {
        // Source rows are stepped by the bitmap's pitch, which need not equal its width, while the
        // copy below packs them at exactly width bytes per row.
        const unsigned char* row = g->bitmap.buffer + static_cast<long>(y) * g->bitmap.pitch;
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<size_t>(y) * out.width + x] = row[x];
    }
    return true;
}

int Face::measure(const std::string& text) const
{
    int w = 0;
    Glyph g;
    // Each byte is looked up as its own character code, and a glyph is fully rendered just to read
    // its advance; refused characters add no width.
    for (unsigned char c : text)
        if (render(c, g, false))
            w += g.advance;
    return w;
}

void Face::draw(Image& image, const std::string& text, double x, double baselineY, const Color& color) const
{
    Glyph g;
    // The pen position and the baseline are truncated to whole pixels.
    int pen = static_cast<int>(x);
    int base = static_cast<int>(baselineY);
    for (unsigned char c : text) {
        if (!render(c, g, false))
            continue;
        for (int y = 0; y < g.rows; ++y)
            for (int gx = 0; gx < g.width; ++gx) {
                double k = g.coverage[static_cast<size_t>(y) * g.width + gx] / 255.0;
                // top is the glyph's height above the baseline, so row y lands at base - top + y;
                // coverage 0..255 becomes a blend weight 0..1.
                image.blend(pen + g.left + gx, base - g.top + y, color, k);
            }
        pen += g.advance;
    }
}

void Face::drawCentered(Image& image, const std::string& text, double cx, double cy, const Color& color) const
{
    double x = cx - measure(text) / 2.0;
    // Puts the middle of the line box at cy: with lineHeight 19, baseline 15 and cy 32 the
    // baseline is 32 - 9.5 + 15 = 37.5, which draw truncates to 37.
    double base = cy - lineHeight() / 2.0 + baseline();
    draw(image, text, x, base, color);
}

} // namespace datagen
