// VELVAD reading on arbitrary text: fromJSON, the 2-D bounds and a write.
// An accepted object must keep its indices inside every present array and
// each array's storage as long as its vertex count says.
#include <cjson/cJSON.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "graphics/VelVertexArrayData.h"
#include "math/VelPoint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    cJSON* json = cJSON_Parse(text.c_str());
    if (!json)
        return 0;
    auto* vad = new VelVertexArrayData;
    if (vad->fromJSON(json) == 0) {
        for (uint32_t slot = 0; slot < VelVertexArrayData::kSlotCount; ++slot) {
            const VelVertexAttribArray* array = vad->attribArray(slot);
            if (!array)
                continue;
            if (array->numCoords < 1 || array->numCoords > 4)
                std::abort();
            for (uint32_t i = 0; i < vad->indexCount(); ++i) {
                if (vad->indexAt(i) >= array->count)
                    std::abort();
            }
            // Reading every element must stay inside the storage.
            double sum = 0;
            for (size_t i = 0; i < array->elementCount(); ++i)
                sum += array->valueAt(i);
            (void)sum;
        }
    } else if (vad->hasArray(0) || vad->indexCount() != 0) {
        std::abort();
    }
    VelPoint2F lo, hi;
    vad->bounds2D(&lo, &hi);
    cJSON* out = vad->toJSON(true);
    cJSON_Delete(out);
    velRelease(vad);
    cJSON_Delete(json);
    return 0;
}
