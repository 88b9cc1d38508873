/*
 * Default virtual behaviour and reference counting for the engine root class. The destructor nulls
 * the weak block's object before dropping its own hold, so every weak holder then reads null.
 */
#include "core/VelObject.h"

#include <new>

VelObject::~VelObject()
{
    if (weak_) {
        weak_->object = nullptr;
        VelWeakRef::drop(weak_);
        weak_ = nullptr;
    }
}

int VelObject::update(VelObject*, double)
{
    return 1;
}

void VelObject::handleMessage(VelObject*, uint32_t, uint32_t, const void*)
{
}

int VelObject::objectType() const
{
    return TypePlain;
}

std::string VelObject::description() const
{
    return std::string();
}

int32_t VelObject::release()
{
    return --retainCount_;
}

VelObject* VelObject::retain()
{
    ++retainCount_;
    return this;
}

VelWeakRef* VelObject::weakRef()
{
    if (!weak_) {
        // A failed allocation leaves weak_ null, so a later call tries again.
        weak_ = new (std::nothrow) VelWeakRef;
        if (weak_)
            weak_->object = this;
    }
    return weak_;
}

int32_t velRelease(VelObject* object)
{
    if (!object)
        return 0;
    const int32_t count = object->release();
    if (count < 1) {
        delete object;
        return 0;
    }
    return count;
}
