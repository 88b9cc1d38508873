/*
 * Packs, compares and parses VelColor4UB byte colours; hex text is read with sscanf and written
 * with snprintf.
 */
#include "math/VelColorByte.h"

#include <cstdio>
#include <cstring>

void VelColor4UB::setPacked(uint32_t rgba)
{
    set(uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba));
}

bool VelColor4UB::equals(const VelColor4UB& o) const
{
    return std::memcmp(c_, o.c_, sizeof c_) == 0;
}

void VelColor4UB::setFromHexText(const char* text)
{
    unsigned r = 0, g = 0, b = 0, a = 255;
    if (text && *text) {
        const size_t length = std::strlen(text);
        const char* digits = text;
        if (digits[0] == '#')
            digits += 1;
        else if (length > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
            digits += 2;
        // The length counts the prefix too: "#RRGGBB" (7) reads three pairs, while "0xRRGGBB" (8)
        // tries four and keeps alpha 255 when the fourth pair is absent.
        if (length > 7)
            std::sscanf(digits, "%02X%02X%02X%02X", &r, &g, &b, &a);
        else
            std::sscanf(digits, "%02X%02X%02X", &r, &g, &b);
    }
    set(r, g, b, a);
}

std::string VelColor4UB::toHexText(const char* prefix) const
{
    // snprintf truncates a long prefix to fit this 32-byte buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%s%02X%02X%02X%02X", prefix ? prefix : "", c_[0], c_[1], c_[2],
                  c_[3]);
    return text;
}
