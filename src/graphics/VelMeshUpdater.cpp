/*
 * Every constructor fixes the updater code to 16; the base holds no mesh, so mesh() returns null.
 */
#include "graphics/VelMeshUpdater.h"

VelMeshUpdater::VelMeshUpdater() : VelUpdater(kPropertyMesh) {}

VelMeshUpdater::VelMeshUpdater(uint16_t) : VelUpdater(kPropertyMesh) {}

VelMeshUpdater::~VelMeshUpdater() = default;

VelMesh* VelMeshUpdater::mesh() const
{
    return nullptr;
}

void VelMeshUpdater::releaseMesh() {}
