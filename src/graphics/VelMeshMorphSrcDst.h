// A mesh that blends a source mesh towards a target by a fraction its own
// progress moves: vertices, normals, vertex colours, texture coordinates
// and spheres, as the update flags select. Whatever it does not blend
// (triangles, textures, shapes, mismatched parts) is read from the nearer
// of the two, the base mesh.
#pragma once

#include <cstdint>

#include "graphics/VelMutableMesh.h"

class VelProgress;

class VelMeshMorphSrcDst : public VelMutableMesh {
public:
    // A default progress: one second, one loop.
    VelMeshMorphSrcDst();
    explicit VelMeshMorphSrcDst(uint16_t updateFlags);
    ~VelMeshMorphSrcDst() override;

    // Advances the progress by dt and blends: 1 when something changed, 0
    // when the progress did not move or nothing was marked.
    int8_t refreshGeometry(float dt = 0.0f) override;

    // 0 when unchanged; else retains the new mesh and marks: 1.
    int32_t setSource(VelMesh* mesh);
    int32_t setTarget(VelMesh* mesh);
    VelMesh* source() const { return source_; }
    VelMesh* target() const { return target_; }
    VelMesh* baseMesh() const { return baseMesh_; }
    // A new default progress: 1, or -1 without memory.
    int32_t resetProgress();
    // 0 without a progress; releases it: 1.
    int8_t releaseProgress();
    // Marks the mesh: the caller is about to configure the progress.
    VelProgress* progress();
    VelProgress* peekProgress() const { return progress_; }
    VelMeshMorphSrcDst* retain();

protected:
    VelMesh* overlaidMesh() const override;

private:
    void blendPoints(uint32_t bit, float f);
    void blendColorLayers(float f);
    void blendTextureLayers(float f);
    void blendSpheres(float f);

    VelMesh* source_ = nullptr;
    VelMesh* target_ = nullptr;
    VelMesh* baseMesh_ = nullptr;
    VelProgress* progress_ = nullptr;
};
