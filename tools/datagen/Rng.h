// The generator's own pseudo-random stream: splitmix64, seeded per output
// file from a fixed seed and the file's name, so neither job order nor the
// number of threads changes a single byte.
#pragma once

#include <cstdint>
#include <string_view>

namespace datagen {

class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed) {}
    // One stream per file name.
    static Rng forName(std::string_view name);

    uint64_t next();
    // [0, 1)
    double unit();
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // 0 .. n-1
    int below(int n);

private:
    uint64_t state;
};

uint64_t fnv1a64(std::string_view text);

} // namespace datagen
