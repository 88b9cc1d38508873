// Bakes a face at one pixel size into a glyph page: every glyph fills a cell
// of advance x line height pixels (the font format has no bearings), cells
// packed in code order on the smallest power-of-two page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Image.h"

namespace datagen {

class Face;

struct BakedGlyph {
    uint32_t code = 0;
    int advance = 0;
    int x0 = 0, y0 = 0; // cell's top-left on the page
};

struct BakedFont {
    int height = 0;
    int baseline = 0;
    std::vector<BakedGlyph> glyphs;
    Image page{1, 1, 1};
};

// The characters every font carries.
std::vector<uint32_t> fontCharacters();

// Pixel size whose line height comes closest to the wanted one.
int pixelSizeForLineHeight(Face& face, int lineHeight);

// Page side lengths for cells of the given advances: width <= 2048.
bool packCells(const std::vector<int>& advances, int height, int gutter, int& pageWidth, int& pageHeight,
               std::vector<BakedGlyph>& placed);

BakedFont bake(Face& face, int pixelSize, int gutter, const std::vector<uint32_t>& codes);

} // namespace datagen
