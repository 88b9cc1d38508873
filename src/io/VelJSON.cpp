/*
 * Implements the shared JSON helpers on top of cJSON. The header setters and getters go through
 * setInfoMember and getInfoMember, which work on the "vel_info" object of the root. Point and
 * colour readers take their floats through readFloats. Font styles pass through
 * normalisedFontStyle both when read and when written, so one style always has one form.
 * jsonLoadFile chains readWholeFile and cJSON_Parse, reporting empty and unparsable files itself
 * after readWholeFile has reported its own failures.
 */
#include "io/VelJSON.h"

#include <cstdlib>
#include <cstring>

#include "io/VelFile.h"
#include "io/VelLoadFailures.h"
#include "util/VelNumberCast.h"
#include "io/VelNumberText.h"

namespace {

const char kInfoKey[] = "vel_info";

int32_t setInfoMember(cJSON* root, const char* key, const char* text)
{
    if (!cJSON_IsObject(root) || !text || !text[0])
        return -1;
    // A "vel_info" member that is not an object is replaced by an empty one, dropping its old
    // value; a missing one is added.
    cJSON* info = cJSON_GetObjectItemCaseSensitive(root, kInfoKey);
    if (!cJSON_IsObject(info)) {
        cJSON* fresh = cJSON_CreateObject();
        if (!fresh)
            return -2;
        bool stored = info ? cJSON_ReplaceItemInObjectCaseSensitive(root, kInfoKey, fresh)
                           : cJSON_AddItemToObject(root, kInfoKey, fresh);
        // Until it is attached, the new object belongs to this function and must be deleted here;
        // once added, root owns it.
        if (!stored) {
            cJSON_Delete(fresh);
            return -2;
        }
        info = fresh;
    }
    cJSON* value = cJSON_CreateString(text);
    if (!value)
        return -2;
    bool stored = cJSON_GetObjectItemCaseSensitive(info, key) ? cJSON_ReplaceItemInObjectCaseSensitive(info, key, value)
                                                              : cJSON_AddItemToObject(info, key, value);
    if (!stored) {
        cJSON_Delete(value);
        return -2;
    }
    return 0;
}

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

// The index of each name is its VelColorFormat code, so the lookup returns the position of the
// match.
const char* const kColorFormatNames[] = {"default", "rgba", "rgb", "gray_alpha", "gray", "alpha"};

// Index i names the style bit 1 << i, matching VelFontStyle: "bold" at index 1 is 2.
const char* const kFontStyleNames[] = {"plain", "bold", "italic", "underline", "monospace", "proportional"};

// The first elements of an array as floats, up to max; how many there were.
int readFloats(const cJSON* array, float* values, int max)
{
    int count = 0;
    for (const cJSON* element = array->child; element && count < max; element = element->next)
        values[count++] = saturatingFloat(element->valuedouble);
    return count;
}

// Sets the first N components of p from an array as far as it goes.
template <int N, typename Point>
int32_t readPoint(const cJSON* item, Point* p)
{
    if (!cJSON_IsArray(item) || !p)
        return -1;
    float v[N];
    int count = readFloats(item, v, N);
    // For a three-component read of [1, 2], x becomes 1, y becomes 2 and z keeps its old value.
    if (count > 0)
        p->setX(v[0]);
    if (count > 1)
        p->setY(v[1]);
    if constexpr (N == 3) {
        if (count > 2)
            p->setZ(v[2]);
    }
    return 0;
}

// Appends each value as a number; false when memory runs out (the array
// may then hold some of them).
bool appendNumbers(cJSON* array, std::initializer_list<float> values)
{
    for (float value : values) {
        cJSON* number = cJSON_CreateNumber(value);
        if (!number || !cJSON_AddItemToArray(array, number)) {
            // cJSON_Delete accepts null, and a number that was not added is still owned here.
            cJSON_Delete(number);
            return false;
        }
    }
    return true;
}

int32_t readLength(const cJSON* item, float* out, float (*parse)(const char*))
{
    if (!item || !out)
        return -1;
    if (cJSON_IsNumber(item))
        *out = saturatingFloat(item->valuedouble);
    else if (cJSON_IsString(item))
        *out = parse(item->valuestring);
    return 0;
}

uint8_t normalisedFontStyle(uint8_t bits)
{
    // Plain is dropped whenever a real style is set and added when none is: Bold | Plain (3) gives
    // 2, and 0 gives 1.
    if (bits & (VelFontStyleBold | VelFontStyleItalic | VelFontStyleUnderline))
        bits &= ~VelFontStylePlain;
    else
        bits |= VelFontStylePlain;
    // Monospace | Proportional (48) with no other style becomes Plain | Proportional (33).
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

int32_t jsonReadPoint2F(const cJSON* item, VelPoint2F* p)
{
    return readPoint<2>(item, p);
}

int32_t jsonReadPoint3F(const cJSON* item, VelPoint3F* p)
{
    return readPoint<3>(item, p);
}

int32_t jsonWritePoint3F(cJSON* array, const VelPoint3F* p)
{
    if (!cJSON_IsArray(array) || !p)
        return -1;
    return appendNumbers(array, {p->x(), p->y(), p->z()}) ? 0 : -2;
}

int32_t jsonReadColor4F(const cJSON* item, VelColor4F* c)
{
    if (!cJSON_IsArray(item) || !c)
        return -1;
    float v[4];
    int count = readFloats(item, v, 4);
    if (count > 0)
        c->setRed(v[0]);
    if (count > 1)
        c->setGreen(v[1]);
    if (count > 2) {
        c->setBlue(v[2]);
        // Alpha is set only with a full red-green-blue triple: [1, 0, 0] sets alpha to 1.0, while
        // [1, 0] leaves blue and alpha unchanged.
        c->setAlpha(count > 3 ? v[3] : 1.0f);
    }
    return 0;
}

int32_t jsonReadColor(const cJSON* item, VelColor4F* c)
{
    if (!item || !c)
        return -1;
    if (cJSON_IsArray(item))
        return jsonReadColor4F(item, c);
    if (!cJSON_IsString(item))
        return -2;
    c->setFromHexText(item->valuestring);
    return 0;
}

int32_t jsonWriteColor4F(cJSON* array, const VelColor4F* c)
{
    if (!cJSON_IsArray(array) || !c)
        return -1;
    return appendNumbers(array, {c->red(), c->green(), c->blue(), c->alpha()}) ? 0 : -2;
}

uint8_t colorFormatFromName(const char* name, uint8_t fallback)
{
    if (!name)
        return fallback;
    for (uint8_t code = 0; code < std::size(kColorFormatNames); ++code) {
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
    // A non-array item gives 0 without normalising, while an empty array normalises to Plain (1).
    if (!cJSON_IsArray(item))
        return 0;
    uint8_t bits = 0;
    const cJSON* element;
    // Non-string elements and unknown names are skipped, and a repeated name sets the same bit
    // again.
    cJSON_ArrayForEach(element, item)
    {
        if (!cJSON_IsString(element) || !element->valuestring)
            continue;
        for (size_t i = 0; i < std::size(kFontStyleNames); ++i) {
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
    // The array test also ends the loop when cJSON_CreateArray failed, so null is returned.
    for (size_t i = 0; array && i < std::size(kFontStyleNames); ++i) {
        if (!(bits & (1u << i)))
            continue;
        cJSON* name = cJSON_CreateString(kFontStyleNames[i]);
        if (!name || !cJSON_AddItemToArray(array, name)) {
            // A name not yet attached must be deleted on its own; deleting the array frees the
            // names already added to it.
            cJSON_Delete(name);
            cJSON_Delete(array);
            return nullptr;
        }
    }
    return array;
}

int32_t jsonReadLengthToPixels(const cJSON* item, float* out)
{
    return readLength(item, out, parseLengthToPixels);
}

int32_t jsonReadLengthToPoints(const cJSON* item, float* out)
{
    return readLength(item, out, parseLengthToPoints);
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
        // Appends to what out already holds and stops at the first non-number: [1, 2, "x", 3] adds
        // 1 and 2.
        if (!cJSON_IsNumber(element))
            break;
        out->push_back(saturatingFloat(element->valuedouble));
    }
}

int32_t jsonLoadFile(const char* path, cJSON** out)
{
    if (!path || !out)
        return -1;
    char* text = nullptr;
    uint32_t size = 0;
    // text must start null for readWholeFile, which reports its own failure, so nothing is noted
    // here.
    if (readWholeFile(path, &text, &size) != 0)
        return -2;
    // An empty file is caught before parsing, so it is reported as empty rather than as not JSON.
    if (size == 0) {
        std::free(text);
        noteLoadFailure(path, VelLoadFailure::Empty);
        return -3;
    }
    *out = cJSON_Parse(text);
    std::free(text);
    if (!*out) {
        noteLoadFailure(path, VelLoadFailure::NotJSON);
        return -4;
    }
    return 0;
}
