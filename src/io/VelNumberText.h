// Reading numbers with a prefix and a unit out of texts from data files,
// such as "12.5pt" or ">=10px", and trimming white space.
#pragma once

#include <cstdint>
#include <string>

// Remove C-locale white space (space, \t, \n, \v, \f, \r) in place at the
// start, the end or both; each returns text (null passes through).
char* trimLeft(char* text);
char* trimRight(char* text);
char* trim(char* text);

// Cuts text into the run before the first of "1234567890.-" (prefix), the
// run of those characters (number) and the rest (suffix), each trimmed.
// The number is 0 when its run is empty or does not start a number. Every
// out-parameter may be null. 0, or 1 for a null text (prefix and suffix
// emptied, number 0).
int32_t splitNumberString(const char* text, std::string* prefix, float* number, std::string* suffix);

// The number of a length text in pixels: with the suffix exactly "pt" it
// is multiplied by the display's pixel scale, any other is taken as
// pixels. 0 for a null text. The overloads also hand back the prefix.
float parseLengthToPixels(const char* text);
float parseLengthToPixels(const char* text, std::string* prefix);
// The opposite: "pt" numbers unchanged, others divided by the pixel scale.
float parseLengthToPoints(const char* text);
float parseLengthToPoints(const char* text, std::string* prefix);
