// VELFNT reading on arbitrary text: the font reader and the font-info
// header reader on the same tree, then every glyph through the code map
// and a measure. Names resolve under the fixture data tree.
#include <cjson/cJSON.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "graphics/VelTextureContainer.h"
#include "io/VelFilePath.h"
#include "text/VelFont.h"
#include "text/VelFontInfo.h"
#include "text/VelStringU16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setDataDirectory(VEL_FUZZ_DATA_DIR);
    const std::string text(reinterpret_cast<const char*>(data), size);
    cJSON* json = cJSON_Parse(text.c_str());
    if (!json)
        return 0;
    const std::string path = dataDirectory + "data/fonts/fuzz.vft";
    auto* font = new VelFont();
    font->loadFromJSON(json, path.c_str());
    for (uint32_t code = 0; code < font->codeMapSize(); ++code) {
        const uint16_t index = font->codeMapEntry(code);
        if (index != VelFont::kNoGlyph && !font->glyphAt(index))
            std::abort();
    }
    VelStringU16 sample("Ag\xE9 x", 0);
    font->textWidth(&sample, nullptr, true);
    velRelease(font);

    auto* info = new VelFontInfo();
    info->readJSON(json, path.c_str());
    velRelease(info);
    cJSON_Delete(json);
    if (!fontRegistry.empty() || !textureContainer().empty())
        std::abort();
    return 0;
}
