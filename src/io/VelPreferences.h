// Base of a settings document kept in a JSON file: its path, loading and
// saving, the modified and read-only flags and change notices to listeners.
// Subclasses supply the file's base name, the defaults, the command line and
// the mapping between their members and JSON.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/VelObject.h"

struct cJSON;
class VelListenerManager;

class VelPreferences : public VelObject {
public:
    // Message code of the change notice (index 0, no data).
    static constexpr uint32_t ChangeMessage = 51;
    // What saveToFile answers for the kept file.
    static constexpr int32_t SaveRefused = -4;
    // Extension of preferences files.
    static constexpr const char* FileExtension = "vpf";

    // Writes the saved text (fwrite's signature). Tests inject a failing one.
    using FileWriter = size_t (*)(const void* data, size_t size, size_t count, FILE* file);
    // Null restores fwrite.
    static void setFileWriter(FileWriter writer);

    VelPreferences();
    // The path is copied; null gives none.
    explicit VelPreferences(const char* path);
    ~VelPreferences() override;

    // The file's name without directory and extension; empty by default.
    virtual std::string fileBaseName() const;
    // Subclasses call this first: read-only off, modified on.
    virtual void setDefaults();
    // 1 tells the caller to stop (help was printed); 0 otherwise.
    virtual int32_t parseCommandLine(const std::vector<std::string>* args);
    // A new document with the vel_info header, or null (saving then fails).
    virtual cJSON* toJSON() const;
    // Applies a parsed document; negative on failure (loading then fails).
    virtual int32_t fromJSON(const cJSON* root);

    // Null frees the path.
    void setPath(const char* path);
    // Null when there is none.
    const std::string* path() const { return path_.get(); }

    void setModified();
    bool isModified() const { return modified_; }
    // 0 when the flag already has that value, else 1.
    int32_t setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }

    // A file that saving must never replace, such as one the user named
    // that did not load as a settings document; null or "" forgets it.
    void keepFile(const char* path);
    const std::string& keptFile() const { return keptFile_; }

    // loadFromFile of the own path; -1 without one.
    int32_t load();
    // 0 done; -1 null or empty path; -2 unreadable or rejected by fromJSON;
    // -3 empty file; -4 not JSON.
    int32_t loadFromFile(const char* path);
    // 1 written; 0 read-only (nothing touched); -1 null or empty path; -2 no
    // document or the file cannot be created; -3 writing failed (the old file
    // is kept); -4 the path names the kept file (keepFile). The file is
    // replaced whole, never rewritten in place; through a symbolic link the
    // link's target is replaced and the link stays.
    int32_t saveToFile(const char* path);
    // saveToFile of the own path (-1 without one), plus a copy in the
    // preferences directory when that is not the persistent one.
    int32_t save();
    // save when modified, else 0 without touching the file.
    int32_t saveIfModified();

    VelListenerManager* listenerManager() const { return listeners_; }
    // Notifies the listeners once per modification: 1 when it did, else 0.
    int32_t announceChange();

private:
    bool readOnly_ = false;
    std::unique_ptr<std::string> path_;
    bool modified_ = false;
    bool changeAnnounced_ = true;
    VelListenerManager* listeners_ = nullptr;
    std::string keptFile_;
};
