// A layered render queue for 3-D objects: the update appends each visible
// object to the layer its layer byte names, each layer is sorted by order
// or by distance from the camera's near plane, and the layers draw in
// index order, each object alone with its own world matrix.
#pragma once

#include <cstdint>
#include <memory>

#include "core/VelObject.h"
#include "scene/VelRenderLayer.h"

class VelObject3D;

class VelObjectRenderingManager : public VelObject {
public:
    VelObjectRenderingManager() : VelObjectRenderingManager(1) {}
    // 0 layers is taken as 1.
    explicit VelObjectRenderingManager(uint8_t layerCount);
    ~VelObjectRenderingManager() override;

    uint8_t layerCount() const { return layerCount_; }
    // Null past the last layer.
    VelRenderLayer* layer(uint32_t index) const;
    // Retained into the object's layer; a layer byte past the last layer
    // goes to the last layer.
    void addToLayer(VelObject3D* object);
    void addToLayerRecord(VelRenderLayer* layer, VelObject3D* object);

    static void setSortMode(VelRenderLayer* layer, bool byDepth, bool descending, bool once);
    // Camera-depth layers drop objects only the queue holds and take
    // their depths from the current camera's near plane (kept as they are
    // without a view frustum).
    void sortLayer(VelRenderLayer* layer);
    void sortAll();
    // Draws each object still held elsewhere; drops the others.
    void renderLayer(VelRenderLayer* layer);
    void renderAll();
    // Releases the queued objects; the layers keep their capacity.
    void clearLayer(VelRenderLayer* layer);
    void clearAll();

    VelObjectRenderingManager* retain() { VelObject::retain(); return this; }

private:
    std::unique_ptr<VelRenderLayer[]> layers_;
    uint8_t layerCount_ = 0;
};
