// Version texts: joining parts, the application's and engine's own
// versions, and parsing and comparing "major.minor.patch-rest" texts.
#pragma once

#include <cstdint>
#include <string>

// Non-empty parts joined with ".", then the suffix appended directly.
void joinVersion(std::string* out, const char* major, const char* minor, const char* patch, const char* suffix);
std::string applicationVersion(bool withSuffix);
std::string engineVersion(bool withSuffix);

// Any output may be null; `rest` receives at most 63 characters (64 bytes).
// Numbers too large for 32 bits saturate.
void parseVersion(const char* text, uint32_t* major, uint32_t* minor, uint32_t* patch, char* rest);
// 1 when a is older than b, -1 when newer, 0 when the numbers match.
int32_t compareVersions(const char* a, const char* b);
