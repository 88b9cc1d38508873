// File access shared by every loader: existence checks, whole-file reads,
// UTF-16 text files with a byte-order mark, and delimited reads. Only
// regular files are read, so a directory or a FIFO named by a data file
// fails cleanly instead of hanging or misreading.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Largest file the whole-file readers accept.
constexpr uint64_t kMaxWholeFileSize = 1ull << 30;

// Opens path for binary reading when it names a regular file, storing its
// size; null for anything else (a FIFO does not block the call), with
// *error, when given, set to errno, EISDIR or kNotRegularFile.
FILE* openRegularFile(const char* path, uint64_t* size, int* error = nullptr);

// Why openRegularFileForWriting refused a path that exists but is no
// regular file (a FIFO, a device, a socket).
constexpr int kNotRegularFile = -1;

// Opens path for writing, truncated, when it names a regular file or
// nothing yet (a new file is created; a symbolic link is followed). Never
// blocks: a FIFO, with or without a reader, is refused like any other
// special file. Null on failure with *error set to errno, or to
// kNotRegularFile.
FILE* openRegularFileForWriting(const char* path, int* error);

// The text of an error of openRegularFileForWriting.
const char* writeErrorText(int error);

// 1 when path names a regular file that can be opened for reading, else 0.
int32_t fileExists(const char* path);

// Creates the directory and any missing parents. 0 when it exists
// afterwards; -1 for a null or empty path; -2 when it cannot be created.
int32_t createDirectories(const char* path);

// Reads the file into a new malloc'd buffer of size + 1 bytes ending in 0;
// the caller frees it. 0 success; -1 a null argument or *data not null;
// -2 the path is not a readable regular file; -3 a short read, a file
// larger than kMaxWholeFileSize or no memory. An empty file gives a
// one-byte buffer and size 0. Out-parameters are untouched on failure.
int32_t readWholeFile(const char* path, char** data, uint32_t* size);

// Reads a UTF-16 file into host-order units. A leading FE FF or FF FE mark
// sets the order and is dropped; without one, defaultOrder 1 reads
// big-endian and anything else little-endian. An odd last byte is ignored.
// 0 success; 1 the file holds no unit (nothing stored); -1 null argument;
// -2 not a readable regular file; -3 short read or too large.
int32_t readUtf16File(const char* path, std::vector<uint16_t>* units, int32_t defaultOrder);

// Skips to the byte openChar, then copies into out until closeChar,
// always terminating out. 0 when closeChar was found; -2 at the end of the
// file or when outSize - 1 bytes were copied without it; -1 for a null
// file or buffer or outSize < 1.
int32_t readDelimited(FILE* file, uint8_t openChar, uint8_t closeChar, char* out, int32_t outSize);
