// Feeds one input to both path file readers, then measures the Bezier
// path and walks both with locators, so that whatever numbers a file holds
// (infinite, NaN, huge) reach the segment lookups and the point queries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unistd.h>

#include "anim/VelBezier3F.h"
#include "anim/VelBezierLocator.h"
#include "anim/VelPolyline2F.h"
#include "anim/VelPolylineLocator.h"

namespace {

// The readers take a path: every input goes through one scratch file,
// unlinked at once and reached through its descriptor, in memory where the
// system offers it.
int scratchDescriptor()
{
    static const int fd = [] {
        for (const char* folder : {"/dev/shm", "/tmp"}) {
            std::string name = std::string(folder) + "/vel-path-fuzz-XXXXXX";
            const int made = mkstemp(name.data());
            if (made >= 0) {
                unlink(name.c_str());
                return made;
            }
        }
        return -1;
    }();
    return fd;
}

bool writeInput(const uint8_t* data, size_t size)
{
    const int fd = scratchDescriptor();
    return fd >= 0 && ftruncate(fd, 0) == 0 && pwrite(fd, data, size, 0) == ssize_t(size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeInput(data, size))
        return 0;
    const std::string file = "/proc/self/fd/" + std::to_string(scratchDescriptor());
    const char* path = file.c_str();

    VelBezier3F bezier(4);
    if (bezier.loadFromFile(path) == 0) {
        bezier.updateAllLengths();
        VelBezierLocator locator(&bezier, 3, VelProgress::FlagPingPong);
        float out[3];
        const float step = bezier.totalLength() / 7.0f + 0.5f;
        for (int i = 0; i < 16; ++i) {
            locator.update(step);
            bezier.evaluateAtLocator(&locator, out);
        }
        locator.toEnd();
        bezier.evaluateAtLocator(&locator, out);
        bezier.segmentIndexAt(-1.0f);
        bezier.segmentIndexAt(bezier.totalLength() * 0.5f);
    }

    VelPolyline2F line(4, VelPolyline::TableBounds);
    if (line.loadFromFile(path) == 0) {
        VelPolylineLocator locator(&line, 3, 0);
        VelPoint2F point;
        const float step = line.totalLength() / 7.0f + 0.5f;
        for (int i = 0; i < 16; ++i) {
            locator.update(step);
            line.pointAtLocator(&locator, &point);
        }
        line.updateAllTables();
    }
    return 0;
}
