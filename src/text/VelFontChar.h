// One glyph of a bitmap font: its character code, its rectangle on the
// glyph page (texture coordinates once loaded, pixels while reading) and
// its advance in pixels.
#pragma once

#include <cstdint>

struct VelFontChar {
    uint16_t charCode = 0;
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    uint16_t advance = 0;

    uint16_t width() const { return advance; }
    float texWidth() const { return right - left; }
};
