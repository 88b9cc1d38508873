// Names of the GL primitive modes and data types as the vertex array data
// files write them, and the byte size of each data type.
#pragma once

#include <cstdint>

// Modes 0 (GL_POINTS) to 9 (GL_POLYGON); anything else is GL_POINTS.
const char* glPrimitiveName(uint32_t mode);
uint32_t glPrimitiveFromName(const char* name);

// Types 5120 (GL_BYTE) to 5130 (GL_DOUBLE); anything else has an empty name.
const char* glTypeName(uint32_t type);
// 0 for an unknown name and for "GL_2_BYTES".
uint32_t glTypeFromName(const char* name);
uint32_t glTypeSize(uint32_t type);
