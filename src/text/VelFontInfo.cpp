/*
 * Reads only the header of a font file into a VelFontInfo; the characters are counted but not
 * read. createFromFile allocates an info, calls readFile, and hands the object over only on
 * success. readFile loads and parses the JSON, and readJSON clears the info and then fills each
 * field, leaving a missing or invalid field null or 0.
 */
#include "text/VelFontInfo.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "io/VelFile.h"
#include "io/VelFilePath.h"
#include "io/VelJSON.h"
#include "io/VelLoadFailures.h"

namespace {

// Null for a missing or non-string item, and for a failed allocation.
std::unique_ptr<std::string> stringOf(const cJSON* item)
{
    if (!cJSON_IsString(item))
        return nullptr;
    return std::unique_ptr<std::string>(new (std::nothrow) std::string(item->valuestring));
}

// The fallback for a non-number or for a value outside 0..65535; the negated test also rejects
// NaN. Fractions are truncated: 12.7 gives 12.
uint16_t u16Of(const cJSON* item, uint16_t fallback)
{
    if (!cJSON_IsNumber(item) || !(item->valuedouble >= 0 && item->valuedouble <= 65535))
        return fallback;
    return uint16_t(item->valuedouble);
}

}  // namespace

int32_t VelFontInfo::createFromFile(const char* path, VelFontInfo** out)
{
    // *out must be null, so an object already held there is not overwritten.
    if (!path || !out || *out)
        return -1;
    VelFontInfo* info = new (std::nothrow) VelFontInfo();
    if (!info)
        return -2;
    const int32_t result = info->readFile(path);
    if (result < 0) {
        // On failure the new info is released and out stays unchanged.
        velRelease(info);
        return result;
    }
    *out = info;
    return result;
}

void VelFontInfo::clear()
{
    path_.reset();
    fileName_.reset();
    name_.reset();
    familyName_.reset();
    textureFileName_.reset();
    height_ = 0;
    baseline_ = 0;
    attributes_ = 0;
    characterCount_ = 0;
}

int32_t VelFontInfo::readFile(const char* path)
{
    if (!path)
        return -1;
    char* data = nullptr;
    uint32_t size = 0;
    if (readWholeFile(path, &data, &size) != 0)
        return -2;
    cJSON* root = cJSON_ParseWithLength(data, size);
    free(data);
    if (!root) {
        // An empty file and a file that is not JSON are recorded differently, but both return -3.
        noteLoadFailure(path, size == 0 ? VelLoadFailure::Empty : VelLoadFailure::NotJSON);
        return -3;
    }
    const int32_t result = readJSON(root, path);
    cJSON_Delete(root);
    return result;
}

int32_t VelFontInfo::readJSON(const cJSON* root, const char* path)
{
    // Clearing first means a second read never keeps fields from an earlier file.
    clear();
    name_ = stringOf(cJSON_GetObjectItem(root, "name"));
    familyName_ = stringOf(cJSON_GetObjectItem(root, "family_name"));
    textureFileName_ = stringOf(cJSON_GetObjectItem(root, "texture_file_name"));
    attributes_ = jsonReadFontStyle(cJSON_GetObjectItem(root, "attributes"));
    height_ = u16Of(cJSON_GetObjectItem(root, "height"), 0);
    baseline_ = u16Of(cJSON_GetObjectItem(root, "baseline"), 0);
    const cJSON* characters = cJSON_GetObjectItem(root, "characters");
    if (cJSON_IsArray(characters))
        characterCount_ = uint16_t(std::min(cJSON_GetArraySize(characters), 0xFFFF));
    if (path) {
        path_.reset(new (std::nothrow) std::string(path));
        fileName_.reset(new (std::nothrow) std::string(fileNameOfPath(path)));
    }
    return 0;
}
