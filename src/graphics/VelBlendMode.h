// The blend modes shared by draw styles, 3-D objects and particles: the
// codes, their names in data files and the GL blend state for each.
#pragma once

#include <cstdint>

enum VelBlendMode : uint8_t {
    VelBlendNone = 0,
    VelBlendCustom = 1,  // the caller sets its own blend function
    VelBlendAlpha = 2,
    VelBlendAdditive = 3,
    VelBlendMultiply = 4,
};

// "alpha", "additive", "multiply", "custom" (case-sensitive); anything else,
// null included, is VelBlendNone.
uint8_t parseBlendMode(const char* name);
// Sets GL blending for the mode; custom and unknown codes leave it as it is.
void applyBlendMode(uint8_t mode);
