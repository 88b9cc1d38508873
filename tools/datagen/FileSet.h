// The files one job produces, kept in memory until the whole data set is
// ready, plus the first failure the job met (file and cause).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <cjson/cJSON.h>

namespace datagen {

class Image;

struct OutputFile {
    std::string path; // relative to the data folder
    std::vector<uint8_t> data;
};

class FileSet {
public:
    void add(const std::string& path, std::vector<uint8_t> data);
    // Prints and deletes the tree.
    void addJson(const std::string& path, cJSON* root, bool formatted = true);
    void addImage(const std::string& path, const Image& image);
    void fail(const std::string& path, const std::string& cause);

    bool failed() const { return !errorText.empty(); }
    const std::string& error() const { return errorText; }
    std::vector<OutputFile>& files() { return out; }

private:
    std::vector<OutputFile> out;
    std::string errorText;
};

} // namespace datagen
