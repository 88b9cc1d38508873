// One draw layer of a particle pool: blending, depth state and the key
// frames of colour, size and texture frame over a particle's life. Keys
// are evaluated at a particle's age; their times lie in 0..the pool's life
// time.
#pragma once

#include <cstdint>
#include <memory>

class VelColor4F;
class VelParticlesPool;

// One list of keys: `stride` values and one time per key. Arrays are
// allocated without throwing; a failure leaves the list empty.
template <typename T>
class VelParticlesKeyList {
public:
    // Spacing of the default times: colour and size keys end exactly at
    // the life time, texture keys each cover an equal share of it.
    enum Spacing : uint8_t { SpacingToEnd, SpacingShares };

    uint16_t count() const { return count_; }
    T* values() const { return values_.get(); }
    const float* times() const { return times_.get(); }

    void clear();
    // 1 when n equals the count. Otherwise new values of `fill` (stride
    // per key; none for stride 0) and default times: 0, or -1 when memory
    // runs out (the list is left empty).
    int8_t setCount(uint16_t n, int stride, T fill, float lifeTime, Spacing spacing);
    // Default times for the current count: 0, -1 without memory.
    int8_t respace(float lifeTime, Spacing spacing);
    // -1 for i out of range or t outside 0..lifeTime (nothing stored).
    int8_t setTime(uint16_t i, float t, float lifeTime);
    float time(uint16_t i) const { return i < count_ ? times_[i] : -1.0f; }
    // The key with time t: its index, -2 when none, -1 without keys.
    int32_t find(float t) const;
    // The last key before t, the first after it; -1 when none.
    int32_t findBelow(float t) const;
    int32_t findAbove(float t) const;
    // 1 when a key at t exists; otherwise a key of `fill` at t, after the
    // keys before it: 0, or -1 when memory runs out (the list is emptied).
    int8_t insert(float t, int stride, T fill, float lifeTime, Spacing spacing);
    // -1 out of range, -2 for the only key (none is left), -3 when memory
    // runs out (the list is emptied), else 0.
    int8_t remove(uint16_t i, int stride);
    // Walks from the last key back and removes each key later than t.
    void removeAfter(float t, int stride);
    // The keys that bracket age: *lower and *upper with the weight of the
    // upper (0 for a single key). Reads nothing outside the arrays: with no
    // bracketing pair (times not ascending, NaN) the last key answers.
    // False without keys.
    bool bracket(float age, uint16_t* lower, uint16_t* upper, float* weight) const;

private:
    std::unique_ptr<T[]> values_;
    std::unique_ptr<float[]> times_;
    uint16_t count_ = 0;
};

class VelParticlesLayer {
public:
    enum Flags : uint8_t {
        FlagDisabled = 1,
        FlagAlphaKeys = 2,  // one-component colour keys are alpha of white
        FlagDepthTest = 4,
        FlagDepthMask = 8,
    };

    // The pool owns its layers and deletes them before itself.
    explicit VelParticlesLayer(VelParticlesPool* owner) : owner_(owner) {}

    VelParticlesPool* owner() const { return owner_; }
    uint8_t flags() const { return flags_; }
    void setDisabled(bool on) { setFlag(FlagDisabled, on); }
    bool isDisabled() const { return flags_ & FlagDisabled; }
    void setDepthTest(bool on) { setFlag(FlagDepthTest, on); }
    bool depthTest() const { return flags_ & FlagDepthTest; }
    void setDepthMask(bool on) { setFlag(FlagDepthMask, on); }
    bool depthMask() const { return flags_ & FlagDepthMask; }
    void setAlphaKeys(bool on) { setFlag(FlagAlphaKeys, on); }
    bool hasAlphaKeys() const { return flags_ & FlagAlphaKeys; }

    void setBlending(uint8_t mode) { blending_ = mode; }
    uint8_t blending() const { return blending_; }
    // "alpha" for 2, "multiply" for 4, "additive" for any other mode.
    const char* blendingName() const;
    // The file key of the colour keys: "color_keys_gray", "_alpha", "_rgb"
    // or "_rgba" (any component count other than 1 and 3).
    const char* colorKeysName() const;

    // Colour keys.
    // Drops the colour keys and sets the component count, unless c equals
    // the current count and is none of 1, 3, 4.
    void setColorComponents(int8_t c);
    int8_t colorComponents() const { return colorComponents_; }
    int8_t setColorKeyCount(uint16_t n);
    uint16_t colorKeyCount() const { return color_.count(); }
    // Copies the component count of floats: 0, or -1 out of range, for a
    // null pointer or without components.
    int8_t setColorKeyValue(uint16_t i, const float* values);
    // Null out of range.
    const float* colorKeyValue(uint16_t i) const;
    int8_t setColorKeyTime(uint16_t i, float t);
    float colorKeyTime(uint16_t i) const { return color_.time(i); }
    int32_t findColorKey(float t) const { return color_.find(t); }
    int32_t findColorKeyBelow(float t) const { return color_.findBelow(t); }
    int32_t findColorKeyAbove(float t) const { return color_.findAbove(t); }
    int8_t insertColorKey(float t);
    int8_t removeColorKey(uint16_t i) { return color_.remove(i, colorComponents_); }
    void clearColorKeys() { color_.clear(); }

    // Size keys: an edge length per key, 1.0 by default.
    int8_t setSizeKeyCount(uint16_t n);
    uint16_t sizeKeyCount() const { return size_.count(); }
    int8_t setSizeKeyValue(uint16_t i, float value);
    float sizeKeyValue(uint16_t i) const { return i < size_.count() ? size_.values()[i] : 1.0f; }
    int8_t setSizeKeyTime(uint16_t i, float t);
    float sizeKeyTime(uint16_t i) const { return size_.time(i); }
    int32_t findSizeKey(float t) const { return size_.find(t); }
    int32_t findSizeKeyBelow(float t) const { return size_.findBelow(t); }
    int32_t findSizeKeyAbove(float t) const { return size_.findAbove(t); }
    int8_t insertSizeKey(float t);
    int8_t removeSizeKey(uint16_t i) { return size_.remove(i, 1); }
    void clearSizeKeys() { size_.clear(); }

    // Texture keys: a frame index per key. Allocation failures answer -3.
    int8_t setTextureKeyCount(uint16_t n);
    uint16_t textureKeyCount() const { return texture_.count(); }
    int8_t setTextureKeyValue(uint16_t i, uint16_t frame);
    int32_t textureKeyValue(uint16_t i) const { return i < texture_.count() ? texture_.values()[i] : -1; }
    int8_t setTextureKeyTime(uint16_t i, float t);
    float textureKeyTime(uint16_t i) const { return texture_.time(i); }
    int32_t findTextureKey(float t) const { return texture_.find(t); }
    int32_t findTextureKeyBelow(float t) const { return texture_.findBelow(t); }
    int32_t findTextureKeyAbove(float t) const { return texture_.findAbove(t); }
    int8_t insertTextureKey(float t);
    int8_t removeTextureKey(uint16_t i) { return texture_.remove(i, 1); }
    void clearTextureKeys() { texture_.clear(); }

    // Default times for the pool's life time: 0, or -2 colour, -3 size,
    // -4 texture when memory runs out.
    int8_t respaceKeys();
    // Removes size, texture and colour keys later than t.
    void removeKeysAfter(float t);

    // White without keys; grey and alpha keys become full colours.
    void colorAt(float age, VelColor4F* out) const;
    // Four floats r, g, b, a.
    void colorAt(float age, float* rgba) const;
    // 1.0 without keys.
    float sizeAt(float age) const;
    // -1 without keys; a step, not interpolated.
    int32_t textureFrameAt(float age) const;

    // The first colour key as the GL colour (nothing without components).
    void applyFirstColor() const;
    // Depth test and depth writes from the flags.
    void applyDepthState() const;

private:
    void setFlag(uint8_t flag, bool on)
    {
        flags_ = on ? uint8_t(flags_ | flag) : uint8_t(flags_ & ~flag);
    }
    float lifeTime() const;

    VelParticlesPool* owner_;
    uint8_t flags_ = FlagDepthTest;
    uint8_t blending_ = 3;
    int8_t colorComponents_ = 0;
    VelParticlesKeyList<float> color_;
    VelParticlesKeyList<float> size_;
    VelParticlesKeyList<uint16_t> texture_;
};
