// VelColor4F: the RGBA float colour the engine passes around (clear,
// material and object colours, draw styles, sprites, particles), with the
// blending, clamping and array helpers colour animation and drawing use.
// VelBaseColor4F is its non-virtual four-float part.
#pragma once

#include <cstdint>
#include <string>

#include "math/VelColorFloat.h"
#include "math/VelColorValue.h"

class VelBaseColor4F : public VelColorValue<float, VelColorLayout::RGBA> {
public:
    using VelColorValue::VelColorValue;

    VelBaseColor4F() = default;

    // Copies r, g, b, a.
    void writeTo(float* dst) const;
};

class VelColor4F : public VelColorClass<VelColor4F, VelBaseColor4F> {
public:
    using VelColorClass::VelColorClass;
    using VelColorClass::set;
    using VelColorClass::setColorAt;

    VelColor4F() = default;
    // Null gives white.
    explicit VelColor4F(const VelColor4F* other);
    // Alpha 1.0; null gives white.
    explicit VelColor4F(const VelColor3F* rgb);
    // Red in bits 24-31, green 16-23, blue 8-15, alpha 0-7.
    explicit VelColor4F(uint32_t packed) { setPacked(packed); }

    void setPacked(uint32_t rgba);
    void setFromFloats(const float* rgba) { setFromFloats(rgba, 4, false); }
    // 4 floats; 3 with alpha 1.0; 1 as (v, v, v, 1), or (1, 1, 1, v) when
    // alphaOnly; other counts do nothing.
    void setFromFloats(const float* values, int count, bool alphaOnly);
    void setFromColor3F(const VelColor3F* rgb);
    void setGrey50() { set(0.5f, 0.5f, 0.5f, 1.0f); }
    // 255 sets the colour; a plain colour has no other indices.
    virtual void setColorAt(uint8_t index, float r, float g, float b, float a)
    {
        if (index == 255)
            setRGBA(r, g, b, a);
    }

    // From a at t <= 0 and b at t >= 1 (through the virtual set, so a
    // multi-colour copies its sub-colours too); in between each component
    // is blended and both colours must be given.
    void setLerp(const VelColor4F* a, const VelColor4F* b, float t);
    // As setLerp, but between the ends alpha stays.
    void setLerpRGB(const VelColor4F* a, const VelColor4F* b, float t);

    // Adds, capping each component at 1.0 (no lower bound). Null is ignored.
    void addClamped(const VelColor4F* other);
    void addClampedRGB(const VelColor4F* other);
    void addScalarRGB(float d);
    // r, g, b times f, each clamped to 0..1.
    void scaleRGB(float f);
    void clamp(float lo, float hi);
    VelColor3F toColor3F() const { return {red(), green(), blue()}; }
    float maxAbsComponent() const;

    using VelColorClass::applyGL;
    // Alpha times alphaFactor when the factor is below 1.0.
    void applyGL(float alphaFactor) const;
    // Alpha 0 gives black; alpha below 1 scales r, g, b by it.
    void premultiplyAlpha();

    bool equals(const VelColor4F* other) const;
    bool equals(float r, float g, float b, float a) const;
    bool equals(float r, float g, float b) const;
    // r, g, b equal and alpha 1.0.
    bool equalsColor3F(const VelColor3F* rgb) const;

    // Writes four floats from 1, 3 or 4 source floats as the counted
    // setFromFloats does; returns dst.
    static float* copyComponents(float* dst, const float* src, int count, bool alphaOnly);
    // Writes only what the source gives: 3 floats, 4, or for count 1
    // dst[0..2] = v (dst[3] = v when alphaOnly).
    static float* copyComponentsNoFill(float* dst, const float* src, int count, bool alphaOnly);
    static void writeComponents(float* dst, float r, float g, float b, float a);
    static void writeComponents(float* dst, float r, float g, float b);
    static void writeComponents(float* dst, const VelColor4F* color);
    static void writeComponents(float* dst, const VelColor3F* color);

    // The hex text of VelColor4UB, through bytes.
    void setFromHexText(const char* text);
    std::string toHexText(const char* prefix) const;
};
