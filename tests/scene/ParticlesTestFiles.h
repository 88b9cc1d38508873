// Small files the particle tests share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/VelTGA.h"

// A white RGB TGA of side x side pixels; true when written.
inline bool writeWhiteTGA(const std::string& path, int32_t side = 4)
{
    const std::vector<uint8_t> pixels(size_t(side) * size_t(side) * 3, 255);
    return writeTGA(path.c_str(), side, side, 3, pixels.data(), 0) == 0;
}
