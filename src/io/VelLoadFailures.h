// Why a data file did not load, told by its reader to whoever listens.
// Readers stay silent and answer their codes as before; an application
// that wants to tell the user installs one handler. Whole-file reads and
// JSON parsing tell theirs here; a reader that takes the bytes and then
// refuses what they hold tells Unusable.
#pragma once

#include <cstdint>
#include <string>

enum class VelLoadFailure : int32_t {
    Unreadable,  // missing, a folder, no permission, a short read: see error
    Empty,
    NotJSON,
    Unusable,  // read and parsed, but not what the reader takes
    NoContent, // a sound file that decodes, but to no frame
};

// error: errno for Unreadable (kNotRegularFile of VelFile.h for a special
// file), else 0.
using VelLoadFailureHandler = void (*)(const char* path, VelLoadFailure failure, int error);

// Null removes the handler.
void setLoadFailureHandler(VelLoadFailureHandler handler);
VelLoadFailureHandler loadFailureHandler();
// Hands the failure to the handler, if there is one.
void noteLoadFailure(const char* path, VelLoadFailure failure, int error = 0);
// The failure in the few words a user can act on: "missing", "a folder,
// not a file", "permission denied", "empty", "not JSON"; for Unusable "not
// usable", which a caller that knows the kind of file says better.
std::string loadFailureText(VelLoadFailure failure, int error);
