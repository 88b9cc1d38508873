/*
 * Prints a cJSON tree as text and writes it to a file, with return codes that tell print, open and
 * write failures apart.
 */
#include "graphics/VelJSONFileWriter.h"

#include <cjson/cJSON.h>

#include <cstdio>
#include <cstring>

int32_t writeJSONFile(const cJSON* json, const char* path, bool formatted)
{
    if (!json || !path)
        return -1;
    char* text = formatted ? cJSON_Print(json) : cJSON_PrintUnformatted(json);
    // A failed print returns -1, the same code as null arguments.
    if (!text)
        return -1;
    int32_t result = 0;
    FILE* file = std::fopen(path, "w");
    if (!file) {
        result = -2;
    } else {
        const size_t length = std::strlen(text);
        const bool written = std::fwrite(text, 1, length, file) == length;
        // Flush and close are each checked because buffered data can fail there; all three run
        // even after a short write, so an opened file is always closed.
        const bool flushed = std::fflush(file) == 0;
        const bool closed = std::fclose(file) == 0;
        if (!written || !flushed || !closed)
            result = -3;
    }
    // The printed text is freed on every path that reaches here.
    cJSON_free(text);
    return result;
}
