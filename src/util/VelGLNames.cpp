/*
 * Maps GL primitive modes and data types to their names and back, and gives each type's byte size.
 * Primitive names are indexed by the mode itself. Type entries are indexed by the type minus
 * firstType, and both reverse lookups compare names one by one.
 */
#include "util/VelGLNames.h"

#include <cstring>
#include <iterator>

namespace {

// The position of each name is its mode value.
const char* const primitiveNames[] = {
    "GL_POINTS", "GL_LINES", "GL_LINE_LOOP", "GL_LINE_STRIP", "GL_TRIANGLES",
    "GL_TRIANGLE_STRIP", "GL_TRIANGLE_FAN", "GL_QUADS", "GL_QUAD_STRIP", "GL_POLYGON",
};

constexpr uint32_t firstType = 5120;  // GL_BYTE

struct TypeInfo {
    const char* name;
    uint32_t size;
};

// Entry i describes type firstType + i, so the order must follow the consecutive type values.
const TypeInfo types[] = {
    {"GL_BYTE", 1}, {"GL_UNSIGNED_BYTE", 1}, {"GL_SHORT", 2}, {"GL_UNSIGNED_SHORT", 2},
    {"GL_INT", 4}, {"GL_UNSIGNED_INT", 4}, {"GL_FLOAT", 4}, {"GL_2_BYTES", 2},
    {"GL_3_BYTES", 3}, {"GL_4_BYTES", 4}, {"GL_DOUBLE", 8},
};

const TypeInfo* typeInfo(uint32_t type)
{
    // The lower-bound test comes first, so the unsigned subtraction cannot wrap.
    if (type < firstType || type - firstType >= std::size(types))
        return nullptr;
    return &types[type - firstType];
}

}  // namespace

const char* glPrimitiveName(uint32_t mode)
{
    // An out-of-range mode gets the first name.
    return mode < std::size(primitiveNames) ? primitiveNames[mode] : primitiveNames[0];
}

uint32_t glPrimitiveFromName(const char* name)
{
    if (name)
        for (uint32_t i = 0; i < std::size(primitiveNames); ++i)
            if (std::strcmp(name, primitiveNames[i]) == 0)
                return i;
    // A null or unknown name yields 0, the same value as the first mode.
    return 0;
}

const char* glTypeName(uint32_t type)
{
    const TypeInfo* info = typeInfo(type);
    return info ? info->name : "";
}

uint32_t glTypeFromName(const char* name)
{
    if (!name)
        return 0;
    for (uint32_t i = 0; i < std::size(types); ++i) {
        // GL_2_BYTES has never been read back from a file.
        if (firstType + i != 5127 && std::strcmp(name, types[i].name) == 0)
            return firstType + i;
    }
    return 0;
}

uint32_t glTypeSize(uint32_t type)
{
    const TypeInfo* info = typeInfo(type);
    // An unknown type has size 0.
    return info ? info->size : 0;
}
