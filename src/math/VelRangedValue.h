// A value kept inside a range (floats, 32-bit integers, signed bytes) that
// can also draw a random value in it from the shared randomizer: spawn
// rates, sizes and counts that vary per use.
#pragma once

#include <cstdint>

#include "math/VelRange.h"

template <typename T>
class VelRangedValue1 {
public:
    // Range (0, 0), value 0.
    VelRangedValue1() = default;
    // Ordered range, value = a clamped into it.
    VelRangedValue1(T a, T b) : range_(a, b) { setValue(a); }
    // The range as given, value clamped into it.
    VelRangedValue1(T min, T max, T value)
    {
        range_.set(min, max);
        setValue(value);
    }

    // Clamped into the range.
    void setValue(T v)
    {
        value_ = v < range_.min() ? range_.min() : v > range_.max() ? range_.max() : v;
    }
    T value() const { return value_; }
    const VelRange1<T>& range() const { return range_; }

    // The range as given, then randomize.
    T setRangeRandom(T min, T max)
    {
        range_.set(min, max);
        return randomize();
    }
    // A random value in [min, max) from the shared randomizer (min when
    // max <= min); the value stays as it is without a randomizer.
    T randomize();

    // Copies range and value; null ignored.
    void set(const VelRangedValue1* other)
    {
        if (other)
            *this = *other;
    }

private:
    VelRange1<T> range_;
    T value_ = 0;
};

using VelRangedValue1F = VelRangedValue1<float>;
using VelRangedValue1I = VelRangedValue1<int32_t>;
using VelRangedValue1B = VelRangedValue1<int8_t>;

extern template class VelRangedValue1<float>;
extern template class VelRangedValue1<int32_t>;
extern template class VelRangedValue1<int8_t>;
