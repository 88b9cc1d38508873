// The engine's texture: an RGBA, RGB, grey or alpha image read from a TGA
// file (or made blank), uploaded into one GL 2-D texture and shared by all
// users of the same path through the textures container. The CPU pixels
// are kept bottom row first, the order GL expects.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/VelGraphicData.h"

class VelColor4F;

class VelTexture : public VelGraphicData {
public:
    enum Flags : uint8_t {
        FlagShareable = 1,
        FlagUploaded = 2,
        FlagMipmapped = 4,
        FlagKeepPixels = 8,
    };
    // Format codes: 0 chosen from the bytes per pixel when uploading.
    enum Format : uint8_t {
        FormatDefault = 0,
        FormatRGBA = 1,
        FormatRGB = 2,
        FormatLuminanceAlpha = 3,
        FormatLuminance = 4,
        FormatAlpha = 5,
    };

    // Empty, and registered in the textures container.
    VelTexture();
    // Deletes the GL texture while uploaded and leaves the container.
    ~VelTexture() override;

    int32_t typeId() const override;

    // Reads the TGA file bottom row first: 0; 1 when the pixels of this
    // path are already here; -1 for a null path or an unreadable file.
    int32_t loadTGA(const char* path);
    // Zeroed pixels at the format's bytes per pixel: 0; -1 for a side
    // outside 1..32768; -2 when memory runs out (the sizes become 0).
    int32_t allocatePixels(int32_t width, int32_t height);
    int32_t freePixels();
    // 1 already uploaded and not forced; -2 no pixels; -3 a format code
    // above 5 or GL refused the image (the pixels stay, no GL name); 0.
    int8_t upload(bool force);
    int8_t ensureUploaded() { return upload(false); }
    // Uploads on first use, then binds: 0, or -5 when the upload fails
    // (texture 0 is bound then, so nothing stale is drawn).
    int32_t bind();
    // 2 when not uploaded; otherwise deletes the GL texture: 0.
    int32_t unload();
    // -1 without pixels; exchanges the rows top to bottom: 0.
    int32_t flipVertically();

    // Set by the container's factory.
    void setFlags(uint8_t flags) { flags_ = flags; }
    void setFormatCode(uint8_t code) { formatCode_ = code; }

    uint32_t glName() const { return glName_; }
    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    uint8_t bytesPerPixel() const { return uint8_t(bytesPerPixel_); }
    uint8_t formatCode() const { return formatCode_; }
    uint8_t flags() const { return flags_; }
    uint8_t* pixels() const { return pixels_.get(); }
    bool hasPixels() const { return pixels_ != nullptr; }
    bool isSquare() const { return width_ == height_; }
    bool isShareable() const { return flags_ & FlagShareable; }
    bool isUploaded() const { return flags_ & FlagUploaded; }
    bool isMipmapped() const { return flags_ & FlagMipmapped; }
    bool keepsPixels() const { return flags_ & FlagKeepPixels; }
    VelTexture* retain();

    // Pixel access. Fractions address pixel (width * u, height * v) and
    // must lie in [0, 1); NaN fails. Results: -1 outside, without pixels
    // or for a null argument.
    int32_t pixelAddress(uint32_t x, uint32_t y, uint8_t** out) const;
    int32_t pixelAddressAt(uint8_t** out, float u, float v) const;
    int32_t colorAtPixel(uint32_t x, uint32_t y, VelColor4F* out) const;
    int32_t colorAt(VelColor4F* out, float u, float v) const;
    int32_t setPixelBytes(uint32_t x, uint32_t y, const uint8_t* bytes);
    int32_t setPixelBytesAt(float u, float v, const uint8_t* bytes);
    int32_t setPixelColor(uint32_t x, uint32_t y, const VelColor4F* color);
    int32_t setPixelColorAt(float u, float v, const VelColor4F* color);
    // Copies count bytes to position offset of every pixel: -1 for null
    // bytes, count not below the bytes per pixel or offset + count beyond
    // it; -2 without pixels; 0.
    int32_t fillPixelBytes(uint32_t offset, const uint8_t* bytes, uint32_t count);
    // Copies one byte of every source pixel into one byte of the same
    // pixel here: -1 bad source or source channel; -2 no pixels here or
    // bad channel; -3 sizes differ; -4 the source has no pixels; 0.
    int8_t copyChannel(const VelTexture* source, uint8_t sourceChannel, uint8_t channel);
    // -1 when p is null or there are no pixels, else 0.
    int8_t checkPixels(const void* p) const;
    // Bytes per pixel of a blank texture of the format (3 for 0 and codes above 5).
    static uint8_t bytesPerPixelOfFormat(uint8_t code);

private:
    void deleteGLTexture();
    // The pixel a fraction pair names; false outside [0, 1) or for NaN.
    bool pixelOfFraction(float u, float v, uint32_t* x, uint32_t* y) const;

    uint32_t glName_ = 0;
    std::unique_ptr<uint8_t[]> pixels_;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    int8_t bytesPerPixel_ = 0;
    uint8_t formatCode_ = FormatDefault;
    uint8_t flags_ = 0;
};
