// VELFIS reading on arbitrary text: the set reader, every height search
// and the writer. Font names resolve under the fixture data tree.
#include <cjson/cJSON.h>

#include <cstdint>
#include <string>

#include "io/VelFilePath.h"
#include "text/VelFontInfoSet.h"
#include "text/VelFontRequirements.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setDataDirectory(VEL_FUZZ_DATA_DIR);
    const std::string text(reinterpret_cast<const char*>(data), size);
    cJSON* json = cJSON_Parse(text.c_str());
    if (!json)
        return 0;
    auto* set = new VelFontInfoSet();
    set->fromJSON(json);
    auto* req = new VelFontRequirements();
    for (const char* expression : {"12", "~13", ">=10pt", ">9", "<=20", "<30"}) {
        req->setHeightExpression(expression);
        int32_t index = 0;
        set->findBestMatch(req, &index);
    }
    cJSON_Delete(set->toJSON(true));
    velRelease(req);
    velRelease(set);
    cJSON_Delete(json);
    return 0;
}
