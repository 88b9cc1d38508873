// VELTHM reading on arbitrary text: the theme reader with everything it
// loads (styles, font set, fonts), the writer, and the release of all of
// it. Names resolve under the fixture data tree.
#include <cjson/cJSON.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "graphics/VelTextureContainer.h"
#include "io/VelFilePath.h"
#include "text/VelFont.h"
#include "ui/VelUITheme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setDataDirectory(VEL_FUZZ_DATA_DIR);
    // No GL context here: pictures are read, never uploaded.
    defaultTextureShareMode = VelShareShareable;
    const std::string text(reinterpret_cast<const char*>(data), size);
    cJSON* json = cJSON_Parse(text.c_str());
    if (!json)
        return 0;
    auto* theme = new VelUITheme();
    theme->fromJSON(json);
    cJSON_Delete(theme->toJSON(true));
    velRelease(theme);
    VelUITheme::releaseCurrent();
    cJSON_Delete(json);
    if (!fontRegistry.empty() || !textureContainer().empty())
        std::abort();
    return 0;
}
