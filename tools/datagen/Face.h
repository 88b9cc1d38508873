// One FreeType face, opened by one job for its own use (FreeType objects are
// not shared between threads): line metrics and rendered glyphs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

class Image;
struct Color;

struct Glyph {
    int advance = 0; // whole pixels
    int left = 0;    // bitmap offset from the pen
    int top = 0;     // bitmap top above the baseline
    int width = 0, rows = 0;
    std::vector<uint8_t> coverage; // rows x width, top row first
};

class Face {
public:
    Face() = default;
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    // Empty string on success, else the cause.
    std::string open(const std::string& path);
    void setPixelSize(int pixels);
    // ceil(ascender) + ceil(-descender), and ceil(ascender), in pixels.
    int lineHeight() const;
    int baseline() const;
    // False when the face cannot render the code.
    bool render(uint32_t code, Glyph& out, bool light) const;

    // Lettering: width of an ASCII/Latin-1 text, and drawing it with its
    // baseline at y.
    int measure(const std::string& text) const;
    void draw(Image& image, const std::string& text, double x, double baselineY, const Color& color) const;
    // Centred on (cx, cy) by its line box.
    void drawCentered(Image& image, const std::string& text, double cx, double cy, const Color& color) const;

private:
    void* library = nullptr; // FT_Library
    void* face = nullptr;    // FT_Face
};

} // namespace datagen
