/*
 * Turns a face into a fixed-cell glyph page. fontCharacters lists the wanted codes,
 * pixelSizeForLineHeight picks a size, packCells chooses the page sides and cell corners, and bake
 * renders each glyph and copies its coverage into its cell. bake sets the pixel size before it
 * reads lineHeight and baseline, because both come from the face's current size. Glyphs the face
 * cannot render, or that have no advance, are dropped, so the baked list can be shorter than the
 * code list.
 */
#include "FontBaker.h"

#include <algorithm>
#include <cstdlib>

#include "Face.h"

namespace datagen {

std::vector<uint32_t> fontCharacters()
{
    std::vector<uint32_t> codes;
    // Printable ASCII, then Latin-1 from the non-breaking space to 255, then a few typographic
    // dashes, quotes and the ellipsis.
    for (uint32_t c = 32; c <= 126; ++c)
        codes.push_back(c);
    for (uint32_t c = 160; c <= 255; ++c)
        codes.push_back(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Au, 0x201Bu, 0x201Cu, 0x201Du, 0x2026u})
        codes.push_back(c);
    return codes;
}

int pixelSizeForLineHeight(Face& face, int lineHeight)
{
    // Tries every size from 6 to 200. Only a strictly smaller difference replaces the best, so on
    // a tie the smallest size wins. The face is left at size 200, so callers must set the size
    // again.
    int best = 8, bestDiff = 1 << 30;
    for (int size = 6; size <= 200; ++size) {
        face.setPixelSize(size);
        int diff = std::abs(face.lineHeight() - lineHeight);
        if (diff < bestDiff) {
            best = size;
            bestDiff = diff;
        }
    }
    return best;
}

namespace {

int layoutHeight(const std::vector<int>& advances, int height, int gutter, int width,
                 std::vector<BakedGlyph>* placed)
{
    // Places cells left to right with a gutter before, between and after them. When the next cell
    // would not fit, it wraps to a new row height + gutter lower. Example: with gutter 2 and width
    // 16, advances 5 and 5 go at x 2 and 9, because 9 + 5 + 2 = 16 does not exceed the width.
    // Returns -1 when one cell plus two gutters is wider than the page.
    int x = gutter, y = gutter;
    for (size_t i = 0; i < advances.size(); ++i) {
        int a = advances[i];
        if (a + 2 * gutter > width)
            return -1;
        if (x + a + gutter > width) {
            x = gutter;
            y += height + gutter;
        }
        if (placed) {
            (*placed)[i].x0 = x;
            (*placed)[i].y0 = y;
        }
        x += a + gutter;
    }
    // The returned height includes the gutter below the last row.
    return y + height + gutter;
}

int nextPow2(int v)
{
    int p = 1;
    // Gives the smallest power of two that is not below v, and 1 for v <= 1.
    while (p < v)
        p <<= 1;
    return p;
}

} // namespace

bool packCells(const std::vector<int>& advances, int height, int gutter, int& pageWidth, int& pageHeight,
               std::vector<BakedGlyph>& placed)
{
    long bestArea = -1;
    int bestW = 0, bestH = 0;
    // Tries each power-of-two width from 16 to 2048. The used height is rounded up to a power of
    // two, and pages taller than 2048 are skipped.
    for (int w = 16; w <= 2048; w <<= 1) {
        int used = layoutHeight(advances, height, gutter, w, nullptr);
        if (used < 0)
            continue;
        int h = nextPow2(used);
        if (h > 2048)
            continue;
        long area = static_cast<long>(w) * h;
        // Smallest area; among equals the squarer page.
        if (bestArea < 0 || area < bestArea || (area == bestArea && std::abs(w - h) < std::abs(bestW - bestH))) {
            bestArea = area;
            bestW = w;
            bestH = h;
        }
    }
    if (bestArea < 0)
        return false;
    placed.resize(advances.size());
    // A second pass at the chosen width fills in the cell corners. It runs the same layout, so it
    // gives the same rows as the measuring pass.
    layoutHeight(advances, height, gutter, bestW, &placed);
    pageWidth = bestW;
    pageHeight = bestH;
    return true;
}

BakedFont bake(Face& face, int pixelSize, int gutter, const std::vector<uint32_t>& codes)
{
    BakedFont font;
    face.setPixelSize(pixelSize);
    font.height = face.lineHeight();
    font.baseline = face.baseline();

    std::vector<Glyph> rendered;
    std::vector<uint32_t> kept;
    std::vector<int> advances;
    for (uint32_t code : codes) {
        Glyph g;
        // Skipping a code here keeps kept, advances and rendered parallel, index for index, which
        // the copy loop relies on.
        if (!face.render(code, g, true) || g.advance <= 0)
            continue;
        kept.push_back(code);
        advances.push_back(g.advance);
        rendered.push_back(std::move(g));
    }
    int pw = 0, ph = 0;
    std::vector<BakedGlyph> placed;
    // On failure the font keeps its height and baseline but has no glyphs and the 1x1 page.
    if (!packCells(advances, font.height, gutter, pw, ph, placed))
        return font;
    font.page = Image(pw, ph, 1);
    for (size_t i = 0; i < kept.size(); ++i) {
        BakedGlyph cell = placed[i];
        cell.code = kept[i];
        cell.advance = advances[i];
        const Glyph& g = rendered[i];
        for (int y = 0; y < g.rows; ++y) {
            // Maps bitmap rows into cell rows by putting the glyph's baseline on font.baseline.
            // Example: top 10 with baseline 12 starts at cell row 2. Pixels outside the advance x
            // height cell are clipped.
            int cy = font.baseline - g.top + y;
            if (cy < 0 || cy >= font.height)
                continue;
            for (int x = 0; x < g.width; ++x) {
                int cx = g.left + x;
                if (cx < 0 || cx >= cell.advance)
                    continue;
                // Coverage bytes become 0..1 floats in the page's single channel.
                font.page.at(cell.x0 + cx, cell.y0 + cy)[0] = g.coverage[static_cast<size_t>(y) * g.width + x] / 255.0f;
            }
        }
        font.glyphs.push_back(cell);
    }
    return font;
}

} // namespace datagen
