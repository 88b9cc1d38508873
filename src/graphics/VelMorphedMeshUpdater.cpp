/*
 * Owns one morph mesh, created in the constructor and released in the destructor; each advance
 * passes dt on to that mesh's refreshGeometry.
 */
#include "graphics/VelMorphedMeshUpdater.h"

#include <new>

#include "graphics/VelMeshMorphSrcDst.h"

VelMorphedMeshUpdater::VelMorphedMeshUpdater() : VelMorphedMeshUpdater(0) {}

VelMorphedMeshUpdater::VelMorphedMeshUpdater(uint16_t updateFlags)
{
    createMorphMesh(updateFlags);
}

VelMorphedMeshUpdater::~VelMorphedMeshUpdater()
{
    releaseMesh();
}

VelMorphedMeshUpdater* VelMorphedMeshUpdater::retain()
{
    VelObject::retain();
    return this;
}

int32_t VelMorphedMeshUpdater::advance(float dt)
{
    return morphMesh_ ? morphMesh_->refreshGeometry(dt) : 1;
}

VelMesh* VelMorphedMeshUpdater::mesh() const
{
    return morphMesh_;
}

void VelMorphedMeshUpdater::releaseMesh()
{
    // The pointer is cleared so that a second release does nothing.
    velRelease(morphMesh_);
    morphMesh_ = nullptr;
}

int32_t VelMorphedMeshUpdater::createMorphMesh(uint16_t updateFlags)
{
    // An existing mesh is kept, so the flags given in a second call are ignored.
    if (morphMesh_)
        return 1;
    morphMesh_ = new (std::nothrow) VelMeshMorphSrcDst(updateFlags);
    return morphMesh_ ? 0 : -1;
}
