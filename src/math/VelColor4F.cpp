/*
 * Implements VelColor4F's arithmetic, blending, GL output and conversions, working on the four
 * floats c_ in r, g, b, a order. Float-array input goes through copyComponents, which fills what
 * the source leaves out and hands the rest to copyComponentsNoFill; hex text passes through
 * VelColor4UB byte components in both directions.
 */
#include "math/VelColor4F.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "math/VelColorByte.h"

void VelBaseColor4F::writeTo(float* dst) const
{
    if (dst)
        std::memcpy(dst, c_, sizeof c_);
}

VelColor4F::VelColor4F(const VelColor4F* other)
{
    VelColorClass::set(other);
}

VelColor4F::VelColor4F(const VelColor3F* rgb) { setFromColor3F(rgb); }

void VelColor4F::setPacked(uint32_t rgba)
{
    // Example: 0xFF800040 gives the bytes 0xFF, 0x80, 0x00 and 0x40 for red, green, blue and
    // alpha.
    setRGBABytes(uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba));
}

void VelColor4F::setFromFloats(const float* values, int count, bool alphaOnly)
{
    copyComponents(c_, values, count, alphaOnly);
}

void VelColor4F::setFromColor3F(const VelColor3F* rgb)
{
    if (rgb)
        set(rgb->red(), rgb->green(), rgb->blue(), 1.0f);
}

void VelColor4F::setLerp(const VelColor4F* a, const VelColor4F* b, float t)
{
    // The ends are tested first, so t outside 0..1 never extrapolates. Example: a (0, 0, 0, 1), b
    // (1, 1, 1, 0), t 0.25 gives (0.25, 0.25, 0.25, 0.75); between the ends a null a or b leaves
    // the colour unchanged.
    if (t <= 0.0f) {
        set(a);
    } else if (t >= 1.0f) {
        set(b);
    } else if (a && b) {
        set(a->c_[0] + (b->c_[0] - a->c_[0]) * t, a->c_[1] + (b->c_[1] - a->c_[1]) * t,
            a->c_[2] + (b->c_[2] - a->c_[2]) * t, a->c_[3] + (b->c_[3] - a->c_[3]) * t);
    }
}

void VelColor4F::setLerpRGB(const VelColor4F* a, const VelColor4F* b, float t)
{
    // Saved before setLerp overwrites it; at the ends the alpha of a or b stays, since only the
    // open range restores this one.
    const float keptAlpha = alpha();
    setLerp(a, b, t);
    if (t > 0.0f && t < 1.0f)
        setAlpha(keptAlpha);
}

void VelColor4F::addClamped(const VelColor4F* other)
{
    if (!other)
        return;
    // Only an upper cap: -0.5 plus 0.2 stays -0.3.
    for (int i = 0; i < 4; ++i)
        c_[i] = std::min(c_[i] + other->c_[i], 1.0f);
}

void VelColor4F::addClampedRGB(const VelColor4F* other)
{
    if (!other)
        return;
    for (int i = 0; i < 3; ++i)
        c_[i] = std::min(c_[i] + other->c_[i], 1.0f);
}

void VelColor4F::addScalarRGB(float d)
{
    if (d == 0.0f)
        return;
    for (int i = 0; i < 3; ++i)
        c_[i] = std::min(c_[i] + d, 1.0f);
}

void VelColor4F::scaleRGB(float f)
{
    // Skipped at 1, so components already outside 0..1 stay unclamped then; 0.8 times 1.5 gives
    // 1.0.
    if (f == 1.0f)
        return;
    for (int i = 0; i < 3; ++i)
        c_[i] = std::clamp(c_[i] * f, 0.0f, 1.0f);
}

void VelColor4F::clamp(float lo, float hi)
{
    for (float& c : c_)
        c = std::clamp(c, lo, hi);
}

float VelColor4F::maxAbsComponent() const
{
    return std::max({std::fabs(c_[0]), std::fabs(c_[1]), std::fabs(c_[2]), std::fabs(c_[3])});
}

void VelColor4F::applyGL(float alphaFactor) const
{
    // A factor of 1 or more leaves alpha as is, so the factor can only lower it: alpha 0.8 with
    // factor 0.5 sends 0.4.
    glColor4f(c_[0], c_[1], c_[2], alphaFactor < 1.0f ? c_[3] * alphaFactor : c_[3]);
}

void VelColor4F::premultiplyAlpha()
{
    const float a = c_[3];
    // Alpha 1 or above leaves the colour unchanged; (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5).
    if (a == 0.0f)
        set(0.0f, 0.0f, 0.0f, a);
    else if (a < 1.0f)
        set(c_[0] * a, c_[1] * a, c_[2] * a, a);
}

bool VelColor4F::equals(const VelColor4F* o) const
{
    // Exact float comparison, with no tolerance.
    return o && equals(o->c_[0], o->c_[1], o->c_[2], o->c_[3]);
}

bool VelColor4F::equals(float r, float g, float b, float a) const
{
    return equals(r, g, b) && c_[3] == a;
}

bool VelColor4F::equals(float r, float g, float b) const
{
    return c_[0] == r && c_[1] == g && c_[2] == b;
}

bool VelColor4F::equalsColor3F(const VelColor3F* rgb) const
{
    return rgb && equals(rgb->red(), rgb->green(), rgb->blue(), 1.0f);
}

float* VelColor4F::copyComponents(float* dst, const float* src, int count, bool alphaOnly)
{
    // Count 1 without alphaOnly fills alpha 1 here and the grey below; counts other than 1, 3 and
    // 4 write nothing at all.
    if (!dst || !src)
        return dst;
    // What the source does not give: opaque alpha, or white under a lone alpha.
    if (count == 3 || (count == 1 && !alphaOnly))
        dst[3] = 1.0f;
    else if (count == 1)
        writeComponents(dst, 1.0f, 1.0f, 1.0f);
    return copyComponentsNoFill(dst, src, count, alphaOnly);
}

float* VelColor4F::copyComponentsNoFill(float* dst, const float* src, int count, bool alphaOnly)
{
    if (!dst || !src)
        return dst;
    // Count 2 or any other count falls to default and leaves dst untouched.
    switch (count) {
    case 4:
        writeComponents(dst, src[0], src[1], src[2], src[3]);
        break;
    case 3:
        writeComponents(dst, src[0], src[1], src[2]);
        break;
    case 1:
        if (alphaOnly)
            dst[3] = src[0];
        else
            writeComponents(dst, src[0], src[0], src[0]);
        break;
    default:
        break;
    }
    return dst;
}

void VelColor4F::writeComponents(float* dst, float r, float g, float b, float a)
{
    if (!dst)
        return;
    writeComponents(dst, r, g, b);
    dst[3] = a;
}

void VelColor4F::writeComponents(float* dst, float r, float g, float b)
{
    if (!dst)
        return;
    dst[0] = r;
    dst[1] = g;
    dst[2] = b;
}

void VelColor4F::writeComponents(float* dst, const VelColor4F* color)
{
    if (color)
        color->writeTo(dst);
}

void VelColor4F::writeComponents(float* dst, const VelColor3F* color)
{
    if (color)
        writeComponents(dst, color->red(), color->green(), color->blue());
}

void VelColor4F::setFromHexText(const char* text)
{
    // Parsed into bytes first, then copied through setFrom.
    const VelColor4UB bytes(text);
    setFrom(&bytes);
}

std::string VelColor4F::toHexText(const char* prefix) const
{
    VelColor4UB bytes;
    bytes.setFrom(this);
    return bytes.toHexText(prefix);
}
