/*
 * Paints antialiased shapes into a float pixel buffer and encodes it as TGA. Each shape reduces to
 * a per-pixel coverage passed to blend, which clips to the picture and moves each channel toward
 * the colour; fill and set write colours outright. Pixel (x, y) covers the square from x to x+1,
 * so shapes sample pixel centres at x + 0.5. Values stay floats until encodeTga clamps and rounds
 * them to bytes.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

namespace datagen {

Image::Image(int width, int height, int channels)
    : w(width), h(height), c(channels), px(static_cast<size_t>(width) * height * channels, 0.0f)
{
}

void Image::fill(const Color& color)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            set(x, y, color);
}

void Image::set(int x, int y, const Color& color)
{
    // Out-of-range writes are dropped, so callers may paint past the edges.
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    float* p = at(x, y);
    if (c == 1) {
        p[0] = static_cast<float>(color.r);
        return;
    }
    p[0] = static_cast<float>(color.r);
    p[1] = static_cast<float>(color.g);
    p[2] = static_cast<float>(color.b);
    if (c == 4)
        p[3] = static_cast<float>(color.a);
}

void Image::blend(int x, int y, const Color& color, double k)
{
    if (x < 0 || y < 0 || x >= w || y >= h || k <= 0)
        return;
    // Coverage above 1 is capped so the pixel cannot overshoot the colour. Example: pixel 0.2,
    // colour 1 and k 0.5 give 0.6.
    k = std::min(k, 1.0);
    float* p = at(x, y);
    if (c == 1) {
        p[0] = static_cast<float>(p[0] + (color.r - p[0]) * k);
        return;
    }
    p[0] = static_cast<float>(p[0] + (color.r - p[0]) * k);
    p[1] = static_cast<float>(p[1] + (color.g - p[1]) * k);
    p[2] = static_cast<float>(p[2] + (color.b - p[2]) * k);
    // With a colour alpha of 1, this gives a + (1 - a) k, the union of old and new coverage.
    if (c == 4)
        p[3] = static_cast<float>(p[3] + (color.a - p[3]) * k);
}

void Image::fillRect(double x0, double y0, double x1, double y1, const Color& color, double k)
{
    // Bounds are rounded outward and clipped to the picture. A pixel's weight is its overlap with
    // the rectangle in x times its overlap in y. Example: x0 = 2.25 and x1 = 3.5 give pixel 2 a
    // weight of 0.75 and pixel 3 a weight of 0.5.
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    int ix1 = std::min(w, static_cast<int>(std::ceil(x1)));
    int iy1 = std::min(h, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y) {
        double cy = std::min(y + 1.0, y1) - std::max(static_cast<double>(y), y0);
        for (int x = ix0; x < ix1; ++x) {
            double cx = std::min(x + 1.0, x1) - std::max(static_cast<double>(x), x0);
            blend(x, y, color, k * std::clamp(cx, 0.0, 1.0) * std::clamp(cy, 0.0, 1.0));
        }
    }
}

void Image::fillCircle(double cx, double cy, double radius, const Color& color, double k)
{
    // The box grows by one pixel on each side for the soft edge. Coverage ramps over one pixel: a
    // centre exactly at the radius gets 0.5, and one half a pixel inside gets 1.
    int x0 = static_cast<int>(std::floor(cx - radius - 1)), x1 = static_cast<int>(std::ceil(cx + radius + 1));
    int y0 = static_cast<int>(std::floor(cy - radius - 1)), y1 = static_cast<int>(std::ceil(cy + radius + 1));
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            blend(x, y, color, k * std::clamp(radius - d + 0.5, 0.0, 1.0));
        }
}

void Image::line(double x0, double y0, double x1, double y1, double width, const Color& color, double k)
{
    double r = width * 0.5;
    int bx0 = static_cast<int>(std::floor(std::min(x0, x1) - r - 1));
    int bx1 = static_cast<int>(std::ceil(std::max(x0, x1) + r + 1));
    int by0 = static_cast<int>(std::floor(std::min(y0, y1) - r - 1));
    int by1 = static_cast<int>(std::ceil(std::max(y0, y1) + r + 1));
    double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = std::max(0, by0); y < std::min(h, by1); ++y)
        for (int x = std::max(0, bx0); x < std::min(w, bx1); ++x) {
            double px0 = x + 0.5 - x0, py0 = y + 0.5 - y0;
            // t projects the pixel centre onto the segment and is clamped to its ends, which gives
            // round caps. A zero-length segment draws a disc of radius width / 2.
            double t = len2 > 0 ? std::clamp((px0 * dx + py0 * dy) / len2, 0.0, 1.0) : 0.0;
            double d = std::hypot(px0 - t * dx, py0 - t * dy);
            blend(x, y, color, k * std::clamp(r - d + 0.5, 0.0, 1.0));
        }
}

void Image::frame(double inset, double width, const Color& color)
{
    // The top and bottom bands span the full width. The side bands run only between them, so the
    // corners are not painted twice.
    fillRect(inset, inset, w - inset, inset + width, color);
    fillRect(inset, h - inset - width, w - inset, h - inset, color);
    fillRect(inset, inset + width, inset + width, h - inset - width, color);
    fillRect(w - inset - width, inset + width, w - inset, h - inset - width, color);
}

void Image::fillPolygon(const std::vector<std::pair<double, double>>& pts, const Color& color, double k)
{
    if (pts.size() < 3)
        return;
    double minX = pts[0].first, maxX = minX, minY = pts[0].second, maxY = minY;
    for (const auto& [x, y] : pts) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    auto inside = [&](double px, double py) {
        bool in = false;
        // Even-odd ray test: each edge that straddles the point's row and crosses to its right
        // flips in. Edges that do not straddle py are rejected before the division, so horizontal
        // edges never divide by zero.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const auto& [xi, yi] = pts[i];
            const auto& [xj, yj] = pts[j];
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
                in = !in;
        }
        return in;
    };
    for (int y = std::max(0, static_cast<int>(minY)); y < std::min(h, static_cast<int>(maxY) + 1); ++y)
        for (int x = std::max(0, static_cast<int>(minX)); x < std::min(w, static_cast<int>(maxX) + 1); ++x) {
            // Uses sixteen samples per pixel. Example: 6 samples inside give a coverage of 6/16 =
            // 0.375.
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
            blend(x, y, color, k * hits / 16.0);
        }
}

std::vector<uint8_t> tgaHeader(int width, int height, int channels)
{
    std::vector<uint8_t> hdr(18, 0);
    hdr[2] = channels == 1 ? 3 : 2;
    // Width and height are stored little-endian in two bytes each, so sides above 65535 do not
    // fit. Descriptor 0x20 marks a top-left origin, which matches the top-row-first pixel order.
    hdr[12] = static_cast<uint8_t>(width & 0xff);
    hdr[13] = static_cast<uint8_t>(width >> 8);
    hdr[14] = static_cast<uint8_t>(height & 0xff);
    hdr[15] = static_cast<uint8_t>(height >> 8);
    hdr[16] = static_cast<uint8_t>(channels * 8);
    hdr[17] = 0x20;
    return hdr;
}

std::vector<uint8_t> Image::encodeTga() const
{
    std::vector<uint8_t> out = tgaHeader(w, h, c);
    out.reserve(out.size() + px.size());
    auto byte = [](float v) {
        // Values are clamped to 0..1 and rounded, so 0.5 becomes 128.
        return static_cast<uint8_t>(std::lround(std::clamp(static_cast<double>(v), 0.0, 1.0) * 255.0));
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float* p = at(x, y);
            if (c == 1) {
                out.push_back(byte(p[0]));
                continue;
            }
            // Colour pixels are written blue first, as TGA stores them.
            out.push_back(byte(p[2]));
            out.push_back(byte(p[1]));
            out.push_back(byte(p[0]));
            if (c == 4)
                out.push_back(byte(p[3]));
        }
    return out;
}

} // namespace datagen
