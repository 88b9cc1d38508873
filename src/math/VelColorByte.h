// Byte colours (0..255) with one to four components: grey, grey with
// alpha, RGB and RGBA. VelColor4UB also reads and writes hex colour text.
#pragma once

#include <cstdint>
#include <string>

#include "math/VelColorValue.h"

class VelColor1UB : public VelColorClass<VelColor1UB, VelColorValue<uint8_t, VelColorLayout::Grey>> {
public:
    using VelColorClass::VelColorClass;

    VelColor1UB() = default;
};

class VelColor2UB : public VelColorClass<VelColor2UB, VelColorValue<uint8_t, VelColorLayout::GreyAlpha>> {
public:
    using VelColorClass::VelColorClass;

    VelColor2UB() = default;
};

class VelColor3UB : public VelColorClass<VelColor3UB, VelColorValue<uint8_t, VelColorLayout::RGB>> {
public:
    using VelColorClass::VelColorClass;

    VelColor3UB() = default;
};

class VelColor4UB : public VelColorClass<VelColor4UB, VelColorValue<uint8_t, VelColorLayout::RGBA>> {
public:
    using VelColorClass::VelColorClass;

    VelColor4UB() = default;
    // Parsed like setFromHexText.
    explicit VelColor4UB(const char* hexText) { setFromHexText(hexText); }

    // The word's bytes from the most significant: r, g, b, a.
    void setPacked(uint32_t rgba);
    bool equals(const VelColor4UB& other) const;

    // "#RRGGBB", "RRGGBB", "0xRRGGBB" and the same with a fourth pair for
    // alpha, which is read when the whole text is longer than 7 characters.
    // Null or empty text gives opaque black; pairs that are missing or not
    // hex leave colour 0 and alpha 255.
    void setFromHexText(const char* text);
    // prefix (null for none) and eight upper-case hex digits RRGGBBAA.
    std::string toHexText(const char* prefix) const;
};
