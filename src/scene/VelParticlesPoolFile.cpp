// The particle file (VELPAR): reading a pool from JSON and writing it back.
#include "scene/VelParticlesPool.h"

#include <cstdlib>
#include <cstring>

#include "graphics/VelJSONFileWriter.h"
#include "graphics/VelTexture.h"
#include "io/VelFile.h"
#include "io/VelFilePath.h"
#include "io/VelJSON.h"
#include "io/VelLoadFailures.h"
#include "scene/VelParticlesSystem.h"

namespace {

// The sorting type value is the index into this table: parseSortingType returns the position of
// the matching name and sortingTypeName indexes back, so the order must follow the values up to
// SortAxisZ.
const char* const kSortingNames[] = {"disabled", "camera_distance", "camera_distance_x", "camera_distance_y",
                                     "camera_distance_z", "axis_x", "axis_y", "axis_z"};
// Shape values index this table in the same way, up to ShapeObject3D.
const char* const kShapeNames[] = {"point", "plane_billboard", "plane_xy", "plane_zy", "plane_xz", "object_3d"};
// The indices 0 to 2 are the values stored in lockedAxis_.
const char* const kAxisNames[] = {"axis_x", "axis_y", "axis_z"};

// Key lists longer than a 16-bit count are ignored like mismatched ones.
constexpr int kMaxKeys = UINT16_MAX;

const cJSON* member(const cJSON* object, const char* key)
{
    return cJSON_GetObjectItem(object, key);
}

// Accepts only a non-empty array of at most kMaxKeys entries and reports its length through size.
// Example: an empty array returns false, so the layer's key count is left as it was.
bool isKeyArray(const cJSON* item, int* size)
{
    if (!cJSON_IsArray(item))
        return false;
    *size = cJSON_GetArraySize(item);
    return *size > 0 && *size <= kMaxKeys;
}

// Accepts sides from 1 to 65535; 0, negatives, NaN and 65536 fail, so the uint16_t casts in
// fromJSON keep the value.
bool isGridSide(double v)
{
    return v >= 1.0 && v <= double(UINT16_MAX);
}

// Written as !(v >= 0.0) so that NaN also maps to 0. Values above 65535 saturate and fractions
// truncate, e.g. 3.7 becomes 3.
uint16_t clampFrameIndex(double v)
{
    if (!(v >= 0.0))
        return 0;
    if (v > double(UINT16_MAX))
        return UINT16_MAX;
    return uint16_t(v);
}

// False when a key count could not be allocated: the layer ends there.
bool readColorKeys(VelParticlesLayer* layer, const cJSON* json)
{
    static const struct {
        const char* key;
        int8_t components;
        bool alpha;
    } kinds[] = {
        {"color_keys_gray", 1, false},
        {"color_keys_rgb", 3, false},
        {"color_keys_rgba", 4, false},
        {"color_keys_alpha", 1, true},
    };
    for (const auto& kind : kinds) {
        const cJSON* values = member(json, kind.key);
        if (!values)
            continue;
        const cJSON* times = member(json, "color_key_times");
        int nv = 0, nt = 0;
        // A mismatch skips the colour keys but returns true, so size and texture keys are still
        // read.
        if (!isKeyArray(values, &nv) || !isKeyArray(times, &nt) || kind.components * nt != nv)
            return true;
        layer->setColorComponents(kind.components);
        layer->setAlphaKeys(kind.alpha);
        if (layer->setColorKeyCount(uint16_t(nt)) < 0)
            return false;
        const cJSON* v = values->child;
        const cJSON* t = times->child;
        // v moves components times per key while t moves once per key; the length check above
        // keeps both within their arrays.
        for (uint16_t i = 0; i < uint16_t(nt); ++i, t = t->next) {
            // Room for 4, the largest component count in the table.
            float key[4];
            for (int k = 0; k < kind.components; ++k, v = v->next)
                key[k] = float(v->valuedouble);
            layer->setColorKeyValue(i, key);
            layer->setColorKeyTime(i, float(t->valuedouble));
        }
        return true;
    }
    return true;
}

// Value and time arrays must have equal length. A mismatch skips the size keys but returns true;
// the function returns false only when setSizeKeyCount fails.
bool readSizeKeys(VelParticlesLayer* layer, const cJSON* json)
{
    const cJSON* values = member(json, "size_keys");
    const cJSON* times = member(json, "size_key_times");
    int nv = 0, nt = 0;
    if (!isKeyArray(values, &nv) || !isKeyArray(times, &nt) || nv != nt)
        return true;
    if (layer->setSizeKeyCount(uint16_t(nv)) < 0)
        return false;
    const cJSON* v = values->child;
    const cJSON* t = times->child;
    for (uint16_t i = 0; i < uint16_t(nv); ++i, v = v->next, t = t->next) {
        layer->setSizeKeyValue(i, float(v->valuedouble));
        layer->setSizeKeyTime(i, float(t->valuedouble));
    }
    return true;
}

// Same pairing for texture keys, with each value clamped to a frame index. As the last step, a
// failure simply stops here.
void readTextureKeys(VelParticlesLayer* layer, const cJSON* json)
{
    const cJSON* values = member(json, "texture_keys");
    const cJSON* times = member(json, "texture_key_times");
    int nv = 0, nt = 0;
    if (!isKeyArray(values, &nv) || !isKeyArray(times, &nt) || nv != nt)
        return;
    if (layer->setTextureKeyCount(uint16_t(nv)) < 0)
        return;
    const cJSON* v = values->child;
    const cJSON* t = times->child;
    for (uint16_t i = 0; i < uint16_t(nv); ++i, v = v->next, t = t->next) {
        layer->setTextureKeyValue(i, clampFrameIndex(v->valuedouble));
        layer->setTextureKeyTime(i, float(t->valuedouble));
    }
}

// Flags are read first, then colour, size and texture keys in that order. Any key that is absent
// keeps the value the layer had when createLayer made it.
void readLayer(VelParticlesLayer* layer, const cJSON* json)
{
    const cJSON* item = member(json, "blending");
    if (cJSON_IsString(item))
        layer->setBlending(VelParticlesPool::parseBlending(item->valuestring));
    // Only true is applied: false or absent leaves the flag as created.
    if (cJSON_IsTrue(member(json, "disabled")))
        layer->setDisabled(true);
    item = member(json, "depth_test");
    if (cJSON_IsBool(item))
        layer->setDepthTest(cJSON_IsTrue(item));
    item = member(json, "depth_mask");
    if (cJSON_IsBool(item))
        layer->setDepthMask(cJSON_IsTrue(item));
    // Short-circuits, so a failed colour count also skips size keys, and a failed size count skips
    // texture keys.
    if (!readColorKeys(layer, json) || !readSizeKeys(layer, json))
        return;
    readTextureKeys(layer, json);
}

// Appends n floats read through get(i) as a number array.
template <typename Get>
void addNumbers(cJSON* object, const char* key, int n, Get get)
{
    // If the array cannot be created, the key is left out instead of being written empty.
    cJSON* array = cJSON_CreateArray();
    if (!array)
        return;
    for (int i = 0; i < n; ++i)
        cJSON_AddItemToArray(array, cJSON_CreateNumber(get(i)));
    cJSON_AddItemToObject(object, key, array);
}

// Always writes the flags, and writes each key list only when it has keys, as a value array plus a
// time array in the layout readLayer reads. Colour values are read as one block of nc*c floats
// starting at colorKeyValue(0).
cJSON* layerToJSON(const VelParticlesLayer* layer)
{
    cJSON* json = cJSON_CreateObject();
    if (!json)
        return nullptr;
    cJSON_AddStringToObject(json, "blending", layer->blendingName());
    cJSON_AddBoolToObject(json, "disabled", layer->isDisabled());
    cJSON_AddBoolToObject(json, "depth_test", layer->depthTest());
    cJSON_AddBoolToObject(json, "depth_mask", layer->depthMask());
    const int c = layer->colorComponents();
    const int nc = layer->colorKeyCount();
    // The null check skips both colour arrays when a count is set but colorKeyValue(0) returns
    // null.
    if (nc > 0 && c > 0 && layer->colorKeyValue(0)) {
        const float* values = layer->colorKeyValue(0);
        addNumbers(json, layer->colorKeysName(), nc * c, [values](int i) { return double(values[i]); });
        addNumbers(json, "color_key_times", nc, [layer](int i) { return double(layer->colorKeyTime(uint16_t(i))); });
    }
    if (const int n = layer->sizeKeyCount()) {
        addNumbers(json, "size_keys", n, [layer](int i) { return double(layer->sizeKeyValue(uint16_t(i))); });
        addNumbers(json, "size_key_times", n, [layer](int i) { return double(layer->sizeKeyTime(uint16_t(i))); });
    }
    if (const int n = layer->textureKeyCount()) {
        addNumbers(json, "texture_keys", n, [layer](int i) { return double(layer->textureKeyValue(uint16_t(i))); });
        addNumbers(json, "texture_key_times", n,
                   [layer](int i) { return double(layer->textureKeyTime(uint16_t(i))); });
    }
    return json;
}

}  // namespace

// Any value above SortAxisZ writes as "disabled".
const char* VelParticlesPool::sortingTypeName(uint8_t t)
{
    return t <= SortAxisZ ? kSortingNames[t] : kSortingNames[0];
}

// Exact, case-sensitive match; an unknown or null name gives SortNone.
uint8_t VelParticlesPool::parseSortingType(const char* name)
{
    for (uint8_t i = 0; name && i <= SortAxisZ; ++i)
        if (std::strcmp(name, kSortingNames[i]) == 0)
            return i;
    return SortNone;
}

const char* VelParticlesPool::shapeTypeName(uint8_t t)
{
    return t <= ShapeObject3D ? kShapeNames[t] : kShapeNames[0];
}

// An unknown or null name gives ShapePoint.
uint8_t VelParticlesPool::parseShapeType(const char* name)
{
    for (uint8_t i = 0; name && i <= ShapeObject3D; ++i)
        if (std::strcmp(name, kShapeNames[i]) == 0)
            return i;
    return ShapePoint;
}

// Returns -1 for an unknown or null name; fromJSON then keeps the current axis.
int8_t VelParticlesPool::parseAxis(const char* name)
{
    for (int8_t i = 0; name && i < 3; ++i)
        if (std::strcmp(name, kAxisNames[i]) == 0)
            return i;
    return -1;
}

// Any name other than these two, including null, gives 3.
uint8_t VelParticlesPool::parseBlending(const char* name)
{
    if (name && std::strcmp(name, "alpha") == 0)
        return 2;
    if (name && std::strcmp(name, "multiply") == 0)
        return 4;
    return 3;
}

// The name is resolved against the folder of the JSON file, not the working directory; an empty
// built path loads nothing.
void VelParticlesPool::readTextureName(const cJSON* item, const char* filePath)
{
    // A name that climbs out of the folder or is absolute loads nothing.
    if (!cJSON_IsString(item) || !isSafeRelativePath(item->valuestring))
        return;
    const std::string dir = directoryOfPath(filePath);
    const std::string path = buildFilePath("tga", {dir, item->valuestring});
    if (!path.empty())
        loadTexture(path.c_str());
}

// Writes no key when there is no texture or no name. Only a lowercase ".tga" suffix is removed,
// and a name that is exactly ".tga" stays whole. Example: "fire.tga" is written as "fire".
void VelParticlesPool::writeTextureName(cJSON* json) const
{
    const std::string* name = texture_ ? texture_->name() : nullptr;
    if (!name)
        return;
    // The reader adds the extension again.
    std::string base = *name;
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".tga") == 0)
        base.resize(base.size() - 4);
    cJSON_AddStringToObject(json, "texture_file_name", base.c_str());
}

// Returns -1 for a null path or text that is not JSON, -2 when the read fails, -3 for an empty
// file, and otherwise fromJSON's result. text is freed on every path after a successful read.
int8_t VelParticlesPool::loadFile(const char* path)
{
    if (!path)
        return -1;
    char* text = nullptr;
    uint32_t size = 0;
    if (readWholeFile(path, &text, &size) != 0)
        return -2;
    if (size == 0) {
        std::free(text);
        noteLoadFailure(path, VelLoadFailure::Empty);
        return -3;
    }
    cJSON* json = cJSON_ParseWithLength(text, size);
    std::free(text);
    if (!json) {
        noteLoadFailure(path, VelLoadFailure::NotJSON);
        return -1;
    }
    const int8_t result = fromJSON(json, path);
    cJSON_Delete(json);
    return result;
}

// Resets first, so keys missing from the file take defaults instead of values from an earlier
// load. Each key is applied only when it has the expected JSON type. Returns 0 for any non-null
// object.
int8_t VelParticlesPool::fromJSON(const cJSON* json, const char* filePath)
{
    if (!json)
        return -1;
    resetToDefaults();
    const cJSON* item = member(json, "max_num_particles");
    if (cJSON_IsNumber(item))
        setMaxParticles(item->valueint);
    item = member(json, "num_create_particles");
    if (cJSON_IsNumber(item))
        createCount_ = item->valueint;
    item = member(json, "life_time");
    if (cJSON_IsNumber(item)) {
        const float seconds = float(item->valuedouble);
        // Non-positive lifetimes are ignored, and an unchanged value skips setLifeTime.
        if (seconds > 0.0f && seconds != lifeTime_)
            setLifeTime(false, seconds);
    }
    // Booleans are accepted as well: false gives SortNone and true gives SortCameraDistance; any
    // other type keeps the default.
    item = member(json, "sorting_type");
    if (cJSON_IsString(item))
        setSortingType(parseSortingType(item->valuestring));
    else if (cJSON_IsFalse(item))
        setSortingType(SortNone);
    else if (cJSON_IsTrue(item))
        setSortingType(SortCameraDistance);
    item = member(json, "shape_type");
    if (cJSON_IsString(item))
        shapeType_ = parseShapeType(item->valuestring);
    item = member(json, "particles_per_sec");
    if (cJSON_IsNumber(item))
        particlesPerSecond_ = float(item->valuedouble);
    item = member(json, "update_freq");
    if (cJSON_IsNumber(item))
        setUpdateFreq(uint16_t(item->valueint));
    item = member(json, "spread");
    if (cJSON_IsNumber(item))
        spread_ = float(item->valuedouble);
    // false clears the lock; an unknown string keeps the axis set by resetToDefaults.
    item = member(json, "locked_position_axis");
    if (cJSON_IsFalse(item)) {
        lockedAxis_ = -1;
    } else if (cJSON_IsString(item)) {
        const int8_t axis = parseAxis(item->valuestring);
        if (axis >= 0)
            lockedAxis_ = axis;
    }
    // Needs exactly [columns, rows], the order toJSON writes width and height.
    item = member(json, "texture_frames_matrix");
    if (cJSON_IsArray(item) && cJSON_GetArraySize(item) == 2) {
        const cJSON* columns = cJSON_GetArrayItem(item, 0);
        const cJSON* rows = cJSON_GetArrayItem(item, 1);
        // A side outside 16 bits would wrap to another grid: no table.
        if (cJSON_IsNumber(columns) && cJSON_IsNumber(rows) && isGridSide(columns->valuedouble) &&
            isGridSide(rows->valuedouble))
            setTextureFramesMatrix(uint16_t(columns->valuedouble), uint16_t(rows->valuedouble));
    }
    readTextureName(member(json, "texture_file_name"), filePath);
    item = member(json, "locked_direction");
    if (cJSON_IsObject(item)) {
        const cJSON* spread = member(item, "spread");
        const cJSON* lockTime = member(item, "lock_time");
        // A missing member uses 0.5 for spread and 0.75 for lock time.
        setLockedDirection(spread ? float(spread->valuedouble) : 0.5f,
                           lockTime ? float(lockTime->valuedouble) : 0.75f);
    }
    // A layer is created only for an object entry, with layer_1 at index 0. If createLayer fails,
    // that layer is skipped and loading goes on.
    static const char* const layerKeys[] = {"layer_1", "layer_2"};
    for (uint8_t i = 0; i < 2; ++i) {
        item = member(json, layerKeys[i]);
        if (cJSON_IsObject(item) && createLayer(i) == 0)
            readLayer(layers_[i].get(), item);
    }
    return 0;
}

// Writes every pool field in the layout fromJSON reads and returns null only when the root cannot
// be created. The caller owns the tree and must delete it, as saveFile does.
cJSON* VelParticlesPool::toJSON() const
{
    cJSON* json = cJSON_CreateObject();
    if (!json)
        return nullptr;
    jsonSetDataType(json, "VELPAR");
    jsonSetVersion(json, "2.0");
    cJSON_AddNumberToObject(json, "max_num_particles", maxParticles_);
    cJSON_AddNumberToObject(json, "num_create_particles", createCount_);
    cJSON_AddStringToObject(json, "sorting_type", sortingTypeName(sortingType_));
    cJSON_AddStringToObject(json, "shape_type", shapeTypeName(shapeType_));
    cJSON_AddNumberToObject(json, "life_time", lifeTime_);
    cJSON_AddNumberToObject(json, "particles_per_sec", particlesPerSecond_);
    cJSON_AddNumberToObject(json, "update_freq", updateFreq_);
    cJSON_AddNumberToObject(json, "spread", spread_);
    // An out-of-range axis writes an empty string, which parseAxis rejects on reading, so the
    // default is kept.
    if (lockedAxis_ == -1)
        cJSON_AddFalseToObject(json, "locked_position_axis");
    else
        cJSON_AddStringToObject(json, "locked_position_axis",
                                lockedAxis_ >= 0 && lockedAxis_ <= 2 ? kAxisNames[lockedAxis_] : "");
    // Always written; a 0 side is rejected by isGridSide when read back.
    const uint16_t matrix[2] = {frameMatrix_.width(), frameMatrix_.height()};
    addNumbers(json, "texture_frames_matrix", 2, [&matrix](int i) { return double(matrix[i]); });
    writeTextureName(json);
    if (lockParams_) {
        cJSON* lock = cJSON_CreateObject();
        if (lock) {
            cJSON_AddNumberToObject(lock, "spread", lockParams_->spread);
            cJSON_AddNumberToObject(lock, "lock_time", lockParams_->lockTime);
            cJSON_AddItemToObject(json, "locked_direction", lock);
        }
    }
    static const char* const layerKeys[] = {"layer_1", "layer_2"};
    for (uint8_t i = 0; i < 2; ++i)
        if (layers_[i])
            if (cJSON* layer = layerToJSON(layers_[i].get()))
                cJSON_AddItemToObject(json, layerKeys[i], layer);
    return json;
}

// Returns -1 for a null path or a failed build, and otherwise writeJSONFile's result; the tree is
// deleted after writing.
int8_t VelParticlesPool::saveFile(const char* path, bool formatted) const
{
    if (!path)
        return -1;
    cJSON* json = toJSON();
    if (!json)
        return -1;
    const int32_t result = writeJSONFile(json, path, formatted);
    cJSON_Delete(json);
    return result;
}
