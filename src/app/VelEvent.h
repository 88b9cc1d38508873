// A plain event record: a type and a parameter delivered as the message
// code and index, and an optional payload owned by the event and
// delivered as the message value (the receiver knows its kind from the
// type). An updater sends its end event this way.
#pragma once

#include <cstdint>

struct VelPoint2F;
struct VelPoint3F;
class VelColor1F;
class VelColor2F;
class VelColor3F;
class VelColor4F;

class VelEvent {
public:
    VelEvent() = default;
    explicit VelEvent(uint16_t type) : type_(type) {}
    VelEvent(uint16_t type, uint32_t param) : type_(type), param_(param) {}
    virtual ~VelEvent();

    // The payload is owned: a copy would free it twice.
    VelEvent(const VelEvent&) = delete;
    VelEvent& operator=(const VelEvent&) = delete;

    uint16_t type() const { return type_; }
    uint32_t param() const { return param_; }
    // Null when there is none.
    const void* payload() const { return payload_; }

    // Each replaces the payload with a copy of the value and returns it;
    // null (and no payload) when memory is short. Colours are cloned, so
    // the payload is a real object of the value's own class.
    uint8_t* setData(uint8_t value);
    int8_t* setData(int8_t value);
    uint16_t* setData(uint16_t value);
    int16_t* setData(int16_t value);
    uint32_t* setData(uint32_t value);
    int32_t* setData(int32_t value);
    float* setData(float value);
    double* setData(double value);
    VelPoint2F* setData(const VelPoint2F& value);
    VelPoint3F* setData(const VelPoint3F& value);
    VelColor1F* setData(const VelColor1F& value);
    VelColor2F* setData(const VelColor2F& value);
    VelColor3F* setData(const VelColor3F& value);
    VelColor4F* setData(const VelColor4F& value);

private:
    template <typename T>
    T* copyValue(const T& value);
    template <typename T>
    T* cloneColor(const T& value);
    // Takes over `block`, freed later with `release`, after freeing the old one.
    void replacePayload(void* block, void (*release)(void*));

    uint16_t type_ = 0;
    uint32_t param_ = 0;
    void* payload_ = nullptr;
    void (*releasePayload_)(void*) = nullptr;
};
