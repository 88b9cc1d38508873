// One named morph target of a mesh: vertices, vertex normals and face
// normals to blend towards. Each array carries its own count, so a shape
// read from a file or kept across a change of its mesh is never indexed
// past its end.
#pragma once

#include <cstdint>
#include <memory>

#include "io/VelId.h"
#include "math/VelPoint.h"

struct VelMeshShape {
    enum Part : uint32_t {
        PartVertices = 0,
        PartVertexNormals = 1,
        PartFaceNormals = 2,
    };
    static constexpr uint32_t kPartCount = 3;

    // The name text, or null when unnamed.
    const char* name() const { return id ? id->name().c_str() : nullptr; }
    // The name's djb2 hash; 0 when unnamed.
    uint32_t hash() const { return id ? id->hash() : 0; }
    // Null or empty text deletes the name.
    void setName(const char* text);
    // Frees the name and the three arrays.
    void destroy();

    VelPoint3F* vertices() const { return arrays[PartVertices].get(); }
    VelPoint3F* vertexNormals() const { return arrays[PartVertexNormals].get(); }
    VelPoint3F* faceNormals() const { return arrays[PartFaceNormals].get(); }
    uint32_t vertexCount() const { return counts[PartVertices]; }
    uint32_t vertexNormalCount() const { return counts[PartVertexNormals]; }
    uint32_t faceNormalCount() const { return counts[PartFaceNormals]; }
    // count zeroed points (count 0 frees); false when memory runs out.
    bool alloc(uint32_t part, uint32_t count);

    std::unique_ptr<VelId> id;
    std::unique_ptr<VelPoint3F[]> arrays[kPartCount];
    uint32_t counts[kPartCount] = {};
};
