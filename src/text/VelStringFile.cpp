/*
 * Wraps readUtf16File: the units read into a vector are copied into a new VelStringU16. The string
 * is stored through out only when it holds every unit; otherwise it is released.
 */
#include "text/VelStringFile.h"

#include <new>
#include <vector>

#include "io/VelFile.h"
#include "text/VelStringU16.h"

int32_t readUtf16FileAsString(const char* path, VelStringU16** out, int32_t defaultOrder)
{
    if (!out || *out)
        return -1;
    std::vector<uint16_t> units;
    if (readUtf16File(path, &units, defaultOrder) < 0)
        return -2;
    VelStringU16* text = new (std::nothrow) VelStringU16(units.data(), uint32_t(units.size()));
    // A count mismatch is treated as the string failing to allocate, and gives -3.
    if (!text || text->unitCount() != units.size()) {
        velRelease(text);
        return -3;
    }
    *out = text;
    return 0;
}
