// Reading and writing arrays of 16-bit, 32-bit and float values stored in
// a chosen byte order, for binary data files.
#pragma once

#include <cstdint>
#include <cstdio>

// Byte-order codes: the order of the data in the file.
enum VelByteOrder : int32_t {
    VelByteOrderBig = 1,
    VelByteOrderLittle = 2,
};

// Each returns the number of elements read or written; -1 when count < 1,
// the array or file is null, or order is neither code. Reads convert to
// the host's order only when all count elements arrived (a short read
// returns the short count with the data as stored in the file).
int32_t readInt16Array(int16_t* array, int32_t count, FILE* file, int32_t order);
int32_t readUInt16Array(uint16_t* array, int32_t count, FILE* file, int32_t order);
int32_t readInt32Array(int32_t* array, int32_t count, FILE* file, int32_t order);
int32_t readUInt32Array(uint32_t* array, int32_t count, FILE* file, int32_t order);
int32_t readFloatArray(float* array, int32_t count, FILE* file, int32_t order);

// Writes converted copies, leaving the caller's array unchanged; -2 when
// the copy cannot be allocated.
int32_t writeInt16Array(const int16_t* array, int32_t count, FILE* file, int32_t order);
int32_t writeUInt16Array(const uint16_t* array, int32_t count, FILE* file, int32_t order);
int32_t writeInt32Array(const int32_t* array, int32_t count, FILE* file, int32_t order);
int32_t writeUInt32Array(const uint32_t* array, int32_t count, FILE* file, int32_t order);
int32_t writeFloatArray(const float* array, int32_t count, FILE* file, int32_t order);

// A float whose bytes are stored in that order, in the host's order.
float floatFromBigEndian(float value);
float floatFromLittleEndian(float value);

// A 16-bit unit between the given order and the host's (either way).
uint16_t uint16FromOrder(uint16_t value, int32_t order);
