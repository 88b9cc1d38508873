// Small text helpers: ASCII case conversion, prefix and suffix tests, bit
// strings, digit mapping and sizes with unit prefixes.
#pragma once

#include <cstdint>
#include <string>

// Only A-Z and a-z change; null arguments do nothing.
void toLowerInPlace(char* text);
void toLowerInPlace(std::string* text);
std::string toLowerCopy(const std::string& text);
void toUpperInPlace(char* text);
void toUpperInPlace(std::string* text);
std::string toUpperCopy(const std::string& text);

// False when either argument is null; an empty prefix always matches.
bool startsWith(const std::string* text, const char* prefix);
bool startsWith(const std::string* text, const std::string* prefix);
bool endsWith(const std::string& text, const std::string& suffix);

// `count` characters '1' or '0', lowest bit first; bits past the 32nd are 0.
std::string bitsToString(int32_t value, int32_t count);

enum VelMapDigitsResult : int32_t {
    VelMapDigitsOk = 0,
    VelMapDigitsBadArgument = -1,
    VelMapDigitsBadTable = -2,  // the table is not exactly 10 characters
    VelMapDigitsEmpty = -3,     // out becomes empty
    VelMapDigitsNotDigit = -4,  // out is left unchanged
};
// Replaces each digit d by table[d]; out must hold strlen(digits) + 1 bytes.
int32_t mapDigits(const char* digits, char* out, const char* table);

// "512 B", "1.50 KB": divides by base up to seven times (K, M, G, T, P, E, Z).
void formatWithUnitPrefix(std::string* out, uint64_t value, uint32_t base, const char* unit);
std::string formatByteSize(uint64_t bytes);
std::string formatFrequency(uint64_t hertz);
