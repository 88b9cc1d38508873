/*
 * Small helpers shared by the painters: clamping, the smoothstep curve, linear colour blending,
 * horizontal box-filter resampling, and picking the largest font size whose measured text fits a
 * width.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

#include "Face.h"

namespace datagen {

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

double smoothstep(double e0, double e1, double x)
{
    double t = clamp01((x - e0) / (e1 - e0));
    // Example: smoothstep(0, 2, 1) gives t=0.5 and returns 0.5.
    return t * t * (3 - 2 * t);
}

Color mix(const Color& a, const Color& b, double t)
{
    // t is not clamped, so values outside 0..1 extrapolate past a or b.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color rgb(double r, double g, double b) { return {r, g, b, 1.0}; }

Image resampleX(const Image& src, int width)
{
    Image out(width, src.height(), src.channels());
    // Output pixel x covers source span [x·scale, (x+1)·scale), and each source pixel counts by
    // how much of it lies in that span. Shrinking 3 pixels to 2 gives scale 1.5, so output 0 takes
    // pixel 0 at weight 1 and pixel 1 at weight 0.5.
    double scale = static_cast<double>(src.width()) / width;
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < width; ++x) {
            double x0 = x * scale, x1 = (x + 1) * scale;
            double acc[4] = {0, 0, 0, 0}, total = 0;
            for (int sx = static_cast<int>(std::floor(x0)); sx < static_cast<int>(std::ceil(x1)); ++sx) {
                double w = std::min(x1, sx + 1.0) - std::max(x0, static_cast<double>(sx));
                // Spans whose rounding reaches past the last source column skip the columns that
                // do not exist.
                if (w <= 0 || sx >= src.width())
                    continue;
                const float* p = src.at(sx, y);
                for (int c = 0; c < src.channels(); ++c)
                    acc[c] += p[c] * w;
                total += w;
            }
            float* q = out.at(x, y);
            for (int c = 0; c < src.channels(); ++c)
                q[c] = static_cast<float>(total > 0 ? acc[c] / total : 0);
        }
    return out;
}

int fitTextSize(Face& face, const std::string& text, int maxWidth, int maxSize)
{
    // Sizes are tried from maxSize down to 7. When none fits, 6 is used even if the text still
    // overflows. The face is left set to the returned size, ready to draw.
    for (int size = maxSize; size > 6; --size) {
        face.setPixelSize(size);
        if (face.measure(text) <= maxWidth)
            return size;
    }
    face.setPixelSize(6);
    return 6;
}

} // namespace datagen
