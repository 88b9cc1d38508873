// The meshes of a mesh animation by frame id, read from and written to
// "VELMFR" files: each item names a mesh file in data/meshes/, loaded or
// shared through the mesh container.
#pragma once

#include <cstdint>

#include "anim/VelAnimFramer.h"

struct cJSON;
class VelMesh;
class VelMeshAnimFrame;

class VelMeshAnimFramer : public VelAnimFramer {
public:
    static constexpr uint32_t kMaxFrameId = 65535;

    VelMeshAnimFramer();
    explicit VelMeshAnimFramer(uint32_t count);
    ~VelMeshAnimFramer() override;

    void reset() override;
    // -1 when the base refuses; -2 without memory; 0 with a new frame.
    int32_t createFrame(VelAnimFrame** out) override;
    // The base ensureFrame when not 0; else a new frame in the empty slot:
    // 0, or -2 without memory.
    int32_t ensureMeshFrame(uint32_t index);
    VelMeshAnimFrame* meshFrameAt(uint32_t index);
    // Null beyond the frames or for an empty slot.
    VelMesh* frameMesh(uint32_t index);

    cJSON* toJSON() const;
    // 0; -1 null path; -2 cannot open; -3 write failed.
    int8_t saveToFile(const char* path, bool formatted) const;
    // -1 for null, else 0; a mesh that fails leaves its frame empty.
    int8_t fromJSON(const cJSON* root);
    // -1 null path, -2 unreadable, -3 empty, -4 not JSON, else fromJSON's.
    int8_t loadFromFile(const char* path);
    // -1 null path or out; -2 *out set; -3 no memory; -4 the load failed;
    // 0 with the framer in *out.
    static int32_t createFromFile(const char* path, VelMeshAnimFramer** out);
    VelMeshAnimFramer* retain();
};
