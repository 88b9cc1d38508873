/*
 * Exercises VelFontInfoSet against font headers written into a temporary data tree. SetUp points
 * dataDirectory at the TempDir, writes four .vft headers and a set file, and loads it. pick() runs
 * findBestMatch with a height expression, family and attribute mask, and returns the index or -1.
 * Tests cover header fields and error codes, height operators, point conversion, refusal by family
 * or attributes, lookup by file name, round-trip writing and names leaving the fonts folder.
 */
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <fstream>
#include <string>
#include <vector>

#include "TextTestUtil.h"
#include "app/VelDevice.h"
#include "io/VelFile.h"
#include "io/VelFilePath.h"
#include "support/GLTestContext.h"
#include "support/JSONTestUtil.h"
#include "text/VelFontInfo.h"
#include "text/VelFontInfoSet.h"
#include "text/VelFontRequirements.h"

namespace {

// A data tree with four fonts of heights 10, 12, 12, 16 and a set naming them.
class VelFontInfoSetTest : public texttest::TextTest {
protected:
    void SetUp() override
    {
        savedDataDirectory = dataDirectory;
        setDataDirectory(tmp.path().c_str());
        createDirectories(tmp.file("data/fonts").c_str());
        writeFont("h10", 10, "Sans", "[\"bold\"]");
        writeFont("h12a", 12, "Sans", "[\"bold\"]");
        writeFont("h12b", 12, "Serif", "[]");
        writeFont("h16", 16, nullptr, "[\"italic\"]");
        writeText("data/fonts/all.vfs",
                  R"({"font_set_name": "All", "font_file_names": ["h10", "h12a", 3, "missing", "h12b", "h16"]})");
        // Six names are listed, but the number 3 and "missing" are skipped, leaving h10, h12a,
        // h12b and h16 at indices 0 to 3 in listed order.
        ASSERT_EQ(set.loadFromFile(tmp.file("data/fonts/all.vfs").c_str()), 0);
        ASSERT_EQ(set.count(), 4u);
    }
    void TearDown() override
    {
        VelDevice::instance()->setPixelScale(1.0f);
        setDataDirectory(savedDataDirectory.c_str());
        set.clear();
        TextTest::TearDown();
    }
    void writeText(const std::string& name, const std::string& text) { std::ofstream(tmp.file(name)) << text; }
    void writeFont(const char* name, int height, const char* family, const char* attributes)
    {
        // The two empty character objects give characterCount 2; family_name is added only when
        // given, so h16 has none.
        std::string text = "{\"name\": \"" + std::string(name) + "\", \"height\": " + std::to_string(height) +
                           ", \"baseline\": 8, \"attributes\": " + attributes +
                           ", \"texture_file_name\": \"page\", \"characters\": [{}, {}]";
        if (family)
            text += ", \"family_name\": \"" + std::string(family) + "\"";
        writeText("data/fonts/" + std::string(name) + ".vft", text + "}");
    }
    int32_t pick(const char* expression, const char* family = nullptr, uint8_t attributes = 0)
    {
        VelFontRequirements req;
        req.setHeightExpression(expression);
        req.setFamilyName(family);
        req.setAttributes(attributes);
        int32_t index = 99;
        VelFontInfo* info = set.findBestMatch(&req, &index);
        // A refused candidate keeps its index; only the answer tells.
        if (info) {
            EXPECT_EQ(info, set.fontInfoAt(uint32_t(index))) << expression;
        }
        return info ? index : -1;
    }

    veltest::TempDir tmp;
    std::string savedDataDirectory;
    VelFontInfoSet set;
};

}  // namespace

TEST_F(VelFontInfoSetTest, ReadsFontHeaders)
{
    const VelFontInfo* info = set.fontInfoAt(1);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(*info->name(), "h12a");
    EXPECT_EQ(*info->familyName(), "Sans");
    EXPECT_EQ(*info->fileName(), "h12a.vft");
    EXPECT_EQ(*info->path(), tmp.file("data/fonts/h12a.vft"));
    EXPECT_EQ(*info->textureFileName(), "page");
    EXPECT_EQ(info->height(), 12);
    EXPECT_EQ(info->baseline(), 8);
    EXPECT_EQ(info->attributes(), 2);
    EXPECT_EQ(info->characterCount(), 2);
    EXPECT_EQ(set.fontInfoAt(4), nullptr);
    EXPECT_EQ(*set.name(), "All");

    VelFontInfo* made = nullptr;
    // A missing file gives -2, unparsable JSON -3 and a null path -1, and the out pointer stays
    // null.
    EXPECT_EQ(VelFontInfo::createFromFile(tmp.file("data/fonts/missing.vft").c_str(), &made), -2);
    EXPECT_EQ(made, nullptr);
    writeText("bad.vft", "{");
    EXPECT_EQ(VelFontInfo::createFromFile(tmp.file("bad.vft").c_str(), &made), -3);
    EXPECT_EQ(VelFontInfo::createFromFile(nullptr, &made), -1);
}

TEST_F(VelFontInfoSetTest, SearchesByHeightOperator)
{
    // An exact 12 picks the later 12 (index 2), while <=12 and >=11 pick h12a. ~ takes the nearest
    // height, and the tie at 14 between 12 and 16 goes to 12. "=", a space after "~" and an empty
    // expression match nothing.
    const std::vector<std::pair<const char*, int32_t>> cases = {
        {">=11", 1}, {"<=12", 1}, {"<12", 0}, {">16", -1}, {">15", 3}, {"12", 2}, {"11", -1},
        {"~13", 1},  {"~14", 1},  {"~100", 3}, {"=12", -1}, {"~ 12", -1}, {"", -1},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(pick(expression), expected) << expression;
}

TEST_F(VelFontInfoSetTest, ConvertsPointsWithThePixelScale)
{
    VelDevice::instance()->setPixelScale(2.0f);
    // At scale 2, 6pt becomes 12 and 12pt becomes 24, which no font reaches; a px suffix leaves 12
    // as written.
    EXPECT_EQ(pick(">=6pt"), 1);
    EXPECT_EQ(pick(">=12pt"), -1);  // looks for 24
    EXPECT_EQ(pick(">=12px"), 1);   // other units are ignored
}

TEST_F(VelFontInfoSetTest, JudgesOnlyTheCandidateTheOperatorPicks)
{
    EXPECT_EQ(pick(">=11", "Sans", 2), 1);
    EXPECT_EQ(pick("12", "Sans"), -1);        // the second 12 is a Serif
    // The operator settles on one candidate before family and attributes are checked, so the Serif
    // 12 at index 2 is never tried.
    EXPECT_EQ(pick("<=12", "Serif"), -1);     // the first 12 is picked and refused
    VelFontRequirements refused;
    refused.setHeightExpression("<=12");
    refused.setFamilyName("Serif");
    int32_t kept = -5;
    EXPECT_EQ(set.findBestMatch(&refused, &kept), nullptr);
    // The refused candidate's index is still written back.
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(pick(">=13", "Mono"), 3);       // no family on the candidate
    // h10 has only bold, while h16 carries the italic bit 4; h16 also has no family, so "Mono" did
    // not refuse it.
    EXPECT_EQ(pick("10", nullptr, 4), -1);    // not italic
    EXPECT_EQ(pick("16", nullptr, 4), 3);

    VelFontRequirements byName;
    // A file name match wins over height, family and attributes that h12b fails, and a name
    // matching nothing writes -1.
    byName.setFileName("h12b.vft");
    byName.setHeightExpression("<5");
    byName.setFamilyName("Other");
    byName.setAttributes(16);
    int32_t index = -5;
    EXPECT_EQ(set.findBestMatch(&byName, &index), set.fontInfoAt(2));
    EXPECT_EQ(index, 2);
    byName.setFileName("nope.vft");
    EXPECT_EQ(set.findBestMatch(&byName, &index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(set.findBestMatch(nullptr, &index), nullptr);
    VelFontRequirements none;
    EXPECT_EQ(set.findBestMatch(&none, &index), nullptr);
}

TEST_F(VelFontInfoSetTest, WritesBaseNamesTheReaderResolves)
{
    const std::string path = tmp.file("copy.vfs");
    // The written set holds base names, and loading it resolves them to the same paths as the
    // original.
    ASSERT_EQ(set.writeToFile(path.c_str(), false), 0);
    VelFontInfoSet copy;
    ASSERT_EQ(copy.loadFromFile(path.c_str()), 0);
    ASSERT_EQ(copy.count(), 4u);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(*copy.fontInfoAt(i)->path(), *set.fontInfoAt(i)->path());

    VelFontInfoSet unnamed;
    veltest::JSONPtr json(unnamed.toJSON(false));
    EXPECT_EQ(veltest::printJSON(json.get()), R"({"font_set_name":"unnamed","font_file_names":[]})");
    // A null path gives -1, a missing folder or file -2, an empty file -3 and null JSON -1.
    EXPECT_EQ(unnamed.writeToFile(nullptr, false), -1);
    EXPECT_EQ(unnamed.writeToFile(tmp.file("no/dir.vfs").c_str(), false), -2);
    EXPECT_EQ(unnamed.loadFromFile(tmp.file("none.vfs").c_str()), -2);
    writeText("empty.vfs", "");
    EXPECT_EQ(unnamed.loadFromFile(tmp.file("empty.vfs").c_str()), -3);
    EXPECT_EQ(unnamed.fromJSON(nullptr), -1);
}

TEST_F(VelFontInfoSetTest, KeepsNamesInsideTheFontsFolder)
{
    // outside.vft sits at the temporary root, where "../../outside" from data/fonts leads, so the
    // empty result comes from rejecting the names, not from a missing file.
    writeText("outside.vft", "{\"height\": 10}");
    veltest::JSONPtr json = veltest::parseJSON(R"({"font_file_names": ["../../outside", "/etc/passwd"]})");
    VelFontInfoSet other;
    EXPECT_EQ(other.fromJSON(json.get()), 0);
    EXPECT_EQ(other.count(), 0u);
}
