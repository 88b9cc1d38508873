// Root of every engine class: a reference count, a lazily created weak
// block, and the virtual operations the engine calls without knowing the
// concrete class. release() never deletes; the holder that sees the count
// fall below 1 deletes (see velRelease).
#pragma once

#include <cstdint>
#include <string>

#include "core/VelWeakRef.h"

class VelObject {
public:
    enum ObjectType : int {
        TypePlain = 0,
        TypeUpdater = 1,
        TypeObject3D = 2,
        TypeCamera = 3,
        TypeTimeLine = 4,
        TypeScene = 5,
    };

    VelObject() = default;
    virtual ~VelObject();

    VelObject(const VelObject&) = delete;
    VelObject& operator=(const VelObject&) = delete;

    // 0 not my business, 1 keep going, 2 finished for updaters; others give
    // it their own meaning.
    virtual int update(VelObject* sender, double dt);
    // The one channel for animated values and notices. Handlers return at
    // once for a null value and ignore codes they do not know.
    virtual void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value);
    virtual int objectType() const;
    virtual std::string description() const;
    // Decrements and returns the new count; never deletes.
    virtual int32_t release();

    VelObject* retain();
    int32_t retainCount() const { return retainCount_; }
    // The shared weak block, created on first use; null if allocation failed.
    VelWeakRef* weakRef();

private:
    int32_t retainCount_ = 1;
    VelWeakRef* weak_ = nullptr;
};

// The release-and-delete rule: release, and delete when the count falls
// below 1. Null is a no-op. Returns the new count (0 when deleted or null).
int32_t velRelease(VelObject* object);

// Retains and returns the object; null passes through.
template <typename T>
T* velRetain(T* object)
{
    if (object)
        object->retain();
    return object;
}
