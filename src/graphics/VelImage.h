// A CPU pixel buffer without a GL side: filled from a TGA file or by the
// framebuffer grab, read pixel by pixel and written back as a TGA file.
// It records the byte order (RGB or BGR) and the row order of its pixels,
// so a saved or sampled image keeps its picture whichever way it was filled.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/VelObject.h"

class VelColor4F;

class VelImage : public VelObject {
public:
    enum ByteOrder : uint8_t {
        OrderRGB = 0,
        OrderBGR = 1,
    };

    VelImage();
    // Allocates zeroed pixels when the sizes are valid; otherwise, or when
    // memory runs out, the image stays empty.
    VelImage(int32_t width, int32_t height, int32_t bytesPerPixel);
    ~VelImage() override;

    // -1 for a size out of range (the image is left as it was); otherwise
    // clears, allocates zeroed pixels and records the sizes (RGB, bottom
    // row first): 0, or -2 when memory runs out (the image is then empty).
    int32_t allocate(int32_t width, int32_t height, int32_t bytesPerPixel);
    void clear();

    // Clears, then reads the file with the given flip mode: 0, or -1 when
    // the reader fails (the image stays empty). The name becomes the path.
    int32_t loadTGA(const char* path, int32_t flipMode);
    // Writes blue-green-red rows in the image's own row order. -1 when the
    // image is empty; -2 when the writer fails (it takes 3 bytes per pixel
    // only); 0.
    int8_t saveTGA(const char* path) const;

    // The bytes per pixel with *out at pixel (x, y); -1 outside, without
    // pixels or for a null out.
    int32_t pixelAddress(uint32_t x, uint32_t y, uint8_t** out) const;
    // The pixel as a colour, read by the byte order: 0, or -1 outside,
    // without pixels or for a null out. One-byte pixels leave alpha alone.
    int32_t colorAtPixel(uint32_t x, uint32_t y, VelColor4F* out) const;

    uint8_t* pixels() const { return pixels_.get(); }
    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    int8_t bytesPerPixel() const { return bytesPerPixel_; }
    const std::string* name() const { return name_.get(); }
    uint8_t byteOrder() const { return byteOrder_; }
    bool isTopRowFirst() const { return topRowFirst_; }
    // For code that fills the pixels itself.
    void setPixelOrder(uint8_t byteOrder, bool topRowFirst);
    VelImage* retain();

private:
    std::unique_ptr<uint8_t[]> pixels_;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    int8_t bytesPerPixel_ = 0;
    std::unique_ptr<std::string> name_;
    uint8_t byteOrder_ = OrderRGB;
    bool topRowFirst_ = false;
};
