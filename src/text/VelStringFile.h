// Reading a UTF-16 text file into a 16-bit string.
#pragma once

#include <cstdint>

class VelStringU16;

// readUtf16File into a new string stored through out: -1 when out is null
// or already holds a string; -2 when the read failed; -3 without memory;
// 0 otherwise (a file without a unit gives an empty string).
int32_t readUtf16FileAsString(const char* path, VelStringU16** out, int32_t defaultOrder);
