/*
 * Builds resource manager fixtures. TempDataDirectory points dataDirectory at a temporary tree
 * with a data folder, the text helpers compose a res.vrs body, and SavedResourceHandlers snapshots
 * the handler table. installFakeResourceHandlers can then fill every type with fakes that append
 * to the shared fakeResources log.
 */
#include "support/ResourceTestSupport.h"

#include <filesystem>
#include <fstream>

#include "io/VelFilePath.h"

namespace veltest {

FakeResourceLog fakeResources;

// dir_ is declared before root_, so the directory exists when root_ is built from its path; root_
// keeps the trailing '/'.
TempDataDirectory::TempDataDirectory()
    : root_(dir_.path() + "/"), saved_(dataDirectory)
{
    std::filesystem::create_directories(root_ + "data");
    setDataDirectory(root_.c_str());
}

TempDataDirectory::~TempDataDirectory()
{
    dataDirectory = saved_;
}

void TempDataDirectory::write(const std::string& relative, const std::string& text) const
{
    const std::filesystem::path path = root_ + "data/" + relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void TempDataDirectory::removeList() const
{
    std::filesystem::remove(root_ + "data/res.vrs");
}

std::string resourceListText(const std::vector<std::string>& entries)
{
    std::string text = "{\"resources\": [";
    // Entries {"a", "b"} give {"resources": [ then newline a, comma newline b, then ]}.
    for (size_t i = 0; i < entries.size(); ++i)
        text += (i ? ",\n" : "\n") + entries[i];
    return text + "]}";
}

std::vector<std::string> namedEntries(int count, const std::string& type)
{
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back("{\"file_name\": \"r" + std::to_string(i) + "\", \"type\": \"" + type + "\"}");
    return entries;
}

SavedResourceHandlers::SavedResourceHandlers()
{
    for (int32_t type = 0; type < VelResourceTypeCount; ++type)
        saved_[type] = VelResourceManager::handler(type);
}

SavedResourceHandlers::~SavedResourceHandlers()
{
    for (int32_t type = 0; type < VelResourceTypeCount; ++type)
        VelResourceManager::setHandler(type, saved_[type]);
}

FakeResource::~FakeResource()
{
    ++fakeResources.deaths;
}

namespace {

VelObject* fakeLoad(const char* path, VelResourceEntry*, VelScene3DDelegate* delegate)
{
    // The path and delegate are logged before the failLoads check, so failed loads still show in
    // the log.
    fakeResources.loadedPaths.push_back(path);
    fakeResources.delegates.push_back(delegate);
    if (fakeResources.onLoad)
        fakeResources.onLoad(delegate);
    if (fakeResources.failLoads)
        return nullptr;
    return new FakeResource(path);
}

int32_t fakePrepare(VelObject* object)
{
    fakeResources.prepared.push_back(object);
    return fakeResources.prepareResult;
}

}  // namespace

void installFakeResourceHandlers()
{
    // The reset also clears failLoads, prepareResult and onLoad, so tests set those after
    // installing.
    fakeResources = FakeResourceLog();
    for (int32_t type = 0; type < VelResourceTypeCount; ++type)
        VelResourceManager::setHandler(type, {fakeLoad, fakePrepare});
}

}  // namespace veltest
