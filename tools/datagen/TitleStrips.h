// The title's lettered strips, shared by their textures and their scene.
#pragma once

#include <string>
#include <utility>

namespace datagen {

// What the strips say, in the order they pass.
inline const char* stripText(int k)
{
    static const char* const texts[3] = {"WINGDRIFT", "ON PAPER WINGS", "DRIFT WITH THE MUSIC"};
    return texts[k - 1];
}

// Texture size of strip k (1 to 3): one line of lettering 96 px high, the
// longer lines on wider textures so all three letter alike.
inline std::pair<int, int> stripTexturePixels(int k)
{
    return {k == 1 ? 1024 : 2048, 128};
}

// Texture widths a second the title part runs each strip's u by.
constexpr double kStripScrollSpeeds[3] = {5.4, 4.6, 3.3};

} // namespace datagen
