/*
 * Holds one attribute's values as zero-filled raw bytes and converts single elements to and from
 * double by the recorded GL type. The storage size comes from glTypeSize and is checked against
 * overflow and against kMaxImageBytes. Element access goes through memcpy, so no aligned pointer
 * is needed. Writes saturate, so out-of-range numbers clamp instead of wrapping.
 */
#include "graphics/VelVertexAttribArray.h"

#include <GL/gl.h>
#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "graphics/VelTGA.h"
#include "util/VelGLNames.h"

namespace {

// The GL_n_BYTES types store n bytes per value.
size_t bytesPerValue(uint32_t type)
{
    return type == GL_2_BYTES ? 2 : type == GL_3_BYTES ? 3 : type == GL_4_BYTES ? 4 : 1;
}

template <typename T>
T saturate(double value)
{
    // NaN becomes 0. Floating types clamp to plus or minus the type's largest value, so 1e300
    // stored as a float becomes the largest float rather than infinity.
    if (std::isnan(value))
        return T(0);
    if constexpr (std::is_floating_point_v<T>) {
        const double limit = std::numeric_limits<T>::max();
        return T(std::clamp(value, -limit, limit));
    } else {
        // Integer types clamp at both ends and truncate in between. For uint8_t, 300.0 gives 255,
        // -1.0 gives 0 and 12.9 gives 12.
        if (value <= double(std::numeric_limits<T>::min()))
            return std::numeric_limits<T>::min();
        if (value >= double(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        return T(value);
    }
}

template <typename T>
T load(const uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void store(uint8_t* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

}  // namespace

bool VelVertexAttribArray::allocate(int32_t numCoords_, uint32_t type_, uint32_t count_)
{
    data.reset();
    numCoords = numCoords_;
    type = type_;
    count = count_;
    const size_t size = glTypeSize(type);
    if (numCoords <= 0 || size == 0 || count == 0)
        return false;
    const size_t bytes = size_t(numCoords) * count * size;
    // Dividing the product back out detects overflow. For example, numCoords 4, count 3 and 4-byte
    // floats give 48 bytes, which divide back to 4 and pass.
    if (bytes / size / count != size_t(numCoords) || bytes > kMaxImageBytes)
        return false;
    data.reset(new (std::nothrow) uint8_t[bytes]());
    return data != nullptr;
}

void VelVertexAttribArray::clear()
{
    data.reset();
    numCoords = 0;
    type = 0;
    count = 0;
}

size_t VelVertexAttribArray::elementCount() const
{
    // For the GL_n_BYTES types each byte counts as an element: 2 coordinates of 3 vertices in
    // GL_3_BYTES give 2 * 3 * 3 = 18 elements.
    return data ? size_t(numCoords) * count * bytesPerValue(type) : 0;
}

double VelVertexAttribArray::valueAt(size_t i) const
{
    const uint8_t* base = data.get();
    switch (type) {
    case GL_BYTE: return load<int8_t>(base + i);
    case GL_UNSIGNED_BYTE:
    case GL_2_BYTES:
    case GL_3_BYTES:
    // GL_n_BYTES data is read one byte per element, which matches how elementCount counts it.
    case GL_4_BYTES: return base[i];
    case GL_SHORT: return load<int16_t>(base + i * 2);
    case GL_UNSIGNED_SHORT: return load<uint16_t>(base + i * 2);
    case GL_INT: return load<int32_t>(base + i * 4);
    case GL_UNSIGNED_INT: return load<uint32_t>(base + i * 4);
    case GL_FLOAT: return load<float>(base + i * 4);
    case GL_DOUBLE: return load<double>(base + i * 8);
    default: return 0.0;
    }
}

void VelVertexAttribArray::setValueAt(size_t i, double value)
{
    uint8_t* base = data.get();
    switch (type) {
    case GL_BYTE: store(base + i, saturate<int8_t>(value)); break;
    case GL_UNSIGNED_BYTE:
    case GL_2_BYTES:
    case GL_3_BYTES:
    case GL_4_BYTES: base[i] = saturate<uint8_t>(value); break;
    case GL_SHORT: store(base + i * 2, saturate<int16_t>(value)); break;
    case GL_UNSIGNED_SHORT: store(base + i * 2, saturate<uint16_t>(value)); break;
    case GL_INT: store(base + i * 4, saturate<int32_t>(value)); break;
    case GL_UNSIGNED_INT: store(base + i * 4, saturate<uint32_t>(value)); break;
    case GL_FLOAT: store(base + i * 4, saturate<float>(value)); break;
    // Doubles are stored as given, with no saturation.
    case GL_DOUBLE: store(base + i * 8, value); break;
    default: break;
    }
}

cJSON* VelVertexAttribArray::toJSON() const
{
    if (isEmpty())
        return nullptr;
    cJSON* json = cJSON_CreateObject();
    if (!json)
        return nullptr;
    cJSON_AddNumberToObject(json, "num_coords", numCoords);
    cJSON_AddStringToObject(json, "data_type", glTypeName(type));
    cJSON* values = cJSON_AddArrayToObject(json, "data");
    const size_t n = elementCount();
    for (size_t i = 0; values && i < n; ++i)
        cJSON_AddItemToArray(values, cJSON_CreateNumber(valueAt(i)));
    return json;
}
