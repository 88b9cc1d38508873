// A CPU picture to paint textures on: 1, 3 or 4 float channels per pixel,
// row 0 at the top. Painting is done in floats; bytes come out only when the
// picture is encoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace datagen {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

class Image {
public:
    Image(int width, int height, int channels);

    int width() const { return w; }
    int height() const { return h; }
    int channels() const { return c; }

    float* at(int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * c]; }
    const float* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * c]; }

    void fill(const Color& color);
    // Writes the colour's channels (grey pictures take r; RGB ignores a).
    void set(int x, int y, const Color& color);
    // Mixes colour over the pixel by coverage k (0..1); the alpha channel of
    // an RGBA picture takes the union of coverages.
    void blend(int x, int y, const Color& color, double k);

    void fillRect(double x0, double y0, double x1, double y1, const Color& color, double k = 1.0);
    // Antialiased disc and thick line segment.
    void fillCircle(double cx, double cy, double radius, const Color& color, double k = 1.0);
    void line(double x0, double y0, double x1, double y1, double width, const Color& color, double k = 1.0);
    void frame(double inset, double width, const Color& color);
    // Antialiased (4 x 4 samples) even-odd fill of a closed outline.
    void fillPolygon(const std::vector<std::pair<double, double>>& outline, const Color& color, double k = 1.0);

    // Bytes in TGA order: BGR(A) or grey, top row first.
    std::vector<uint8_t> encodeTga() const;

private:
    int w, h, c;
    std::vector<float> px;
};

// 18-byte TGA header: type 2 for 24/32-bit, 3 for 8-bit, descriptor 0x20.
std::vector<uint8_t> tgaHeader(int width, int height, int channels);

} // namespace datagen
