/*
 * Fills an n×n grid once from the random stream, then answers each lookup by smoothed bilinear
 * interpolation between the four surrounding grid values, wrapping grid indices so the pattern
 * tiles. fractal sums such lookups at rising frequencies.
 */
#include "Noise.h"

#include <cmath>

namespace datagen {

Noise::Noise(Rng& rng, int period) : n(period), lattice(static_cast<size_t>(period) * period)
{
    for (double& v : lattice)
        v = rng.unit();
}

double Noise::at(double u, double v) const
{
    double x = u * n, y = v * n;
    double fx = std::floor(x), fy = std::floor(y);
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    double tx = x - fx, ty = y - fy;
    // The fade 3t²−2t³ has zero slope at the grid points, so the surface shows no creases along
    // grid lines.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto val = [&](int i, int j) {
        // The double modulo also wraps negative indices: i=-1 with n=8 gives ((-1)+8)%8 = 7.
        i = ((i % n) + n) % n;
        j = ((j % n) + n) % n;
        return lattice[static_cast<size_t>(j) * n + i];
    };
    double a = val(x0, y0) + (val(x0 + 1, y0) - val(x0, y0)) * tx;
    double b = val(x0, y0 + 1) + (val(x0 + 1, y0 + 1) - val(x0, y0 + 1)) * tx;
    return a + (b - a) * ty;
}

double Noise::fractal(double u, double v, int octaves) const
{
    double sum = 0, weight = 0.5, total = 0, f = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += at(u * f, v * f) * weight;
        total += weight;
        weight *= 0.5;
        f *= 2;
    }
    // Dividing by the sum of the weights keeps the result in 0..1; for 3 octaves that sum is
    // 0.5+0.25+0.125 = 0.875.
    return sum / total;
}

} // namespace datagen
