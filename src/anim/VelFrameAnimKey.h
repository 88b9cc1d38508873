// The keys of a frame animation: each lasts a time and carries a frame id
// or the numbers of one value (for Bezier keys also its incoming and
// outgoing control points), with the interpolation towards the next key.
// Reads and writes never go beyond the values a key holds: the getters
// answer 0 (or null) there and the setters do nothing.
#pragma once

#include <cstdint>
#include <new>

// Every accessor has a neutral default (0, null or no-op), so any key can be queried through a
// base pointer and only the family matching keyType() answers. Copying is deleted here, which also
// removes it from the array keys, so an owned values array is never duplicated by a copy.
class VelFrameAnimKey {
public:
    // The values keyType() reports; TypeBase is a bare key that holds no values.
    enum Type : uint8_t {
        TypeBase = 0,
        TypeId = 1,
        TypeFloat = 2,
        TypeUint8 = 3,
        TypeInt32 = 4,
    };
    // How the value moves from this key to the next; it is stored as a raw byte, so
    // setInterpolation accepts any number and valueCount answers 0 for an unknown one.
    enum Interpolation : uint8_t {
        InterpolationStep = 0,
        InterpolationLinear = 1,
        InterpolationBezier = 2,
    };

    VelFrameAnimKey() = default;
    explicit VelFrameAnimKey(float time) : time_(time) {}
    virtual ~VelFrameAnimKey() = default;
    VelFrameAnimKey(const VelFrameAnimKey&) = delete;
    VelFrameAnimKey& operator=(const VelFrameAnimKey&) = delete;

    virtual uint8_t keyType() const { return TypeBase; }
    virtual uint32_t frameId() const { return 0; }
    virtual void setFrameId(uint32_t) {}
    // A zeroed array of count values; count 0, or no memory, leaves none.
    virtual void allocValues(uint16_t) {}
    virtual uint16_t count() const { return 0; }
    // Components of one value: the count, or a third of it for Bezier keys.
    virtual int8_t valueCount() const { return 0; }

    virtual const float* floatValues() const { return nullptr; }
    virtual const float* floatValuePtr(uint16_t) const { return nullptr; }
    virtual float firstFloat() const { return 0.0f; }
    virtual void setFirstFloat(float) {}
    virtual float floatAt(uint16_t) const { return 0.0f; }
    virtual void setFloatAt(uint16_t, float) {}

    virtual const uint8_t* uint8Values() const { return nullptr; }
    virtual const uint8_t* uint8ValuePtr(uint16_t) const { return nullptr; }
    virtual uint8_t firstUint8() const { return 0; }
    virtual void setFirstUint8(uint8_t) {}
    virtual uint8_t uint8At(uint16_t) const { return 0; }
    virtual void setUint8At(uint16_t, uint8_t) {}

    virtual const int32_t* int32Values() const { return nullptr; }
    virtual const int32_t* int32ValuePtr(uint16_t) const { return nullptr; }
    virtual int32_t firstInt32() const { return 0; }
    virtual void setFirstInt32(int32_t) {}
    virtual int32_t int32At(uint16_t) const { return 0; }
    virtual void setInt32At(uint16_t, int32_t) {}

    float time() const { return time_; }
    void setTime(float time) { time_ = time; }
    // time x 1000 in single precision, truncated; 0 below, the u32 maximum above.
    uint32_t timeMs() const;
    // The product is computed in float, so a negative count gives a negative time, which timeMs()
    // reads back as 0.
    void setTimeMs(int32_t ms) { time_ = static_cast<float>(ms) * 0.001f; }
    uint8_t interpolation() const { return interpolation_; }
    void setInterpolation(uint8_t interpolation) { interpolation_ = interpolation; }

private:
    float time_ = 0.0f;
    // A new key steps to the next one unless told otherwise.
    uint8_t interpolation_ = InterpolationStep;
};

// A key that carries a frame id instead of numbers; it always reports one value and leaves every
// numeric accessor at the base defaults.
class VelFrameAnimKeyId : public VelFrameAnimKey {
public:
    VelFrameAnimKeyId() = default;
    VelFrameAnimKeyId(float time, uint32_t frameId) : VelFrameAnimKey(time), frameId_(frameId) {}

    uint8_t keyType() const override { return TypeId; }
    uint32_t frameId() const override { return frameId_; }
    void setFrameId(uint32_t frameId) override { frameId_ = frameId; }
    uint16_t count() const override { return 1; }
    // Always 1 for this class.
    virtual uint32_t frameIdCount() const { return 1; }

private:
    uint32_t frameId_ = 0;
};

// The owned value array the three numeric keys share.
template <typename T, uint8_t KeyType>
class VelFrameAnimKeyArray : public VelFrameAnimKey {
public:
    VelFrameAnimKeyArray() = default;
    // If allocation fails, the key keeps no values and count() is 0.
    explicit VelFrameAnimKeyArray(uint16_t count) { allocValues(count); }
    VelFrameAnimKeyArray(uint16_t count, float time) : VelFrameAnimKey(time) { allocValues(count); }
    VelFrameAnimKeyArray(const T* values, uint16_t count, float time) : VelFrameAnimKey(time)
    {
        allocValues(count);
        // Copies only as far as count_, which is 0 after a failed allocation; null values leave
        // the zero-filled array as it is.
        for (uint16_t i = 0; values && i < count_; ++i)
            values_[i] = values[i];
    }
    ~VelFrameAnimKeyArray() override { delete[] values_; }

    uint8_t keyType() const override { return KeyType; }
    void allocValues(uint16_t count) override
    {
        // Asking again for the current count keeps the existing values; any other count discards
        // them, and count 0 leaves the key empty.
        if (values_ && count == count_)
            return;
        delete[] values_;
        // The trailing () zero-fills the new array, and nothrow turns a failed allocation into
        // null instead of an exception.
        values_ = count ? new (std::nothrow) T[count]() : nullptr;
        // count_ follows the allocation, so the bounds checks below never admit an index into a
        // missing array.
        count_ = values_ ? count : 0;
    }
    uint16_t count() const override { return count_; }
    // For a Bezier key the numbers are laid out as value, incoming control and outgoing control,
    // so a key of 9 numbers has 3 components; a step or linear key of 3 numbers also has 3. Other
    // interpolation bytes give 0.
    int8_t valueCount() const override
    {
        switch (interpolation()) {
        case InterpolationStep:
        case InterpolationLinear:
            return static_cast<int8_t>(count_ & 0xFF);
        case InterpolationBezier:
            return static_cast<int8_t>(count_ / 3);
        default:
            return 0;
        }
    }

protected:
    // The helpers the three subclasses build on: out of range, a read gives null or 0 and a write
    // does nothing.
    const T* valuesPtr() const { return values_; }
    const T* valuePtrAt(uint16_t i) const { return i < count_ ? values_ + i : nullptr; }
    T valueAt(uint16_t i) const { return i < count_ ? values_[i] : T(0); }
    void setValueAt(uint16_t i, T v)
    {
        if (i < count_)
            values_[i] = v;
    }

private:
    // Owned by the key and released with delete[] in the destructor.
    T* values_ = nullptr;
    uint16_t count_ = 0;
};

// Only the float accessors are overridden, so, for example, uint8At on this key still answers 0.
class VelFrameAnimKeyFloat : public VelFrameAnimKeyArray<float, VelFrameAnimKey::TypeFloat> {
public:
    using VelFrameAnimKeyArray::VelFrameAnimKeyArray;

    const float* floatValues() const override { return valuesPtr(); }
    const float* floatValuePtr(uint16_t i) const override { return valuePtrAt(i); }
    float firstFloat() const override { return valueAt(0); }
    void setFirstFloat(float v) override { setValueAt(0, v); }
    float floatAt(uint16_t i) const override { return valueAt(i); }
    void setFloatAt(uint16_t i, float v) override { setValueAt(i, v); }
};

// Only the byte accessors are overridden; floatAt and int32At keep the base defaults.
class VelFrameAnimKeyUint8 : public VelFrameAnimKeyArray<uint8_t, VelFrameAnimKey::TypeUint8> {
public:
    using VelFrameAnimKeyArray::VelFrameAnimKeyArray;

    const uint8_t* uint8Values() const override { return valuesPtr(); }
    const uint8_t* uint8ValuePtr(uint16_t i) const override { return valuePtrAt(i); }
    uint8_t firstUint8() const override { return valueAt(0); }
    void setFirstUint8(uint8_t v) override { setValueAt(0, v); }
    uint8_t uint8At(uint16_t i) const override { return valueAt(i); }
    void setUint8At(uint16_t i, uint8_t v) override { setValueAt(i, v); }
};

// Only the int32 accessors are overridden; floatAt and uint8At keep the base defaults.
class VelFrameAnimKeyInt32 : public VelFrameAnimKeyArray<int32_t, VelFrameAnimKey::TypeInt32> {
public:
    using VelFrameAnimKeyArray::VelFrameAnimKeyArray;

    const int32_t* int32Values() const override { return valuesPtr(); }
    const int32_t* int32ValuePtr(uint16_t i) const override { return valuePtrAt(i); }
    int32_t firstInt32() const override { return valueAt(0); }
    void setFirstInt32(int32_t v) override { setValueAt(0, v); }
    int32_t int32At(uint16_t i) const override { return valueAt(i); }
    void setInt32At(uint16_t i, int32_t v) override { setValueAt(i, v); }
};
