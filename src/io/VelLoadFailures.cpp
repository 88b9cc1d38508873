/*
 * Holds one global failure handler that noteLoadFailure calls only when a path is given. Also
 * turns a failure kind and its errno into a short lowercase phrase for the user.
 */
#include "io/VelLoadFailures.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "io/VelFile.h"

namespace {

VelLoadFailureHandler handler = nullptr;

}  // namespace

void setLoadFailureHandler(VelLoadFailureHandler newHandler)
{
    handler = newHandler;
}

VelLoadFailureHandler loadFailureHandler()
{
    return handler;
}

void noteLoadFailure(const char* path, VelLoadFailure failure, int error)
{
    if (handler && path)
        handler(path, failure, error);
}

std::string loadFailureText(VelLoadFailure failure, int error)
{
    switch (failure) {
    case VelLoadFailure::Unreadable:
        // Only Unreadable falls through to the errno wording; every other kind has a fixed phrase.
        break;
    case VelLoadFailure::Empty: return "empty";
    case VelLoadFailure::NotJSON: return "not JSON";
    case VelLoadFailure::Unusable: return "not usable";
    case VelLoadFailure::NoContent: return "no sound in it";
    }
    switch (error) {
    case ENOENT: return "missing";
    case EISDIR: return "a folder, not a file";
    case kNotRegularFile: return "not a regular file";
    case EFBIG: return "too large";
    default: break;
    }
    // Any other errno uses the C library's message with its first letter lowered, e.g. "Permission
    // denied" becomes "permission denied".
    std::string text = std::strerror(error);
    if (!text.empty())
        text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}
