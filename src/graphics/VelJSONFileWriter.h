// The one writer of the engine's JSON data files: prints the document
// (indented or on one line) and writes it with mode "w", checking the
// write, the flush and the close, so a full disk is reported, not hidden.
#pragma once

#include <cstdint>

struct cJSON;

// 0 written; -1 null document or path, or printing failed; -2 the file
// cannot be opened; -3 the write, flush or close failed.
int32_t writeJSONFile(const cJSON* json, const char* path, bool formatted);
