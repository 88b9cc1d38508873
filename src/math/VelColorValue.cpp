/*
 * Implements the conversions, setters and getters shared by every colour value. Each method
 * chooses at compile time, through kIsByte, kIsGrey and kHasAlpha, between byte and float storage
 * and between grey and RGB layouts, so one body serves all eight layouts instantiated below.
 * Values enter through fromFloat or fromByte and leave through toFloat or toByte, so a float given
 * to a byte class is clamped and truncated once, on the way in. Grey layouts keep their single
 * channel in c_[0], and alpha, where present, is the last component. setGLColor is a free helper
 * that sends a raw float array to the GL current colour.
 */
#include "math/VelColorValue.h"

#include <GL/gl.h>

#include "math/VelColor4F.h"
#include "math/VelColorByte.h"
#include "math/VelColorFloat.h"

// Byte storage goes through velColorFloatToByte, which clamps and truncates; float storage keeps
// the value as given, without clamping.
template <typename T, VelColorLayout L>
T VelColorValue<T, L>::fromFloat(float v)
{
    if constexpr (kIsByte)
        return velColorFloatToByte(v);
    else
        return v;
}

// Byte storage keeps the byte; float storage scales it into 0..1, so 128 becomes about 0.502.
template <typename T, VelColorLayout L>
T VelColorValue<T, L>::fromByte(uint8_t v)
{
    if constexpr (kIsByte)
        return v;
    else
        return velColorByteToFloat(v);
}

template <typename T, VelColorLayout L>
float VelColorValue<T, L>::toFloat(T v)
{
    if constexpr (kIsByte)
        return velColorByteToFloat(v);
    else
        return v;
}

template <typename T, VelColorLayout L>
uint8_t VelColorValue<T, L>::toByte(T v)
{
    if constexpr (kIsByte)
        return v;
    else
        return velColorFloatToByte(v);
}

// A class without alpha drops the value; with alpha it sits at the last index, 1 for grey-alpha
// and 3 for RGBA.
template <typename T, VelColorLayout L>
void VelColorValue<T, L>::storeAlpha(T v)
{
    if constexpr (kHasAlpha)
        c_[kCount - 1] = v;
}

template <typename T, VelColorLayout L>
void VelColorValue<T, L>::storeGrey(T v)
{
    // A grey layout writes only c_[0]; an RGB layout writes the same value to red, green and blue.
    // Alpha is never touched here.
    for (int i = 0; i < (kIsGrey ? 1 : 3); ++i)
        c_[i] = v;
}

template <typename T, VelColorLayout L>
void VelColorValue<T, L>::setRGBA(float r, float g, float b, float a)
{
    // setRGB never touches alpha, and setAlpha does nothing for layouts without it.
    setRGB(r, g, b);
    setAlpha(a);
}

template <typename T, VelColorLayout L>
void VelColorValue<T, L>::setRGB(float r, float g, float b)
{
    if constexpr (kIsGrey) {
        // A grey target takes the plain mean, so (0.3, 0.6, 0.9) stores 0.6.
        setGrey((r + g + b) / 3.0f);
    } else {
        setRed(r);
        setGreen(g);
        setBlue(b);
    }
}

template <typename T, VelColorLayout L>
void VelColorValue<T, L>::setGreyAlpha(float grey, float alpha)
{
    setGrey(grey);
    setAlpha(alpha);
}

template <typename T, VelColorLayout L>
void VelColorValue<T, L>::setRGBABytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    setRGBBytes(r, g, b);
    setAlphaByte(a);
}

template <typename T, VelColorLayout L>
void VelColorValue<T, L>::setRGBBytes(uint8_t r, uint8_t g, uint8_t b)
{
    // Summed in int so that three bytes, up to 765, do not wrap.
    const int sum = r + g + b;
    if constexpr (kIsGrey && kIsByte) {
        // The integer mean truncates: (10, 20, 31) sums to 61 and stores 20.
        storeGrey(T(sum / 3));
    } else if constexpr (kIsGrey) {
        // Dividing by 765 (3 × 255) gives the mean already scaled to 0..1, so (255, 255, 0) stores
        // 510/765, about 0.667.
        storeGrey(T(sum / 765.0f));
    } else {
        setRedByte(r);
        setGreenByte(g);
        setBlueByte(b);
    }
}

template <typename T, VelColorLayout L>
void VelColorValue<T, L>::setGreyAlphaBytes(uint8_t grey, uint8_t alpha)
{
    setGreyByte(grey);
    setAlphaByte(alpha);
}

template <typename T, VelColorLayout L>
template <typename S>
void VelColorValue<T, L>::setFromSource(const S* source)
{
    // A null source leaves the colour unchanged.
    if (!source)
        return;
    // Byte targets read the source's byte getters and float targets its float getters, so neither
    // makes a needless round trip through the other type.
    if constexpr (kIsByte) {
        if constexpr (kIsGrey)
            storeGrey(source->greyByte());
        else
            setRGBBytes(source->redByte(), source->greenByte(), source->blueByte());
        // Alpha is set after the colour channels; setAlphaByte does nothing when the target has no
        // alpha.
        setAlphaByte(source->alphaByte());
    } else {
        if constexpr (kIsGrey)
            storeGrey(source->grey());
        else
            setRGB(source->red(), source->green(), source->blue());
        setAlpha(source->alpha());
    }
}

// Every overload forwards to the one template, so a new source class needs only another forwarding
// overload and its declaration.
template <typename T, VelColorLayout L>
void VelColorValue<T, L>::setFrom(const VelColor1F* s) { setFromSource(s); }
template <typename T, VelColorLayout L>
void VelColorValue<T, L>::setFrom(const VelColor2F* s) { setFromSource(s); }
template <typename T, VelColorLayout L>
void VelColorValue<T, L>::setFrom(const VelColor3F* s) { setFromSource(s); }
template <typename T, VelColorLayout L>
void VelColorValue<T, L>::setFrom(const VelColor4F* s) { setFromSource(s); }
template <typename T, VelColorLayout L>
void VelColorValue<T, L>::setFrom(const VelColor1UB* s) { setFromSource(s); }
template <typename T, VelColorLayout L>
void VelColorValue<T, L>::setFrom(const VelColor2UB* s) { setFromSource(s); }
template <typename T, VelColorLayout L>
void VelColorValue<T, L>::setFrom(const VelColor3UB* s) { setFromSource(s); }
template <typename T, VelColorLayout L>
void VelColorValue<T, L>::setFrom(const VelColor4UB* s) { setFromSource(s); }

template <typename T, VelColorLayout L>
void VelColorValue<T, L>::setFromFloats(const float* values, int count)
{
    if (!values)
        return;
    // Copies in storage order up to the smaller of count and kCount. A count of zero or less
    // copies nothing, and values past kCount are ignored: four values given to an RGB class write
    // only three.
    for (int i = 0; i < count && i < kCount; ++i)
        c_[i] = fromFloat(values[i]);
}

template <typename T, VelColorLayout L>
void VelColorValue<T, L>::setFromBytes(const uint8_t* values, int count)
{
    if (!values)
        return;
    for (int i = 0; i < count && i < kCount; ++i)
        c_[i] = fromByte(values[i]);
}

template <typename T, VelColorLayout L>
void VelColorValue<T, L>::setBlack()
{
    // Colour channels go to 0. Alpha goes through fromByte(255), so it becomes 255 in byte storage
    // and 1.0 in float storage.
    storeGrey(T(0));
    storeAlpha(fromByte(255));
}

template <typename T, VelColorLayout L>
void VelColorValue<T, L>::setWhite()
{
    // Every component, alpha included, gets its maximum.
    for (T& c : c_)
        c = fromByte(255);
}

template <typename T, VelColorLayout L>
float VelColorValue<T, L>::alpha() const
{
    // Without an alpha channel the colour reads as fully opaque.
    if constexpr (kHasAlpha)
        return toFloat(c_[kCount - 1]);
    else
        return 1.0f;
}

template <typename T, VelColorLayout L>
uint8_t VelColorValue<T, L>::alphaByte() const
{
    if constexpr (kHasAlpha)
        return toByte(c_[kCount - 1]);
    else
        return 255;
}

template <typename T, VelColorLayout L>
float VelColorValue<T, L>::grey() const
{
    // For byte RGB the uint8_t operands promote to int, and dividing by 765 lands the mean in
    // 0..1. Float RGB takes the plain mean.
    if constexpr (kIsGrey)
        return toFloat(c_[0]);
    else if constexpr (kIsByte)
        return (c_[0] + c_[1] + c_[2]) / 765.0f;
    else
        return (c_[0] + c_[1] + c_[2]) / 3.0f;
}

template <typename T, VelColorLayout L>
uint8_t VelColorValue<T, L>::greyByte() const
{
    if constexpr (kIsGrey)
        return toByte(c_[0]);
    else if constexpr (kIsByte)
        return uint8_t((c_[0] + c_[1] + c_[2]) / 3);
    else
        return velColorFloatToByte(grey());
}

template <typename T, VelColorLayout L>
float VelColorValue<T, L>::component(int index) const
{
    // The index is in storage order, so for grey-alpha index 1 is alpha, not green.
    return index >= 0 && index < kCount ? toFloat(c_[index]) : 0.0f;
}

template <typename T, VelColorLayout L>
uint8_t VelColorValue<T, L>::componentByte(int index) const
{
    return index >= 0 && index < kCount ? toByte(c_[index]) : 0;
}

template <typename T, VelColorLayout L>
void VelColorValue<T, L>::applyGL() const
{
    // red, green and blue read through channel(), so a grey colour sends its grey three times.
    if constexpr (kHasAlpha)
        glColor4f(red(), green(), blue(), alpha());
    else
        glColor3f(red(), green(), blue());
}

// The member bodies live only in this file, so these eight instantiations are the only layouts
// that link.
template class VelColorValue<float, VelColorLayout::Grey>;
template class VelColorValue<float, VelColorLayout::GreyAlpha>;
template class VelColorValue<float, VelColorLayout::RGB>;
template class VelColorValue<float, VelColorLayout::RGBA>;
template class VelColorValue<uint8_t, VelColorLayout::Grey>;
template class VelColorValue<uint8_t, VelColorLayout::GreyAlpha>;
template class VelColorValue<uint8_t, VelColorLayout::RGB>;
template class VelColorValue<uint8_t, VelColorLayout::RGBA>;

void setGLColor(const float* components, int count, bool alphaOnly)
{
    if (!components)
        return;
    // Count 2, and any count other than 1, 3 or 4, falls to default and changes nothing.
    switch (count) {
    case 1:
        // With alphaOnly the single value becomes alpha over white; otherwise it becomes an opaque
        // grey.
        if (alphaOnly)
            glColor4f(1.0f, 1.0f, 1.0f, components[0]);
        else
            glColor3f(components[0], components[0], components[0]);
        break;
    case 3:
        glColor3fv(components);
        break;
    case 4:
        glColor4fv(components);
        break;
    default:
        break;
    }
}
