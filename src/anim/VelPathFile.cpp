/*
 * Builds, writes and reads the JSON path file through cJSON. pathFileCreate makes the root with
 * the header, kind, dimensions and optional name, plus one entry under paths holding an empty
 * points array. Callers then add each point with pathFileAppendPoint and its coordinate arrays
 * with pathFileAddCoords. They hand the root to pathFileWrite, which deletes any non-null root
 * whatever the outcome. pathFilePoints and pathFileName read the same layout back.
 */
#include "anim/VelPathFile.h"

#include <cstdio>
#include <cstring>

#include "io/VelJSON.h"

cJSON* pathFileCreate(const char* pathType, int32_t dimensions, const char* name, cJSON** points)
{
    cJSON* root = cJSON_CreateObject();
    if (!root)
        return nullptr;
    bool ok = jsonSetDataType(root, "VELPTH") == 0 && jsonSetVersion(root, "2.0") == 0 &&
              cJSON_AddStringToObject(root, "path_type", pathType) &&
              cJSON_AddNumberToObject(root, "num_dimensions", dimensions);
    // An empty name is left out just like a null one.
    if (ok && name && *name)
        ok = cJSON_AddStringToObject(root, "path_name", name) != nullptr;
    cJSON* paths = ok ? cJSON_AddArrayToObject(root, "paths") : nullptr;
    cJSON* entry = paths ? cJSON_CreateObject() : nullptr;
    cJSON* list = entry ? cJSON_AddArrayToObject(entry, "points") : nullptr;
    // entry is deleted on its own because it is not yet owned by paths when this append fails;
    // root owns everything added before it.
    if (!list || !cJSON_AddItemToArray(paths, entry)) {
        cJSON_Delete(entry);
        cJSON_Delete(root);
        return nullptr;
    }
    if (points)
        *points = list;
    return root;
}

cJSON* pathFileAppendPoint(cJSON* points)
{
    cJSON* item = points ? cJSON_CreateObject() : nullptr;
    // The array does not own an object whose append failed, so it is deleted here.
    if (item && !cJSON_AddItemToArray(points, item)) {
        cJSON_Delete(item);
        return nullptr;
    }
    return item;
}

bool pathFileAddCoords(cJSON* point, const char* key, const float* values, int n)
{
    cJSON* array = point ? cJSON_AddArrayToObject(point, key) : nullptr;
    if (!array)
        return false;
    // A failing number or append stops here and leaves the array partly filled inside the point.
    for (int i = 0; i < n; ++i)
        if (!cJSON_AddItemToArray(array, cJSON_CreateNumber(values[i])))
            return false;
    return true;
}

int32_t pathFileWrite(cJSON* root, const char* path, bool formatted)
{
    if (!path) {
        cJSON_Delete(root);
        return -1;
    }
    if (!root)
        return -2;
    char* text = formatted ? cJSON_Print(root) : cJSON_PrintUnformatted(root);
    // root is deleted as soon as it is printed, before the file is opened, so the caller must not
    // use it after this call.
    cJSON_Delete(root);
    if (!text)
        return -2;
    int32_t result = 0;
    FILE* file = std::fopen(path, "w");
    if (!file) {
        result = -2;
    } else {
        const size_t length = std::strlen(text);
        const bool written = std::fwrite(text, 1, length, file) == length;
        // fclose runs even when fwrite fell short, so the file is closed either way; either
        // failure gives -3.
        if (std::fclose(file) != 0 || !written)
            result = -3;
    }
    cJSON_free(text);
    return result;
}

const cJSON* pathFilePoints(const cJSON* root)
{
    const cJSON* paths = cJSON_GetObjectItemCaseSensitive(root, "paths");
    if (!cJSON_IsArray(paths))
        return nullptr;
    // Only the first entry of paths is read.
    const cJSON* first = cJSON_GetArrayItem(paths, 0);
    if (!cJSON_IsObject(first))
        return nullptr;
    const cJSON* points = cJSON_GetObjectItemCaseSensitive(first, "points");
    if (!cJSON_IsArray(points) || cJSON_GetArraySize(points) == 0)
        return nullptr;
    return points;
}

const char* pathFileName(const cJSON* root)
{
    const cJSON* name = cJSON_GetObjectItemCaseSensitive(root, "path_name");
    return cJSON_IsString(name) ? name->valuestring : nullptr;
}
