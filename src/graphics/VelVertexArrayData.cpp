/*
 * Owns a mesh's attribute arrays and index list, and moves them between memory, the GL
 * fixed-function client-array state and a JSON file format. The four attribute slots line up with
 * both the mask bits and the JSON keys. Indices are kept as raw bytes and read back through
 * indexAt by their recorded GL type. Drawing takes this order: fill the arrays and indices, call
 * enableClientArrays or enableClientArraysMasked, call drawElements, then call
 * disableClientArrays. Loading clears everything, reads indices and then attributes, and rejects
 * the whole load when an index would reach past any present array.
 */
#include "graphics/VelVertexArrayData.h"

#include <GL/gl.h>
#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "graphics/VelJSONFileWriter.h"
#include "graphics/VelTGA.h"
#include "io/VelFilePath.h"
#include "io/VelHash.h"
#include "io/VelJSON.h"
#include "math/VelPoint.h"
#include "util/VelGLNames.h"
#include "util/VelNumberCast.h"

namespace {

// Keys in slot order: slot 0 is written and read under "vertices", and slot 3 under
// "texture_coords_0".
constexpr const char* kSlotKeys[VelVertexArrayData::kSlotCount] = {"vertices", "normals", "vertex_colors_0",
                                                                   "texture_coords_0"};

// Types a file may give an attribute: the plain numeric ones.
bool readableType(uint32_t type)
{
    // The GL type codes from GL_BYTE to GL_DOUBLE form one contiguous run, and the three
    // multi-byte codes inside that run are excluded.
    return type >= GL_BYTE && type <= GL_DOUBLE && type != GL_2_BYTES && type != GL_3_BYTES && type != GL_4_BYTES;
}

}  // namespace

VelVertexArrayData::VelVertexArrayData() = default;

VelVertexArrayData::~VelVertexArrayData() = default;

int32_t VelVertexArrayData::typeId() const
{
    return TypeVertexArrayData;
}

VelVertexArrayData* VelVertexArrayData::retain()
{
    VelObject::retain();
    return this;
}

int32_t VelVertexArrayData::setAttribArray(uint32_t slot, int32_t numCoords, uint32_t type, int32_t count)
{
    if (slot >= kSlotCount)
        return -1;
    // A negative count becomes 0 vertices, so allocate records a count of 0 and makes no storage.
    const uint32_t vertices = count > 0 ? uint32_t(count) : 0;
    valueCount_ = vertices;
    // An existing array object is reused and reallocated in place; a new one is made only for an
    // empty slot. A failed new leaves the slot empty while 0 is still returned.
    if (!arrays_[slot])
        arrays_[slot].reset(new (std::nothrow) VelVertexAttribArray);
    if (arrays_[slot])
        arrays_[slot]->allocate(numCoords, type, vertices);
    return 0;
}

VelVertexAttribArray* VelVertexArrayData::attribArray(uint32_t slot) const
{
    return slot < kSlotCount ? arrays_[slot].get() : nullptr;
}

void* VelVertexArrayData::attribData(uint32_t slot) const
{
    const VelVertexAttribArray* array = attribArray(slot);
    return array ? array->data.get() : nullptr;
}

void VelVertexArrayData::removeAttribArray(uint32_t slot)
{
    if (slot < kSlotCount)
        arrays_[slot].reset();
}

void VelVertexArrayData::clearArrays()
{
    for (auto& array : arrays_)
        array.reset();
}

int32_t VelVertexArrayData::setIndices(uint32_t primitiveType, uint32_t count, uint32_t type)
{
    indices_.reset();
    primitiveType_ = primitiveType;
    indexCount_ = count;
    indexType_ = type;
    // Indices are raw bytes of the type's size; for example, 6 GL_UNSIGNED_SHORT indices take 12
    // bytes. Storage is made only for a known type, a nonzero count and a total within
    // kMaxImageBytes. Otherwise the counts are recorded without storage, and drawElements then
    // draws nothing.
    const size_t size = glTypeSize(type);
    if (count > 0 && size > 0 && size_t(count) * size <= kMaxImageBytes)
        indices_.reset(new (std::nothrow) uint8_t[size_t(count) * size]());
    return 0;
}

void VelVertexArrayData::clearIndices()
{
    indices_.reset();
    valueCount_ = 0;
    primitiveType_ = 0;
    indexCount_ = 0;
    indexType_ = 0;
}

uint32_t VelVertexArrayData::indexAt(uint32_t i) const
{
    // An index out of range, or one asked for without storage, reads as 0.
    if (!indices_ || i >= indexCount_)
        return 0;
    const uint8_t* p = indices_.get();
    // Entries are copied out with memcpy because the byte buffer gives no alignment for 16- or
    // 32-bit reads. An unknown index type reads as 0.
    switch (indexType_) {
    case GL_UNSIGNED_BYTE: return p[i];
    case GL_UNSIGNED_SHORT: {
        uint16_t v;
        std::memcpy(&v, p + size_t(i) * 2, 2);
        return v;
    }
    case GL_UNSIGNED_INT: {
        uint32_t v;
        std::memcpy(&v, p + size_t(i) * 4, 4);
        return v;
    }
    default: return 0;
    }
}

void VelVertexArrayData::enableClientArraysMasked(uint32_t mask) const
{
    const VelVertexAttribArray* a = arrays_[SlotVertices].get();
    // A slot is set up only when its mask bit is given and it has storage. Slots not asked for
    // keep whatever client state they had.
    if ((mask & MaskVertices) && a && !a->isEmpty()) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(a->numCoords, a->type, 0, a->data.get());
    }
    a = arrays_[SlotNormals].get();
    if ((mask & MaskNormals) && a && !a->isEmpty()) {
        glEnableClientState(GL_NORMAL_ARRAY);
        // glNormalPointer takes no component count, because GL normals always have three
        // components.
        glNormalPointer(a->type, 0, a->data.get());
    }
    a = arrays_[SlotColors].get();
    if ((mask & MaskColors) && a && !a->isEmpty()) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(a->numCoords, a->type, 0, a->data.get());
    }
    a = arrays_[SlotTexCoords].get();
    if ((mask & MaskTexCoords) && a && !a->isEmpty()) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // Texture coordinates are bound to unit 0, and 2D texturing is switched on together with
        // them.
        glEnable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
        glClientActiveTexture(GL_TEXTURE0);
        glTexCoordPointer(a->numCoords, a->type, 0, a->data.get());
    }
}

void VelVertexArrayData::disableClientArrays(uint32_t mask) const
{
    // States are switched off by mask alone, whether or not the slot holds an array.
    if (mask & MaskVertices)
        glDisableClientState(GL_VERTEX_ARRAY);
    if (mask & MaskNormals)
        glDisableClientState(GL_NORMAL_ARRAY);
    if (mask & MaskColors)
        glDisableClientState(GL_COLOR_ARRAY);
    if (mask & MaskTexCoords) {
        glActiveTexture(GL_TEXTURE0);
        glClientActiveTexture(GL_TEXTURE0);
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
}

void VelVertexArrayData::enableClientArrays() const
{
    static constexpr GLenum kStates[3] = {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY};
    // Slot n maps to mask bit 1 << n: slot 0 to MaskVertices (1), slot 1 to MaskNormals (2) and
    // slot 2 to MaskColors (4). Slots without storage have their state switched off, so a state
    // left on by an earlier draw does not stay on.
    for (uint32_t slot = 0; slot < 3; ++slot) {
        const VelVertexAttribArray* a = arrays_[slot].get();
        if (a && !a->isEmpty())
            enableClientArraysMasked(1u << slot);
        else
            glDisableClientState(kStates[slot]);
    }
    // Texture coordinates are handled outside the loop because they also switch GL_TEXTURE_2D on
    // unit 0.
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    const VelVertexAttribArray* t = arrays_[SlotTexCoords].get();
    if (t && !t->isEmpty()) {
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(t->numCoords, t->type, 0, t->data.get());
    } else {
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
}

void VelVertexArrayData::drawElements() const
{
    // The primitive type, count and index type go to GL exactly as setIndices recorded them.
    if (indices_)
        glDrawElements(primitiveType_, GLsizei(indexCount_), indexType_, indices_.get());
}

int32_t VelVertexArrayData::bounds2D(VelPoint2F* min, VelPoint2F* max) const
{
    if (!min && !max)
        return -1;
    const VelVertexAttribArray* v = arrays_[SlotVertices].get();
    // Only tightly packed vertices of 2 floats are measured.
    if (!v || v->isEmpty() || v->count == 0 || v->numCoords != 2 || v->type != GL_FLOAT) {
        if (min)
            min->set(0.0f, 0.0f);
        if (max)
            max->set(0.0f, 0.0f);
        return -1;
    }
    const auto* xy = reinterpret_cast<const float*>(v->data.get());
    // Both bounds start at the first vertex, and each later vertex widens them. For example,
    // (1,4), (-2,5) and (3,0) give min (-2,0) and max (3,5).
    float lo[2] = {xy[0], xy[1]};
    float hi[2] = {xy[0], xy[1]};
    for (uint32_t i = 1; i < v->count; ++i) {
        for (int k = 0; k < 2; ++k) {
            lo[k] = std::min(lo[k], xy[i * 2 + k]);
            hi[k] = std::max(hi[k], xy[i * 2 + k]);
        }
    }
    if (min)
        min->set(lo[0], lo[1]);
    if (max)
        max->set(hi[0], hi[1]);
    return 0;
}

cJSON* VelVertexArrayData::toJSON(bool withHeader) const
{
    cJSON* json = cJSON_CreateObject();
    if (!json)
        return nullptr;
    if (withHeader) {
        jsonSetDataType(json, "VELVAD");
        jsonSetVersion(json, "1.0");
    }
    // Indices are always written as plain numbers read through indexAt, whatever their stored
    // type, next to the primitive's name.
    if (indices_ && indexCount_ > 0) {
        cJSON* indices = cJSON_AddObjectToObject(json, "indices");
        if (indices) {
            cJSON_AddStringToObject(indices, "primitive_type", glPrimitiveName(primitiveType_));
            cJSON* data = cJSON_AddArrayToObject(indices, "data");
            for (uint32_t i = 0; data && i < indexCount_; ++i)
                cJSON_AddItemToArray(data, cJSON_CreateNumber(indexAt(i)));
        }
    }
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        if (arrays_[slot]) {
            // Empty arrays give null from toJSON and are left out of the object.
            if (cJSON* array = arrays_[slot]->toJSON())
                cJSON_AddItemToObject(json, kSlotKeys[slot], array);
        }
    }
    return json;
}

bool VelVertexArrayData::indicesInRange() const
{
    for (const auto& array : arrays_) {
        if (!array)
            continue;
        // Every index is checked against every present array's vertex count. With no indices the
        // inner loop is empty and the result is true.
        for (uint32_t i = 0; i < indexCount_; ++i) {
            if (indexAt(i) >= array->count)
                return false;
        }
    }
    return true;
}

int8_t VelVertexArrayData::fromJSON(const cJSON* root)
{
    if (!root)
        return -1;
    bool negativeIndex = false;
    const cJSON* indices = cJSON_GetObjectItem(root, "indices");
    if (cJSON_IsObject(indices)) {
        // An "indices" object replaces any existing list even when its content is unusable. This
        // also resets valueCount_.
        clearIndices();
        const cJSON* primitive = cJSON_GetObjectItem(indices, "primitive_type");
        const cJSON* data = cJSON_GetObjectItem(indices, "data");
        const int n = cJSON_GetArraySize(data);
        if (cJSON_IsString(primitive) && cJSON_IsArray(data) && n > 0) {
            // File indices are always stored as GL_UNSIGNED_INT, one 4-byte entry per array item.
            setIndices(glPrimitiveFromName(primitive->valuestring), uint32_t(n), GL_UNSIGNED_INT);
            auto* out = reinterpret_cast<uint32_t*>(indices_.get());
            uint32_t i = 0;
            // The loop does not run when no storage could be made.
            for (const cJSON* item = data->child; out && item; item = item->next, ++i) {
                const double v = cJSON_IsNumber(item) ? item->valuedouble : 0.0;
                negativeIndex |= v < 0.0;
                // Each item is clamped into 32 bits: 3.7 becomes 3 and 5e9 becomes 0xFFFFFFFF. A
                // value of -2 becomes 0 but marks the load for rejection below. Items that are not
                // numbers count as 0.
                out[i] = v >= 4294967295.0 ? 0xFFFFFFFFu : v > 0.0 ? uint32_t(v) : 0;
            }
        }
    }
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        const cJSON* attribute = cJSON_GetObjectItem(root, kSlotKeys[slot]);
        if (!cJSON_IsObject(attribute))
            continue;
        // A present key drops the old array first, so a bad attribute leaves the slot empty rather
        // than holding old data.
        removeAttribArray(slot);
        const cJSON* coords = cJSON_GetObjectItem(attribute, "num_coords");
        const cJSON* typeName = cJSON_GetObjectItem(attribute, "data_type");
        const cJSON* data = cJSON_GetObjectItem(attribute, "data");
        if (!cJSON_IsNumber(coords) || !cJSON_IsString(typeName) || !cJSON_IsArray(data))
            continue;
        const int32_t numCoords = saturatingInt32(coords->valuedouble);
        const uint32_t type = glTypeFromName(typeName->valuestring);
        const int n = cJSON_GetArraySize(data);
        // A partial vertex or an odd type would be drawn past the storage.
        if (numCoords < 1 || numCoords > 4 || !readableType(type) || n <= 0 || n % numCoords != 0)
            continue;
        // n values in groups of numCoords give n / numCoords vertices; for example, 12 values with
        // num_coords 3 make 4 vertices.
        setAttribArray(slot, numCoords, type, n / numCoords);
        VelVertexAttribArray* array = arrays_[slot].get();
        if (!array || !array->data)
            continue;
        size_t i = 0;
        // Items are written in file order, item i into element i, and setValueAt saturates each
        // one to the array's type.
        for (const cJSON* item = data->child; item; item = item->next, ++i)
            array->setValueAt(i, cJSON_IsNumber(item) ? item->valuedouble : 0.0);
    }
    // The range check waits until all attributes are in, because indices are read before the
    // arrays they refer to. A failure discards both the arrays and the indices.
    if (negativeIndex || !indicesInRange()) {
        clearArrays();
        clearIndices();
        return -5;
    }
    return 0;
}

int8_t VelVertexArrayData::loadFromFile(const char* path)
{
    cJSON* json = nullptr;
    const int32_t loaded = jsonLoadFile(path, &json);
    if (loaded != 0)
        return int8_t(loaded);
    // Clearing happens only after the file has parsed, so a failed read leaves the old data in
    // place.
    clearArrays();
    clearIndices();
    const int8_t result = fromJSON(json);
    cJSON_Delete(json);
    // The hash and name come from the path even when fromJSON rejected the content.
    setHash(djb2Hash(path));
    setName(fileNameOfPath(path).c_str());
    return result;
}

int8_t VelVertexArrayData::saveToFile(const char* path, bool formatted)
{
    if (!path)
        return -1;
    cJSON* json = toJSON(true);
    const int32_t result = writeJSONFile(json, path, formatted);
    cJSON_Delete(json);
    if (result != 0)
        return int8_t(result);
    setHash(djb2Hash(path));
    // An existing name is kept; only an unnamed object takes the file name.
    if (!name())
        setName(fileNameOfPath(path).c_str());
    return 0;
}
