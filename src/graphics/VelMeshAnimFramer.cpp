/*
 * Reads and writes an animation's mesh frame list as JSON. fromJSON clears the frames, reserves
 * room up to the largest valid frame_id, then creates a mesh frame for each item and loads its
 * mesh by mesh_name. toJSON writes each existing frame back as frame_id and mesh_name, and
 * saveToFile passes the document to writeJSONFile. Slots come from the base framer and are filled
 * with VelMeshAnimFrame objects, which meshFrameAt casts back to.
 */
#include "graphics/VelMeshAnimFramer.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <new>
#include <string>

#include "graphics/VelJSONFileWriter.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshAnimFrame.h"
#include "io/VelFilePath.h"
#include "io/VelJSON.h"

namespace {

// The frame id of an item when it is a number in 0..65535, else -1.
int32_t frameId(const cJSON* item)
{
    const cJSON* id = cJSON_GetObjectItem(item, "frame_id");
    // The !(x >= 0) test also rejects NaN. Fractional ids are truncated, so 2.7 gives frame 2.
    if (!cJSON_IsNumber(id) || !(id->valuedouble >= 0) || id->valuedouble > VelMeshAnimFramer::kMaxFrameId)
        return -1;
    return int32_t(id->valuedouble);
}

// The name a frame writes: the one it was read by, else the mesh's name
// without ".vms"; "-" without a name or mesh.
std::string frameMeshName(const VelMeshAnimFrame* frame)
{
    if (!frame->mesh())
        return "-";
    if (!frame->meshName().empty())
        return frame->meshName();
    const std::string stem = frame->mesh()->fileStem();
    return stem.empty() ? "-" : stem;
}

}  // namespace

VelMeshAnimFramer::VelMeshAnimFramer() = default;

VelMeshAnimFramer::VelMeshAnimFramer(uint32_t count) : VelAnimFramer(count) {}

VelMeshAnimFramer::~VelMeshAnimFramer()
{
    clearFrames();
}

VelMeshAnimFramer* VelMeshAnimFramer::retain()
{
    VelObject::retain();
    return this;
}

void VelMeshAnimFramer::reset()
{
    clearFrames();
}

int32_t VelMeshAnimFramer::createFrame(VelAnimFrame** out)
{
    // Any nonzero answer from the base check becomes -1. On 0 the slot gets a mesh frame.
    if (VelAnimFramer::createFrame(out) != 0)
        return -1;
    *out = new (std::nothrow) VelMeshAnimFrame;
    return *out ? 0 : -2;
}

int32_t VelMeshAnimFramer::ensureMeshFrame(uint32_t index)
{
    const int32_t r = ensureFrame(index);
    if (r != 0)
        return r;
    // Nonzero answers from ensureFrame pass through unchanged. On 0 the slot is filled with a new
    // mesh frame, or -2 is returned if memory runs out.
    VelAnimFrame** slot = slotAt(index);
    *slot = new (std::nothrow) VelMeshAnimFrame;
    return *slot ? 0 : -2;
}

VelMeshAnimFrame* VelMeshAnimFramer::meshFrameAt(uint32_t index)
{
    return static_cast<VelMeshAnimFrame*>(frameAt(index));
}

VelMesh* VelMeshAnimFramer::frameMesh(uint32_t index)
{
    const VelMeshAnimFrame* frame = meshFrameAt(index);
    return frame ? frame->mesh() : nullptr;
}

cJSON* VelMeshAnimFramer::toJSON() const
{
    cJSON* json = cJSON_CreateObject();
    if (!json)
        return nullptr;
    jsonSetDataType(json, "VELMFR");
    jsonSetVersion(json, "2.0");
    auto* self = const_cast<VelMeshAnimFramer*>(this);
    cJSON* frames = cJSON_AddArrayToObject(json, "mesh_anim_frames");
    for (uint32_t i = 0; frames && i < frameCount(); ++i) {
        const VelMeshAnimFrame* frame = self->meshFrameAt(i);
        // Empty slots are skipped, so the written ids equal the slot indices and may have gaps.
        if (!frame)
            continue;
        cJSON* item = cJSON_CreateObject();
        cJSON_AddNumberToObject(item, "frame_id", i);
        cJSON_AddStringToObject(item, "mesh_name", frameMeshName(frame).c_str());
        cJSON_AddItemToArray(frames, item);
    }
    return json;
}

int8_t VelMeshAnimFramer::saveToFile(const char* path, bool formatted) const
{
    if (!path)
        return -1;
    cJSON* json = toJSON();
    const int32_t result = writeJSONFile(json, path, formatted);
    cJSON_Delete(json);
    // The writer's -1 (null document or failed printing) becomes -3, so -1 here means only a null
    // path.
    return int8_t(result == -1 ? -3 : result);
}

int8_t VelMeshAnimFramer::fromJSON(const cJSON* root)
{
    if (!root)
        return -1;
    clearFrames();
    const cJSON* frames = cJSON_GetObjectItem(root, "mesh_anim_frames");
    // A missing, non-array or empty list is not an error. The framer stays empty and 0 is
    // returned.
    if (!cJSON_IsArray(frames) || !frames->child)
        return 0;
    int32_t largest = -1;
    for (const cJSON* item = frames->child; item; item = item->next)
        largest = std::max(largest, frameId(item));
    // One reservation covers the largest id: ids 0, 5 and 3 reserve 6 slots. With no valid id,
    // largest stays -1 and one slot is reserved.
    if (reserveFrames(uint32_t(std::max(largest, 0)) + 1) < 0)
        return 0;
    for (const cJSON* item = frames->child; item; item = item->next) {
        const int32_t id = frameId(item);
        const cJSON* name = cJSON_GetObjectItem(item, "mesh_name");
        if (id < 0 || !cJSON_IsString(name) || ensureMeshFrame(uint32_t(id)) < 0)
            continue;
        // Each mesh is found by name under data/meshes/ with the "vms" extension and is loaded in
        // share mode 1.
        const std::string path = buildFilePath("vms", {dataDirectory, "data/meshes/", name->valuestring});
        VelMeshAnimFrame* frame = meshFrameAt(uint32_t(id));
        // The name is kept only when the mesh loads. A frame whose load failed has no mesh, and
        // toJSON writes "-" for it.
        if (frame->loadMesh(path.c_str(), 1) == 0)
            frame->setMeshName(name->valuestring);
    }
    return 0;
}

int8_t VelMeshAnimFramer::loadFromFile(const char* path)
{
    cJSON* json = nullptr;
    const int32_t loaded = jsonLoadFile(path, &json);
    if (loaded != 0)
        return int8_t(loaded);
    const int8_t result = fromJSON(json);
    cJSON_Delete(json);
    return result;
}

int32_t VelMeshAnimFramer::createFromFile(const char* path, VelMeshAnimFramer** out)
{
    if (!path || !out)
        return -1;
    // *out must be null, so an existing framer is never overwritten.
    if (*out)
        return -2;
    auto* framer = new (std::nothrow) VelMeshAnimFramer;
    if (!framer)
        return -3;
    if (framer->loadFromFile(path) != 0) {
        // On failure the new framer is released and *out is left unchanged.
        velRelease(framer);
        return -4;
    }
    *out = framer;
    return 0;
}
