// Stable bubble sorts of key arrays, optionally carrying a parallel value
// array along (particles sorted by depth, for one). Each returns -1 when
// the count is below 1 or an array is null, else 0.
#pragma once

#include <cstdint>

int32_t sortByKey(float* keys, uint32_t* values, int32_t count);
int32_t sortByKeyDescending(float* keys, uint32_t* values, int32_t count);
int32_t sortByKey(int32_t* keys, uint32_t* values, int32_t count);
int32_t sortByKeyDescending(int32_t* keys, uint32_t* values, int32_t count);

int32_t sortValues(float* keys, int32_t count);
int32_t sortValuesDescending(float* keys, int32_t count);
int32_t sortValues(int32_t* keys, int32_t count);
int32_t sortValuesDescending(int32_t* keys, int32_t count);
