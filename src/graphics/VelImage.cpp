/*
 * Manages an image's pixel buffer, its sizes and the byte and row order of its pixels. allocate
 * and loadTGA reset through clear, so a reused image never keeps an old name or order. saveTGA and
 * colorAtPixel read the recorded orders to interpret the bytes, and colorAtPixel goes through the
 * bounds-checked pixelAddress.
 */
#include "graphics/VelImage.h"

#include <algorithm>
#include <new>

#include "graphics/VelTGA.h"
#include "math/VelColor4F.h"

VelImage::VelImage() = default;

VelImage::VelImage(int32_t width, int32_t height, int32_t bytesPerPixel)
{
    allocate(width, height, bytesPerPixel);
}

VelImage::~VelImage() = default;

int32_t VelImage::allocate(int32_t width, int32_t height, int32_t bytesPerPixel)
{
    // A size out of range gives 0 and is checked before clear, so a failed call leaves the old
    // image.
    const size_t bytes = velImageByteSize(width, height, bytesPerPixel);
    if (bytes == 0)
        return -1;
    clear();
    // The trailing () zero-fills the buffer.
    pixels_.reset(new (std::nothrow) uint8_t[bytes]());
    if (!pixels_)
        return -2;
    // Sizes are recorded only after allocation succeeds, so -2 leaves a fully empty image.
    width_ = uint32_t(width);
    height_ = uint32_t(height);
    bytesPerPixel_ = int8_t(bytesPerPixel);
    return 0;
}

void VelImage::clear()
{
    pixels_.reset();
    name_.reset();
    width_ = 0;
    height_ = 0;
    bytesPerPixel_ = 0;
    byteOrder_ = OrderRGB;
    topRowFirst_ = false;
}

int32_t VelImage::loadTGA(const char* path, int32_t flipMode)
{
    clear();
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t bytesPerPixel = 0;
    uint8_t* pixels = readTGA(path, &width, &height, &bytesPerPixel, flipMode);
    if (!pixels)
        return -1;
    pixels_.reset(pixels);
    width_ = width;
    height_ = height;
    bytesPerPixel_ = int8_t(bytesPerPixel);
    // Any flip mode other than bottom-row-first is recorded as top row first, so a later save
    // writes the rows back the same way.
    topRowFirst_ = flipMode != kTGABottomRowFirst;
    name_.reset(new (std::nothrow) std::string(path));
    return 0;
}

int8_t VelImage::saveTGA(const char* path) const
{
    if (width_ < 1 || height_ < 1 || bytesPerPixel_ < 1 || !pixels_)
        return -1;
    const uint8_t* bytes = pixels_.get();
    std::unique_ptr<uint8_t[]> swapped;
    // The writer takes BGR, so three-byte RGB pixels are swapped into a temporary buffer: red
    // stored as 255,0,0 is written 0,0,255. BGR images such as framebuffer grabs are written as
    // they are.
    if (byteOrder_ == OrderRGB && bytesPerPixel_ == 3) {
        const size_t size = size_t(width_) * height_ * 3;
        swapped.reset(new (std::nothrow) uint8_t[size]);
        if (!swapped)
            return -2;
        for (size_t i = 0; i < size; i += 3) {
            swapped[i] = bytes[i + 2];
            swapped[i + 1] = bytes[i + 1];
            swapped[i + 2] = bytes[i];
        }
        bytes = swapped.get();
    }
    // The row-order argument is 1 for top row first, keeping the picture's orientation; any
    // nonzero writer result becomes -2.
    return writeTGA(path, int32_t(width_), int32_t(height_), bytesPerPixel_, bytes, topRowFirst_ ? 1 : 0) == 0
               ? 0
               : -2;
}

int32_t VelImage::pixelAddress(uint32_t x, uint32_t y, uint8_t** out) const
{
    if (!out || !pixels_ || x >= width_ || y >= height_)
        return -1;
    *out = pixels_.get() + (size_t(y) * width_ + x) * size_t(bytesPerPixel_);
    return bytesPerPixel_;
}

int32_t VelImage::colorAtPixel(uint32_t x, uint32_t y, VelColor4F* out) const
{
    uint8_t* p = nullptr;
    if (!out || pixelAddress(x, y, &p) < 0)
        return -1;
    // Index of the red byte, 2 for BGR and 0 for RGB; blue sits at 2 - red and green always at 1.
    const int red = byteOrder_ == OrderBGR ? 2 : 0;
    switch (bytesPerPixel_) {
    case 3:
        out->setRGBABytes(p[red], p[1], p[2 - red], 255);
        break;
    case 4:
        out->setRGBABytes(p[red], p[1], p[2 - red], p[3]);
        break;
    // Grey pixels copy their one byte to all three channels; two-byte pixels take the second byte
    // as alpha.
    case 1:
        out->setRGBBytes(p[0], p[0], p[0]);
        break;
    case 2:
        out->setRGBABytes(p[0], p[0], p[0], p[1]);
        break;
    // Other pixel sizes leave out unchanged and still return 0.
    default:
        break;
    }
    return 0;
}

void VelImage::setPixelOrder(uint8_t byteOrder, bool topRowFirst)
{
    byteOrder_ = byteOrder;
    topRowFirst_ = topRowFirst;
}

VelImage* VelImage::retain()
{
    VelObject::retain();
    return this;
}
