// Float colours with one to three components (0..1): grey, grey with
// alpha, and RGB. VelColor3F also carries the clamped arithmetic that
// colour effects use.
#pragma once

#include <cstdint>

#include "math/VelColorValue.h"

class VelColor1F : public VelColorClass<VelColor1F, VelColorValue<float, VelColorLayout::Grey>> {
public:
    using VelColorClass::VelColorClass;

    VelColor1F() = default;

    // The grey.
    float value() const { return grey(); }
};

class VelColor2F : public VelColorClass<VelColor2F, VelColorValue<float, VelColorLayout::GreyAlpha>> {
public:
    using VelColorClass::VelColorClass;

    VelColor2F() = default;
};

class VelColor3F : public VelColorClass<VelColor3F, VelColorValue<float, VelColorLayout::RGB>> {
public:
    using VelColorClass::VelColorClass;
    using VelColorClass::setFromFloats;

    VelColor3F() = default;
    // Null gives white.
    explicit VelColor3F(const VelColor3F* other);
    // Each component of c times factor.
    VelColor3F(const VelColor3F& c, float factor);

    // Red from bits 16-23, green 8-15, blue 0-7.
    void setPacked(uint32_t rgb);
    void setFromFloats(const float* rgb) { setFromFloats(rgb, 3); }
    // The three consecutive floats r, g, b.
    const float* components() const { return c_; }

    float maxAbsComponent() const;
    float minComponent() const;
    float maxComponent() const;

    // Every result is clamped to 0..1.
    void scaleClamped(float f);
    void multiplyClamped(float fr, float fg, float fb);
    void addClamped(float d) { addClampedRGB(d, d, d); }
    void subtractClamped(float d) { addClampedRGB(-d, -d, -d); }
    void addClampedRGB(float dr, float dg, float db);
    void clamp(float lo, float hi);
    // Each component becomes 1 - c.
    void invert();
};
