// Resource manager test helpers: a temporary data directory holding
// data/res.vrs, the handler table saved and put back, and counting fake
// handlers that record every load and prepare.
#pragma once

#include <string>
#include <vector>

#include "io/VelResourceManager.h"
#include "support/GLTestContext.h"

namespace veltest {

// Points dataDirectory at a fresh directory with a data/ folder for the
// life of the object, then puts it back.
class TempDataDirectory {
public:
    TempDataDirectory();
    ~TempDataDirectory();
    TempDataDirectory(const TempDataDirectory&) = delete;
    TempDataDirectory& operator=(const TempDataDirectory&) = delete;

    // dataDirectory while this object lives, ending in '/'.
    const std::string& root() const { return root_; }
    // Writes text to data/<relative>, creating folders on the way.
    void write(const std::string& relative, const std::string& text) const;
    void writeList(const std::string& text) const { write("res.vrs", text); }
    void removeList() const;

private:
    TempDir dir_;
    std::string root_;
    std::string saved_;
};

// {"resources": [entries...]}
std::string resourceListText(const std::vector<std::string>& entries);
// count entries {"file_name": "r<i>", "type": type}.
std::vector<std::string> namedEntries(int count, const std::string& type = "mesh");

// Saves every handler row and restores them on destruction.
class SavedResourceHandlers {
public:
    SavedResourceHandlers();
    ~SavedResourceHandlers();
    SavedResourceHandlers(const SavedResourceHandlers&) = delete;
    SavedResourceHandlers& operator=(const SavedResourceHandlers&) = delete;

private:
    VelResourceHandler saved_[VelResourceTypeCount];
};

// An object a fake loader creates; counts its deaths.
class FakeResource : public VelObject {
public:
    explicit FakeResource(std::string path) : path(std::move(path)) {}
    ~FakeResource() override;
    std::string path;
};

// What the fake handlers saw and do. Reset by installFakeResourceHandlers.
struct FakeResourceLog {
    std::vector<std::string> loadedPaths;
    std::vector<VelScene3DDelegate*> delegates;
    std::vector<VelObject*> prepared;
    int deaths = 0;
    bool failLoads = false;      // loaders return null
    int32_t prepareResult = 0;   // what the prepare handler answers
    // Runs inside each load, with the delegate it was given.
    void (*onLoad)(VelScene3DDelegate* delegate) = nullptr;
};
extern FakeResourceLog fakeResources;

// Fills every row with the counting fakes and clears the log.
void installFakeResourceHandlers();

}  // namespace veltest
