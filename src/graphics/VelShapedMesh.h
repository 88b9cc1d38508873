// A modifiable mesh that blends the named shapes of its source into its
// own vertices and normals: each weighted shape adds weight x (shape -
// source). Weights only mark the mesh; the next read of an array rebuilds.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/VelModifiableMesh.h"

struct VelShapeWeight {
    VelMeshShape* shape = nullptr;  // a shape of the source, not owned
    float weight = 0.0f;
};

class VelShapedMesh : public VelModifiableMesh {
public:
    VelShapedMesh();
    explicit VelShapedMesh(uint16_t updateFlags);
    ~VelShapedMesh() override;

    uint32_t meshKind() const override;
    // Rebuilt when marked; always the own arrays.
    VelPoint3F* vertices() override;
    VelPoint3F* vertexNormals() override;
    VelPoint3F* faceNormals() override;
    // The blend of the weighted shapes over the source.
    void rebuild(float dt) override;
    // Copies the source's vertices and normals (bits 1, 4, 8) into own
    // arrays of the source's length; does not mark.
    void restore(uint16_t flags) override;
    // Also forgets every weight.
    int32_t setSourceMesh(VelMesh* mesh) override;

    // The entry's index; -1 without a name or source; -2 when the source
    // has no such shape.
    int32_t setShapeWeight(const char* name, float weight);
    int32_t setShapeWeightByHash(uint32_t hash, float weight);
    // Marks even when unchanged; ignored beyond the list.
    void setShapeWeightAt(uint32_t index, float weight);
    VelShapeWeight* shapeWeightEntry(const char* name);
    VelShapeWeight* shapeWeightEntryByHash(uint32_t hash);
    int32_t shapeWeightIndex(const char* name) const;
    VelShapeWeight* shapeWeightAt(uint32_t index);
    uint32_t shapeWeightCount() const { return uint32_t(weights_.size()); }
    // Does not mark.
    void clearShapeWeights() { weights_.clear(); }

private:
    // One of the three blended arrays: its update bit, the own storage
    // and the source's getters.
    struct BlendPart {
        uint16_t bit;
        uint32_t shapePart;
        std::unique_ptr<VelPoint3F[]>* own;
        uint32_t* ownCount;
        VelPoint3F* (VelMesh::*sourceArray)();
        uint32_t (VelMesh::*sourceCount)() const;
    };
    std::array<BlendPart, 3> blendParts();
    // Stores a weight for the entry at index: its index.
    int32_t storeWeight(size_t index, float weight);

    std::vector<VelShapeWeight> weights_;
};
