// Closed ranges of floats and 32-bit integers. The bounds are not forced
// into order: the ordered forms lift max up to min, the plain setter keeps
// whatever it is given.
#pragma once

#include <cstdint>

template <typename T>
class VelRange1 {
public:
    VelRange1() = default;
    // Ordered: min = a, max = the larger of a and b.
    VelRange1(T a, T b) : min_(a), max_(b > a ? b : a) {}

    void set(T min, T max)
    {
        min_ = min;
        max_ = max;
    }
    T min() const { return min_; }
    T max() const { return max_; }

private:
    T min_ = 0;
    T max_ = 0;
};

using VelRange1F = VelRange1<float>;
using VelRange1I = VelRange1<int32_t>;
