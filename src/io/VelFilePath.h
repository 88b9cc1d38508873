// Path building and splitting for every loader: the process-wide base
// directories, separators, joining and the check that keeps names read
// from data files inside the directory they are joined to.
//
// A directory part ends in '/' or ':' (a volume-style name); no separator
// is put after either.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The program's directory; no engine operation reads it.
extern std::string programDirectory;
// The root of every data path: paths continue with "data/".
extern std::string dataDirectory;
// Where preferences files are written.
extern std::string preferencesDirectory;

// Each copies dir (null counts as empty) and appends a separator unless
// the text is empty or already ends in one.
void setProgramDirectory(const char* dir);
void setDataDirectory(const char* dir);
void setPreferencesDirectory(const char* dir);

// The executable's directory, ending in '/'; empty when it cannot be found.
std::string defaultProgramDirectory();
// $XDG_CONFIG_HOME/wingdrift/, else $HOME/.config/wingdrift/; empty when
// neither variable is set. The directory is not created here.
std::string defaultPreferencesDirectory();

// Appends '/' unless path is null, empty or already ends in '/' or ':'.
void appendPathSeparator(std::string* path);

// True when name may be joined below a trusted directory: not empty, no
// NUL byte, not absolute (no leading '/') and no ".." component. Every
// name that comes from a data file (folders, file names, mesh, texture,
// font, style and theme names, language codes) must pass this before it
// becomes part of a path; the joining functions below check it for you.
bool isSafeRelativePath(std::string_view name);

// One part of a path list. A null C text ends the list.
struct VelPathPart {
    VelPathPart(const char* text) : text(text ? std::string_view(text) : std::string_view()), ends(!text) {}
    VelPathPart(const std::string& text) : text(text) {}
    VelPathPart(std::string_view text) : text(text) {}

    std::string_view text;
    bool ends = false;
};

// The path joining functions take the trusted base (a base directory) as
// the first part and names as the later parts. Empty parts are skipped;
// the list ends at the first null part. When a later non-empty part fails
// isSafeRelativePath the result is empty, so the caller's open fails
// instead of reaching outside the base.

// The parts with a separator before each one after the first written.
std::string joinPath(std::initializer_list<VelPathPart> parts);
// joinPath, then "." and ext when ext is neither null nor empty.
std::string buildFilePath(const char* ext, std::initializer_list<VelPathPart> parts);
// Every part followed by a separator: the result names a directory.
std::string joinDirectoryPath(std::initializer_list<VelPathPart> parts);

// The text after the last '/', or after the last ':' when there is no '/';
// empty when there is neither, or for a null path.
std::string fileNameOfPath(const char* path);
// The text up to and including the last '/', or the last ':' when there is
// no '/'; empty when there is neither, or for a null path.
std::string directoryOfPath(const char* path);
