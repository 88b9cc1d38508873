// Reading the generated data set in the tests: whole files, parsed JSON,
// TGA headers, and where the build put data/ and the generator.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace datatest {

struct JSONDeleter {
    void operator()(cJSON* item) const { cJSON_Delete(item); }
};
using JSONPtr = std::unique_ptr<cJSON, JSONDeleter>;

// The build's data/ (made by the generator before the tests run).
std::string buildDataDir();
std::string generatorPath();
// Runs the generator; returns its exit status.
int runGenerator(const std::string& outDir, int jobs, std::string* output = nullptr, const std::string& extra = {});

std::vector<uint8_t> readBytes(const std::filesystem::path& path);
// Null when the file is missing or not JSON.
JSONPtr readJSON(const std::filesystem::path& path);
bool writeJSON(const std::filesystem::path& path, const cJSON* root);

struct TgaInfo {
    bool valid = false;
    int idLength = 0, colorMapType = 0, type = 0, width = 0, height = 0, depth = 0, descriptor = 0;
    size_t fileSize = 0;
};
TgaInfo readTgaHeader(const std::filesystem::path& path);

// Lookups in scene documents.
const cJSON* findByName(const cJSON* array, const std::string& name);
double number(const cJSON* obj, const char* key, double fallback = 0.0);
std::string text(const cJSON* obj, const char* key);

} // namespace datatest
