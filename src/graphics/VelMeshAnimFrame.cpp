/*
 * Holds one retained mesh per frame. Setting or loading a mesh releases the old one and empties
 * the stored name, which the caller of loadMesh sets again after a successful load.
 */
#include "graphics/VelMeshAnimFrame.h"

#include "graphics/VelMesh.h"

VelMeshAnimFrame::VelMeshAnimFrame() = default;

VelMeshAnimFrame::~VelMeshAnimFrame()
{
    velRelease(mesh_);
}

void VelMeshAnimFrame::setMesh(VelMesh* mesh)
{
    if (mesh == mesh_)
        return;
    VelMesh* old = mesh_;
    mesh_ = velRetain(mesh);
    velRelease(old);
    meshName_.clear();
}

int32_t VelMeshAnimFrame::loadMesh(const char* path, uint8_t shareMode)
{
    if (!path)
        return -1;
    velRelease(mesh_);
    mesh_ = nullptr;
    meshName_.clear();
    return VelMesh::createFromFile(path, &mesh_, shareMode, 0) < 0 ? -2 : 0;
}
