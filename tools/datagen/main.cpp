// wingdrift-datagen: writes the demo's data folder.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "Generator.h"
#include "TempoMap.h"

#ifndef DATAGEN_FONT_DIR
// The build can override this by defining DATAGEN_FONT_DIR; --fonts overrides it at run time.
#define DATAGEN_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace {

void usage(FILE* to)
{
    std::fprintf(to, "usage: wingdrift-datagen --out DIR [--jobs N] [--fonts DIR]\n");
}

} // namespace

int main(int argc, char** argv)
{
    std::string out;
    std::string fontDir = DATAGEN_FONT_DIR;
    // hardware_concurrency may report 0; the check after parsing raises that to 1.
    int threads = static_cast<int>(std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option given last, with no value, falls through to the bad-option branch and exits
        // with 2.
        bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--fonts" && hasValue) {
            fontDir = argv[++i];
        } else if (arg == "--jobs" && hasValue) {
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            // This rejects trailing text such as "4x", because *end is then not the terminator. It
            // also rejects counts outside 1 to 256.
            if (!end || *end || n < 1 || n > 256) {
                std::fprintf(stderr, "wingdrift-datagen: --jobs: not a count from 1 to 256: %s\n", argv[i]);
                return 2;
            }
            threads = static_cast<int>(n);
        } else if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "wingdrift-datagen: bad option: %s\n", arg.c_str());
            usage(stderr);
            // Exit code 2 marks a usage error, and 1 marks a failure while running.
            return 2;
        }
    }
    if (out.empty()) {
        usage(stderr);
        return 2;
    }
    if (threads < 1)
        threads = 1;

    auto t0 = std::chrono::steady_clock::now();
    datagen::Context context;
    context.fonts = datagen::fontsIn(fontDir);
    // Fail before the long jobs start when a face is missing.
    for (const std::string* face : {&context.fonts.sans, &context.fonts.sansBold, &context.fonts.mono,
                                    &context.fonts.monoBold, &context.fonts.serifBold}) {
        // The file is opened only to prove it exists and is readable, then closed again.
        FILE* f = std::fopen(face->c_str(), "rb");
        if (!f) {
            std::fprintf(stderr, "wingdrift-datagen: %s: %s\n", face->c_str(), std::strerror(errno));
            return 1;
        }
        std::fclose(f);
    }
    // Output is written only after every job has succeeded, so a failed generation returns before
    // anything reaches the output folder.
    datagen::GenerationResult result = datagen::generate(datagen::allJobs(), context, threads);
    if (!result.error.empty()) {
        std::fprintf(stderr, "wingdrift-datagen: %s\n", result.error.c_str());
        return 1;
    }
    std::string error = datagen::writeDataTree(out, result.files);
    if (!error.empty()) {
        std::fprintf(stderr, "wingdrift-datagen: %s\n", error.c_str());
        return 1;
    }
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    size_t bytes = 0;
    for (const datagen::OutputFile& f : result.files)
        bytes += f.data.size();
    // MB here is 1048576 bytes of summed file data.
    std::printf("wingdrift-datagen: %zu files, %.1f MB in %s, %.1f s on %d threads\n", result.files.size(),
                bytes / 1048576.0, out.c_str(), total, threads);
    for (const auto& [stage, seconds] : result.stageSeconds)
        std::printf("  stage %-10s %6.2f s\n", stage.c_str(), seconds);
    std::printf("tempo map:\n%s", datagen::TempoMap::describe().c_str());
    return 0;
}
