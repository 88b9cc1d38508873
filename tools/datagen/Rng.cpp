/*
 * Produces reproducible 64-bit streams: forName mixes a fixed base seed with the FNV-1a hash of a
 * name, next advances a splitmix64 counter, and unit, range and below reshape its output.
 */
#include "Rng.h"

namespace datagen {

namespace {
constexpr uint64_t kBaseSeed = 0x57494e4744524654ull; // fixed for every run
}

uint64_t fnv1a64(std::string_view text)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

Rng Rng::forName(std::string_view name)
{
    return Rng(kBaseSeed ^ fnv1a64(name));
}

uint64_t Rng::next()
{
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

double Rng::unit()
{
    // Keeps the top 53 bits and scales by 2^-53, giving values from 0 up to just below 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

int Rng::below(int n)
{
    // A zero or negative bound returns 0 instead of taking a modulo by zero.
    if (n <= 0)
        return 0;
    return static_cast<int>(next() % static_cast<uint64_t>(n));
}

} // namespace datagen
