/*
 * Sets each selection flag from what the mesh holds now and fills every per-element array with
 * ones, so a new selection picks everything. When an array cannot be allocated, the matching flag
 * or count is cleared so that no reader indexes a missing array.
 */
#include "graphics/VelMeshPartSelection.h"

#include <algorithm>
#include <new>

#include "core/VelPropertyMap.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelMeshVertexColorsLayer.h"

namespace {

// Returns null when allocation fails.
std::unique_ptr<uint8_t[]> ones(size_t count)
{
    std::unique_ptr<uint8_t[]> array(new (std::nothrow) uint8_t[count]);
    if (array)
        std::fill_n(array.get(), count, uint8_t(1));
    return array;
}

}  // namespace

VelMeshPartSelection::VelMeshPartSelection(VelMesh* from) : mesh(from)
{
    if (!mesh)
        return;
    name = mesh->name() && !mesh->name()->empty();
    vertices = mesh->vertexCount() && mesh->vertices();
    triangles = mesh->triangleCount() && mesh->triangles();
    vertexNormals = mesh->vertexNormalCount() && mesh->vertexNormals();
    faceNormals = mesh->faceNormalCount() && mesh->faceNormals();

    const uint16_t layers = mesh->vertexColorLayerCount();
    // vertexColors stays 1 only if every layer exists and has at least one component; the loop
    // stops at the first layer that fails.
    vertexColors = layers > 0;
    for (uint16_t i = 0; vertexColors && i < layers; ++i) {
        const VelMeshVertexColorsLayer* layer = mesh->vertexColorLayer(i);
        vertexColors = layer && layer->components() > 0;
    }
    if (vertexColors) {
        vertexColorComponents.reset(new (std::nothrow) std::unique_ptr<uint8_t[]>[layers]);
        for (uint16_t i = 0; vertexColorComponents && i < layers; ++i) {
            vertexColorComponents[i] = ones(mesh->vertexColorLayer(i)->components());
            // If one component array fails, all of them are discarded and vertexColors is cleared.
            if (!vertexColorComponents[i])
                vertexColorComponents.reset();
        }
        if (!vertexColorComponents)
            vertexColors = 0;
    }
    if (layers > 0) {
        vertexColorLayerSelection = ones(layers);
        vertexColorLayersValid = vertexColorLayerSelection != nullptr;
        vertexColorLayerCount = layers;
    } else {
        // With no layers there is nothing to select, which counts as valid.
        vertexColorLayersValid = 1;
    }

    const uint16_t textureLayers = mesh->textureLayerCount();
    if (textureLayers > 0) {
        // The array starts zero-filled. A layer is chosen when it has a name, a texture index list
        // or coordinates, and the three flags are ORed over all layers.
        textureLayerSelection.reset(new (std::nothrow) uint8_t[textureLayers]());
        // If the array fails to allocate, the count stays 0 but the three flags are still
        // gathered.
        textureLayerCount = textureLayerSelection ? textureLayers : 0;
        for (uint16_t i = 0; i < textureLayers; ++i) {
            const VelMeshTextureLayer* layer = mesh->textureLayer(i);
            const bool named = layer && layer->name();
            const bool listed = layer && layer->texIndexCount() > 0;
            const bool coords = layer && layer->uvCount() > 0;
            textureLayerNames |= named;
            textureLayerIndexLists |= listed;
            textureLayerCoordinates |= coords;
            if (textureLayerSelection)
                textureLayerSelection[i] = named || listed || coords;
        }
    }

    textures = mesh->textureCount() > 0 && mesh->textures();
    if (textures) {
        textureSelection = ones(mesh->textureCount());
        // If the selection array fails to allocate, textures is cleared and textureCount stays 0.
        textures = textureSelection != nullptr;
        textureCount = textures ? mesh->textureCount() : 0;
    }
    const VelPropertyMap* map = mesh->properties();
    properties = map && map->count() > 0;
}

VelMeshPartSelection::~VelMeshPartSelection() = default;
