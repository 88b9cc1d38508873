// Runs the jobs on a few threads and writes the finished data set: into a
// fresh sibling folder first, renamed over the target only when every file
// was written, so a failed run never leaves a data folder that looks whole.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Jobs.h"

namespace datagen {

struct GenerationResult {
    std::vector<OutputFile> files; // sorted by path
    std::string error;             // "file: cause" of the first failure
    std::map<std::string, double> stageSeconds;
};

GenerationResult generate(const std::vector<Job>& jobs, const Context& context, int threads);

// Returns an empty string on success, else "path: cause".
std::string writeDataTree(const std::string& directory, const std::vector<OutputFile>& files);

} // namespace datagen
