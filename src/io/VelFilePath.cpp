/*
 * Keeps the three process-wide base directories and builds paths below them. Each setter stores
 * its text through appendPathSeparator, so a non-empty base set this way ends in '/' or ':' and
 * can be joined directly. joinPath is the core of the joining functions: it treats the first part
 * as the base, checks each later non-empty part with isSafeRelativePath and returns empty on any
 * refusal, which buildFilePath and joinDirectoryPath pass on unchanged. fileNameOfPath and
 * directoryOfPath split at the separator that lastSeparator picks.
 */
#include "io/VelFilePath.h"

#include <unistd.h>

#include <cstdlib>

std::string programDirectory;
std::string dataDirectory;
std::string preferencesDirectory;

namespace {

void setDirectory(std::string* target, const char* dir)
{
    target->assign(dir ? dir : "");
    appendPathSeparator(target);
}

bool endsInSeparator(std::string_view text)
{
    return !text.empty() && (text.back() == '/' || text.back() == ':');
}

// The last '/', else the last ':'; npos when there is neither or no path.
size_t lastSeparator(const char* path)
{
    if (!path)
        return std::string_view::npos;
    std::string_view text(path);
    size_t cut = text.rfind('/');
    return cut != std::string_view::npos ? cut : text.rfind(':');
}

}  // namespace

void setProgramDirectory(const char* dir)
{
    setDirectory(&programDirectory, dir);
}

void setDataDirectory(const char* dir)
{
    setDirectory(&dataDirectory, dir);
}

void setPreferencesDirectory(const char* dir)
{
    setDirectory(&preferencesDirectory, dir);
}

std::string defaultProgramDirectory()
{
    std::string buffer(4096, '\0');
    // readlink writes no terminating zero and stops at the buffer size when the target is longer,
    // so a length that reaches the size may be cut short and gives empty.
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size())
        return {};
    buffer.resize(static_cast<size_t>(length));
    return directoryOfPath(buffer.c_str());
}

std::string defaultPreferencesDirectory()
{
    std::string base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Relative XDG values are invalid by the base-directory rules: ignore them.
    if (config && config[0] == '/') {
        base = config;
    } else if (home && home[0]) {
        base = home;
        appendPathSeparator(&base);
        base += ".config";
    } else {
        return {};
    }
    appendPathSeparator(&base);
    base += "wingdrift/";
    return base;
}

void appendPathSeparator(std::string* path)
{
    if (path && !path->empty() && !endsInSeparator(*path))
        path->push_back('/');
}

bool isSafeRelativePath(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // Checks every '/'-separated component, including the empty one after a trailing '/'. For
    // "a/../b" the second component is "..", so the name is refused, while "a..b" and "./a" pass.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string joinPath(std::initializer_list<VelPathPart> parts)
{
    std::string result;
    bool first = true;
    for (const VelPathPart& part : parts) {
        if (part.ends)
            break;
        // Only the first listed part counts as the base, even when it is empty and skipped, so an
        // empty base does not let the next name go unchecked.
        bool base = first;
        first = false;
        if (part.text.empty())
            continue;
        if (!base && !isSafeRelativePath(part.text))
            return {};
        // For {"/d/", "a", "b"}: nothing is added to the empty result, and "/d/" already ends in
        // '/'. That gives "/d/a", then "/d/a/b".
        appendPathSeparator(&result);
        result.append(part.text);
    }
    return result;
}

std::string buildFilePath(const char* ext, std::initializer_list<VelPathPart> parts)
{
    std::string result = joinPath(parts);
    // A refused name leaves the result empty, and no extension is added, so it stays empty.
    if (!result.empty() && ext && ext[0]) {
        result.push_back('.');
        result.append(ext);
    }
    return result;
}

std::string joinDirectoryPath(std::initializer_list<VelPathPart> parts)
{
    std::string result = joinPath(parts);
    appendPathSeparator(&result);
    return result;
}

std::string fileNameOfPath(const char* path)
{
    size_t cut = lastSeparator(path);
    return cut == std::string_view::npos ? std::string() : std::string(path + cut + 1);
}

std::string directoryOfPath(const char* path)
{
    size_t cut = lastSeparator(path);
    return cut == std::string_view::npos ? std::string() : std::string(path, cut + 1);
}
