/*
 * ASCII-only case mapping, prefix and suffix tests, bit strings, digit remapping and sizes with
 * unit prefixes, with no locale involved. One template applies a byte map either to a
 * NUL-terminated buffer or to a std::string, and the copy variants run the in-place form on a
 * copy. formatByteSize and formatFrequency differ only in the base (1024 or 1000) and the unit
 * they pass to formatWithUnitPrefix.
 */
#include "util/VelTextUtils.h"

#include <cstdio>
#include <cstring>

namespace {

char lowerAscii(char c)
{
    // Only the 26 ASCII capitals move, by their fixed distance to the lowercase range; every other
    // byte, including negative char values, comes back unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

template <typename Fn>
void mapInPlace(char* text, Fn fn)
{
    // A null pointer returns at once; otherwise the buffer is rewritten up to its NUL, which stays
    // in place.
    if (text)
        for (; *text; ++text)
            *text = fn(*text);
}

template <typename Fn>
void mapInPlace(std::string* text, Fn fn)
{
    if (text)
        for (char& c : *text)
            c = fn(c);
}

}  // namespace

void toLowerInPlace(char* text)
{
    mapInPlace(text, lowerAscii);
}

void toLowerInPlace(std::string* text)
{
    mapInPlace(text, lowerAscii);
}

std::string toLowerCopy(const std::string& text)
{
    std::string copy = text;
    toLowerInPlace(&copy);
    return copy;
}

void toUpperInPlace(char* text)
{
    mapInPlace(text, upperAscii);
}

void toUpperInPlace(std::string* text)
{
    mapInPlace(text, upperAscii);
}

std::string toUpperCopy(const std::string& text)
{
    std::string copy = text;
    toUpperInPlace(&copy);
    return copy;
}

bool startsWith(const std::string* text, const char* prefix)
{
    return text && prefix && text->starts_with(prefix);
}

bool startsWith(const std::string* text, const std::string* prefix)
{
    return text && prefix && text->starts_with(*prefix);
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.ends_with(suffix);
}

std::string bitsToString(int32_t value, int32_t count)
{
    std::string bits;
    if (count < 1)
        return bits;
    bits.reserve(static_cast<size_t>(count));
    const uint32_t word = static_cast<uint32_t>(value);
    for (int32_t i = 0; i < count; ++i)
        bits.push_back(i < 32 && (word >> i) & 1u ? '1' : '0');
    return bits;
}

int32_t mapDigits(const char* digits, char* out, const char* table)
{
    if (!digits || !out || !table)
        return VelMapDigitsBadArgument;
    if (std::strlen(table) != 10)
        return VelMapDigitsBadTable;
    if (!*digits) {
        *out = '\0';
        return VelMapDigitsEmpty;
    }
    // The whole input is checked before the copy loop starts, so on a non-digit no byte of out has
    // been written yet.
    for (const char* p = digits; *p; ++p)
        if (*p < '0' || *p > '9')
            return VelMapDigitsNotDigit;
    // Each digit indexes the table by its distance from '0': with the table "abcdefghij", "09"
    // becomes "aj".
    for (; *digits; ++digits, ++out)
        *out = table[*digits - '0'];
    *out = '\0';
    return VelMapDigitsOk;
}

void formatWithUnitPrefix(std::string* out, uint64_t value, uint32_t base, const char* unit)
{
    static const char* const prefixes[] = {"", "K", "M", "G", "T", "P", "E", "Z"};
    if (!out)
        return;
    double v = static_cast<double>(value);
    int i = 0;
    // Example: 1572864 with base 1024 divides twice, to 1536 and then 1.5, so i is 2 and the text
    // is "1.50 MB". The i < 7 cap keeps the index inside the eight prefixes.
    while (base <= v && i < 7) {
        v /= base;
        ++i;
    }
    char buf[63];
    // i == 0 means the value was never divided and is a whole number, so it is printed without
    // decimals.
    std::snprintf(buf, sizeof buf, i == 0 ? "%.0f %s%s" : "%.2f %s%s", v, prefixes[i], unit ? unit : "");
    *out = buf;
}

std::string formatByteSize(uint64_t bytes)
{
    std::string text;
    formatWithUnitPrefix(&text, bytes, 1024, "B");
    return text;
}

std::string formatFrequency(uint64_t hertz)
{
    std::string text;
    formatWithUnitPrefix(&text, hertz, 1000, "Hz");
    return text;
}
