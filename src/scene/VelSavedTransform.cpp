/*
 * Each part lives in its own owned entry, and clone copies only the entries that are present.
 */
#include "scene/VelSavedTransform.h"

#include <new>

void VelSavedTransform::assign(std::unique_ptr<VelPoint3F>& entry, const VelPoint3F* p)
{
    if (!p) {
        entry.reset();
        return;
    }
    if (!entry)
        entry.reset(new (std::nothrow) VelPoint3F);
    // Allocation can fail, and the part then stays absent.
    if (entry)
        entry->set(*p);
}

VelSavedTransform* VelSavedTransform::clone() const
{
    auto* copy = new (std::nothrow) VelSavedTransform;
    if (!copy)
        return nullptr;
    copy->setPosition(position_.get());
    copy->setRotation(rotation_.get());
    copy->setScale(scale_.get());
    return copy;
}
