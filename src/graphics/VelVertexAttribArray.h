// One GL client attribute array of vertex array data: components per
// vertex, GL data type, vertex count and zero-filled storage, with the
// conversions between its elements and numbers for the data files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct cJSON;

struct VelVertexAttribArray {
    int32_t numCoords = 0;
    uint32_t type = 0;
    // Vertices the storage holds (numCoords values each).
    uint32_t count = 0;
    std::unique_ptr<uint8_t[]> data;

    // Frees the old storage, records the three values and allocates
    // numCoords * count zeroed elements of the type. False when there is
    // no storage afterwards (a size that is 0, unknown or too large, or no
    // memory); the values stay recorded.
    bool allocate(int32_t numCoords, uint32_t type, uint32_t count);
    // Zeroes everything and frees the storage.
    void clear();
    // True without storage, type or components: such an array is not
    // drawn and not written.
    bool isEmpty() const { return !data || type == 0 || numCoords <= 0; }
    // Elements the storage holds: numCoords * count (times the byte count
    // for the GL_n_BYTES types), 0 without storage.
    size_t elementCount() const;
    // Element i converted to a number, or stored with saturation to the type.
    double valueAt(size_t i) const;
    void setValueAt(size_t i, double value);
    // {"num_coords", "data_type", "data"}; null for an empty array.
    cJSON* toJSON() const;
};
