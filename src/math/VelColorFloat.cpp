/*
 * Implements VelColor3F's packing, component queries and arithmetic on the three floats c_; the
 * clamped operations set first and then clamp the result to 0..1.
 */
#include "math/VelColorFloat.h"

#include <algorithm>
#include <cmath>

VelColor3F::VelColor3F(const VelColor3F* other)
{
    VelColorClass::set(other);
}

VelColor3F::VelColor3F(const VelColor3F& c, float factor)
    : VelColorClass(c.red() * factor, c.green() * factor, c.blue() * factor)
{
}

void VelColor3F::setPacked(uint32_t rgb)
{
    // The top byte is ignored: 0x12FF8000 gives red 0xFF, green 0x80, blue 0x00.
    setRGBBytes(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
}

float VelColor3F::maxAbsComponent() const
{
    return std::max({std::fabs(c_[0]), std::fabs(c_[1]), std::fabs(c_[2])});
}

float VelColor3F::minComponent() const { return std::min({c_[0], c_[1], c_[2]}); }
float VelColor3F::maxComponent() const { return std::max({c_[0], c_[1], c_[2]}); }

void VelColor3F::scaleClamped(float f)
{
    // Skipped at 1, so out-of-range components are not clamped then.
    if (f != 1.0f)
        multiplyClamped(f, f, f);
}

void VelColor3F::multiplyClamped(float fr, float fg, float fb)
{
    set(c_[0] * fr, c_[1] * fg, c_[2] * fb);
    clamp(0.0f, 1.0f);
}

void VelColor3F::addClampedRGB(float dr, float dg, float db)
{
    set(c_[0] + dr, c_[1] + dg, c_[2] + db);
    clamp(0.0f, 1.0f);
}

void VelColor3F::clamp(float lo, float hi)
{
    for (float& c : c_)
        c = std::clamp(c, lo, hi);
}

// Not clamped: a component of 1.2 becomes -0.2.
void VelColor3F::invert() { set(1.0f - c_[0], 1.0f - c_[1], 1.0f - c_[2]); }
