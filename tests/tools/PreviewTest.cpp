// The preview program draws every scene view with the engine's renderer:
// each picture shows something (several colours, not black) and no view
// fails or raises a GL error. The demo's screens and each part's first
// frame come out the same way, small.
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

#include "DataFiles.h"
#include "support/GLTestContext.h"

namespace fs = std::filesystem;

namespace {

TEST(Preview, EveryViewDrawsAPicture)
{
    veltest::TempDir tmp;
    std::string out = tmp.file("preview");
    std::string command = std::string("\"") + WINGDRIFT_PREVIEW + "\" --data \"" + datatest::buildDataDir() +
                          "\" --out \"" + out + "\" --size 320x180 >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int pictures = 0;
    for (const auto& e : fs::directory_iterator(out)) {
        SCOPED_TRACE(e.path().filename().string());
        datatest::TgaInfo tga = datatest::readTgaHeader(e.path());
        ASSERT_TRUE(tga.valid);
        ASSERT_EQ(tga.width, 320);
        ASSERT_EQ(tga.height, 180);
        ASSERT_EQ(tga.depth, 24);
        std::vector<uint8_t> bytes = datatest::readBytes(e.path());
        std::set<uint32_t> colours;
        int lit = 0;
        for (size_t i = 18 + tga.idLength; i + 3 <= bytes.size(); i += 3) {
            colours.insert(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16);
            lit += std::max({bytes[i], bytes[i + 1], bytes[i + 2]}) > 24;
        }
        EXPECT_GE(colours.size(), 16u);
        // Not all black: the tunnel's own wall is built by its part, so
        // some views show only a little.
        EXPECT_GT(lit, 320 * 180 / 200);
        ++pictures;
    }
    // Two processor views, and 0, half and end of the seven parts.
    EXPECT_EQ(pictures, 2 + 7 * 3);
}

int runPreview(const std::string& args)
{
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
