/*
 * Implements the test helpers' file access: it locates the build's data directory and generator
 * from build-time macros, runs the generator through a shell pipe and captures its combined
 * output, and reads files as bytes, as parsed cJSON trees or as 18-byte TGA headers. readJSON and
 * readTgaHeader both go through readBytes, so a missing file yields an empty byte vector and then
 * a null tree or an invalid header rather than an exception. The scene lookups read cJSON fields
 * by exact key and fall back to a default when the key is absent or of another type.
 */
#include "DataFiles.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace datatest {

std::string buildDataDir() { return WINGDRIFT_DATA_DIR; }
std::string generatorPath() { return WINGDRIFT_DATAGEN; }

int runGenerator(const std::string& outDir, int jobs, std::string* output, const std::string& extra)
{
    // Paths are wrapped in single quotes for the shell, while extra is appended unquoted so it can
    // carry several options; 2>&1 folds stderr into the captured text.
    std::string cmd = "'" + generatorPath() + "' --out '" + outDir + "' --jobs " + std::to_string(jobs) + " " + extra + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return -1;
    std::string text;
    char buf[512];
    // Reads until fread returns 0, at end of output or on error.
    while (size_t n = fread(buf, 1, sizeof buf, p))
        text.append(buf, n);
    int status = pclose(p);
    if (output)
        *output = text;
    // A child that did not exit normally, such as one killed by a signal, yields -1, the same as a
    // failed popen.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

JSONPtr readJSON(const std::filesystem::path& path)
{
    std::vector<uint8_t> bytes = readBytes(path);
    std::string textData(bytes.begin(), bytes.end());
    return JSONPtr(cJSON_Parse(textData.c_str()));
}

bool writeJSON(const std::filesystem::path& path, const cJSON* root)
{
    char* printed = cJSON_Print(root);
    if (!printed)
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << printed;
    cJSON_free(printed);
    return static_cast<bool>(out);
}

TgaInfo readTgaHeader(const std::filesystem::path& path)
{
    TgaInfo info;
    std::vector<uint8_t> b = readBytes(path);
    info.fileSize = b.size();
    // Fewer than 18 bytes cannot hold the fixed header, so valid stays false, but fileSize is
    // still set.
    if (b.size() < 18)
        return info;
    info.valid = true;
    info.idLength = b[0];
    info.colorMapType = b[1];
    info.type = b[2];
    // Width and height are little-endian 16-bit fields at offsets 12 and 14, e.g. bytes 0x00 0x01
    // give 256.
    info.width = b[12] | (b[13] << 8);
    info.height = b[14] | (b[15] << 8);
    info.depth = b[16];
    info.descriptor = b[17];
    return info;
}

const cJSON* findByName(const cJSON* array, const std::string& name)
{
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, array)
    {
        const cJSON* n = cJSON_GetObjectItemCaseSensitive(item, "name");
        if (cJSON_IsString(n) && name == n->valuestring)
            return item;
    }
    return nullptr;
}

double number(const cJSON* obj, const char* key, double fallback)
{
    const cJSON* v = cJSON_GetObjectItemCaseSensitive(obj, key);
    return cJSON_IsNumber(v) ? v->valuedouble : fallback;
}

std::string text(const cJSON* obj, const char* key)
{
    const cJSON* v = cJSON_GetObjectItemCaseSensitive(obj, key);
    return cJSON_IsString(v) ? v->valuestring : std::string();
}

} // namespace datatest
