// Conversions between 8-bit text and 16-bit units with optional entity
// ("&lt;", "&#233;") and '\u' escape coding, chosen by escape flags. One
// byte is one unit; there is no multi-byte decoding.
#pragma once

#include <cstdint>
#include <string>

enum VelEscapeFlags : uint32_t {
    VelEscapeLtGt = 1,      // '<' '>' as "&lt;" "&gt;"
    VelEscapeAmp = 2,       // '&' as "&amp;"
    VelEscapeQuot = 4,      // '"' as "&quot;"
    VelEscapeNumeric = 8,   // units of 128 and above as "&#n;"
    VelEscapeUnicode = 16,  // units of 128 and above as "\uXXXX" (8-bit text only)
    VelEscapeEntityMask = 15,
};

// Appends the encoding of count units to out; always 0.
int32_t escapeUtf16AppendString(const uint16_t* units, uint32_t count, std::string* out, uint32_t escapeFlags);
// -1 for null units, count 0 or null out; else escapeUtf16AppendString.
int32_t escapeUtf16AppendStringChecked(const uint16_t* units, uint32_t count, std::string* out,
                                       uint32_t escapeFlags);
// Empty for null units or count 0.
std::string escapeUtf16ToString(const uint16_t* units, uint32_t count, uint32_t escapeFlags);

// The functions below hand back a new[] array through *out, which must be
// null on entry; the caller deletes it with delete[].

// Entity encoding into units: -1 bad arguments or flags 0; 1 when nothing
// is produced (*out stays null, *outCount 0); -2 no memory (*outCount 0); 0.
int32_t escapeUtf16ToUtf16(const uint16_t* units, uint32_t count, uint16_t** out, uint32_t* outCount,
                           uint32_t escapeFlags);
// Decoding of length bytes (no terminator needed; zero bytes are skipped):
// -1 bad arguments; -2 / -3 no memory (*out null, *outCount 0); 0, with
// *out null and *outCount 0 when nothing is produced.
int32_t unescapeTextToUtf16(const char* text, uint32_t length, uint16_t** out, uint32_t* outCount,
                            uint32_t escapeFlags);
// The same decoding from units, without '\u' escapes; flags 0 give -1.
int32_t unescapeUtf16ToUtf16(const uint16_t* units, uint32_t count, uint16_t** out, uint32_t* outCount,
                             uint32_t escapeFlags);
