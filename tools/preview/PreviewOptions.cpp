/*
 * Parses the preview tool's command line into the options struct. Flags set booleans, and the four
 * valued options take the next argument, with sizes and rates checked against the struct's limits.
 * After the loop it checks the required folders and the pairings of --first and --rate, and picks
 * the scenes set when none was named.
 */
#include "PreviewOptions.h"

#include <charconv>

namespace {

// Plain decimal digits only: no sign, no spaces, nothing after.
bool readNumber(const std::string& text, int32_t least, int32_t most, int32_t* out)
{
    // from_chars accepts a leading minus, so the first character must be a digit. Values too large
    // for int32_t come back as a from_chars error and fail too.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // stop != end rejects trailing text such as "64px"; *out stays unchanged on any failure.
    if (ec != std::errc() || stop != end || value < least || value > most)
        return false;
    *out = value;
    return true;
}

bool readSide(const std::string& text, int32_t* out)
{
    return readNumber(text, PreviewOptions::kMinSide, PreviewOptions::kMaxSide, out);
}

// Splits at the first 'x': "640x480" gives 640 and 480, while "640x480x2" fails because "480x2"
// has trailing text.
bool readSize(const std::string& text, int32_t* width, int32_t* height)
{
    const size_t x = text.find('x');
    return x != std::string::npos && readSide(text.substr(0, x), width) && readSide(text.substr(x + 1), height);
}

}  // namespace

const char* PreviewOptions::usage()
{
    return "usage: wingdrift-preview --data DIR --out DIR [--size WxH] [--scenes] [--screens] "
           "[--parts [--first]] [--show [--rate HZ]]\n"
           "  without a set named, the scenes only; --first: each part's first frame only;\n"
           "  --rate: the show's display rate, 24 to 240 Hz (30)\n";
}

// Options may come in any order, and a repeated one overwrites the earlier value. --help returns
// at once, ignoring what follows and skipping the final checks.
PreviewOptions::Parse PreviewOptions::parse(const std::vector<std::string>& arguments, std::string* error)
{
    bool rateGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h")
            return Help;
        if (name == "--scenes") {
            scenes = true;
            continue;
        }
        if (name == "--screens") {
            screens = true;
            continue;
        }
        if (name == "--parts") {
            parts = true;
            continue;
        }
        if (name == "--first") {
            firstOnly = true;
            continue;
        }
        if (name == "--show") {
            show = true;
            continue;
        }
        if (name != "--data" && name != "--out" && name != "--size" && name != "--rate") {
            *error = "unknown option " + name;
            return Bad;
        }
        if (i + 1 >= arguments.size()) {
            *error = name + " needs a value";
            return Bad;
        }
        // The value is taken even if it looks like an option, so "--out --scenes" uses "--scenes"
        // as the folder.
        const std::string& value = arguments[++i];
        if (name == "--size") {
            int32_t w = 0, h = 0;
            if (!readSize(value, &w, &h)) {
                *error = "--size takes WxH, each side 16 to 4096, not \"" + value + "\"";
                return Bad;
            }
            width = w;
            height = h;
        } else if (name == "--rate") {
            if (!readNumber(value, kMinRate, kMaxRate, &rate)) {
                *error = "--rate takes a whole number of Hz, 24 to 240, not \"" + value + "\"";
                return Bad;
            }
            rateGiven = true;
        } else if (value.empty()) {
            *error = name + " needs a directory";
            return Bad;
        } else {
            (name == "--data" ? dataDir : outDir) = value;
        }
    }
    if (dataDir.empty()) {
        *error = "--data is required";
        return Bad;
    }
    if (outDir.empty()) {
        *error = "--out is required";
        return Bad;
    }
    if (firstOnly && !parts) {
        *error = "--first goes with --parts";
        return Bad;
    }
    if (rateGiven && !show) {
        *error = "--rate goes with --show";
        return Bad;
    }
    // Naming no set means the scenes alone; naming any set turns that default off.
    scenes = scenes || !(screens || parts || show);
    return Run;
}
