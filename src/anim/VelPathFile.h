// The path file ("VELPTH") shared by the Bezier and the polyline paths:
// the header, the path's kind, dimensions and name, and one entry of
// "paths" holding the "points" array.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>

// A new file object with every member but the points; *points receives
// the empty "points" array to fill. Null when memory runs out.
cJSON* pathFileCreate(const char* pathType, int32_t dimensions, const char* name, cJSON** points);
// A new object appended to the points array; null when memory runs out.
cJSON* pathFileAppendPoint(cJSON* points);
// Adds key with an array of the n values to the point object: false for a
// null object or when memory runs out.
bool pathFileAddCoords(cJSON* point, const char* key, const float* values, int n);
// Prints root (indented when formatted), deletes it and writes the text
// to path: 0; -1 for a null path; -2 for a null root, when the text cannot
// be made or the file cannot be opened; -3 when the write fails.
int32_t pathFileWrite(cJSON* root, const char* path, bool formatted);
// "paths"[0]."points" when that is a non-empty array, else null.
const cJSON* pathFilePoints(const cJSON* root);
// "path_name" when it is a string, else null.
const char* pathFileName(const cJSON* root);
