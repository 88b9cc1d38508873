/*
 * Answers file requests with a fixed path and reads figures back out of saved report text. The
 * constructor records itself in a file-level pointer, resets the count and installs choosePath as
 * the requester's runner; the destructor removes both. choosePath counts every call and splits the
 * path into a directory and a name.
 */
#include "ReportCapture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/VelFileRequester.h"

namespace {

const ReportCapture* installed = nullptr;
int32_t requestCount = 0;

VelFileRequestOutcome choosePath(const VelFileRequest&, std::string* drawer, std::string* file)
{
    // The count rises before the check, so a call with no capture installed still counts.
    ++requestCount;
    if (!installed)
        return VelFileRequestOutcome::Cancelled;
    // Split as the dialog answers: the drawer, then the file's name.
    const std::filesystem::path chosen(installed->path());
    *drawer = chosen.has_parent_path() ? chosen.parent_path().string() + "/" : std::string();
    *file = chosen.filename().string();
    return VelFileRequestOutcome::Chosen;
}

}  // namespace

ReportCapture::ReportCapture(std::string path) : path_(std::move(path))
{
    installed = this;
    // Each new capture starts its count at zero.
    requestCount = 0;
    setFileRequesterRunner(choosePath);
}

ReportCapture::~ReportCapture()
{
    setFileRequesterRunner(nullptr);
    installed = nullptr;
}

int32_t ReportCapture::requests() const
{
    return requestCount;
}

std::string ReportCapture::readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReportCapture::performanceColumn(const std::string& text)
{
    const size_t start = text.find("performance:");
    // Only the first occurrence is looked at, and it must start a line.
    if (start == std::string::npos || (start > 0 && text[start - 1] != '\n'))
        return std::string();
    return text.substr(start);
}

double ReportCapture::partRate(const std::string& text, int32_t part)
{
    const std::string head = "part " + std::to_string(part) + " (";
    for (size_t line = 0; line < text.size();) {
        const size_t end = text.find('\n', line);
        const std::string row = text.substr(line, end == std::string::npos ? std::string::npos : end - line);
        const size_t colon = row.find("): ");
        if (row.compare(0, head.size(), head) == 0 && colon != std::string::npos) {
            const char* value = row.c_str() + colon + 3;
            char* rest = nullptr;
            const double rate = std::strtod(value, &rest);
            // For the row "part 3 (x): 61.2 fps" this returns 61.2; anything but a number followed
            // by exactly " fps" gives -1.
            return rest != value && std::string(rest) == " fps" ? rate : -1.0;
        }
        if (end == std::string::npos)
            break;
        line = end + 1;
    }
    return -1.0;
}
