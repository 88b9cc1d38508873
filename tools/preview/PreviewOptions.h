// What wingdrift-preview was asked to draw: which sets of pictures, from
// which data folder, into which folder, at what size and, for the show, at
// what display rate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PreviewOptions {
    enum Parse : int32_t { Run = 0, Help = 1, Bad = -1 };

    // The generated data/ folder itself.
    std::string dataDir;
    std::string outDir;
    // Every set at this size; 0 x 0: each set's own size.
    int32_t width = 0;
    int32_t height = 0;
    // Without a set named, the scenes.
    bool scenes = false;
    bool screens = false;
    bool parts = false;
    bool show = false;
    // Each part's first frame only.
    bool firstOnly = false;
    // The simulated display's refresh rate of the show, Hz.
    int32_t rate = 30;

    static constexpr int32_t kMinSide = 16;
    static constexpr int32_t kMaxSide = 4096;
    static constexpr int32_t kMinRate = 24;
    static constexpr int32_t kMaxRate = 240;

    // Reads the arguments after the program's name. Bad leaves a one-line
    // reason in error.
    Parse parse(const std::vector<std::string>& arguments, std::string* error);

    static const char* usage();
};
