/*
 * Stores one owned payload per event together with the function that frees it. Each setData
 * overload allocates a copy of its value, or clones a colour, then hands it to replacePayload.
 * replacePayload frees any previous payload before taking over the new one, and the destructor
 * frees whatever is left.
 */
#include "app/VelEvent.h"

#include <new>

#include "math/VelColor4F.h"
#include "math/VelColorFloat.h"
#include "math/VelPoint.h"

namespace {

template <typename T>
void deleteAs(void* block)
{
    // Instantiated for the exact type that was allocated, so the delete always matches that
    // allocation.
    delete static_cast<T*>(block);
}

}  // namespace

VelEvent::~VelEvent()
{
    // Passing null frees the current payload and leaves none.
    replacePayload(nullptr, nullptr);
}

template <typename T>
T* VelEvent::copyValue(const T& value)
{
    // Copy before freeing: the value may live in the current payload.
    T* copy = new (std::nothrow) T(value);
    // A failed allocation hands null over, which frees the old payload and leaves the event
    // without one.
    replacePayload(copy, deleteAs<T>);
    return copy;
}

template <typename T>
T* VelEvent::cloneColor(const T& value)
{
    // The virtual clone keeps the value's own class (a multi-colour stays
    // one, sub-colours included); deleting through the virtual destructor
    // frees all of it.
    T* copy = value.clone();
    replacePayload(copy, deleteAs<T>);
    return copy;
}

void VelEvent::replacePayload(void* block, void (*release)(void*))
{
    if (payload_)
        releasePayload_(payload_);
    payload_ = block;
    // A null block stores no release function, so a later replacement or the destructor has
    // nothing to free.
    releasePayload_ = block ? release : nullptr;
}

uint8_t* VelEvent::setData(uint8_t value) { return copyValue(value); }
int8_t* VelEvent::setData(int8_t value) { return copyValue(value); }
uint16_t* VelEvent::setData(uint16_t value) { return copyValue(value); }
int16_t* VelEvent::setData(int16_t value) { return copyValue(value); }
uint32_t* VelEvent::setData(uint32_t value) { return copyValue(value); }
int32_t* VelEvent::setData(int32_t value) { return copyValue(value); }
float* VelEvent::setData(float value) { return copyValue(value); }
double* VelEvent::setData(double value) { return copyValue(value); }
VelPoint2F* VelEvent::setData(const VelPoint2F& value) { return copyValue(value); }
VelPoint3F* VelEvent::setData(const VelPoint3F& value) { return copyValue(value); }
VelColor1F* VelEvent::setData(const VelColor1F& value) { return cloneColor(value); }
VelColor2F* VelEvent::setData(const VelColor2F& value) { return cloneColor(value); }
VelColor3F* VelEvent::setData(const VelColor3F& value) { return cloneColor(value); }
VelColor4F* VelEvent::setData(const VelColor4F& value) { return cloneColor(value); }
