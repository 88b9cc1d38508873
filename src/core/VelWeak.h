// Weak holder of an engine object through its shared weak block.
#pragma once

#include <utility>

#include "core/VelObject.h"

template <typename T>
class VelWeak {
public:
    VelWeak() = default;
    explicit VelWeak(T* object) { set(object); }
    VelWeak(const VelWeak& other) : block_(VelWeakRef::take(other.block_)) {}
    VelWeak(VelWeak&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    ~VelWeak() { VelWeakRef::drop(block_); }

    VelWeak& operator=(const VelWeak& other)
    {
        replace(other.block_);
        return *this;
    }
    VelWeak& operator=(VelWeak&& other) noexcept
    {
        if (this != &other) {
            VelWeakRef::drop(block_);
            block_ = std::exchange(other.block_, nullptr);
        }
        return *this;
    }

    // Takes the new block first, then drops the old; same block changes nothing.
    void set(T* object) { replace(object ? object->weakRef() : nullptr); }
    void reset() { VelWeakRef::drop(std::exchange(block_, nullptr)); }

    // The object, or null when it is gone (or nothing is held).
    T* get() const { return block_ ? static_cast<T*>(block_->object) : nullptr; }
    VelWeakRef* block() const { return block_; }
    bool isHolding() const { return block_ != nullptr; }

private:
    void replace(VelWeakRef* block)
    {
        if (block == block_)
            return;
        VelWeakRef::take(block);
        VelWeakRef::drop(block_);
        block_ = block;
    }

    VelWeakRef* block_ = nullptr;
};
