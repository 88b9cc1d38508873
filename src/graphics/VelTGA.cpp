/*
 * Decodes TGA images from memory or disk into packed pixel rows, and writes uncompressed 24-bit
 * ones. decodeTGA checks the header and sizes the image through velImageByteSize. It skips the ID
 * field and colour map and refuses a body that is too short before allocating. It then copies or
 * run-length decodes the pixels, swaps blue and red, and flips rows into the requested order.
 * readTGA loads a file whole, decodes it, frees the buffer and notes a refusal.
 */
#include "graphics/VelTGA.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "io/VelFile.h"
#include "io/VelLoadFailures.h"

namespace {

constexpr size_t kHeaderSize = 18;
constexpr uint8_t kTopRowFirstBit = 0x20;

uint16_t readLE16(const uint8_t* p)
{
    // Little-endian order: the bytes 0x00, 0x02 give 512.
    return uint16_t(p[0] | (p[1] << 8));
}

// Each output is written only when its pointer is non-null.
void setOutputs(uint32_t* width, uint32_t* height, uint8_t* bytesPerPixel, uint32_t w, uint32_t h, uint8_t bpp)
{
    if (width)
        *width = w;
    if (height)
        *height = h;
    if (bytesPerPixel)
        *bytesPerPixel = bpp;
}

// Fills count pixels from run-length packets; false when the data ends
// before every pixel is set.
bool decodeRunLength(const uint8_t* data, size_t size, uint8_t* out, size_t count, size_t bpp)
{
    size_t in = 0;
    size_t filled = 0;
    while (filled < count) {
        if (in >= size)
            return false;
        const uint8_t header = data[in++];
        // The low seven bits hold the run length minus one. For example, 0x83 repeats one pixel 4
        // times and 0x02 copies 3 literal pixels. A packet that would pass the last pixel is cut
        // short.
        const size_t run = std::min<size_t>((header & 0x7F) + 1, count - filled);
        if (header & 0x80) {
            if (size - in < bpp)
                return false;
            for (size_t i = 0; i < run; ++i)
                std::copy_n(data + in, bpp, out + (filled + i) * bpp);
            in += bpp;
        } else {
            // Dividing the remaining bytes avoids forming run * bpp before the length is known to
            // be available.
            if ((size - in) / bpp < run)
                return false;
            std::copy_n(data + in, run * bpp, out + filled * bpp);
            in += run * bpp;
        }
        filled += run;
    }
    return true;
}

}  // namespace

size_t velImageByteSize(int64_t width, int64_t height, int64_t bytesPerPixel)
{
    // 16384 by 16384 at 4 bytes is exactly 1 GiB and passes, while 32768 by 32768 at 4 bytes is 4
    // GiB and is refused.
    if (width < 1 || width > kMaxImageSide || height < 1 || height > kMaxImageSide || bytesPerPixel < 1 ||
        bytesPerPixel > 4)
        return 0;
    const size_t bytes = size_t(width) * size_t(height) * size_t(bytesPerPixel);
    return bytes > kMaxImageBytes ? 0 : bytes;
}

void flipImageRows(uint8_t* pixels, size_t rowBytes, uint32_t height)
{
    if (!pixels)
        return;
    // With an odd height the middle row stays where it is.
    for (uint32_t i = 0; i < height / 2; ++i) {
        uint8_t* top = pixels + size_t(i) * rowBytes;
        uint8_t* bottom = pixels + size_t(height - 1 - i) * rowBytes;
        std::swap_ranges(top, top + rowBytes, bottom);
    }
}

uint8_t* decodeTGA(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height,
                   uint8_t* bytesPerPixel, int32_t flipMode)
{
    setOutputs(width, height, bytesPerPixel, 0, 0, 0);
    if (!data || size < kHeaderSize)
        return nullptr;
    // Byte 2 is the image type; colour-mapped and any other types are refused.
    const uint8_t type = data[2];
    if (type != 2 && type != 3 && type != 10)
        return nullptr;
    uint8_t bpp = 0;
    // Byte 16 is the bits per pixel; 15-bit and 16-bit files are refused.
    switch (data[16]) {
    case 8: bpp = 1; break;
    case 24: bpp = 3; break;
    case 32: bpp = 4; break;
    default: return nullptr;
    }
    const uint32_t w = readLE16(data + 12);
    const uint32_t h = readLE16(data + 14);
    const size_t bytes = velImageByteSize(w, h, bpp);
    if (bytes == 0)
        return nullptr;

    // Byte 0 gives the length of the ID field that follows the 18-byte header.
    size_t offset = kHeaderSize + data[0];
    if (data[1] == 1) {
        const size_t entries = readLE16(data + 5);
        // Entry bits are rounded up to whole bytes: 24 bits take 3 bytes and 15 bits take 2.
        const size_t entryBytes = (size_t(data[7]) + 7) / 8;
        offset += entries * entryBytes;
    }
    if (offset > size)
        return nullptr;
    const uint8_t* body = data + offset;
    const size_t bodySize = size - offset;
    const size_t pixelCount = size_t(w) * h;
    // Refuse before allocating: a raw image needs every byte, a run-length
    // one at least one full packet per 128 pixels.
    const size_t needed = type == 10 ? (pixelCount + 127) / 128 * (1 + size_t(bpp)) : bytes;
    // For example, 1000 grey pixels need at least 8 packets of 2 bytes, which is 16 bytes.
    if (bodySize < needed)
        return nullptr;

    uint8_t* pixels = new (std::nothrow) uint8_t[bytes];
    if (!pixels)
        return nullptr;
    if (type == 10) {
        if (!decodeRunLength(body, bodySize, pixels, pixelCount, bpp)) {
            delete[] pixels;
            return nullptr;
        }
    } else {
        // Bytes after the pixels, such as a footer, are left unread.
        std::copy_n(body, bytes, pixels);
    }

    // TGA stores blue, green, red. Swapping bytes 0 and 2 of each pixel puts red first and leaves
    // alpha in place.
    if (bpp >= 3) {
        for (size_t i = 0; i < bytes; i += bpp)
            std::swap(pixels[i], pixels[i + 2]);
    }
    const bool fileTopFirst = data[17] & kTopRowFirstBit;
    const bool wantBottomFirst = flipMode == kTGABottomRowFirst;
    // A flip is needed when the stored order differs from the request: a top-first file with mode
    // 1, or a bottom-first file with any other mode.
    if (fileTopFirst == wantBottomFirst)
        flipImageRows(pixels, size_t(w) * bpp, h);
    setOutputs(width, height, bytesPerPixel, w, h, bpp);
    return pixels;
}

uint8_t* readTGA(const char* path, uint32_t* width, uint32_t* height, uint8_t* bytesPerPixel, int32_t flipMode)
{
    setOutputs(width, height, bytesPerPixel, 0, 0, 0);
    char* data = nullptr;
    uint32_t size = 0;
    // On a read failure this returns null with the outputs zeroed, and no failure is noted here.
    if (readWholeFile(path, &data, &size) != 0)
        return nullptr;
    uint8_t* pixels = decodeTGA(reinterpret_cast<const uint8_t*>(data), size, width, height, bytesPerPixel,
                                flipMode);
    std::free(data);
    // A zero-length file is noted as empty; any other refusal is noted as unusable.
    if (!pixels)
        noteLoadFailure(path, size == 0 ? VelLoadFailure::Empty : VelLoadFailure::Unusable);
    return pixels;
}

uint8_t* readTGA(const std::string& path, uint32_t* width, uint32_t* height, uint8_t* bytesPerPixel,
                 int32_t flipMode)
{
    return readTGA(path.c_str(), width, height, bytesPerPixel, flipMode);
}

uint8_t* readTGA(const std::string& path, uint32_t* width, uint32_t* height, uint8_t* bytesPerPixel)
{
    return readTGA(path.c_str(), width, height, bytesPerPixel, 0);
}

uint8_t* readTGA(const char* path, uint32_t* width, uint32_t* height, uint8_t* bytesPerPixel)
{
    return readTGA(path, width, height, bytesPerPixel, 0);
}

int8_t writeTGA(const char* path, int32_t width, int32_t height, int32_t bytesPerPixel, const uint8_t* pixels,
                int32_t topDown)
{
    if (!path || !pixels || bytesPerPixel != 3)
        return -1;
    // The size check also keeps each side within the header's 16 bits.
    const size_t bytes = velImageByteSize(width, height, 3);
    if (bytes == 0)
        return -1;
    uint8_t header[kHeaderSize] = {};
    header[2] = 2;
    // Width and height are stored low byte first, so 32768 becomes 0x00, 0x80.
    header[12] = uint8_t(width & 0xFF);
    header[13] = uint8_t(width >> 8);
    header[14] = uint8_t(height & 0xFF);
    header[15] = uint8_t(height >> 8);
    header[16] = 24;
    // Bit 0x20 of byte 17 marks the first stored row as the top row.
    header[17] = topDown ? kTopRowFirstBit : 0;

    FILE* file = std::fopen(path, "wb");
    if (!file)
        return -2;
    if (std::fwrite(header, 1, kHeaderSize, file) != kHeaderSize) {
        std::fclose(file);
        return -3;
    }
    // A full disk often shows only when the buffer is flushed or closed.
    const bool written = std::fwrite(pixels, 1, bytes, file) == bytes;
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    return written && flushed && closed ? 0 : -4;
}
