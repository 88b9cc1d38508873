// One frame of a mesh animation: a mesh, retained. The mesh frame-anim
// updater switches a 3-D object's mesh from frame to frame.
#pragma once

#include <cstdint>
#include <string>

#include "anim/VelAnimFrame.h"

class VelMesh;

class VelMeshAnimFrame : public VelAnimFrame {
public:
    VelMeshAnimFrame();
    // Releases the mesh.
    ~VelMeshAnimFrame() override;

    VelMesh* mesh() const { return mesh_; }
    // Retains the new mesh, releases the old one (null allowed).
    void setMesh(VelMesh* mesh);
    // Loads or shares the mesh file (mesh flags 0): 0; -1 null path; -2 failed.
    int32_t loadMesh(const char* path, uint8_t shareMode);
    // The "mesh_name" the frame was read with; empty when set by code.
    const std::string& meshName() const { return meshName_; }
    void setMeshName(const char* name) { meshName_ = name ? name : ""; }

private:
    VelMesh* mesh_ = nullptr;
    std::string meshName_;
};
