// The preview program draws every scene view with the engine's renderer:
// each picture shows something (several colours, not black) and no view
// fails or raises a GL error. The demo's screens and each part's first
// frame come out the same way, small. Its command line is read before
// anything is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

#include "DataFiles.h"
#include "PreviewOptions.h"
#include "support/GLTestContext.h"

namespace fs = std::filesystem;

namespace {

// Tests the preview tool two ways: PreviewOptions::parse called directly on argument lists, and
// the built program run through std::system with its pictures inspected. Table rows pair arguments
// with the expected Parse result, size, flags and error text, and setsOf flattens the five flags
// into one string so a single comparison covers them. The program tests write into a
// veltest::TempDir, read the exit status from runPreview, and count distinct colours in the 320 x
// 180 TGA files with coloursOf.
struct OptionCase {
    std::vector<std::string> arguments;
    PreviewOptions::Parse result;
    int32_t width, height;
    // scenes, screens, parts, show, first
    const char* sets;
};

std::string setsOf(const PreviewOptions& o)
{
    // Order is scenes, screens, parts, show, firstOnly, so "10111" means every flag but screens is
    // set.
    std::string sets;
    for (bool on : {o.scenes, o.screens, o.parts, o.show, o.firstOnly})
        sets += on ? '1' : '0';
    return sets;
}

TEST(PreviewOptions, GoodCommandLines)
{
    // The rows pin down the parser's rules. Scenes is on only when no view flag is given, and a
    // later --size or --rate wins. Leading zeros in a size are accepted. A help flag stops parsing
    // with Help: a size read before it is kept, an unknown --fast after it is not reported, and no
    // view default is applied.
    const OptionCase cases[] = {
        {{"--data", "d", "--out", "o"}, PreviewOptions::Run, 0, 0, "10000"},
        {{"--out", "o", "--data", "d", "--screens"}, PreviewOptions::Run, 0, 0, "01000"},
        {{"--data", "d", "--out", "o", "--parts", "--first", "--size", "320x180"}, PreviewOptions::Run, 320, 180,
         "00101"},
        {{"--first", "--parts", "--data", "d", "--out", "o", "--show", "--scenes"}, PreviewOptions::Run, 0, 0,
         "10111"},
        {{"--data", "d", "--out", "o", "--size", "16x4096"}, PreviewOptions::Run, 16, 4096, "10000"},
        {{"--data", "d", "--out", "o", "--size", "0016x0016"}, PreviewOptions::Run, 16, 16, "10000"},
        {{"--data", "d", "--out", "o", "--size", "100x100", "--size", "200x300"}, PreviewOptions::Run, 200, 300,
         "10000"},
        {{"--data", "d", "--out", "o", "--rate", "144", "--show"}, PreviewOptions::Run, 0, 0, "00010"},
        {{"--size", "64x64", "-h", "--fast"}, PreviewOptions::Help, 64, 64, "00000"},
        {{"--help"}, PreviewOptions::Help, 0, 0, "00000"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        PreviewOptions options;
        std::string error;
        EXPECT_EQ(options.parse(c.arguments, &error), c.result);
        // Error text is set exactly when the result is Bad; Help leaves it empty just as Run does.
        EXPECT_EQ(error.empty(), c.result != PreviewOptions::Bad);
        EXPECT_EQ(options.width, c.width);
        EXPECT_EQ(options.height, c.height);
        EXPECT_EQ(setsOf(options), c.sets);
        // Directories are checked only for Run, since the help rows give none.
        if (c.result == PreviewOptions::Run) {
            EXPECT_EQ(options.dataDir, "d");
            EXPECT_EQ(options.outDir, "o");
        }
    }
}

TEST(PreviewOptions, ShowRateIsThirtyHzUnlessGiven)
{
    // Without --rate, --show runs at 30 Hz. With several --rate options the last one wins,
    // wherever --show sits.
    const std::pair<std::vector<std::string>, int32_t> cases[] = {
        {{"--data", "d", "--out", "o", "--show"}, 30},
        {{"--data", "d", "--out", "o", "--show", "--rate", "144"}, 144},
        {{"--data", "d", "--out", "o", "--rate", "24", "--rate", "240", "--show"}, 240},
    };
    for (const auto& [arguments, rate] : cases) {
        PreviewOptions options;
        std::string error;
        ASSERT_EQ(options.parse(arguments, &error), PreviewOptions::Run) << error;
        EXPECT_EQ(options.rate, rate);
    }
}

TEST(PreviewOptions, BadCommandLinesSayWhy)
{
    // Problems are reported as the arguments are read. A missing value or unknown option is named
    // as met, so --fast before --help is an error, and an empty argument gives "unknown option "
    // with nothing after it. Missing --data is reported before missing --out. The pairing rules
    // and the 24-240 Hz whole-number rate range come with the offending text quoted.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "--data is required"},
        {{"--out", "o"}, "--data is required"},
        {{"--data", "d"}, "--out is required"},
        {{"--data", "", "--out", "o"}, "--data needs a directory"},
        {{"--data", "d", "--out", ""}, "--out needs a directory"},
        {{"--data"}, "--data needs a value"},
        {{"--data", "d", "--out", "o", "--size"}, "--size needs a value"},
        {{"--data", "d", "--out", "o", "--frobnicate"}, "unknown option --frobnicate"},
        {{"--fast", "--help"}, "unknown option --fast"},
        {{"--data", "d", "--out", "o", ""}, "unknown option "},
        {{"--data", "d", "--out", "o", "--scenes", "--first"}, "--first goes with --parts"},
        {{"--data", "d", "--out", "o", "--rate", "60"}, "--rate goes with --show"},
        {{"--data", "d", "--out", "o", "--show", "--rate", "23"}, "--rate takes a whole number of Hz, 24 to 240, not \"23\""},
        {{"--data", "d", "--out", "o", "--show", "--rate", "60.5"}, "--rate takes a whole number of Hz, 24 to 240, not \"60.5\""},
    };
    for (const auto& [arguments, why] : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        PreviewOptions options;
        std::string error;
        EXPECT_EQ(options.parse(arguments, &error), PreviewOptions::Bad);
        EXPECT_EQ(error, why);
    }
}

TEST(PreviewOptions, SizeIsTwoPlainNumbersInRange)
{
    // Every one must be refused with the same message quoting the input, and must leave width and
    // height at 0, so a bad --size never half-applies. The list covers empty sides, sides outside
    // 16-4096, signs, spaces, an upper-case X, trailing text, and an embedded NUL that makes the
    // string 8 characters.
    const std::string badSizes[] = {
        "", "320", "x", "320x", "x180", "0x0", "15x180", "320x4097", "-320x180", "320x-180", "+320x180",
        " 320x180", "320x 180", "320X180", "320x180x2", "320x180px", "320x180 ", std::string("320x180\0", 8),
        // Beyond int32_t, and 2^32 + 320, which wraps to a good size.
        "99999999999x1", "320x99999999999999999999", "4294967616x180",
    };
    for (const std::string& size : badSizes) {
        SCOPED_TRACE(::testing::PrintToString(size));
        PreviewOptions options;
        std::string error;
        EXPECT_EQ(options.parse({"--data", "d", "--out", "o", "--size", size}, &error), PreviewOptions::Bad);
        EXPECT_EQ(error, "--size takes WxH, each side 16 to 4096, not \"" + size + "\"");
        EXPECT_EQ(options.width, 0);
        EXPECT_EQ(options.height, 0);
    }
}

int runPreview(const std::string& args)
{
    // Runs the program named by WINGDRIFT_PREVIEW through the shell, discarding its output. It
    // returns the exit code when the program exits normally and -1 otherwise, for example when a
    // signal ends it.
    std::string command = std::string("\"") + WINGDRIFT_PREVIEW + "\" " + args + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Distinct colours of a 24-bit TGA picture checked to be 320 x 180.
size_t coloursOf(const fs::path& path)
{
    datatest::TgaInfo tga = datatest::readTgaHeader(path);
    EXPECT_TRUE(tga.valid);
    EXPECT_EQ(tga.width, 320);
    EXPECT_EQ(tga.height, 180);
    EXPECT_EQ(tga.depth, 24);
    std::vector<uint8_t> bytes = datatest::readBytes(path);
    std::set<uint32_t> colours;
    // Pixel data follows the 18-byte TGA header and the image ID field. Each pixel's three bytes
    // pack into one key, so the set's size is the count of distinct colours. The header checks are
    // EXPECTs, so counting goes on after they fail.
    for (size_t i = 18 + tga.idLength; i + 3 <= bytes.size(); i += 3)
        colours.insert(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16);
    return colours.size();
}

TEST(Preview, TheThreeScreensDrawSmall)
{
    veltest::TempDir tmp;
    const std::string out = tmp.file("preview");
    ASSERT_EQ(runPreview(" --data \"" + datatest::buildDataDir() + "\" --out \"" + out +
                         "\" --size 320x180 --screens"),
              0);
    // Each screen picture needs at least eight colours. processor.tga in the top of out would be a
    // scene picture, which --screens alone must not write.
    for (const char* name : {"launcher.tga", "report.tga", "endpart.tga"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(out + "/screens/" + name));
        EXPECT_GE(coloursOf(out + "/screens/" + name), 8u);
    }
    EXPECT_FALSE(fs::exists(out + "/processor.tga")) << "the scenes only when asked for";
}

TEST(Preview, EachPartsFirstFrameIsAPictureTheIndexDescribes)
{
    veltest::TempDir tmp;
    const std::string out = tmp.file("preview");
    ASSERT_EQ(runPreview(" --data \"" + datatest::buildDataDir() + "\" --out \"" + out +
                         "\" --size 320x180 --parts --first"),
              0);
    std::ifstream index(out + "/parts/index.txt");
    std::set<std::string> described;
    // Every index line must read "name: description", with at least nine characters after ": ".
    // The names must be exactly the six pictures listed below, one per part, and each must exist
    // with at least two colours.
    for (std::string line; std::getline(index, line);) {
        const size_t colon = line.find(": ");
        ASSERT_NE(colon, std::string::npos) << line;
        EXPECT_GT(line.size(), colon + 10) << "says what the picture shows: " << line;
        described.insert(line.substr(0, colon));
    }
    const std::set<std::string> expected = {"title_0.033.tga",   "highways_0.033.tga", "tunnel_0.033.tga",
                                            "credits_0.033.tga", "scream_0.033.tga",   "greetings_0.033.tga"};
    EXPECT_EQ(described, expected);
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(out + "/parts/" + name));
        EXPECT_GE(coloursOf(out + "/parts/" + name), 2u) << "not uniform";
    }
}

TEST(Preview, BadArgumentsAreRefusedBeforeDrawing)
{
    veltest::TempDir tmp;
    std::string data = " --data \"" + datatest::buildDataDir() + "\"";
    std::string out = " --out \"" + tmp.file("out") + "\"";
    // Usage errors must exit with status 2, and a data directory that does not exist with 1. In no
    // case may the out directory appear, which shows the checks run before anything is drawn.
    const std::pair<std::string, int> cases[] = {
        {data, 2},                                  // no --out
        {out, 2},                                   // no --data
        {data + out + " --size 0x0", 2},
        {data + out + " --size 320", 2},
        {data + out + " --frobnicate", 2},
        {" --data \"" + tmp.path() + "/none\"" + out, 1},
    };
    for (const auto& [args, status] : cases) {
        SCOPED_TRACE(args);
        EXPECT_EQ(runPreview(args), status);
    }
    EXPECT_FALSE(fs::exists(tmp.file("out")));
}

} // namespace
