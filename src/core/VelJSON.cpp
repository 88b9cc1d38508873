/*
 * Handles JSON metadata and style fields through cJSON. A "vel_info" object holds string members
 * such as data_type and version, and a missing or non-object info member is replaced on write.
 * Colour formats are stored as names whose table index is the code. Font styles are arrays of
 * names whose table index is the bit, normalised both on read and on write. Number lists are read
 * as a single number or an array.
 */
#include "core/VelJSON.h"

#include <cstring>

#include "core/VelNumberCast.h"

namespace {

const char kInfoKey[] = "vel_info";

// Returns -1 for a non-object root or an empty or null text, -2 when cJSON cannot allocate or
// store, and 0 on success.
int32_t setInfoMember(cJSON* root, const char* key, const char* text)
{
    if (!cJSON_IsObject(root) || !text || !text[0])
        return -1;
    cJSON* info = cJSON_GetObjectItemCaseSensitive(root, kInfoKey);
    if (!cJSON_IsObject(info)) {
        cJSON* fresh = cJSON_CreateObject();
        if (!fresh)
            return -2;
        // An info member of the wrong type is replaced by an object, not added next to it.
        bool stored = info ? cJSON_ReplaceItemInObjectCaseSensitive(root, kInfoKey, fresh)
                           : cJSON_AddItemToObject(root, kInfoKey, fresh);
        if (!stored) {
            cJSON_Delete(fresh);
            return -2;
        }
        info = fresh;
    }
    cJSON* value = cJSON_CreateString(text);
    if (!value)
        return -2;
    // An existing key is replaced so the object never holds the same key twice. Items that cJSON
    // did not take are deleted here, because they are not owned by the tree.
    bool stored = cJSON_GetObjectItemCaseSensitive(info, key) ? cJSON_ReplaceItemInObjectCaseSensitive(info, key, value)
                                                              : cJSON_AddItemToObject(info, key, value);
    if (!stored) {
        cJSON_Delete(value);
        return -2;
    }
    return 0;
}

// Returns -1 for null arguments, -2 when the key is missing or not a string, -3 for an empty
// string and 0 otherwise. A missing info object also gives 0 but leaves out untouched.
int32_t getInfoMember(const cJSON* root, const char* key, std::string* out)
{
    if (!root || !out)
        return -1;
    const cJSON* info = cJSON_GetObjectItemCaseSensitive(root, kInfoKey);
    if (!cJSON_IsObject(info))
        return 0;
    const cJSON* value = cJSON_GetObjectItemCaseSensitive(info, key);
    if (!cJSON_IsString(value) || !value->valuestring)
        return -2;
    out->assign(value->valuestring);
    return out->empty() ? -3 : 0;
}

// The index is the code: "rgb" is 2. Unknown codes print as "default".
const char* const kColorFormatNames[] = {"default", "rgba", "rgb", "gray_alpha", "gray", "alpha"};

const char* const kFontStyleNames[] = {"plain", "bold", "italic", "underline", "monospace", "proportional"};

// Any of bold, italic or underline clears plain, and none of them sets it. When both monospace and
// proportional are set, proportional wins. For example, bold|plain becomes bold, and 0 becomes
// plain.
uint8_t normalisedFontStyle(uint8_t bits)
{
    if (bits & (VelFontStyleBold | VelFontStyleItalic | VelFontStyleUnderline))
        bits &= ~VelFontStylePlain;
    else
        bits |= VelFontStylePlain;
    if ((bits & VelFontStyleMonospace) && (bits & VelFontStyleProportional))
        bits &= ~VelFontStyleMonospace;
    return bits;
}

}  // namespace

int32_t jsonSetDataType(cJSON* root, const char* dataType)
{
    return setInfoMember(root, "data_type", dataType);
}

int32_t jsonSetVersion(cJSON* root, const char* version)
{
    return setInfoMember(root, "version", version);
}

int32_t jsonGetDataType(const cJSON* root, std::string* out)
{
    return getInfoMember(root, "data_type", out);
}

int32_t jsonGetVersion(const cJSON* root, std::string* out)
{
    return getInfoMember(root, "version", out);
}

uint8_t colorFormatFromName(const char* name, uint8_t fallback)
{
    if (!name)
        return fallback;
    for (uint8_t code = 0; code < std::size(kColorFormatNames); ++code) {
        // The match is case-sensitive, so "RGBA" falls back.
        if (strcmp(name, kColorFormatNames[code]) == 0)
            return code;
    }
    return fallback;
}

uint8_t jsonReadColorFormat(const cJSON* item, uint8_t fallback)
{
    return cJSON_IsString(item) ? colorFormatFromName(item->valuestring, fallback) : fallback;
}

const char* colorFormatName(uint8_t code)
{
    return code < std::size(kColorFormatNames) ? kColorFormatNames[code] : kColorFormatNames[0];
}

uint8_t jsonReadFontStyle(const cJSON* item)
{
    // A non-array gives 0 without normalising, while an empty array gives plain.
    if (!cJSON_IsArray(item))
        return 0;
    uint8_t bits = 0;
    const cJSON* element;
    cJSON_ArrayForEach(element, item)
    {
        if (!cJSON_IsString(element) || !element->valuestring)
            continue;
        for (size_t i = 0; i < std::size(kFontStyleNames); ++i) {
            // Name i sets bit 1 << i. Unknown names and non-string elements are skipped.
            if (strcmp(element->valuestring, kFontStyleNames[i]) == 0)
                bits |= static_cast<uint8_t>(1u << i);
        }
    }
    return normalisedFontStyle(bits);
}

cJSON* jsonWriteFontStyle(uint8_t bits)
{
    bits = normalisedFontStyle(bits);
    cJSON* array = cJSON_CreateArray();
    for (size_t i = 0; array && i < std::size(kFontStyleNames); ++i) {
        if (!(bits & (1u << i)))
            continue;
        cJSON* name = cJSON_CreateString(kFontStyleNames[i]);
        // On any allocation failure the partial array is freed and null is returned, so the caller
        // never gets an incomplete list.
        if (!name || !cJSON_AddItemToArray(array, name)) {
            cJSON_Delete(name);
            cJSON_Delete(array);
            return nullptr;
        }
    }
    return array;
}

void jsonReadFloatList(const cJSON* item, std::vector<float>* out)
{
    if (!item || !out)
        return;
    if (cJSON_IsNumber(item)) {
        out->push_back(saturatingFloat(item->valuedouble));
        return;
    }
    if (!cJSON_IsArray(item))
        return;
    const cJSON* element;
    cJSON_ArrayForEach(element, item)
    {
        // Reading stops at the first non-number; values read before it stay appended. Existing
        // contents of out are kept.
        if (!cJSON_IsNumber(element))
            break;
        out->push_back(saturatingFloat(element->valuedouble));
    }
}
