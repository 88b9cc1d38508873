// Plays a mesh animation: at each key change it picks the mesh of the
// key's frame id from a mesh framer and hands it to its targets (code 16
// by default; the value is the mesh itself). Holds its framer and the mesh
// it delivered last, each by one reference.
#pragma once

#include <cstdint>

#include "anim/VelFrameAnimUpdater.h"

class VelMesh;
class VelMeshAnimFramer;

class VelMeshFrameAnimUpdater : public VelFrameAnimUpdater {
public:
    static constexpr uint16_t kPropertyMesh = 16;

    VelMeshFrameAnimUpdater();
    explicit VelMeshFrameAnimUpdater(uint16_t propertyId);
    ~VelMeshFrameAnimUpdater() override;

    // 0 inside a key (nothing delivered); else the controller's code, the
    // mesh switched to the current key's frame.
    int32_t advance(float dt) override;
    // Rewinds, switches to the first key's mesh and delivers it.
    void reset() override;
    const void* value() const override { return currentMesh_; }
    void setValueFromKey(uint32_t keyIndex) override;
    virtual VelMesh* mesh() const { return currentMesh_; }
    virtual void releaseMesh();

    // 1 when it already is the framer; else swaps (retaining): 0.
    int32_t setFramer(VelMeshAnimFramer* framer);
    // A new empty framer: 0, or -1 without memory.
    int32_t createFramer();
    void releaseFramer();
    VelMeshAnimFramer* framer() const { return framer_; }
    void releaseAll();
    VelMeshFrameAnimUpdater* retain();

private:
    void switchTo(VelMesh* mesh);

    VelMeshAnimFramer* framer_ = nullptr;
    VelMesh* currentMesh_ = nullptr;
};
