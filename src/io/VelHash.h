// Hashes of names, texts and files: djb2 keys the shared containers of
// meshes, textures and sounds; the 24-bit text hash ignores line breaks so
// a text keeps its hash when its line endings are converted.
#pragma once

#include <cstdint>
#include <string>

// djb2 over the bytes up to the terminating zero: h = h * 33 + byte,
// starting at 5381. A null or empty text gives 5381.
uint32_t djb2Hash(const char* text);

// h = (h * 31 + byte) & 0xFFFFFF over the bytes other than 0, 10 and 13,
// starting at 0; -1 for an empty (or null) text.
int32_t hashText(const std::string& text);
int32_t hashCString(const char* text);

// The same 24-bit hash over a file's bytes, skipping only 10 and 13; 0 when
// the path is not a readable regular file.
uint32_t hashFile(const std::string& path);
uint32_t hashFileName(const char* path);
