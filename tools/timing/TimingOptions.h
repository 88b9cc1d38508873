// What wingdrift-timing was asked to do: the whole show in real time once
// per sound mode, or one part alone for profiling.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TimingOptions {
    enum Parse : int32_t { Run = 0, Help = 1, Bad = -1 };

    // The show's sound modes, each a run of its own.
    std::vector<int32_t> soundModes{0, 1};
    // 1 to 7: that part alone instead of the show.
    int32_t part = 0;
    // How long the part plays; 0: its length in the show.
    double seconds = 0.0;
    // Where the reports go; empty: timing/ in the build tree.
    std::string outDir;

    // Reads the arguments after the program's name. Bad leaves a one-line
    // reason in error.
    Parse parse(const std::vector<std::string>& arguments, std::string* error);

    static const char* usage();
};
