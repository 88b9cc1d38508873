/*
 * Plays one part of the show alone at 1280 x 720 and reports how fast it ran. run makes a GL
 * context on an SDL backend and starts the part through PartRun. It steps the part with real
 * elapsed time until the part's own clock reaches the length, then prints the frame count, rate,
 * longest frame and the machine lines.
 */
#include "PartTiming.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "MachineLines.h"
#include "PartRun.h"
#include "demo/Application.h"
#include "platform/VelSDLBackend.h"

namespace {

// From the show's time line; the end scroller's one pass at 16:9.
constexpr double kPartLengths[] = {38.48, 19.48, 28.6, 14.64, 9.32, 20.0, 88.42};
constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;

}  // namespace

double PartTiming::partLength(int32_t part)
{
    // Parts are numbered from 1, so part 7 reads kPartLengths[6], 88.42 s.
    return part >= 1 && part <= 7 ? kPartLengths[part - 1] : 0.0;
}

bool PartTiming::run(int32_t part, double seconds)
{
    if (seconds <= 0.0)
        seconds = partLength(part);
    VelSDLBackend backend;
    if (!backend.initVideo() || !backend.createContext("wingdrift-timing")) {
        std::fprintf(stderr, "wingdrift-timing: no GL context (%s)\n", backend.lastError().c_str());
        return false;
    }
    PartRun runner(kWidth, kHeight);
    // Part 1 starts ActivityTitle, and each later part starts the activity id after it.
    if (!runner.ok() || !runner.start(Application::ActivityTitle + part - 1)) {
        std::fprintf(stderr, "wingdrift-timing: part %d cannot be set up on the generated data\n", part);
        return false;
    }
    using Clock = std::chrono::steady_clock;
    // The first frame loads and uploads; the timing starts after it.
    runner.step(1.0 / 60.0, true);
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    double longest = 0.0;
    int64_t frames = 0;
    while (runner.time() < seconds) {
        const Clock::time_point now = Clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        longest = std::max(longest, dt);
        last = now;
        // The floor keeps each step above zero, so runner.time() advances and the loop ends.
        runner.step(std::max(dt, 1e-6), true);
        ++frames;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    // The rate is frames over wall time; for example, 3000 frames in 50 s prints 60.0 fps.
    std::printf("part %d at %dx%d: %lld frames in %.2f s, %.1f fps, longest frame %.1f ms\n%s", part, kWidth,
                kHeight, static_cast<long long>(frames), wall, wall > 0.0 ? double(frames) / wall : 0.0,
                longest * 1000.0, machineLines().c_str());
    return true;
}
