/*
 * Keeps per-layer lists of retained 3-D objects and runs them through sorting, drawing and
 * release. addToLayer puts each object into a layer and takes one reference for the entry.
 * sortLayer and renderLayer walk a layer in place, and on camera-depth layers and at draw time
 * they drop entries whose only remaining holder is the queue. clearLayer and the destructor give
 * back every remaining reference.
 */
#include "scene/VelObjectRenderingManager.h"

#include <algorithm>
#include <new>

#include "math/VelFrustum.h"
#include "scene/VelCamera.h"
#include "scene/VelObject3D.h"

VelObjectRenderingManager::VelObjectRenderingManager(uint8_t layerCount)
{
    const uint8_t count = layerCount ? layerCount : 1;
    // The allocation is nothrow, so a failure leaves layerCount_ at 0 and every per-layer method
    // then does nothing.
    layers_.reset(new (std::nothrow) VelRenderLayer[count]);
    layerCount_ = layers_ ? count : 0;
}

VelObjectRenderingManager::~VelObjectRenderingManager()
{
    // Every queued reference is released here, before the layers array itself is freed.
    clearAll();
}

VelRenderLayer* VelObjectRenderingManager::layer(uint32_t index) const
{
    return index < layerCount_ ? &layers_[index] : nullptr;
}

void VelObjectRenderingManager::addToLayer(VelObject3D* object)
{
    if (!object || layerCount_ == 0)
        return;
    // With 3 layers, a layer byte of 7 gives min(7, 2) = 2. The zero check above keeps layerCount_
    // - 1u from wrapping.
    const uint32_t index = std::min<uint32_t>(object->layer(), layerCount_ - 1u);
    addToLayerRecord(&layers_[index], object);
}

void VelObjectRenderingManager::addToLayerRecord(VelRenderLayer* layer, VelObject3D* object)
{
    if (layer && object)
        layer->objects.push_back(object->retain());
}

void VelObjectRenderingManager::setSortMode(VelRenderLayer* layer, bool byDepth, bool descending, bool once)
{
    if (!layer)
        return;
    // The once bit is set or cleared outright, so each call fully replaces the previous once
    // choice.
    layer->flags = once ? uint8_t(layer->flags | VelRenderLayer::FlagSortOnce)
                        : uint8_t(layer->flags & ~VelRenderLayer::FlagSortOnce);
    // Both mode bits are cleared first, so a bit left over from an earlier mode cannot survive
    // into the new one.
    layer->flags &= uint8_t(~(VelRenderLayer::FlagByDepth | VelRenderLayer::FlagDescending));
    if (byDepth)
        layer->flags |= VelRenderLayer::FlagByDepth;
    if (descending)
        layer->flags |= VelRenderLayer::FlagDescending;
    // The comparator is one of four, chosen from the two choices: depth or order, and ascending or
    // descending.
    if (byDepth)
        layer->compare = descending ? VelObject3D::compareDepthDescending : VelObject3D::compareDepthAscending;
    else
        layer->compare = descending ? VelObject3D::compareOrderDescending : VelObject3D::compareOrderAscending;
}

void VelObjectRenderingManager::sortLayer(VelRenderLayer* layer)
{
    if (!layer || !layer->isSortEnabled())
        return;
    const uint8_t cameraDepth = VelRenderLayer::FlagByDepth | VelRenderLayer::FlagCameraDepth;
    // Both FlagByDepth and FlagCameraDepth must be set; depth alone sorts on depths set by other
    // code.
    if ((layer->flags & cameraDepth) == cameraDepth) {
        VelCamera* camera = VelCamera::current();
        const VelFrustum* frustum = camera ? camera->viewFrustum() : nullptr;
        auto& objects = layer->objects;
        size_t kept = 0;
        for (VelObject3D* object : objects) {
            if (object->retainCount() < 2) {
                velRelease(object);
                continue;
            }
            if (frustum)
                object->setDepth(frustum->objectDistance(object->matrix(), VelFrustum::Near));
            // The entries are compacted in place; kept never passes the read position, so no
            // survivor is overwritten before it is read.
            objects[kept++] = object;
        }
        objects.resize(kept);
    }
    // A layer with no comparator set sorts by ascending order.
    const VelRenderLayer::Compare compare = layer->compare ? layer->compare : VelObject3D::compareOrderAscending;
    std::sort(layer->objects.begin(), layer->objects.end(), compare);
    // Clearing FlagSort makes later sortAll calls skip this layer until sorting is enabled again.
    if (layer->flags & VelRenderLayer::FlagSortOnce)
        layer->flags &= uint8_t(~VelRenderLayer::FlagSort);
}

void VelObjectRenderingManager::sortAll()
{
    for (uint32_t i = 0; i < layerCount_; ++i)
        sortLayer(&layers_[i]);
}

void VelObjectRenderingManager::renderLayer(VelRenderLayer* layer)
{
    if (!layer)
        return;
    auto& objects = layer->objects;
    size_t kept = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        VelObject3D* object = objects[i];
        if (object->retainCount() < 2) {
            // The queue held the last reference, so releasing it here may destroy the object, and
            // its entry is not copied forward.
            velRelease(object);
            continue;
        }
        object->render();
        // Survivors keep their relative order, so the order the last sort gave is preserved for
        // the next frame.
        objects[kept++] = object;
    }
    objects.resize(kept);
}

void VelObjectRenderingManager::renderAll()
{
    for (uint32_t i = 0; i < layerCount_; ++i)
        renderLayer(&layers_[i]);
}

void VelObjectRenderingManager::clearLayer(VelRenderLayer* layer)
{
    if (!layer)
        return;
    for (VelObject3D* object : layer->objects)
        velRelease(object);
    // The entries are cleared only after each one has been released, so no reference is lost.
    layer->objects.clear();
}

void VelObjectRenderingManager::clearAll()
{
    for (uint32_t i = 0; i < layerCount_; ++i)
        clearLayer(&layers_[i]);
}
