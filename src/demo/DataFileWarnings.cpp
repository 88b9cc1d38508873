/*
 * Turns the engine's load failures into one stderr line per data file or folder, named by its path
 * below the data folder's parent. note is the handler that install hooks in. It drops files
 * outside data/, files already covered and the resource list. When a missing or denied error has a
 * folder as its cause, it names that folder instead of the file. Between beginResource and
 * endResource the loading resource's own file keeps its first reason instead of printing it, and
 * endResource prints that reason with the consequence. All state is file-static; reset clears it,
 * and told, toldAbout and toldMeshFailure read the lines already told.
 */
#include "demo/DataFileWarnings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <map>
#include <utility>

#include "io/VelFilePath.h"
#include "io/VelResourceManager.h"

namespace {

// Each file or folder told, with what was said of it.
std::map<std::string, std::string> toldNames;
// The resource being loaded: its file's name and, once told, why it failed.
std::optional<std::string> resourceName;
std::optional<std::string> resourceReason;

// The data folder's parent, ready to take a name after it.
std::string dataBase()
{
    // A '/' is added unless the base is empty or already ends in '/' or ':', so "/opt/wd" gives
    // "/opt/wd/", while an empty base leaves names as plain "data/...".
    std::string base = dataDirectory;
    if (!base.empty() && base.back() != '/' && base.back() != ':')
        base += '/';
    return base;
}

// The path from the data folder's parent ("data/..."); empty for a file
// outside the data folder (the settings, a report).
std::string dataName(const std::string& path)
{
    const std::string base = dataBase();
    const std::string prefix = base + "data/";
    // Only paths under base + "data/" count: "/opt/wd/data/scenes/a.vsc" gives
    // "data/scenes/a.vsc", and "/opt/wd/datafile" gives an empty name.
    if (path.compare(0, prefix.size(), prefix) != 0)
        return std::string();
    return path.substr(base.size());
}

std::string unusableReason(const std::string& name)
{
    // A name with no dot has an empty extension, which matches no kind and falls through to the
    // later checks.
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    static const struct {
        const char* extension;
        const char* kind;
    } kinds[] = {
        {"vms", "mesh file"},      {"tga", "TGA image"},       {"vsc", "scene file"},
        {"vpr", "particle file"},  {"vft", "font file"},       {"vfs", "font set"},
        {"vth", "theme"},          {"vmf", "mesh animation"},  {"vtf", "texture animation"},
        {"vtl", "time line"},      {"vst", "string file"},     {"vds", "draw style"},
        {"vva", "vertex data file"},
    };
    for (const auto& k : kinds) {
        if (extension == k.extension)
            return std::string("not a usable ") + k.kind;
    }
    // Any unusable file under data/sounds/ whose extension is not in the table is reported as an
    // undecodable sound.
    if (name.compare(0, 12, "data/sounds/") == 0)
        return "not a sound this program can decode";
    return "not a usable data file";
}

// The first folder on the way from data/ to the file that is missing or
// cannot be entered, with why; nullopt when every folder is fine.
std::optional<std::pair<std::string, std::string>> blockedFolder(const std::string& name)
{
    const std::string base = dataBase();
    // Each prefix ending in '/' is checked in turn, so "data/scenes/a.vsc" tests "data/" and then
    // "data/scenes/". The file itself is never stat'ed; a folder needs read and search access to
    // count as enterable.
    for (size_t cut = name.find('/'); cut != std::string::npos; cut = name.find('/', cut + 1)) {
        const std::string folder = name.substr(0, cut + 1);
        const std::string path = base + folder;
        struct stat info;
        if (stat(path.c_str(), &info) != 0)
            return std::make_pair(folder, loadFailureText(VelLoadFailure::Unreadable, errno));
        if (!S_ISDIR(info.st_mode))
            return std::make_pair(folder, std::string("not a folder"));
        if (access(path.c_str(), R_OK | X_OK) != 0)
            return std::make_pair(folder, loadFailureText(VelLoadFailure::Unreadable, errno));
    }
    return std::nullopt;
}

void tell(const std::string& name, const std::string& reason, const char* consequence = nullptr)
{
    // A name already told keeps its first reason, and any later report of it prints nothing.
    if (!toldNames.emplace(name, reason).second)
        return;
    std::fprintf(stderr, "wingdrift: %s: %s%s%s\n", name.c_str(), reason.c_str(), consequence ? "; " : "",
                 consequence ? consequence : "");
}

// The folder on the way to the file that was told, or the end.
std::map<std::string, std::string>::const_iterator toldFolder(const std::string& name)
{
    // Ancestors are tried shortest first, so the outermost told folder wins.
    for (size_t cut = name.find('/'); cut != std::string::npos; cut = name.find('/', cut + 1)) {
        const auto it = toldNames.find(name.substr(0, cut + 1));
        if (it != toldNames.end())
            return it;
    }
    return toldNames.end();
}

bool folderTold(const std::string& name)
{
    return toldFolder(name) != toldNames.end();
}

}  // namespace

void DataFileWarnings::install()
{
    setLoadFailureHandler(&DataFileWarnings::note);
}

void DataFileWarnings::uninstall()
{
    // Only note itself is removed; a handler someone else installed stays.
    if (loadFailureHandler() == &DataFileWarnings::note)
        setLoadFailureHandler(nullptr);
}

void DataFileWarnings::note(const char* path, VelLoadFailure failure, int error)
{
    const std::string name = dataName(path ? path : "");
    // The resource list has a line of its own where the program gives up.
    if (name.empty() || told(path) || path == VelResourceManager::resourceListPath())
        return;
    // Only errors that a folder on the way can cause start the folder walk. Once that folder is
    // told, told() covers every later file under it.
    if (failure == VelLoadFailure::Unreadable && (error == ENOENT || error == EACCES || error == ENOTDIR)) {
        if (auto folder = blockedFolder(name)) {
            tell(folder->first, folder->second + " (no file in it can be read)");
            return;
        }
    }
    const std::string reason =
        failure == VelLoadFailure::Unusable ? unusableReason(name) : loadFailureText(failure, error);
    // While this file's resource is loading, only its first reason is kept for endResource.
    // Failures of other files print at once.
    if (resourceName && *resourceName == name) {
        if (!resourceReason)
            resourceReason = reason;
        return;
    }
    tell(name, reason);
}

void DataFileWarnings::beginResource(const std::string& path)
{
    resourceName = dataName(path);
    resourceReason.reset();
}

void DataFileWarnings::endResource(bool loaded, const char* consequence)
{
    // Both values are cleared first, so a second endResource without a beginResource tells
    // nothing.
    const std::optional<std::string> name = std::exchange(resourceName, std::nullopt);
    const std::optional<std::string> reason = std::exchange(resourceReason, std::nullopt);
    // A load that succeeded but noted a reason is still told; a clean success, a file outside
    // data/, or a file under an already told folder is not.
    if (!name || name->empty() || (loaded && !reason) || folderTold(*name))
        return;
    tell(*name, reason ? *reason : std::string("could not be loaded"), consequence);
}

bool DataFileWarnings::told(const std::string& path)
{
    const std::string name = dataName(path);
    return !name.empty() && (toldNames.count(name) || folderTold(name));
}

void DataFileWarnings::tellAbout(const std::string& path, const std::string& what)
{
    const std::string name = dataName(path);
    if (!name.empty() && !told(path))
        tell(name, what);
}

std::string DataFileWarnings::toldAbout(const std::string& path)
{
    const std::string name = dataName(path);
    if (name.empty())
        return std::string();
    // The file's own line is preferred over a folder's, and the answer names whichever matched,
    // e.g. "data/sounds/: not a folder".
    std::map<std::string, std::string>::const_iterator it = toldNames.find(name);
    if (it == toldNames.end())
        it = toldFolder(name);
    return it == toldNames.end() ? std::string() : it->first + ": " + it->second;
}

bool DataFileWarnings::toldMeshFailure()
{
    for (const auto& [name, reason] : toldNames) {
        // Every told folder counts, as meshes may be inside it. The size test keeps a bare ".vms"
        // from counting.
        if (name.back() == '/' || (name.size() > 4 && name.compare(name.size() - 4, 4, ".vms") == 0))
            return true;
    }
    return false;
}

void DataFileWarnings::reset()
{
    toldNames.clear();
    resourceName.reset();
    resourceReason.reset();
}
