/*
 * Parses the timing tool's command line into TimingOptions and supplies its usage text. Each
 * option is a name followed by one value, checked as it is read. A later repeat of an option
 * replaces the earlier value, and --sound replaces the default two modes with one. After the loop,
 * combinations are checked: --seconds needs --part, and --part excludes --sound and --out.
 */
#include "TimingOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

bool readInteger(const std::string& text, int32_t low, int32_t high, int32_t* out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // errno catches overflow and *end catches trailing characters, while the bounds keep the value
    // within low to high; for example, "8" for --part fails the high bound of 7.
    if (errno != 0 || *end != '\0' || value < low || value > high)
        return false;
    *out = static_cast<int32_t>(value);
    return true;
}

}  // namespace

const char* TimingOptions::usage()
{
    return "usage: wingdrift-timing [--sound 0|1] [--out DIR]\n"
           "       wingdrift-timing --part 1-7 [--seconds S]\n";
}

TimingOptions::Parse TimingOptions::parse(const std::vector<std::string>& arguments, std::string* error)
{
    bool soundGiven = false, outGiven = false, secondsGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Help is returned only if no earlier option was already bad.
        if (name == "--help" || name == "-h")
            return Help;
        if (name != "--sound" && name != "--out" && name != "--part" && name != "--seconds") {
            *error = "unknown option " + name;
            return Bad;
        }
        if (i + 1 >= arguments.size()) {
            *error = name + " needs a value";
            return Bad;
        }
        const std::string& value = arguments[++i];
        if (name == "--sound") {
            int32_t mode = 0;
            if (!readInteger(value, 0, 1, &mode)) {
                *error = "--sound takes 0 or 1, not \"" + value + "\"";
                return Bad;
            }
            soundModes.assign(1, mode);
            soundGiven = true;
        } else if (name == "--out") {
            if (value.empty()) {
                *error = "--out needs a directory";
                return Bad;
            }
            outDir = value;
            outGiven = true;
        } else if (name == "--part") {
            if (!readInteger(value, 1, 7, &part)) {
                *error = "--part takes 1 to 7, not \"" + value + "\"";
                return Bad;
            }
        } else {
            char* end = nullptr;
            const double s = std::strtod(value.c_str(), &end);
            // isfinite rejects inf and nan, so only values with 0 < s <= 3600 pass; "0" and "1e9"
            // are refused.
            if (value.empty() || *end != '\0' || !std::isfinite(s) || s <= 0.0 || s > 3600.0) {
                *error = "--seconds takes a time above 0 and up to 3600, not \"" + value + "\"";
                return Bad;
            }
            seconds = s;
            secondsGiven = true;
        }
    }
    // part is still 0 here unless --part was given.
    if (part == 0 && secondsGiven) {
        *error = "--seconds goes with --part";
        return Bad;
    }
    if (part != 0 && (soundGiven || outGiven)) {
        *error = "--part runs without sound and writes no report";
        return Bad;
    }
    return Run;
}
