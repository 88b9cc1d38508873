// The developer tools' command lines on arbitrary bytes: the input split
// at NUL bytes into arguments, read by the timing and preview parsers. A
// run must come out with values in range, a refusal with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "PreviewOptions.h"
#include "TimingOptions.h"

namespace {

void checkTiming(const std::vector<std::string>& arguments)
{
    TimingOptions options;
    std::string error;
    const TimingOptions::Parse result = options.parse(arguments, &error);
    if (result == TimingOptions::Bad ? error.empty() : !error.empty())
        std::abort();
    if (result != TimingOptions::Run)
        return;
    for (int32_t mode : options.soundModes)
        if (mode != 0 && mode != 1)
            std::abort();
    if (options.part < 0 || options.part > 7 || !(options.seconds >= 0.0 && options.seconds <= 3600.0))
        std::abort();
    if (options.part == 0 && options.seconds != 0.0)
        std::abort();
}

void checkPreview(const std::vector<std::string>& arguments)
{
    PreviewOptions options;
    std::string error;
    const PreviewOptions::Parse result = options.parse(arguments, &error);
    if (result == PreviewOptions::Bad ? error.empty() : !error.empty())
        std::abort();
    if (result != PreviewOptions::Run)
        return;
    const bool sized = options.width != 0 || options.height != 0;
    const auto side = [](int32_t v) { return v >= PreviewOptions::kMinSide && v <= PreviewOptions::kMaxSide; };
    if (options.dataDir.empty() || options.outDir.empty() || (sized && !(side(options.width) && side(options.height))))
        std::abort();
    if (!(options.scenes || options.screens || options.parts || options.show) || (options.firstOnly && !options.parts))
        std::abort();
    if (options.rate < PreviewOptions::kMinRate || options.rate > PreviewOptions::kMaxRate ||
        (options.rate != 30 && !options.show))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input is no arguments at all; "a\0" is "a" and "".
    std::vector<std::string> arguments;
    if (size > 0) {
        const char* text = reinterpret_cast<const char*>(data);
        size_t start = 0;
        for (size_t i = 0; i <= size; ++i) {
            if (i == size || text[i] == '\0') {
                arguments.emplace_back(text + start, i - start);
                start = i + 1;
            }
        }
    }
    checkTiming(arguments);
    checkPreview(arguments);
    return 0;
}
