// Runs a morphing mesh one step per frame. It never finishes by itself:
// after the morph ends each step reports nothing changed.
#pragma once

#include <cstdint>

#include "graphics/VelMeshUpdater.h"

class VelMeshMorphSrcDst;

class VelMorphedMeshUpdater : public VelMeshUpdater {
public:
    // Creates its morph mesh with the update flags (none without memory).
    VelMorphedMeshUpdater();
    explicit VelMorphedMeshUpdater(uint16_t updateFlags);
    ~VelMorphedMeshUpdater() override;

    // 1 without a morph mesh, else the morph step's result.
    int32_t advance(float dt) override;
    VelMesh* mesh() const override;
    void releaseMesh() override;
    // 1 when a morph mesh exists; 0 after making one; -1 without memory.
    int32_t createMorphMesh(uint16_t updateFlags);
    VelMeshMorphSrcDst* morphMesh() const { return morphMesh_; }
    VelMorphedMeshUpdater* retain();

private:
    VelMeshMorphSrcDst* morphMesh_ = nullptr;
};
