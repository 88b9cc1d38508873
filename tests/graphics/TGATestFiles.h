// Writes small TGA files for the graphics tests: pixels given top row
// first in red-green-blue(-alpha) or grey, stored either way up.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace veltest {

inline bool writeTestTGA(const std::string& path, int width, int height, int bytesPerPixel,
                         const std::vector<uint8_t>& topFirst, bool storeTopDown)
{
    std::vector<uint8_t> file(18, 0);
    file[2] = bytesPerPixel == 1 ? 3 : 2;
    file[12] = uint8_t(width);
    file[13] = uint8_t(width >> 8);
    file[14] = uint8_t(height);
    file[15] = uint8_t(height >> 8);
    file[16] = uint8_t(bytesPerPixel * 8);
    file[17] = storeTopDown ? 0x20 : 0;
    for (int row = 0; row < height; ++row) {
        const int source = storeTopDown ? row : height - 1 - row;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &topFirst[size_t(source * width + x) * bytesPerPixel];
            if (bytesPerPixel >= 3) {
                file.push_back(p[2]);
                file.push_back(p[1]);
                file.push_back(p[0]);
                if (bytesPerPixel == 4)
                    file.push_back(p[3]);
            } else {
                file.insert(file.end(), p, p + bytesPerPixel);
            }
        }
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    return std::fclose(f) == 0 && ok;
}

// A one-pixel opaque 24-bit image of the colour.
inline bool writeSolidTGA(const std::string& path, uint8_t r, uint8_t g, uint8_t b)
{
    return writeTestTGA(path, 1, 1, 3, {r, g, b}, false);
}

}  // namespace veltest
