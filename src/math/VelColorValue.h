// The component storage and the operations every colour class shares: one
// to four float (0..1) or byte (0..255) components in a grey, grey-alpha,
// RGB or RGBA layout, settable from floats, bytes or any other colour class.
// VelColorClass adds the virtual face (index 255 = the colour itself,
// sub-colour count, heap clone) that the concrete classes expose.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

enum class VelColorLayout : uint8_t { Grey, GreyAlpha, RGB, RGBA };

// Float to byte: x 255 truncated, with the value first clamped to 0..1
// (NaN gives 0) so out-of-range floats do not wrap.
inline uint8_t velColorFloatToByte(float v)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    return static_cast<uint8_t>(v * 255.0f);
}

inline float velColorByteToFloat(uint8_t b) { return b / 255.0f; }

// Sets the GL current colour from 1 (grey, or alpha over white when
// alphaOnly), 3 or 4 floats; anything else does nothing.
void setGLColor(const float* components, int count, bool alphaOnly);

class VelColor1F;
class VelColor2F;
class VelColor3F;
class VelColor4F;
class VelColor1UB;
class VelColor2UB;
class VelColor3UB;
class VelColor4UB;

template <typename T, VelColorLayout L>
class VelColorValue {
public:
    static constexpr bool kIsByte = std::is_same_v<T, uint8_t>;
    static constexpr bool kIsGrey = L == VelColorLayout::Grey || L == VelColorLayout::GreyAlpha;
    static constexpr bool kHasAlpha = L == VelColorLayout::GreyAlpha || L == VelColorLayout::RGBA;
    static constexpr int kCount = L == VelColorLayout::Grey        ? 1
                                  : L == VelColorLayout::GreyAlpha ? 2
                                  : L == VelColorLayout::RGB       ? 3
                                                                   : 4;

    // White.
    VelColorValue() { setWhite(); }
    template <typename... A>
        requires(sizeof...(A) == kCount && (std::is_arithmetic_v<A> && ...))
    explicit(kCount == 1) VelColorValue(A... components) : c_{T(components)...}
    {
    }

    // The own components in storage order.
    template <typename... A>
        requires(sizeof...(A) == kCount && (std::is_arithmetic_v<A> && ...))
    void set(A... components)
    {
        const T values[] = {T(components)...};
        for (int i = 0; i < kCount; ++i)
            c_[i] = values[i];
    }

    // A grey class keeps whichever of red, green, blue or grey it is given
    // as its grey; a class without alpha ignores alpha.
    void setRed(float v) { storeChannel(0, fromFloat(v)); }
    void setGreen(float v) { storeChannel(1, fromFloat(v)); }
    void setBlue(float v) { storeChannel(2, fromFloat(v)); }
    void setAlpha(float v) { storeAlpha(fromFloat(v)); }
    void setGrey(float v) { storeGrey(fromFloat(v)); }
    void setRGBA(float r, float g, float b, float a);
    void setRGB(float r, float g, float b);
    void setGreyAlpha(float grey, float alpha);

    void setRedByte(uint8_t v) { storeChannel(0, fromByte(v)); }
    void setGreenByte(uint8_t v) { storeChannel(1, fromByte(v)); }
    void setBlueByte(uint8_t v) { storeChannel(2, fromByte(v)); }
    void setAlphaByte(uint8_t v) { storeAlpha(fromByte(v)); }
    void setGreyByte(uint8_t v) { storeGrey(fromByte(v)); }
    void setRGBABytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void setRGBBytes(uint8_t r, uint8_t g, uint8_t b);
    void setGreyAlphaBytes(uint8_t grey, uint8_t alpha);

    // Read through the source's getters: a grey target takes its grey, an
    // RGB target r, g, b (a grey source gives grey three times), and alpha
    // where the target has one. Null is ignored.
    void setFrom(const VelColor1F* source);
    void setFrom(const VelColor2F* source);
    void setFrom(const VelColor3F* source);
    void setFrom(const VelColor4F* source);
    void setFrom(const VelColor1UB* source);
    void setFrom(const VelColor2UB* source);
    void setFrom(const VelColor3UB* source);
    void setFrom(const VelColor4UB* source);

    // The first min(count, own count) components; null or count < 1 does nothing.
    void setFromFloats(const float* values, int count);
    void setFromBytes(const uint8_t* values, int count);

    // Colour components at 0 or at their maximum; alpha always at its maximum.
    void setBlack();
    void setWhite();

    // Grey classes answer red, green and blue with their grey; classes
    // without alpha answer 1.0 (255).
    float red() const { return toFloat(channel(0)); }
    float green() const { return toFloat(channel(1)); }
    float blue() const { return toFloat(channel(2)); }
    float alpha() const;
    float grey() const;
    uint8_t redByte() const { return toByte(channel(0)); }
    uint8_t greenByte() const { return toByte(channel(1)); }
    uint8_t blueByte() const { return toByte(channel(2)); }
    uint8_t alphaByte() const;
    uint8_t greyByte() const;

    // The stored component at index (storage order); 0 outside the range.
    float component(int index) const;
    uint8_t componentByte(int index) const;

    // glColor3f without alpha, glColor4f with it.
    void applyGL() const;

protected:
    T c_[kCount];

private:
    static T fromFloat(float v);
    static T fromByte(uint8_t v);
    static float toFloat(T v);
    static uint8_t toByte(T v);
    T channel(int i) const { return c_[kIsGrey ? 0 : i]; }
    void storeChannel(int i, T v) { c_[kIsGrey ? 0 : i] = v; }
    void storeAlpha(T v);
    void storeGrey(T v);
    template <typename S>
    void setFromSource(const S* source);
};

// The virtual face of a concrete colour class D over its value part V.
template <typename D, typename V>
class VelColorClass : public V {
public:
    using V::V;
    using V::set;

    VelColorClass() = default;
    VelColorClass(const VelColorClass&) = default;
    VelColorClass& operator=(const VelColorClass&) = default;
    virtual ~VelColorClass() = default;

    // A new heap copy of the same class; null when memory is short.
    virtual D* clone() const { return new (std::nothrow) D(static_cast<const D&>(*this)); }
    // Copies the colour (null ignored).
    virtual void set(const D* other)
    {
        if (other)
            static_cast<V&>(*this) = *other;
    }
    // 255 is the colour itself; a plain colour has no sub-colours.
    virtual D* colorAt(uint8_t index) { return index == 255 ? static_cast<D*>(this) : nullptr; }
    const D* colorAt(uint8_t index) const { return const_cast<VelColorClass*>(this)->colorAt(index); }
    // 255 turns the colour black (alpha at its maximum).
    virtual void clearColorAt(uint8_t index)
    {
        if (index == 255)
            this->setBlack();
    }
    // 255 sets the colour through the virtual set.
    virtual void setColorAt(uint8_t index, const D* color)
    {
        if (index == 255)
            set(color);
    }
    virtual uint8_t colorCount() const { return 0; }
    virtual bool isByteColor() const { return V::kIsByte; }
    virtual bool isMulti() const { return false; }
};
