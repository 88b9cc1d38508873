// The key-frame value updaters: each holds one colour, point or number,
// computes it from the keys its controller plays (step, linear or Bezier
// towards the next key) and delivers it with its property code and index.
// A key that lacks a component leaves that component of the value as it
// is, and a missing, empty or foreign current or next key changes nothing.
#pragma once

#include <cstdint>

#include "anim/VelFrameAnimUpdater.h"
#include "math/VelColor4F.h"
#include "math/VelColorFloat.h"
#include "math/VelPoint.h"

class VelColor1FFrameAnimUpdater : public VelFrameAnimUpdater {
public:
    VelColor1FFrameAnimUpdater() : VelColor1FFrameAnimUpdater(0) {}
    explicit VelColor1FFrameAnimUpdater(uint16_t propertyId) : VelColor1FFrameAnimUpdater(propertyId, 0) {}
    VelColor1FFrameAnimUpdater(uint16_t propertyId, int32_t index) : VelFrameAnimUpdater(propertyId, index) {}

    int32_t advance(float dt) override;
    void reset() override;
    const void* value() const override { return &value_; }
    void setValueFromKey(uint32_t keyIndex) override;
    void clearValue() { value_ = 1.0f; }

private:
    float value_ = 1.0f;
};

class VelColor3FFrameAnimUpdater : public VelFrameAnimUpdater {
public:
    VelColor3FFrameAnimUpdater() : VelColor3FFrameAnimUpdater(10) {}
    explicit VelColor3FFrameAnimUpdater(uint16_t propertyId) : VelColor3FFrameAnimUpdater(propertyId, 0) {}
    VelColor3FFrameAnimUpdater(uint16_t propertyId, int32_t index) : VelFrameAnimUpdater(propertyId, index) {}

    int32_t advance(float dt) override;
    void reset() override;
    const void* value() const override { return &value_; }
    void setValueFromKey(uint32_t keyIndex) override;
    void clearValue() { value_.setWhite(); }

private:
    VelColor3F value_;
};

class VelColor4FFrameAnimUpdater : public VelFrameAnimUpdater {
public:
    VelColor4FFrameAnimUpdater() : VelColor4FFrameAnimUpdater(11) {}
    explicit VelColor4FFrameAnimUpdater(uint16_t propertyId) : VelColor4FFrameAnimUpdater(propertyId, 0) {}
    VelColor4FFrameAnimUpdater(uint16_t propertyId, int32_t index) : VelFrameAnimUpdater(propertyId, index) {}

    // Without a controller the unchanged colour is delivered every frame.
    int32_t advance(float dt) override;
    void reset() override;
    const void* value() const override { return &value_; }
    void setValueFromKey(uint32_t keyIndex) override;
    void clearValue() { value_.setWhite(); }

private:
    VelColor4F value_;
};

// Takes the first key directly when the animation starts, and steps its
// linear keys in four separately rounded operations.
class VelPoint1FFrameAnimUpdater : public VelFrameAnimUpdater {
public:
    VelPoint1FFrameAnimUpdater() : VelPoint1FFrameAnimUpdater(0) {}
    explicit VelPoint1FFrameAnimUpdater(uint16_t propertyId) : VelFrameAnimUpdater(propertyId) {}

    int32_t advance(float dt) override;
    void reset() override;
    const void* value() const override { return &value_; }
    void setValueFromKey(uint32_t keyIndex) override;
    void clearValue() { value_ = 0.0f; }

private:
    float value_ = 0.0f;
};

// Takes the first key directly when the animation starts.
class VelPoint2FFrameAnimUpdater : public VelFrameAnimUpdater {
public:
    VelPoint2FFrameAnimUpdater() : VelPoint2FFrameAnimUpdater(2) {}
    explicit VelPoint2FFrameAnimUpdater(uint16_t propertyId) : VelFrameAnimUpdater(propertyId) {}

    int32_t advance(float dt) override;
    void reset() override;
    const void* value() const override { return &value_; }
    void setValueFromKey(uint32_t keyIndex) override;
    void clearValue() { value_.setZero(); }

private:
    VelPoint2F value_{0.0f, 0.0f};
};

class VelPoint3FFrameAnimUpdater : public VelFrameAnimUpdater {
public:
    VelPoint3FFrameAnimUpdater() : VelPoint3FFrameAnimUpdater(3) {}
    explicit VelPoint3FFrameAnimUpdater(uint16_t propertyId) : VelFrameAnimUpdater(propertyId) {}

    int32_t advance(float dt) override;
    void reset() override;
    const void* value() const override { return &value_; }
    void setValueFromKey(uint32_t keyIndex) override;
    void clearValue() { value_.setZero(); }

private:
    VelPoint3F value_{0.0f, 0.0f, 0.0f};
};

// Integer keys; the value changes only when the key does.
class VelPoint1IFrameAnimUpdater : public VelFrameAnimUpdater {
public:
    VelPoint1IFrameAnimUpdater() : VelPoint1IFrameAnimUpdater(0) {}
    explicit VelPoint1IFrameAnimUpdater(uint16_t propertyId) : VelFrameAnimUpdater(propertyId) {}

    int32_t advance(float dt) override;
    void reset() override;
    const void* value() const override { return &value_; }
    void setValueFromKey(uint32_t keyIndex) override;
    void clearValue() { value_ = 0; }

private:
    int32_t value_ = 0;
};

// Byte keys; the value changes only when the key does.
class VelPoint1UBFrameAnimUpdater : public VelFrameAnimUpdater {
public:
    VelPoint1UBFrameAnimUpdater() : VelPoint1UBFrameAnimUpdater(0) {}
    explicit VelPoint1UBFrameAnimUpdater(uint16_t propertyId) : VelFrameAnimUpdater(propertyId) {}

    int32_t advance(float dt) override;
    void reset() override;
    const void* value() const override { return &value_; }
    void setValueFromKey(uint32_t keyIndex) override;
    void clearValue() { value_ = 0; }

private:
    uint8_t value_ = 0;
};
