// The engine's one image format: TGA files of types 2 (true colour),
// 3 (grey) and 10 (run-length true colour) at 8, 24 or 32 bits read into
// packed pixel rows, and 24-bit type-2 files written from them. Every size
// goes through velImageByteSize, so a crafted header can neither wrap the
// buffer size nor ask for gigabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int64_t kMaxImageSide = 32768;
constexpr size_t kMaxImageBytes = size_t(1) << 30;

// Rows come out bottom row first with flip mode 1 (the order GL wants),
// top row first with any other mode.
constexpr int32_t kTGABottomRowFirst = 1;

// width * height * bytesPerPixel, or 0 when a side lies outside
// 1..kMaxImageSide, bytesPerPixel outside 1..4, or the product above
// kMaxImageBytes.
size_t velImageByteSize(int64_t width, int64_t height, int64_t bytesPerPixel);

// Decodes a whole TGA file held in memory. A new pixel array (array new)
// in red-green-blue(-alpha) order, or null with the three outputs 0 for
// a file that is short, of another type or depth, or too large. The ID
// field and a colour map are skipped.
uint8_t* decodeTGA(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height,
                   uint8_t* bytesPerPixel, int32_t flipMode);

// Reads a regular file whole and decodes it; flip mode 0 when not given.
uint8_t* readTGA(const std::string& path, uint32_t* width, uint32_t* height, uint8_t* bytesPerPixel,
                 int32_t flipMode);
uint8_t* readTGA(const char* path, uint32_t* width, uint32_t* height, uint8_t* bytesPerPixel,
                 int32_t flipMode);
uint8_t* readTGA(const std::string& path, uint32_t* width, uint32_t* height, uint8_t* bytesPerPixel);
uint8_t* readTGA(const char* path, uint32_t* width, uint32_t* height, uint8_t* bytesPerPixel);

// Writes a type-2, 24-bit file of the pixels exactly as they stand (blue,
// green, red; rows in the order topDown declares). 0 written; -1 bad
// arguments (no path or pixels, bytes per pixel not 3, a side outside
// 1..32768); -2 cannot open; -3 the header write failed; -4 the pixel
// write, the flush or the close failed.
int8_t writeTGA(const char* path, int32_t width, int32_t height, int32_t bytesPerPixel, const uint8_t* pixels,
                int32_t topDown);

// Exchanges row i with row height - 1 - i for i below height / 2.
void flipImageRows(uint8_t* pixels, size_t rowBytes, uint32_t height);
