// Owning handle for engine objects: retains on copy, applies the
// release-and-delete rule on reset or destruction.
#pragma once

#include <utility>

#include "core/VelObject.h"

template <typename T>
class VelRef {
public:
    VelRef() = default;
    // Takes over a reference the caller already holds (a fresh object).
    static VelRef adopt(T* object) { VelRef r; r.ptr_ = object; return r; }
    // Retains the object.
    explicit VelRef(T* object) : ptr_(velRetain(object)) {}
    VelRef(const VelRef& other) : ptr_(velRetain(other.ptr_)) {}
    VelRef(VelRef&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    ~VelRef() { reset(); }

    VelRef& operator=(const VelRef& other)
    {
        if (this != &other) {
            T* old = ptr_;
            ptr_ = velRetain(other.ptr_);
            velRelease(old);
        }
        return *this;
    }
    VelRef& operator=(VelRef&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(ptr_, std::exchange(other.ptr_, nullptr));
            velRelease(old);
        }
        return *this;
    }

    // Retains the new object before releasing the old, so self-assignment is safe.
    void set(T* object)
    {
        T* old = ptr_;
        ptr_ = velRetain(object);
        velRelease(old);
    }
    void reset() { velRelease(std::exchange(ptr_, nullptr)); }
    // Gives up the reference without releasing it.
    T* detach() { return std::exchange(ptr_, nullptr); }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }

private:
    T* ptr_ = nullptr;
};
