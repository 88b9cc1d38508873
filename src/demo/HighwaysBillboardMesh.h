// The roadside flares: one camera-facing textured quad per vertex of a
// source mesh (the light positions), coloured from a random base colour
// per light, with three flicker slots that each dim one light for a short
// while. The corners are recomputed from the view matrix every update.
#pragma once

#include <cstdint>

#include "core/VelRef.h"
#include "graphics/VelMesh.h"
#include "math/VelPoint.h"

class VelGLMatrix4x4;

class HighwaysBillboardMesh : public VelMesh {
public:
    static constexpr int kFlickerSlots = 3;
    static constexpr uint32_t kSeed = 28091974;

    struct FlickerSlot {
        int32_t light = -1;  // -1: free
        float seconds = 0.0f;
    };

    HighwaysBillboardMesh(VelMesh* source, float width);
    ~HighwaysBillboardMesh() override;

    // Restarts the shared random sequence and draws every light's colour:
    // 0; -1 without a source; -2 when memory runs out (the mesh is empty).
    int32_t build();
    // Faces every quad towards the view in modelview, then runs the
    // flicker slots for dt seconds.
    void update(const VelGLMatrix4x4* modelview, float dt);
    using VelMesh::update;

    VelMesh* sourceMesh() const { return source_.get(); }
    uint32_t lightCount() const { return lights_; }
    const VelPoint3F* cornerOffsets() const { return corners_; }
    const FlickerSlot& flickerSlot(int i) const { return slots_[i]; }

private:
    // The quad of the light in its colour scaled by factor.
    void setQuadColor(uint32_t light, float factor);

    VelRef<VelMesh> source_;
    VelPoint3F corners_[4];
    float halfWidth_ = 0.0f;
    FlickerSlot slots_[kFlickerSlots];
    uint32_t lights_ = 0;
};
