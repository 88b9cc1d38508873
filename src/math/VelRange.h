// Closed ranges of floats, 32-bit integers and signed bytes. The bounds
// are not forced into order: the ordered forms lift max up to min, the
// plain setter keeps whatever it is given (and such a range contains
// nothing).
#pragma once

#include <cstdint>
#include <type_traits>

template <typename T>
class VelRange1 {
public:
    VelRange1() = default;
    // Ordered: min = a, max = the larger of a and b.
    VelRange1(T a, T b) { setOrdered(a, b); }

    void setOrdered(T a, T b)
    {
        min_ = a;
        max_ = b > a ? b : a;
    }
    void set(T min, T max)
    {
        min_ = min;
        max_ = max;
    }
    // Null ignored.
    void set(const VelRange1* other)
    {
        if (other)
            *this = *other;
    }
    void setMin(T v) { min_ = v; }
    void setMax(T v) { max_ = v; }
    T min() const { return min_; }
    T max() const { return max_; }

    // max - min; the integer forms keep the low bits when it overflows.
    T length() const
    {
        if constexpr (std::is_integral_v<T>)
            return T(int64_t(max_) - int64_t(min_));
        else
            return max_ - min_;
    }
    // Both ends included.
    bool contains(T v) const { return min_ <= v && v <= max_; }

    T clamp(T v) const
        requires std::is_floating_point_v<T>
    {
        return v < min_ ? min_ : v > max_ ? max_ : v;
    }
    T lerp(T t) const
        requires std::is_floating_point_v<T>
    {
        return min_ + (max_ - min_) * t;
    }

private:
    T min_ = 0;
    T max_ = 0;
};

using VelRange1F = VelRange1<float>;
using VelRange1I = VelRange1<int32_t>;
using VelRange1B = VelRange1<int8_t>;
