/*
 * Collects a job's output files in memory and keeps only its first failure. add rejects empty
 * data, addJson turns a null tree into an out-of-memory failure, and addImage goes through TGA
 * encoding into add.
 */
#include "FileSet.h"

#include "Image.h"
#include "Json.h"

namespace datagen {

void FileSet::add(const std::string& path, std::vector<uint8_t> data)
{
    if (data.empty()) {
        fail(path, "no data produced");
        return;
    }
    out.push_back({path, std::move(data)});
}

void FileSet::addJson(const std::string& path, cJSON* root, bool formatted)
{
    if (!root) {
        fail(path, "out of memory building JSON");
        return;
    }
    add(path, json::print(root, formatted));
}

void FileSet::addImage(const std::string& path, const Image& image)
{
    add(path, image.encodeTga());
}

void FileSet::fail(const std::string& path, const std::string& cause)
{
    // Later failures are dropped, so error() names the first one, as "path: cause".
    if (errorText.empty())
        errorText = path + ": " + cause;
}

} // namespace datagen
