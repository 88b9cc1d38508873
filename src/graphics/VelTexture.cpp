/*
 * Holds one image's CPU pixels and its GL texture name. It moves the image from a TGA file or a
 * zeroed allocation into GL, and gives per-pixel reads and writes on the CPU copy. Construction
 * and destruction register the object with the textures container. upload, called directly or by
 * bind on first use, picks GL formats from the format code and bytes per pixel. It may then drop
 * the CPU copy unless the keep-pixels flag is set. Every pixel accessor goes through pixelAddress,
 * so bounds and missing pixels are checked in one place.
 */
#include "graphics/VelTexture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>
#include <new>

#include "graphics/VelTGA.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelFilePath.h"
#include "io/VelHash.h"
#include "math/VelColor4F.h"

namespace {

GLenum glFormatOfCode(uint8_t code)
{
    // Codes outside 1..5, including FormatDefault, map to 0; upload resolves code 0 before calling
    // this.
    switch (code) {
    case VelTexture::FormatRGBA: return GL_RGBA;
    case VelTexture::FormatRGB: return GL_RGB;
    case VelTexture::FormatLuminanceAlpha: return GL_LUMINANCE_ALPHA;
    case VelTexture::FormatLuminance: return GL_LUMINANCE;
    case VelTexture::FormatAlpha: return GL_ALPHA;
    default: return 0;
    }
}

// A context that lost a driver still answers glGetError; bound the drain.
void clearGLErrors()
{
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

VelTexture::VelTexture()
{
    registerTexture(this);
}

VelTexture::~VelTexture()
{
    // The pixels are freed first, then the GL texture, and the container is told last.
    pixels_.reset();
    deleteGLTexture();
    unregisterTexture(this);
}

int32_t VelTexture::typeId() const
{
    return TypeTexture;
}

VelTexture* VelTexture::retain()
{
    // Returns this as a texture so the call can be chained or stored without a cast.
    VelObject::retain();
    return this;
}

void VelTexture::deleteGLTexture()
{
    // Only an uploaded texture owns a GL name. Clearing the flag lets the next bind upload again.
    if (!isUploaded())
        return;
    glDeleteTextures(1, &glName_);
    glName_ = 0;
    flags_ &= uint8_t(~FlagUploaded);
}

int32_t VelTexture::loadTGA(const char* path)
{
    if (!path)
        return -1;
    // The path's hash identifies the loaded file. Loading the same path while pixels are held
    // returns 1 without reading, while a different path first drops the old pixels and GL texture.
    const uint32_t h = djb2Hash(path);
    if (pixels_) {
        if (hash() == h)
            return 1;
        pixels_.reset();
        deleteGLTexture();
    }
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t bytesPerPixel = 0;
    // Mode 1 gives bottom row first, matching GL, whose first row lies at texture coordinate 0.
    uint8_t* pixels = readTGA(path, &width, &height, &bytesPerPixel, kTGABottomRowFirst);
    if (!pixels) {
        // On failure pixels_ is already empty: either it never held pixels or it was reset above.
        width_ = height_ = 0;
        bytesPerPixel_ = 0;
        deleteGLTexture();
        return -1;
    }
    pixels_.reset(pixels);
    width_ = width;
    height_ = height;
    bytesPerPixel_ = int8_t(bytesPerPixel);
    setHash(h);
    // The stored name is the file name of the path; upload searches it for "alpha".
    setName(fileNameOfPath(path).c_str());
    return 0;
}

int32_t VelTexture::allocatePixels(int32_t width, int32_t height)
{
    if (width < 1 || height < 1)
        return -1;
    // The size follows the format code, not the current bytes per pixel, so code 0 gives 3.
    const uint8_t bytesPerPixel = bytesPerPixelOfFormat(formatCode_);
    const size_t bytes = velImageByteSize(width, height, bytesPerPixel);
    if (bytes == 0)
        return -1;
    // The trailing () zero-fills every byte.
    pixels_.reset(new (std::nothrow) uint8_t[bytes]());
    if (!pixels_) {
        width_ = height_ = 0;
        bytesPerPixel_ = 0;
        return -2;
    }
    width_ = uint32_t(width);
    height_ = uint32_t(height);
    bytesPerPixel_ = int8_t(bytesPerPixel);
    return 0;
}

int32_t VelTexture::freePixels()
{
    pixels_.reset();
    return 0;
}

int8_t VelTexture::upload(bool force)
{
    // Forcing deletes the old GL texture before making a new one.
    if (isUploaded()) {
        if (!force)
            return 1;
        deleteGLTexture();
    }
    if (!pixels_)
        return -2;
    if (formatCode_ > FormatAlpha)
        return -3;

    GLenum internalFormat = 0;
    GLenum pixelFormat = 0;
    // Code 0 is resolved once and stored, so later uploads take the explicit branch with the same
    // result.
    if (formatCode_ == FormatDefault) {
        switch (bytesPerPixel_) {
        case 4: formatCode_ = FormatRGBA; break;
        case 3: formatCode_ = FormatRGB; break;
        case 2: formatCode_ = FormatLuminanceAlpha; break;
        case 1:
            // A one-byte image whose name contains "alpha" becomes an alpha texture; any other
            // becomes grey.
            formatCode_ = name() && name()->find("alpha") != std::string::npos ? FormatAlpha : FormatLuminance;
            break;
        default: return -3;
        }
        internalFormat = pixelFormat = glFormatOfCode(formatCode_);
    } else {
        // Here the internal format comes from the code and the pixel layout from the bytes per
        // pixel, and GL converts between them. For example, code 1 over 3-byte pixels stores RGBA
        // with alpha 1.
        internalFormat = glFormatOfCode(formatCode_);
        switch (bytesPerPixel_) {
        case 4: pixelFormat = GL_RGBA; break;
        case 3: pixelFormat = GL_RGB; break;
        case 2: pixelFormat = GL_LUMINANCE_ALPHA; break;
        // A one-byte image is grey whatever the code asks, alpha for code 5.
        case 1: pixelFormat = formatCode_ == FormatAlpha ? GL_ALPHA : GL_LUMINANCE; break;
        default: return -3;
        }
    }

    // Earlier errors are drained so that the check after the upload reflects only these calls.
    clearGLErrors();
    glGenTextures(1, &glName_);
    glBindTexture(GL_TEXTURE_2D, glName_);
    // Rows are tightly packed. A 5-pixel RGB row is 15 bytes, which the default 4-byte alignment
    // would misread.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    int built = 0;
    if (isMipmapped()) {
        // gluBuild2DMipmaps returns 0 on success and an error code otherwise, which the check
        // below relies on.
        built = gluBuild2DMipmaps(GL_TEXTURE_2D, GLint(internalFormat), GLint(width_), GLint(height_), pixelFormat,
                                  GL_UNSIGNED_BYTE, pixels_.get());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), GLsizei(width_), GLsizei(height_), 0, pixelFormat,
                     GL_UNSIGNED_BYTE, pixels_.get());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // A refused image must not pass for uploaded: its pixels are the only copy.
    if (built != 0 || glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &glName_);
        glName_ = 0;
        return -3;
    }
    flags_ |= FlagUploaded;
    // Without the keep flag the CPU copy is dropped. Pixel access and flipVertically then fail,
    // and a forced upload returns -2.
    if (!keepsPixels())
        pixels_.reset();
    return 0;
}

int32_t VelTexture::bind()
{
    // An uploaded texture binds at once. A failed upload binds texture 0 instead.
    if (!isUploaded() && upload(false) < 0) {
        glBindTexture(GL_TEXTURE_2D, 0);
        return -5;
    }
    glBindTexture(GL_TEXTURE_2D, glName_);
    return 0;
}

int32_t VelTexture::unload()
{
    if (!isUploaded())
        return 2;
    deleteGLTexture();
    return 0;
}

int32_t VelTexture::flipVertically()
{
    if (!pixels_)
        return -1;
    // The row length is width times bytes per pixel, matching the packed layout.
    flipImageRows(pixels_.get(), size_t(width_) * size_t(bytesPerPixel_), height_);
    return 0;
}

uint8_t VelTexture::bytesPerPixelOfFormat(uint8_t code)
{
    switch (code) {
    case FormatRGBA: return 4;
    case FormatLuminanceAlpha: return 2;
    case FormatLuminance:
    case FormatAlpha: return 1;
    // Code 0, code 2 and any code above 5 all give 3.
    default: return 3;
    }
}

// The fraction is truncated: width 256 with u 0.5 gives x 128, and u just below 1 gives 255.
bool VelTexture::pixelOfFraction(float u, float v, uint32_t* x, uint32_t* y) const
{
    // Written so NaN fails too.
    if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f))
        return false;
    *x = uint32_t(double(width_) * u);
    *y = uint32_t(double(height_) * v);
    return true;
}

int32_t VelTexture::pixelAddress(uint32_t x, uint32_t y, uint8_t** out) const
{
    // The offset is (y * width + x) * bytes per pixel. With width 4 and 3 bytes, pixel (1, 2)
    // starts at byte 27. The result is the pixel's byte count.
    if (!out || !pixels_ || x >= width_ || y >= height_)
        return -1;
    *out = pixels_.get() + (size_t(y) * width_ + x) * size_t(bytesPerPixel_);
    return bytesPerPixel_;
}

int32_t VelTexture::pixelAddressAt(uint8_t** out, float u, float v) const
{
    uint32_t x = 0;
    uint32_t y = 0;
    return pixelOfFraction(u, v, &x, &y) ? pixelAddress(x, y, out) : -1;
}

int32_t VelTexture::colorAtPixel(uint32_t x, uint32_t y, VelColor4F* out) const
{
    uint8_t* p = nullptr;
    if (!out || pixelAddress(x, y, &p) < 0)
        return -1;
    // Grey is spread to equal red, green and blue; two-byte pixels hold grey then alpha.
    switch (bytesPerPixel_) {
    case 3: out->setRGBABytes(p[0], p[1], p[2], 255); break;
    case 4: out->setRGBABytes(p[0], p[1], p[2], p[3]); break;
    case 1: out->setRGBBytes(p[0], p[0], p[0]); break;
    case 2: out->setRGBABytes(p[0], p[0], p[0], p[1]); break;
    default: break;
    }
    return 0;
}

int32_t VelTexture::colorAt(VelColor4F* out, float u, float v) const
{
    uint32_t x = 0;
    uint32_t y = 0;
    return pixelOfFraction(u, v, &x, &y) ? colorAtPixel(x, y, out) : -1;
}

int32_t VelTexture::setPixelBytes(uint32_t x, uint32_t y, const uint8_t* bytes)
{
    uint8_t* p = nullptr;
    if (!bytes || pixelAddress(x, y, &p) < 0)
        return -1;
    // Reads exactly bytesPerPixel bytes from the caller's buffer.
    std::memcpy(p, bytes, size_t(bytesPerPixel_));
    return 0;
}

int32_t VelTexture::setPixelBytesAt(float u, float v, const uint8_t* bytes)
{
    uint32_t x = 0;
    uint32_t y = 0;
    return pixelOfFraction(u, v, &x, &y) ? setPixelBytes(x, y, bytes) : -1;
}

int32_t VelTexture::setPixelColor(uint32_t x, uint32_t y, const VelColor4F* color)
{
    uint8_t* p = nullptr;
    if (!color || pixelAddress(x, y, &p) < 0)
        return -1;
    // Grey pixels store the plain mean of red, green and blue: 1, 0 and 0.5 give 0.5 before
    // conversion to a byte.
    const uint8_t grey = velColorFloatToByte((color->red() + color->green() + color->blue()) / 3.0f);
    switch (bytesPerPixel_) {
    // Four-byte pixels set alpha and fall through to the colour bytes; two-byte ones set alpha and
    // fall through to grey.
    case 4: p[3] = color->alphaByte(); [[fallthrough]];
    case 3:
        p[0] = color->redByte();
        p[1] = color->greenByte();
        p[2] = color->blueByte();
        break;
    case 2: p[1] = color->alphaByte(); [[fallthrough]];
    case 1: p[0] = grey; break;
    default: break;
    }
    return 0;
}

int32_t VelTexture::setPixelColorAt(float u, float v, const VelColor4F* color)
{
    uint32_t x = 0;
    uint32_t y = 0;
    return pixelOfFraction(u, v, &x, &y) ? setPixelColor(x, y, color) : -1;
}

int32_t VelTexture::fillPixelBytes(uint32_t offset, const uint8_t* bytes, uint32_t count)
{
    const uint32_t bpp = uint32_t(bytesPerPixel_);
    // count must be below the pixel size, so a whole pixel is never filled this way. With 4 bytes,
    // offset 3 and count 1 write every alpha byte.
    if (!bytes || count >= bpp || offset + uint64_t(count) > bpp)
        return -1;
    if (!pixels_)
        return -2;
    const size_t total = size_t(width_) * height_ * bpp;
    for (size_t i = 0; i < total; i += bpp)
        std::memcpy(pixels_.get() + i + offset, bytes, count);
    return 0;
}

int8_t VelTexture::copyChannel(const VelTexture* source, uint8_t sourceChannel, uint8_t channel)
{
    // The checks run in this order, so the first one that fails decides the result.
    if (!source || sourceChannel >= source->bytesPerPixel())
        return -1;
    if (!pixels_ || channel >= bytesPerPixel())
        return -2;
    if (source->width_ != width_ || source->height_ != height_)
        return -3;
    if (!source->pixels_)
        return -4;
    const size_t count = size_t(width_) * height_;
    const size_t from = source->bytesPerPixel();
    const size_t to = bytesPerPixel();
    // Pixels pair up by index because the sizes match. For example, grey channel 0 copied into
    // channel 3 of an RGBA texture sets every alpha.
    for (size_t i = 0; i < count; ++i)
        pixels_[i * to + channel] = source->pixels_[i * from + sourceChannel];
    return 0;
}

int8_t VelTexture::checkPixels(const void* p) const
{
    // p is only tested for null.
    return p && pixels_ ? 0 : -1;
}
