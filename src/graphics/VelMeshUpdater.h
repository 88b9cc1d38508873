// Base of the updaters that run a mesh of their own (the morphed-mesh
// updater): always code 16, with the mesh they drive.
#pragma once

#include <cstdint>

#include "app/VelUpdater.h"

class VelMesh;

class VelMeshUpdater : public VelUpdater {
public:
    static constexpr uint16_t kPropertyMesh = 16;

    VelMeshUpdater();
    // The code stays 16 whatever is given.
    explicit VelMeshUpdater(uint16_t propertyId);
    ~VelMeshUpdater() override;

    virtual VelMesh* mesh() const;
    virtual void releaseMesh();
};
