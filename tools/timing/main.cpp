// wingdrift-timing: the frame rates the report page shows when the show
// runs in real time at 1280 x 720 on this machine, once without and once
// with sound; or one part alone, for profiling.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PartRun.h"
#include "PartTiming.h"
#include "ReportCapture.h"
#include "ShowTiming.h"
#include "TimingOptions.h"

int main(int argc, char** argv)
{
    TimingOptions options;
    std::string error;
    // Options come from argv after the program name; help exits 0, a bad command line exits 2 with
    // the reason and usage, and the failures below exit 1.
    switch (options.parse(std::vector<std::string>(argv + 1, argv + argc), &error)) {
    case TimingOptions::Help:
        std::fputs(TimingOptions::usage(), stdout);
        return 0;
    case TimingOptions::Bad:
        std::fprintf(stderr, "wingdrift-timing: %s\n%s", error.c_str(), TimingOptions::usage());
        return 2;
    case TimingOptions::Run:
        break;
    }
    // Headless unless told otherwise; the sound runs mix into a dummy device.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string dataParent = PartRun::generatedDataRoot();
    if (dataParent.empty()) {
        std::fprintf(stderr, "wingdrift-timing: no generated data/ beside the program's folder\n");
        return 1;
    }
    // A part run needs no output directory and writes no report.
    if (options.part != 0)
        return PartTiming::run(options.part, options.seconds) ? 0 : 1;

    namespace fs = std::filesystem;
    // By default the reports go to the timing directory under the data parent.
    const fs::path outDir = options.outDir.empty() ? fs::path(dataParent) / "timing" : fs::path(options.outDir);
    std::error_code made;
    fs::create_directories(outDir, made);
    if (made) {
        std::fprintf(stderr, "wingdrift-timing: %s cannot be made (%s)\n", outDir.c_str(), made.message().c_str());
        return 1;
    }
    bool ok = true;
    std::vector<std::string> written;
    for (int32_t sound : options.soundModes) {
        // Each sound mode gets its own file, report_sound0.txt or report_sound1.txt.
        const std::string path = (outDir / ("report_sound" + std::to_string(sound) + ".txt")).string();
        std::printf("== the show at %dx%d, sound %d ==\n", ShowTiming::kWidth, ShowTiming::kHeight, sound);
        std::fflush(stdout);
        ShowTiming timing(dataParent, path);
        // A failed mode marks the whole run as failed, but the remaining modes still run.
        if (!timing.run(sound)) {
            ok = false;
            continue;
        }
        const double endScroller = ReportCapture::partRate(ReportCapture::readText(path), 7);
        // partRate gives -1 when the report has no rate for part 7, and that prints as BELOW.
        std::printf("end scroller: %.1f fps (%s 59.5)\n", endScroller, endScroller >= 59.5 ? "at least" : "BELOW");
        written.push_back(path);
    }
    // Only reports from successful runs are listed.
    for (const std::string& path : written)
        std::printf("report: %s\n", path.c_str());
    return ok ? 0 : 1;
}
