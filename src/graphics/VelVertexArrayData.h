// Geometry ready for GL client arrays: up to four attribute arrays
// (vertices, normals, colours, texture coordinates) and one index list,
// drawn with glDrawElements. Built by code (glyph quads) or read from
// "VELVAD" files (vector images), and written back to that format.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "graphics/VelGraphicData.h"
#include "graphics/VelVertexAttribArray.h"

struct cJSON;
struct VelPoint2F;

class VelVertexArrayData : public VelGraphicData {
public:
    enum Slot : uint32_t {
        SlotVertices = 0,
        SlotNormals = 1,
        SlotColors = 2,
        SlotTexCoords = 3,
    };
    static constexpr uint32_t kSlotCount = 4;
    // Masks of the client-array operations, one bit per slot.
    enum Mask : uint32_t {
        MaskVertices = 1,
        MaskNormals = 2,
        MaskColors = 4,
        MaskTexCoords = 8,
    };

    // Marked as needing an update, with no arrays and no indices.
    VelVertexArrayData();
    ~VelVertexArrayData() override;

    int32_t typeId() const override;
    // A new object in the file format, with the "vel_info" header when asked.
    virtual cJSON* toJSON(bool withHeader) const;
    // -1 for null. Attributes with bad sizes or types are left absent;
    // -5 when an index lies beyond a present array (everything is then
    // cleared); else 0.
    virtual int8_t fromJSON(const cJSON* root);

    bool needsUpdate() const { return flags_ & 1; }
    void markNeedsUpdate() { flags_ |= 1; }
    void clearNeedsUpdate() { flags_ &= uint8_t(~1); }

    // Replaces the slot's array with count zeroed vertices of numCoords
    // values of the type; the count becomes the value count. Counts are
    // kept even when no storage could be made. 0; -1 for a slot above 3.
    int32_t setAttribArray(uint32_t slot, int32_t numCoords, uint32_t type, int32_t count);
    // Null for an absent array or a slot above 3.
    VelVertexAttribArray* attribArray(uint32_t slot) const;
    void* attribData(uint32_t slot) const;
    bool hasArray(uint32_t slot) const { return attribArray(slot) != nullptr; }
    void removeAttribArray(uint32_t slot);
    void clearArrays();
    // The vertex count of the array set last.
    uint32_t valueCount() const { return valueCount_; }

    // Replaces the index list with count zeroed entries of the type: 0.
    int32_t setIndices(uint32_t primitiveType, uint32_t count, uint32_t type);
    void clearIndices();
    uint32_t primitiveType() const { return primitiveType_; }
    uint32_t indexCount() const { return indexCount_; }
    uint32_t indexType() const { return indexType_; }
    void* indices() const { return indices_.get(); }
    // Index entry i by the index type.
    uint32_t indexAt(uint32_t i) const;

    // GL client arrays, for arrays with storage only.
    void enableClientArraysMasked(uint32_t mask) const;
    void disableClientArrays(uint32_t mask) const;
    void enableClientArrays() const;
    // Nothing without index storage.
    void drawElements() const;

    // Smallest and largest x and y of 2-float vertices: 0; -1 (given
    // points set to (0, 0)) without such vertices; -1 for two null points.
    int32_t bounds2D(VelPoint2F* min, VelPoint2F* max) const;

    // -1 null path, -2 unreadable, -3 empty, -4 not JSON, else fromJSON's result.
    int8_t loadFromFile(const char* path);
    // -1 null path, -2 cannot open, -3 write failed, 0.
    int8_t saveToFile(const char* path, bool formatted);
    VelVertexArrayData* retain();

private:
    // True when every index lies below the vertex count of every present array.
    bool indicesInRange() const;

    uint8_t flags_ = 1;
    std::array<std::unique_ptr<VelVertexAttribArray>, kSlotCount> arrays_;
    uint32_t valueCount_ = 0;
    uint32_t primitiveType_ = 0;
    uint32_t indexCount_ = 0;
    uint32_t indexType_ = 0;
    std::unique_ptr<uint8_t[]> indices_;
};
