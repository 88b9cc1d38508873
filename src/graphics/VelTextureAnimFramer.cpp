/*
 * Keeps a sparse array of texture frames indexed by frame id and converts it to and from JSON. The
 * creation overrides put VelTextureAnimFrame objects in the slots they fill, which
 * textureFrameAt's downcast relies on. The per-index setters forward to the frame in a slot and
 * ignore empty ones. Writing records each non-empty slot with its texture name, and with its
 * corners and pivot only where they differ from the defaults. Reading clears the frames and sizes
 * them to the largest id. For each entry it then loads the texture before the corners and the
 * corners before the pivot, because each step uses what the one before set.
 */
#include "graphics/VelTextureAnimFramer.h"

#include <GL/gl.h>
#include <cjson/cJSON.h>

#include <algorithm>
#include <new>
#include <string>

#include "graphics/VelJSONFileWriter.h"
#include "graphics/VelTexture.h"
#include "graphics/VelTextureAnimFrame.h"
#include "io/VelFilePath.h"
#include "io/VelJSON.h"
#include "util/VelNumberCast.h"

namespace {

// A file's frame id when it is a number in 0..65535, else -1.
int32_t frameId(const cJSON* item)
{
    const cJSON* id = cJSON_GetObjectItem(item, "frame_id");
    // The negated comparison also rejects NaN. Accepted values truncate, so 2.7 becomes frame 2.
    if (!cJSON_IsNumber(id) || !(id->valuedouble >= 0) || id->valuedouble > VelTextureAnimFramer::kMaxFrameId)
        return -1;
    return int32_t(id->valuedouble);
}

int16_t toPixel(const cJSON* item)
{
    // Saturates into int32 first, then clamps to int16, so 40000 becomes 32767.
    return int16_t(std::clamp(saturatingInt32(item->valuedouble), -32768, 32767));
}

// A texture's file name without ".tga"; "" without a name.
std::string textureStem(const VelTexture* texture)
{
    const std::string* name = texture->name();
    if (!name)
        return std::string();
    const size_t n = name->size();
    // The suffix test is case-sensitive: "a.TGA" is kept whole.
    return n >= 4 && name->compare(n - 4, 4, ".tga") == 0 ? name->substr(0, n - 4) : *name;
}

}  // namespace

VelTextureAnimFramer::VelTextureAnimFramer() = default;

VelTextureAnimFramer::VelTextureAnimFramer(uint32_t count) : VelAnimFramer(count) {}

VelTextureAnimFramer::~VelTextureAnimFramer()
{
    clearFrames();
}

VelTextureAnimFramer* VelTextureAnimFramer::retain()
{
    VelObject::retain();
    return this;
}

void VelTextureAnimFramer::reset()
{
    clearFrames();
}

int32_t VelTextureAnimFramer::ensureFrame(uint32_t index)
{
    const int32_t r = VelAnimFramer::ensureFrame(index);
    // Any nonzero base result, positive included, returns without creating a frame.
    if (r != 0)
        return r;
    VelAnimFrame** slot = slotAt(index);
    *slot = new (std::nothrow) VelTextureAnimFrame;
    return *slot ? 0 : -2;
}

int32_t VelTextureAnimFramer::createFrame(VelAnimFrame** out)
{
    if (VelAnimFramer::createFrame(out) != 0)
        return -1;
    *out = new (std::nothrow) VelTextureAnimFrame;
    return *out ? 0 : -2;
}

VelTextureAnimFrame* VelTextureAnimFramer::textureFrameAt(uint32_t index)
{
    return static_cast<VelTextureAnimFrame*>(frameAt(index));
}

void VelTextureAnimFramer::setFrameTexCoord(uint32_t index, int8_t corner, float u, float v)
{
    if (VelTextureAnimFrame* frame = textureFrameAt(index))
        frame->setTexCoord(corner, u, v);
}

void VelTextureAnimFramer::setFrameTexCoordU(uint32_t index, int8_t corner, float u)
{
    if (VelTextureAnimFrame* frame = textureFrameAt(index))
        frame->setTexCoordU(corner, u);
}

void VelTextureAnimFramer::setFrameTexCoordV(uint32_t index, int8_t corner, float v)
{
    if (VelTextureAnimFrame* frame = textureFrameAt(index))
        frame->setTexCoordV(corner, v);
}

void VelTextureAnimFramer::resetFrameTexCoords(uint32_t index)
{
    if (VelTextureAnimFrame* frame = textureFrameAt(index))
        frame->resetTexCoords();
}

void VelTextureAnimFramer::setFramePivot(uint32_t index, float x, float y)
{
    if (VelTextureAnimFrame* frame = textureFrameAt(index))
        frame->setPivot(x, y);
}

void VelTextureAnimFramer::setFramePivot(uint32_t index, const VelPoint2F* pivot)
{
    if (VelTextureAnimFrame* frame = textureFrameAt(index))
        frame->setPivot(pivot);
}

void VelTextureAnimFramer::setFramePivotX(uint32_t index, float x)
{
    if (VelTextureAnimFrame* frame = textureFrameAt(index))
        frame->setPivotX(x);
}

void VelTextureAnimFramer::setFramePivotY(uint32_t index, float y)
{
    if (VelTextureAnimFrame* frame = textureFrameAt(index))
        frame->setPivotY(y);
}

void VelTextureAnimFramer::setFramePixelPivot(uint32_t index, int16_t x, int16_t y)
{
    if (VelTextureAnimFrame* frame = textureFrameAt(index))
        frame->setPixelPivot(x, y);
}

void VelTextureAnimFramer::setFramePixelPivot(uint32_t index, const VelPoint2S* pivot)
{
    if (VelTextureAnimFrame* frame = textureFrameAt(index))
        frame->setPixelPivot(pivot);
}

void VelTextureAnimFramer::setFramePixelPivotX(uint32_t index, int16_t x)
{
    if (VelTextureAnimFrame* frame = textureFrameAt(index))
        frame->setPixelPivotX(x);
}

void VelTextureAnimFramer::setFramePixelPivotY(uint32_t index, int16_t y)
{
    if (VelTextureAnimFrame* frame = textureFrameAt(index))
        frame->setPixelPivotY(y);
}

const float* VelTextureAnimFramer::frameTexCoords(uint32_t index)
{
    VelTextureAnimFrame* frame = textureFrameAt(index);
    // Binding the texture is a side effect of asking for the corners.
    return frame ? frame->bindAndGetTexCoords() : nullptr;
}

int8_t VelTextureAnimFramer::applyFrame(uint32_t index)
{
    if (index >= frameCount())
        return -1;
    VelTextureAnimFrame* frame = textureFrameAt(index);
    if (!frame)
        return -2;
    frame->applyTexCoords();
    return 0;
}

int8_t VelTextureAnimFramer::loadFrameTexture(uint32_t index, const char* path)
{
    if (!path || index >= frameCount())
        return -1;
    // Only a negative ensureFrame result fails here; a positive one is treated as success.
    if (ensureFrame(index) < 0)
        return -2;
    return textureFrameAt(index)->loadTextureFile(path) == 0 ? 0 : -3;
}

cJSON* VelTextureAnimFramer::toJSON() const
{
    cJSON* json = cJSON_CreateObject();
    if (!json)
        return nullptr;
    jsonSetDataType(json, "VELTFR");
    jsonSetVersion(json, "2.0");
    if (frameCount() == 0)
        return json;
    // textureFrameAt is not const, so the const writer casts to reach it; nothing is modified.
    auto* self = const_cast<VelTextureAnimFramer*>(this);
    cJSON* frames = cJSON_AddArrayToObject(json, "texture_anim_frames");
    // Stops if the array could not be added. Empty slots are skipped, so written ids can have
    // gaps: filled slots 0 and 3 give ids 0 and 3.
    for (uint32_t i = 0; frames && i < frameCount(); ++i) {
        const VelTextureAnimFrame* frame = self->textureFrameAt(i);
        if (!frame)
            continue;
        cJSON* item = cJSON_CreateObject();
        cJSON_AddNumberToObject(item, "frame_id", i);
        // Written without ".tga", which the reader appends.
        const std::string name = frame->texture() ? textureStem(frame->texture()) : "-";
        cJSON_AddStringToObject(item, "tex_name", name.c_str());
        // Written only when the corners differ from the full texture, so the reader leaves such
        // frames at that default.
        if (!frame->isDefaultTexCoords()) {
            cJSON* uvs = cJSON_AddArrayToObject(item, "tex_coords_uv");
            for (int8_t k = 0; k < VelTextureAnimFrame::kCorners; ++k) {
                cJSON_AddItemToArray(uvs, cJSON_CreateNumber(frame->texCoordU(k)));
                // The file counts v from the top: the default BL v 0 is written as 1, and the
                // reader flips it back the same way.
                cJSON_AddItemToArray(uvs, cJSON_CreateNumber(1.0f - frame->texCoordV(k)));
            }
        }
        // A zero pivot is omitted, and the reader then leaves the frame's pivot untouched.
        if (!frame->pivot().isZero()) {
            cJSON* pivot = cJSON_AddArrayToObject(item, "pivot_point");
            cJSON_AddItemToArray(pivot, cJSON_CreateNumber(frame->pivotX()));
            cJSON_AddItemToArray(pivot, cJSON_CreateNumber(frame->pivotY()));
        }
        cJSON_AddItemToArray(frames, item);
    }
    return json;
}

int8_t VelTextureAnimFramer::saveToFile(const char* path, bool formatted) const
{
    if (!path)
        return -1;
    cJSON* json = toJSON();
    const int32_t result = writeJSONFile(json, path, formatted);
    cJSON_Delete(json);
    // Only the writer's -1 is remapped, to -3; its other results, 0 and -2 included, pass through.
    return int8_t(result == -1 ? -3 : result);
}

int8_t VelTextureAnimFramer::fromJSON(const cJSON* root, const char* filePath)
{
    if (!root)
        return -1;
    // Cleared before any check on the content, so a root without frames still leaves the framer
    // empty and returns 0.
    clearFrames();
    const cJSON* frames = cJSON_GetObjectItem(root, "texture_anim_frames");
    if (!cJSON_IsArray(frames) || !frames->child)
        return 0;
    int32_t largest = -1;
    // The first pass finds the largest valid id, so one reservation covers every slot: ids 0, 5
    // and 2 reserve 6; with no valid id, 1.
    for (const cJSON* item = frames->child; item; item = item->next)
        largest = std::max(largest, frameId(item));
    // A failed reservation still returns 0, with no frames.
    if (reserveFrames(uint32_t(std::max(largest, 0)) + 1) < 0)
        return 0;
    const std::string folder = directoryOfPath(filePath);
    for (const cJSON* item = frames->child; item; item = item->next) {
        const int32_t id = frameId(item);
        // Entries with invalid ids, or whose frames cannot be made, are skipped without failing
        // the load.
        if (id < 0 || ensureFrame(uint32_t(id)) < 0)
            continue;
        VelTextureAnimFrame* frame = textureFrameAt(uint32_t(id));
        const cJSON* name = cJSON_GetObjectItem(item, "tex_name");
        if (cJSON_IsString(name)) {
            const std::string path = buildFilePath("tga", {folder, name->valuestring});
            // A failed load is ignored. The frame is left without a texture, and the pixel
            // coordinates below are then skipped.
            frame->loadTextureFile(path.c_str());
        }
        const cJSON* uvs = cJSON_GetObjectItem(item, "tex_coords_uv");
        const cJSON* pixels = cJSON_GetObjectItem(item, "pixel_tex_coords_uv");
        if (cJSON_IsArray(uvs)) {
            const cJSON* v = uvs->child;
            // Reads u, v pairs per corner. A non-number element is skipped but still uses up its
            // position, and a short array sets only the leading corners.
            for (int8_t k = 0; k < VelTextureAnimFrame::kCorners && v; ++k) {
                if (cJSON_IsNumber(v))
                    frame->setTexCoordU(k, float(saturatingFloat(v->valuedouble)));
                v = v->next;
                if (v && cJSON_IsNumber(v))
                    frame->setTexCoordV(k, 1.0f - saturatingFloat(v->valuedouble));
                v = v ? v->next : nullptr;
            }
        } else if (!uvs && frame->texture() && cJSON_IsArray(pixels)) {
            // Pixel corners apply only when the tex_coords_uv key is absent, not merely malformed,
            // and a texture is loaded, since they are divided by its size. The height flips y,
            // which the file counts from the top.
            const float height = float(frame->texture()->height());
            const cJSON* v = pixels->child;
            for (int8_t k = 0; k < VelTextureAnimFrame::kCorners && v; ++k) {
                // The corners take the outer edges of the named pixels.
                const float a = k == 1 || k == 2 ? 1.0f : 0.0f;
                const float b = k == 2 || k == 3 ? 1.0f : 0.0f;
                // a adds 1 for the right corners (1, 2) and b for the bottom corners (2, 3), so
                // the corners take the outer pixel edges. Example: on a 256x128 texture with cell
                // pixels 0..63 by 0..31, TR x 64 gives u 0.25 and BR y 128 - 32 = 96 gives v 0.75,
                // so the cell measures 64 x 32.
                frame->setPixelTexCoordX(k, saturatingFloat(v->valuedouble) + a);
                v = v->next;
                if (v)
                    frame->setPixelTexCoordY(k, height - (saturatingFloat(v->valuedouble) + b));
                v = v ? v->next : nullptr;
            }
        }
        const cJSON* pivot = cJSON_GetObjectItem(item, "pivot_point");
        const cJSON* pixelPivot = cJSON_GetObjectItem(item, "pixel_pivot_point");
        // pixel_pivot_point is used only when pivot_point is absent. Pivots are set after the
        // corners so the pixel form uses the final pixel size. X and Y are set separately, and
        // each one triggers its own conversion.
        if (cJSON_IsArray(pivot)) {
            const cJSON* x = cJSON_GetArrayItem(pivot, 0);
            const cJSON* y = cJSON_GetArrayItem(pivot, 1);
            if (cJSON_IsNumber(x))
                frame->setPivotX(saturatingFloat(x->valuedouble));
            if (cJSON_IsNumber(y))
                frame->setPivotY(saturatingFloat(y->valuedouble));
        } else if (!pivot && cJSON_IsArray(pixelPivot)) {
            const cJSON* x = cJSON_GetArrayItem(pixelPivot, 0);
            const cJSON* y = cJSON_GetArrayItem(pixelPivot, 1);
            if (cJSON_IsNumber(x))
                frame->setPixelPivotX(toPixel(x));
            if (cJSON_IsNumber(y))
                frame->setPixelPivotY(toPixel(y));
        }
    }
    return 0;
}

int8_t VelTextureAnimFramer::loadFromFile(const char* path)
{
    cJSON* json = nullptr;
    const int32_t loaded = jsonLoadFile(path, &json);
    if (loaded != 0)
        return int8_t(loaded);
    const int8_t result = fromJSON(json, path);
    cJSON_Delete(json);
    return result;
}
