// Owning cJSON pointers and compact printing for the JSON tests.
#pragma once

#include <cjson/cJSON.h>

#include <memory>
#include <string>

namespace veltest {

struct JSONDeleter {
    void operator()(cJSON* item) const { cJSON_Delete(item); }
};
using JSONPtr = std::unique_ptr<cJSON, JSONDeleter>;

inline JSONPtr parseJSON(const char* text)
{
    return JSONPtr(cJSON_Parse(text));
}

inline std::string printJSON(const cJSON* item)
{
    char* text = cJSON_PrintUnformatted(item);
    std::string result = text ? text : "";
    cJSON_free(text);
    return result;
}

}  // namespace veltest
