// A per-part and per-element choice of what a mesh holds, built with
// everything the mesh has selected. It keeps its own counts, so it never
// needs the mesh again (it does not retain it).
#pragma once

#include <cstdint>
#include <memory>

class VelMesh;

struct VelMeshPartSelection {
    // Null gives an all-zero selection.
    explicit VelMeshPartSelection(VelMesh* mesh);
    ~VelMeshPartSelection();
    VelMeshPartSelection(const VelMeshPartSelection&) = delete;
    VelMeshPartSelection& operator=(const VelMeshPartSelection&) = delete;

    VelMesh* mesh = nullptr;
    uint8_t name = 0;
    uint8_t vertices = 0;
    uint8_t triangles = 0;
    uint8_t vertexNormals = 0;
    uint8_t faceNormals = 0;
    uint8_t vertexColors = 0;
    // One array of per-component choices per colour layer.
    std::unique_ptr<std::unique_ptr<uint8_t[]>[]> vertexColorComponents;
    uint8_t vertexColorLayersValid = 0;
    std::unique_ptr<uint8_t[]> vertexColorLayerSelection;
    std::unique_ptr<uint8_t[]> textureLayerSelection;
    uint8_t textureLayerNames = 0;
    uint8_t textureLayerIndexLists = 0;
    uint8_t textureLayerCoordinates = 0;
    uint8_t textures = 0;
    std::unique_ptr<uint8_t[]> textureSelection;
    uint8_t properties = 0;
    // The sizes of the arrays above, as built.
    uint16_t vertexColorLayerCount = 0;
    uint16_t textureLayerCount = 0;
    uint16_t textureCount = 0;
};
