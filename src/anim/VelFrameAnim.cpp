/*
 * Keeps a name and an owned array of key pointers, where a null pointer is an empty entry, and
 * converts both to and from JSON. toJSON hands each entry to writeKey, which picks the member name
 * from the key's type and writes one number or an array. fromJSON clears everything and reserves
 * one empty entry per array element. It then fills each entry through readKey and readValueKey,
 * leaving null where an element gives no key. saveToFile and loadFromFile wrap these around the
 * file layer, and create allocates an animation and then loads it.
 */
#include "anim/VelFrameAnim.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "io/VelJSON.h"
#include "util/VelNumberCast.h"

namespace {

// Entry arrays stay below 2^29 pointers.
constexpr uint32_t kMaxKeys = 1u << 29;
// A key's count is 16 bits: longer arrays keep their first numbers.
constexpr int kMaxValues = 65535;

// Step and any unknown code answer null, so writeKey leaves "interpolation" out, and
// readInterpolation reads that absence back as step.
const char* interpolationName(uint8_t code)
{
    switch (code) {
    case VelFrameAnimKey::InterpolationLinear:
        return "linear";
    case VelFrameAnimKey::InterpolationBezier:
        return "bezier";
    default:
        return nullptr;
    }
}

// A JSON true reads as linear; a missing item, a non-string or an unknown name reads as step.
uint8_t readInterpolation(const cJSON* item)
{
    if (cJSON_IsTrue(item))
        return VelFrameAnimKey::InterpolationLinear;
    if (!cJSON_IsString(item) || !item->valuestring)
        return VelFrameAnimKey::InterpolationStep;
    if (std::strcmp(item->valuestring, "linear") == 0)
        return VelFrameAnimKey::InterpolationLinear;
    if (std::strcmp(item->valuestring, "bezier") == 0)
        return VelFrameAnimKey::InterpolationBezier;
    return VelFrameAnimKey::InterpolationStep;
}

// A number gives one value, an array one per element (non-numbers read
// as 0); anything else, or an empty array, no key.
template <typename Key, typename V, typename Read>
VelFrameAnimKey* readValueKey(const cJSON* item, void (VelFrameAnimKey::*set)(uint16_t, V), Read read)
{
    int size = 1;
    if (cJSON_IsArray(item))
        size = cJSON_GetArraySize(item);
    else if (!cJSON_IsNumber(item))
        return nullptr;
    if (size < 1)
        return nullptr;
    // Example: an array of 70000 numbers gives count 65535, and the loop below keeps elements 0 to
    // 65534.
    const auto count = static_cast<uint16_t>(size < kMaxValues ? size : kMaxValues);
    auto* key = new (std::nothrow) Key(count);
    if (!key)
        return nullptr;
    // A bare number fills only index 0 of a one-value key.
    if (cJSON_IsNumber(item)) {
        (key->*set)(0, read(item));
        return key;
    }
    uint16_t j = 0;
    // A non-number element still takes its slot and is written as 0, so later values keep their
    // positions.
    for (const cJSON* element = item->child; element && j < count; element = element->next, ++j)
        (key->*set)(j, cJSON_IsNumber(element) ? read(element) : V(0));
    return key;
}

VelFrameAnimKey* readKey(const cJSON* element)
{
    // frame_id is checked first, so an element carrying both an id and values reads as an id key;
    // a non-number id gives 0. The time starts at 0 here, and fromJSON sets it from "time"
    // afterwards.
    if (const cJSON* id = cJSON_GetObjectItem(element, "frame_id")) {
        const uint32_t frameId = cJSON_IsNumber(id) ? static_cast<uint32_t>(id->valueint) : 0;
        return new (std::nothrow) VelFrameAnimKeyId(0.0f, frameId);
    }
    if (const cJSON* values = cJSON_GetObjectItem(element, "float_values"))
        return readValueKey<VelFrameAnimKeyFloat>(values, &VelFrameAnimKey::setFloatAt,
                                                  [](const cJSON* n) { return saturatingFloat(n->valuedouble); });
    if (const cJSON* values = cJSON_GetObjectItem(element, "uint8_values"))
        return readValueKey<VelFrameAnimKeyUint8>(values, &VelFrameAnimKey::setUint8At,
                                                  [](const cJSON* n) { return static_cast<uint8_t>(n->valueint & 0xFF); });
    if (const cJSON* values = cJSON_GetObjectItem(element, "int32_values"))
        return readValueKey<VelFrameAnimKeyInt32>(values, &VelFrameAnimKey::setInt32At,
                                                  [](const cJSON* n) { return static_cast<int32_t>(n->valueint); });
    return nullptr;
}

// One number for a single value, an array for more, nothing for none.
template <typename Get>
bool writeValues(cJSON* object, const char* member, uint16_t count, Get get)
{
    // A key without values writes no member and still counts as success.
    if (count == 0)
        return true;
    // One value is written as a bare number, which readValueKey reads back as a one-value key, so
    // the round trip keeps the count.
    if (count == 1)
        return cJSON_AddNumberToObject(object, member, get(0)) != nullptr;
    cJSON* array = cJSON_AddArrayToObject(object, member);
    if (!array)
        return false;
    // On a failed number the partly filled array stays in the object; toJSON then deletes the
    // whole root.
    for (uint16_t j = 0; j < count; ++j) {
        cJSON* number = cJSON_CreateNumber(get(j));
        if (!number)
            return false;
        cJSON_AddItemToArray(array, number);
    }
    return true;
}

bool writeKey(cJSON* object, const VelFrameAnimKey* key)
{
    if (!key)
        return true;  // an empty entry: an empty object keeps the index
    if (!cJSON_AddNumberToObject(object, "time", key->timeMs()))
        return false;
    bool ok = true;
    // A type outside these four writes only the time and, if named, the interpolation.
    switch (key->keyType()) {
    case VelFrameAnimKey::TypeId:
        // Signed, as it is read: an id above 2^31 - 1 would come back cut.
        ok = cJSON_AddNumberToObject(object, "frame_id", static_cast<int32_t>(key->frameId())) != nullptr;
        break;
    case VelFrameAnimKey::TypeFloat:
        ok = writeValues(object, "float_values", key->count(), [key](uint16_t j) { return double(key->floatAt(j)); });
        break;
    case VelFrameAnimKey::TypeUint8:
        ok = writeValues(object, "uint8_values", key->count(), [key](uint16_t j) { return double(key->uint8At(j)); });
        break;
    case VelFrameAnimKey::TypeInt32:
        ok = writeValues(object, "int32_values", key->count(), [key](uint16_t j) { return double(key->int32At(j)); });
        break;
    default:
        break;
    }
    // The && skips adding the member once an earlier write has failed.
    if (const char* name = interpolationName(key->interpolation()))
        ok = ok && cJSON_AddStringToObject(object, "interpolation", name) != nullptr;
    return ok;
}

}  // namespace

// Without memory the animation simply starts with no entries, since reserveKeys leaves it cleared.
VelFrameAnim::VelFrameAnim(uint32_t keyCount)
{
    if (keyCount)
        reserveKeys(keyCount);
}

VelFrameAnim::~VelFrameAnim()
{
    clear();
}

void VelFrameAnim::setName(const char* name)
{
    char* copy = name ? strdup(name) : nullptr;  // before the free: name may be ours
    std::free(name_);
    name_ = copy;
}

void VelFrameAnim::clearKeys()
{
    // Each non-null entry is owned and deleted; delete on an empty entry does nothing.
    for (uint32_t i = 0; keys_ && i < keyCount_; ++i)
        delete keys_[i];
    delete[] keys_;
    keys_ = nullptr;
    keyCount_ = 0;
}

int32_t VelFrameAnim::reserveKeys(uint32_t n)
{
    // Clearing first means every existing key is deleted, even when n equals the current count.
    clearKeys();
    if (n == 0)
        return 0;
    // n at or above kMaxKeys is refused like a failed allocation; the () zero-initialises the
    // pointers so every entry starts empty.
    keys_ = n < kMaxKeys ? new (std::nothrow) VelFrameAnimKey*[n]() : nullptr;
    if (!keys_)
        return -1;
    keyCount_ = n;
    return 0;
}

int32_t VelFrameAnim::resizeKeys(uint32_t n)
{
    if (n == 0) {
        clearKeys();
        return 0;
    }
    // Only an unchanged count keeps the keys; 3 entries resized to 4 lose all three keys.
    if (n == keyCount_)
        return 0;
    return reserveKeys(n);
}

void VelFrameAnim::clear()
{
    setName(nullptr);
    clearKeys();
}

int32_t VelFrameAnim::setKeyAt(uint32_t i, VelFrameAnimKey* key)
{
    // The key is deleted even on a bad index, so the caller gives it up whatever the result.
    if (!keys_ || i >= keyCount_) {
        delete key;
        return -1;
    }
    // Storing the pointer already held must not delete it, or the entry would point at freed
    // memory.
    if (keys_[i] != key)
        delete keys_[i];
    keys_[i] = key;
    return 0;
}

uint32_t VelFrameAnim::frameIdAt(uint32_t i) const
{
    // keyAt bounds-checks the index, so this accessor and those below answer their default both
    // for an index outside the entries and for an empty entry.
    const VelFrameAnimKey* key = keyAt(i);
    return key ? key->frameId() : 0;
}

float VelFrameAnim::firstFloatAt(uint32_t i) const
{
    const VelFrameAnimKey* key = keyAt(i);
    return key ? key->firstFloat() : 0.0f;
}

const float* VelFrameAnim::floatValuesAt(uint32_t i) const
{
    const VelFrameAnimKey* key = keyAt(i);
    return key ? key->floatValues() : nullptr;
}

float VelFrameAnim::floatValueAt(uint32_t i, uint16_t j) const
{
    const VelFrameAnimKey* key = keyAt(i);
    return key ? key->floatAt(j) : 0.0f;
}

uint8_t VelFrameAnim::firstUint8At(uint32_t i) const
{
    const VelFrameAnimKey* key = keyAt(i);
    return key ? key->firstUint8() : 0;
}

const uint8_t* VelFrameAnim::uint8ValuesAt(uint32_t i) const
{
    const VelFrameAnimKey* key = keyAt(i);
    return key ? key->uint8Values() : nullptr;
}

uint8_t VelFrameAnim::uint8ValueAt(uint32_t i, uint16_t j) const
{
    const VelFrameAnimKey* key = keyAt(i);
    return key ? key->uint8At(j) : 0;
}

int32_t VelFrameAnim::firstInt32At(uint32_t i) const
{
    const VelFrameAnimKey* key = keyAt(i);
    return key ? key->firstInt32() : 0;
}

const int32_t* VelFrameAnim::int32ValuesAt(uint32_t i) const
{
    const VelFrameAnimKey* key = keyAt(i);
    return key ? key->int32Values() : nullptr;
}

int32_t VelFrameAnim::int32ValueAt(uint32_t i, uint16_t j) const
{
    const VelFrameAnimKey* key = keyAt(i);
    return key ? key->int32At(j) : 0;
}

float VelFrameAnim::keyTimeAt(uint32_t i) const
{
    const VelFrameAnimKey* key = keyAt(i);
    return key ? key->time() : 0.0f;
}

uint8_t VelFrameAnim::keyInterpolationAt(uint32_t i) const
{
    const VelFrameAnimKey* key = keyAt(i);
    return key ? key->interpolation() : 0;
}

float VelFrameAnim::totalTime() const
{
    float total = 0.0f;
    // Empty entries add 0: keys of time 100, nothing and 250 total 350.
    for (uint32_t i = 0; i < keyCount_; ++i)
        total += keyTimeAt(i);
    return total;
}

void VelFrameAnim::dump() const
{
    std::printf("\n------------------- FRAME ANIM INFO -------------------\n");
    std::printf("Number of keys: %d\n", static_cast<int>(keyCount_));
    if (keyCount_ > 0) {
        std::printf("key: time, frame\n");
        for (uint32_t i = 0; i < keyCount_; ++i)
            std::printf("%d: %4.3f, %d\n", static_cast<int>(i), keyTimeAt(i), static_cast<int>(frameIdAt(i)));
    }
    std::printf("-------------------------------------------------------\n\n");
}

cJSON* VelFrameAnim::toJSON(bool withHeader) const
{
    cJSON* root = cJSON_CreateObject();
    if (!root)
        return nullptr;
    // The header is written only on request, and a failed header set counts as a failure of the
    // whole object.
    bool ok = !withHeader || (jsonSetDataType(root, "VELFAN") == 0 && jsonSetVersion(root, "2.0") == 0);
    // A null or empty name writes no member.
    if (ok && name_ && name_[0])
        ok = cJSON_AddStringToObject(root, "name", name_) != nullptr;
    if (ok && keyCount_ > 0) {
        cJSON* array = cJSON_AddArrayToObject(root, "frame_anim_keys");
        ok = array != nullptr;
        for (uint32_t i = 0; ok && i < keyCount_; ++i) {
            cJSON* object = cJSON_CreateObject();
            ok = object != nullptr;
            // The object is attached before it is filled, so on a failed writeKey it is released
            // along with root.
            if (ok)
                cJSON_AddItemToArray(array, object);
            ok = ok && writeKey(object, keyAt(i));
        }
    }
    // Any failure discards root, so the caller gets null and never a partial object.
    if (!ok) {
        cJSON_Delete(root);
        return nullptr;
    }
    return root;
}

int8_t VelFrameAnim::saveToFile(const char* path, bool formatted) const
{
    if (!path)
        return -1;
    // Files always carry the header; only embedded objects leave it out.
    cJSON* root = toJSON(true);
    if (!root)
        return -2;
    char* text = formatted ? cJSON_Print(root) : cJSON_PrintUnformatted(root);
    // Only the text is needed from here on, so the tree is freed before the file is opened.
    cJSON_Delete(root);
    if (!text)
        return -2;
    FILE* file = std::fopen(path, "w");
    if (!file) {
        cJSON_free(text);
        return -3;
    }
    // The file is closed even after a failed write so the handle is not kept open; a failure of
    // either call gives -4.
    const bool written = std::fputs(text, file) >= 0;
    const bool closed = std::fclose(file) == 0;
    cJSON_free(text);
    return written && closed ? 0 : -4;
}

int8_t VelFrameAnim::fromJSON(const cJSON* root)
{
    if (!root)
        return -4;
    // Clearing comes first, so the old name and keys are gone even when root holds neither.
    clear();
    const cJSON* name = cJSON_GetObjectItem(root, "name");
    if (cJSON_IsString(name) && name->valuestring)
        setName(name->valuestring);
    const cJSON* array = cJSON_GetObjectItem(root, "frame_anim_keys");
    const int size = cJSON_IsArray(array) ? cJSON_GetArraySize(array) : 0;
    // A missing or empty array, or a failed reservation, ends with no entries and still answers 0.
    if (size < 1 || reserveKeys(static_cast<uint32_t>(size)) != 0)
        return 0;
    uint32_t i = 0;
    // i advances for elements that give no key as well, so each entry keeps its element's index
    // and a failed element leaves its entry null.
    for (const cJSON* element = array->child; element && i < keyCount_; element = element->next, ++i) {
        VelFrameAnimKey* key = readKey(element);
        if (!key)
            continue;
        const cJSON* time = cJSON_GetObjectItem(element, "time");
        // A negative time would keep an endless animation on the key for ever.
        if (cJSON_IsNumber(time))
            key->setTimeMs(time->valueint > 0 ? time->valueint : 0);
        // The interpolation is set on every key read, falling back to step when the member is
        // missing.
        key->setInterpolation(readInterpolation(cJSON_GetObjectItem(element, "interpolation")));
        keys_[i] = key;
    }
    return 0;
}

int8_t VelFrameAnim::loadFromFile(const char* path)
{
    if (!path)
        return -1;
    cJSON* root = nullptr;
    const int32_t r = jsonLoadFile(path, &root);
    // Any non-zero code from jsonLoadFile is passed on unchanged.
    if (r != 0)
        return static_cast<int8_t>(r);
    const int8_t result = fromJSON(root);
    cJSON_Delete(root);
    return result;
}

int8_t VelFrameAnim::create(const char* path, VelFrameAnim** out)
{
    if (!path || !out)
        return -1;
    // An already-filled *out is refused so that an animation the caller holds is never
    // overwritten.
    if (*out)
        return -2;
    *out = new (std::nothrow) VelFrameAnim;
    if (!*out)
        return -3;
    // After a failed load *out still holds the new animation.
    return (*out)->loadFromFile(path) == 0 ? 0 : -4;
}
