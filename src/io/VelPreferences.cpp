#include "io/VelPreferences.h"

#include <cjson/cJSON.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

#include "io/VelFile.h"
#include "io/VelJSON.h"
#include "core/VelListenerManager.h"
#include "io/VelFilePath.h"

namespace {

VelPreferences::FileWriter fileWriter = nullptr;

size_t writeText(const char* text, size_t length, FILE* file)
{
    return fileWriter ? fileWriter(text, 1, length, file) : std::fwrite(text, 1, length, file);
}

// Writes the text to a temporary file beside path and renames it over
// path, so a crash or a full disk never leaves a truncated file behind.
// 0 done; -2 the temporary file cannot be created; -3 a write, flush,
// close or the rename failed (path is untouched).
int32_t replaceFile(const char* path, const char* text, size_t length)
{
    const std::string directory = directoryOfPath(path);
    if (!directory.empty())
        createDirectories(directory.c_str());

    std::string temporary = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return -2;
    // The replacement keeps the old file's permissions (a new file stays
    // private to the user).
    struct stat old;
    if (stat(path, &old) == 0)
        fchmod(fd, old.st_mode & 07777);
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(temporary.c_str());
        return -2;
    }
    bool ok = writeText(text, length, file) == length;
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok)
        ok = std::rename(temporary.c_str(), path) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return -3;
    }
    return 0;
}

// The file a path finally names: symbolic links are followed, even to a
// target that does not exist yet, so a save replaces the target and keeps
// the link. A loop of links gives the last name reached.
std::string linkTarget(const std::string& path)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX), '\0');
        const ssize_t length = readlink(current.c_str(), target.data(), target.size());
        if (length <= 0)
            break;
        target.resize(static_cast<size_t>(length));
        // A relative target is read from the link's own directory.
        if (target[0] != '/')
            target = directoryOfPath(current.c_str()) + target;
        current = target;
    }
    return current;
}

// The same file by name or, when both exist, by identity.
bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return a == b || std::filesystem::equivalent(a, b, ec);
}

// The same directory whether or not either text ends in a separator or
// takes a detour through a symbolic link.
bool sameDirectory(const std::string& a, const std::string& b)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::equivalent(a, b, ec))
        return true;
    auto normal = [](const std::string& text) {
        fs::path p = fs::path(text).lexically_normal();
        return p.has_filename() ? p : p.parent_path();
    };
    return normal(a) == normal(b);
}

}  // namespace

void VelPreferences::setFileWriter(FileWriter writer)
{
    fileWriter = writer;
}

VelPreferences::VelPreferences()
    : listeners_(new (std::nothrow) VelListenerManager)
{
}

VelPreferences::VelPreferences(const char* path)
    : VelPreferences()
{
    setPath(path);
}

VelPreferences::~VelPreferences()
{
    velRelease(listeners_);
}

std::string VelPreferences::fileBaseName() const
{
    return std::string();
}

void VelPreferences::setDefaults()
{
    readOnly_ = false;
    modified_ = true;
    changeAnnounced_ = false;
}

int32_t VelPreferences::parseCommandLine(const std::vector<std::string>*)
{
    return 0;
}

cJSON* VelPreferences::toJSON() const
{
    return nullptr;
}

int32_t VelPreferences::fromJSON(const cJSON*)
{
    return -1;
}

void VelPreferences::setPath(const char* path)
{
    if (!path)
        path_.reset();
    else if (path_)
        path_->assign(path);
    else
        path_.reset(new (std::nothrow) std::string(path));
}

void VelPreferences::setModified()
{
    modified_ = true;
    changeAnnounced_ = false;
}

int32_t VelPreferences::setReadOnly(bool readOnly)
{
    if (readOnly_ == readOnly)
        return 0;
    readOnly_ = readOnly;
    return 1;
}

void VelPreferences::keepFile(const char* path)
{
    keptFile_ = path ? path : "";
}

int32_t VelPreferences::load()
{
    if (!path_)
        return -1;
    return loadFromFile(path_->c_str());
}

int32_t VelPreferences::loadFromFile(const char* path)
{
    if (!path || !*path)
        return -1;
    cJSON* root = nullptr;
    const int32_t loaded = jsonLoadFile(path, &root);
    if (loaded < 0)
        return loaded;
    const int32_t result = fromJSON(root);
    cJSON_Delete(root);
    if (result < 0)
        return -2;
    modified_ = false;
    changeAnnounced_ = false;
    return 0;
}

int32_t VelPreferences::saveToFile(const char* path)
{
    if (readOnly_)
        return 0;
    if (!path || !*path)
        return -1;
    if (!keptFile_.empty() && sameFile(path, keptFile_))
        return SaveRefused;
    cJSON* root = toJSON();
    if (!root)
        return -2;
    char* text = cJSON_Print(root);
    cJSON_Delete(root);
    if (!text)
        return -2;
    const int32_t result = replaceFile(linkTarget(path).c_str(), text, std::strlen(text));
    cJSON_free(text);
    if (result < 0)
        return result;
    modified_ = false;
    return 1;
}

int32_t VelPreferences::save()
{
    if (!path_)
        return -1;
    const int32_t result = saveToFile(path_->c_str());
    if (result < 1)
        return result;
    // A copy for the persistent directory when the settings live elsewhere;
    // its outcome does not change the result.
    const std::string base = fileBaseName();
    if (!base.empty() && !preferencesDirectory.empty()
        && !sameDirectory(preferencesDirectory, defaultPreferencesDirectory()))
        saveToFile(buildFilePath(FileExtension, {preferencesDirectory, base}).c_str());
    return result;
}

int32_t VelPreferences::saveIfModified()
{
    return modified_ ? save() : 0;
}

int32_t VelPreferences::announceChange()
{
    if (changeAnnounced_)
        return 0;
    changeAnnounced_ = true;
    if (listeners_)
        listeners_->notify(this, ChangeMessage, 0, nullptr);
    return 1;
}
