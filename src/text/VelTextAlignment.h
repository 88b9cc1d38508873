// Text alignment bits shared by fonts and labels, and the selectors that
// pick one horizontal or vertical alignment out of a mask.
#pragma once

#include <cstdint>

enum VelTextAlignment : uint32_t {
    VelAlignLeft = 1,
    VelAlignRight = 2,
    VelAlignCenter = 4,
    VelAlignTop = 8,
    VelAlignBottom = 16,
    VelAlignMiddle = 32,
    VelAlignBaseline = 64,
    VelAlignHalfBaseline = 128,
};

// The first of left, centre, right present in mask, else fallback.
uint8_t horizontalAlignment(uint32_t mask, uint8_t fallback);
// The first of top, bottom, middle, baseline, half baseline present, else fallback.
uint8_t verticalAlignment(uint32_t mask, uint8_t fallback);
