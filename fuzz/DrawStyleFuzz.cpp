// Draw style reading on arbitrary text: both style kinds and the
// per-state object, each written back. File names resolve under the
// fixture data tree.
#include <cjson/cJSON.h>

#include <cstdint>
#include <string>

#include "graphics/VelDrawStyle.h"
#include "graphics/VelDrawTextStyle.h"
#include "io/VelFilePath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setDataDirectory(VEL_FUZZ_DATA_DIR);
    const std::string text(reinterpret_cast<const char*>(data), size);
    cJSON* json = cJSON_Parse(text.c_str());
    if (!json)
        return 0;
    for (int kind = 0; kind < 2; ++kind) {
        VelDrawStyle* style = kind == 0 ? new VelDrawStyle() : new VelDrawTextStyle();
        style->fromJSON(json);
        cJSON_Delete(style->toJSON(true));
        VelDrawStyle* states = kind == 0 ? new VelDrawStyle() : new VelDrawTextStyle();
        states->stateStylesFromJSON(json);
        cJSON_Delete(states->stateStylesToJSON());
        velRelease(states);
        velRelease(style);
    }
    cJSON_Delete(json);
    return 0;
}
