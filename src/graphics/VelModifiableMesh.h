// A mutable mesh over a retained source mesh: it reads everything from the
// source until it holds its own copy of a part, and a restore copies the
// parts its update flags name from the source into its own storage. The
// shaped meshes and the demo's run-time meshes build on it.
#pragma once

#include <cstdint>

#include "graphics/VelMutableMesh.h"

class VelModifiableMesh : public VelMutableMesh {
public:
    VelModifiableMesh();
    explicit VelModifiableMesh(uint16_t updateFlags);
    // Releases the source.
    ~VelModifiableMesh() override;

    uint32_t meshKind() const override;
    VelColor4F* materialColor() const override;
    // Codes 52-54 with a source: offsets measured from the source layer's
    // coordinates (they do not accumulate while the mesh has own layers).
    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;
    // Copies the flagged parts from the source and marks the mesh.
    void restore(uint16_t flags) override;

    // 0 when mesh already is the source; else swaps (retaining), restores
    // the update flags and marks: 1.
    virtual int32_t setSourceMesh(VelMesh* mesh);
    VelMesh* sourceMesh() const { return source_; }
    void copyFromSource(uint32_t copyFlags);
    void releaseSource();
    // Clears the pointer without releasing.
    void forgetSource() { source_ = nullptr; }

protected:
    VelMesh* overlaidMesh() const override;

    VelMesh* source_ = nullptr;
};
