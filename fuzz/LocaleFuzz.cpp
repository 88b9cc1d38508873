// Locale list and strings file reading on arbitrary text.
#include <cjson/cJSON.h>

#include <cstdint>
#include <string>

#include "io/VelFilePath.h"
#include "text/VelLocales.h"
#include "text/VelStringManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setDataDirectory(VEL_FUZZ_DATA_DIR);
    const std::string text(reinterpret_cast<const char*>(data), size);
    // cJSON_Parse reads the copy only up to its first NUL byte, so any bytes after an embedded NUL
    // never reach the readers.
    cJSON* json = cJSON_Parse(text.c_str());
    if (!json)
        return 0;
    auto* locales = new VelLocales();
    locales->readJSON(json);
    for (uint32_t i = 0; i < locales->count(); ++i)
        locales->localeAt(i)->languageCode.size();
    velRelease(locales);
    // The same tree goes to the strings reader too, so one input drives both readers.
    VelStringManager manager;
    manager.readJSON(json);
    cJSON_Delete(json);
    return 0;
}
