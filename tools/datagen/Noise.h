// Tileable value noise for painting surfaces: a lattice of random values
// from the file's own stream, smoothly interpolated, summed over octaves.
#pragma once

#include <vector>

#include "Rng.h"

namespace datagen {

class Noise {
public:
    // A period x period lattice; the noise repeats every 1.0 in u and v.
    Noise(Rng& rng, int period);
    // 0..1, smooth, tiling in u and v.
    double at(double u, double v) const;
    // Octaves of doubling frequency, halving weight; 0..1.
    double fractal(double u, double v, int octaves) const;

private:
    int n;
    std::vector<double> lattice;
};

} // namespace datagen
