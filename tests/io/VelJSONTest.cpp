/*
 * Covers the cJSON helpers in io/VelJSON.h: loading a file into a tree, reading and writing the
 * vel_info header, and converting colour formats, font styles, float lists, points, colours and
 * lengths. Trees are held in veltest::JSONPtr and checked through the compact text of
 * veltest::printJSON. Readers return a code and leave their output alone when an item has the
 * wrong type. The length tests depend on the pixel scale of the process-wide VelDevice, which a
 * fixture sets and restores.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <fstream>
#include <string>
#include <vector>

#include "support/JSONTestUtil.h"
#include "app/VelDevice.h"
#include "io/VelJSON.h"
#include "io/VelNumberText.h"
#include "support/GLTestContext.h"

namespace {

using veltest::JSONPtr;

TEST(VelJSONLoad, AnswersTheLoaderCodes)
{
    veltest::TempDir dir;
    // Writes the text and returns the path; the temporary ofstream is flushed and closed at the
    // end of its statement.
    const auto write = [&](const char* name, const char* text) {
        std::ofstream(dir.file(name)) << text;
        return dir.file(name);
    };
    struct Case {
        std::string path;
        int32_t result;
    } const cases[] = {
        {write("good.json", R"({"vel_info":{"data_type":"VELDST"}})"), 0},
        {write("empty.json", ""), -3},
        {write("broken.json", R"({"fill_mode": )"), -4},
        {dir.file("missing.json"), -2},
        {dir.path(), -2},  // a directory is not a data file
    };
    // Codes: 0 parsed, -1 null argument, -2 missing or not a regular file, -3 empty file, -4 text
    // that does not parse. root is set only on 0.
    for (const Case& c : cases) {
        cJSON* root = nullptr;
        EXPECT_EQ(jsonLoadFile(c.path.c_str(), &root), c.result) << c.path;
        EXPECT_EQ(root != nullptr, c.result == 0) << c.path;
        // cJSON_Delete accepts null, so failed cases need no branch.
        cJSON_Delete(root);
    }
    cJSON* root = nullptr;
    EXPECT_EQ(jsonLoadFile(nullptr, &root), -1);
    EXPECT_EQ(jsonLoadFile(dir.path().c_str(), nullptr), -1);
}

TEST(VelJSONHeader, WritesOneHeaderAndReplacesMembers)
{
    JSONPtr root(cJSON_CreateObject());
    // Both setters write into one "vel_info" object, created on first use.
    EXPECT_EQ(jsonSetDataType(root.get(), "VELMSH"), 0);
    EXPECT_EQ(jsonSetVersion(root.get(), "2.0"), 0);
    EXPECT_EQ(veltest::printJSON(root.get()), R"({"vel_info":{"data_type":"VELMSH","version":"2.0"}})");
    // A second call replaces instead of adding a duplicate key.
    EXPECT_EQ(jsonSetDataType(root.get(), "VELMFR"), 0);
    EXPECT_EQ(veltest::printJSON(root.get()), R"({"vel_info":{"data_type":"VELMFR","version":"2.0"}})");

    // Empty or null values, a null root and a non-object root give -1 and leave the tree
    // unchanged, as the next print shows.
    EXPECT_EQ(jsonSetDataType(root.get(), ""), -1);
    EXPECT_EQ(jsonSetVersion(root.get(), nullptr), -1);
    EXPECT_EQ(jsonSetDataType(nullptr, "VELMSH"), -1);
    JSONPtr array(cJSON_CreateArray());
    EXPECT_EQ(jsonSetDataType(array.get(), "VELMSH"), -1);
    EXPECT_EQ(veltest::printJSON(root.get()), R"({"vel_info":{"data_type":"VELMFR","version":"2.0"}})");

    // A header that is not an object is replaced by a proper one.
    JSONPtr odd = veltest::parseJSON(R"({"vel_info":3,"x":1})");
    // A non-object vel_info is replaced by a fresh object, and other members keep their place.
    EXPECT_EQ(jsonSetVersion(odd.get(), "1.0"), 0);
    EXPECT_EQ(veltest::printJSON(odd.get()), R"({"vel_info":{"version":"1.0"},"x":1})");
}

TEST(VelJSONHeader, ReadsWhateverHeaderIsThere)
{
    struct Case {
        const char* json;
        int32_t dataTypeResult;
        const char* dataType;
        int32_t versionResult;
        const char* version;
    } cases[] = {
        {R"({"vel_info":{"data_type":"VELTLN","version":"2.0"}})", 0, "VELTLN", 0, "2.0"},
        {R"({"mesh":{}})", 0, "untouched", 0, "untouched"},
        {R"({"vel_info":"VELMSH"})", 0, "untouched", 0, "untouched"},
        {R"({"vel_info":{"data_type":7}})", -2, "untouched", -2, "untouched"},
        {R"({"vel_info":{"data_type":"","version":"1.0"}})", -3, "", 0, "1.0"},
    };
    // From the table: a missing or non-object header gives 0 with outputs untouched, a missing or
    // non-string member inside an object header gives -2, and an empty string gives -3 but is
    // still copied out. Each member is read on its own, so a bad data_type does not block version.
    for (const Case& c : cases) {
        JSONPtr root = veltest::parseJSON(c.json);
        ASSERT_TRUE(root) << c.json;
        std::string dataType = "untouched", version = "untouched";
        EXPECT_EQ(jsonGetDataType(root.get(), &dataType), c.dataTypeResult) << c.json;
        EXPECT_EQ(dataType, c.dataType) << c.json;
        EXPECT_EQ(jsonGetVersion(root.get(), &version), c.versionResult) << c.json;
        EXPECT_EQ(version, c.version) << c.json;
    }
    std::string out;
    EXPECT_EQ(jsonGetDataType(nullptr, &out), -1);
    JSONPtr root = veltest::parseJSON("{}");
    // A null root or output gives -1.
    EXPECT_EQ(jsonGetVersion(root.get(), nullptr), -1);
}

TEST(VelJSONValues, ColorFormatNames)
{
    struct Case {
        const char* name;
        uint8_t code;
    } cases[] = {
        {"default", 0}, {"rgba", 1}, {"rgb", 2}, {"gray_alpha", 3}, {"gray", 4}, {"alpha", 5},
        {"RGBA", 7},    {"", 7},     {nullptr, 7},
    };
    // Names match case-sensitively; unknown, empty or null names return the fallback passed as the
    // second argument, 7 here.
    for (const Case& c : cases)
        EXPECT_EQ(colorFormatFromName(c.name, 7), c.code) << (c.name ? c.name : "(null)");
    // Names round-trip for codes 1 to 5, while code 0 and out-of-range codes map to "default".
    for (uint8_t code = 1; code <= 5; ++code)
        EXPECT_EQ(colorFormatFromName(colorFormatName(code), 0), code);
    EXPECT_STREQ(colorFormatName(0), "default");
    EXPECT_STREQ(colorFormatName(9), "default");

    JSONPtr item = veltest::parseJSON(R"(["gray", 2])");
    // Only string items are read; the number 2 and a null item give the fallback 9.
    EXPECT_EQ(jsonReadColorFormat(cJSON_GetArrayItem(item.get(), 0), 9), VelColorFormatGray);
    EXPECT_EQ(jsonReadColorFormat(cJSON_GetArrayItem(item.get(), 1), 9), 9);
    EXPECT_EQ(jsonReadColorFormat(nullptr, 9), 9);
}

TEST(VelJSONValues, FontStylesAreNormalised)
{
    struct Case {
        const char* json;
        uint8_t bits;
    } cases[] = {
        {R"(["bold", "plain"])", 2},
        {R"(["monospace", "proportional"])", 33},
        {R"([])", 1},
        {R"(["italic", "underline", "Bold", 4])", 12},
        {R"(["monospace"])", 17},
        {R"("bold")", 0},
    };
    // Expected bits from the table: bold is 2, italic with underline is 12, monospace 16,
    // proportional 32, and 1 is added when none of 2, 4 or 8 is set. Proportional drops monospace,
    // differently cased names and non-strings are ignored, and a non-array gives 0.
    for (const Case& c : cases) {
        JSONPtr item = veltest::parseJSON(c.json);
        EXPECT_EQ(jsonReadFontStyle(item.get()), c.bits) << c.json;
    }
    EXPECT_EQ(jsonReadFontStyle(nullptr), 0);

    struct Written {
        uint8_t bits;
        const char* json;
    } written[] = {
        {0, R"(["plain"])"},
        {1 | 2, R"(["bold"])"},
        {16 | 32 | 8 | 4, R"(["italic","underline","proportional"])"},
        {16, R"(["plain","monospace"])"},
    };
    // Writing mirrors reading: "plain" stands for bit 1, monospace is left out beside
    // proportional, and reading the written array equals reading the expected text.
    for (const Written& w : written) {
        JSONPtr array(jsonWriteFontStyle(w.bits));
        EXPECT_EQ(veltest::printJSON(array.get()), w.json) << int(w.bits);
        EXPECT_EQ(jsonReadFontStyle(array.get()), jsonReadFontStyle(veltest::parseJSON(w.json).get()));
    }
}

TEST(VelJSONValues, FloatLists)
{
    struct Case {
        const char* json;
        std::vector<float> added;
    } cases[] = {
        {"2.5", {2.5f}},
        {"[1, 2, 3]", {1, 2, 3}},
        {R"([1, "x", 3])", {1}},
        {"[]", {}},
        {R"("1")", {}},
        {"[1e300, -1e300]", {FLT_MAX, -FLT_MAX}},
    };
    for (const Case& c : cases) {
        JSONPtr item = veltest::parseJSON(c.json);
        // out starts with 9 to show values are appended. An array stops at its first non-number, a
        // lone number adds one value, a string adds nothing, and out-of-range doubles clamp to
        // plus or minus FLT_MAX.
        std::vector<float> out = {9};
        jsonReadFloatList(item.get(), &out);
        std::vector<float> expected = {9};
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(out, expected) << c.json;
    }
    std::vector<float> out;
    jsonReadFloatList(nullptr, &out);
    EXPECT_TRUE(out.empty());
}

TEST(VelJSONValues, PointsInAndOut)
{
    struct Case {
        const char* json;
        int32_t result;
        VelPoint3F point;
    } cases[] = {
        {"[1, 2.5, -3]", 0, VelPoint3F(1.0f, 2.5f, -3.0f)},
        {"[1, 2, 3, 4]", 0, VelPoint3F(1.0f, 2.0f, 3.0f)},
        {"[4]", 0, VelPoint3F(4.0f, 8.0f, 9.0f)},  // the rest unchanged
        {"[]", 0, VelPoint3F(7.0f, 8.0f, 9.0f)},
        {"[1e300]", 0, VelPoint3F(FLT_MAX, 8.0f, 9.0f)},
        {R"({"x":1})", -1, VelPoint3F(7.0f, 8.0f, 9.0f)},
    };
    // Components are taken in order until the array ends, so "[4]" sets only x, and extra elements
    // are ignored; a non-array gives -1 with the point unchanged. The 2F reader follows the same
    // rules on x and y.
    for (const Case& c : cases) {
        JSONPtr item = veltest::parseJSON(c.json);
        VelPoint3F p3(7.0f, 8.0f, 9.0f);
        EXPECT_EQ(jsonReadPoint3F(item.get(), &p3), c.result) << c.json;
        EXPECT_TRUE(p3.equals(c.point)) << c.json;
        VelPoint2F p2(7.0f, 8.0f);
        EXPECT_EQ(jsonReadPoint2F(item.get(), &p2), c.result) << c.json;
        EXPECT_TRUE(p2.equals(VelPoint2F(c.point.x(), c.point.y()))) << c.json;
    }
    VelPoint2F p2;
    EXPECT_EQ(jsonReadPoint2F(nullptr, &p2), -1);
    JSONPtr array(cJSON_CreateArray());
    EXPECT_EQ(jsonReadPoint2F(array.get(), nullptr), -1);

    VelPoint3F written(0.5f, -2.0f, 3.0f);
    // Appends three numbers to an array; an object or a null point gives -1.
    EXPECT_EQ(jsonWritePoint3F(array.get(), &written), 0);
    EXPECT_EQ(veltest::printJSON(array.get()), "[0.5,-2,3]");
    VelPoint3F back;
    EXPECT_EQ(jsonReadPoint3F(array.get(), &back), 0);
    EXPECT_TRUE(back.equals(written));
    JSONPtr object(cJSON_CreateObject());
    EXPECT_EQ(jsonWritePoint3F(object.get(), &written), -1);
    EXPECT_EQ(jsonWritePoint3F(array.get(), nullptr), -1);
}

TEST(VelJSONValues, ColoursInAndOut)
{
    struct Case {
        const char* json;
        int32_t arrayResult;
        int32_t anyResult;
        VelColor4F color;
    } cases[] = {
        {"[1, 0.5, 0]", 0, 0, VelColor4F(1.0f, 0.5f, 0.0f, 1.0f)},
        {"[1, 0.5, 0, 0.25]", 0, 0, VelColor4F(1.0f, 0.5f, 0.0f, 0.25f)},
        {"[1, 0.5]", 0, 0, VelColor4F(1.0f, 0.5f, 0.3f, 0.4f)},  // blue and alpha kept
        {"[]", 0, 0, VelColor4F(0.1f, 0.2f, 0.3f, 0.4f)},
        {R"("#FF000080")", -1, 0, VelColor4F(1.0f, 0.0f, 0.0f, 128 / 255.0f)},
        {R"("00FF00")", -1, 0, VelColor4F(0.0f, 1.0f, 0.0f, 1.0f)},
        {"7", -1, -2, VelColor4F(0.1f, 0.2f, 0.3f, 0.4f)},
        {R"({"r":1})", -1, -2, VelColor4F(0.1f, 0.2f, 0.3f, 0.4f)},
    };
    // jsonReadColor4F takes only arrays and keeps missing channels, while jsonReadColor also takes
    // hex strings with or without '#': eight digits carry alpha (80 gives 128/255), six leave
    // alpha at 1. Other types give -1 from the first and -2 from the second. Only the
    // jsonReadColor result is compared by value.
    for (const Case& c : cases) {
        JSONPtr item = veltest::parseJSON(c.json);
        ASSERT_TRUE(item) << c.json;
        VelColor4F fromArray(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_EQ(jsonReadColor4F(item.get(), &fromArray), c.arrayResult) << c.json;
        VelColor4F fromAny(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_EQ(jsonReadColor(item.get(), &fromAny), c.anyResult) << c.json;
        EXPECT_TRUE(fromAny.equals(&c.color)) << c.json << " gave " << fromAny.toHexText("#");
    }
    VelColor4F color;
    EXPECT_EQ(jsonReadColor(nullptr, &color), -1);
    EXPECT_EQ(jsonReadColor4F(nullptr, &color), -1);

    JSONPtr array(cJSON_CreateArray());
    EXPECT_EQ(jsonReadColor(array.get(), nullptr), -1);
    VelColor4F written(0.25f, 0.5f, 1.0f, 0.75f);
    // Written as four numbers, so jsonReadColor reads it back unchanged.
    EXPECT_EQ(jsonWriteColor4F(array.get(), &written), 0);
    EXPECT_EQ(veltest::printJSON(array.get()), "[0.25,0.5,1,0.75]");
    VelColor4F back;
    EXPECT_EQ(jsonReadColor(array.get(), &back), 0);
    EXPECT_TRUE(back.equals(&written));
    JSONPtr object(cJSON_CreateObject());
    EXPECT_EQ(jsonWriteColor4F(object.get(), &written), -1);
    EXPECT_EQ(jsonWriteColor4F(array.get(), nullptr), -1);
}

// Runs a test body with the process-wide device at a given pixel scale.
class VelJSONLengths : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saves the current scale so TearDown restores it; the device is shared by the whole
        // process, and later tests would otherwise run at scale 2.
        saved_ = VelDevice::instance()->pixelScale();
        VelDevice::instance()->setPixelScale(2.0f);
    }
    void TearDown() override { VelDevice::instance()->setPixelScale(saved_); }

private:
    float saved_ = 1.0f;
};

TEST_F(VelJSONLengths, PointsAndPixelsFollowThePixelScale)
{
    struct Case {
        const char* text;
        float pixels;
        float points;
    } cases[] = {
        {"10pt", 20.0f, 10.0f},
        {"10px", 10.0f, 5.0f},
        {"10", 10.0f, 5.0f},
        {"10 pt", 20.0f, 10.0f},
        {"10PT", 10.0f, 5.0f},  // the unit is case-sensitive
    };
    // At scale 2 a point is two pixels, so "10pt" is 20 pixels and "10px" is 5 points. No unit, or
    // an unmatched one such as "PT", counts as pixels, and a space before the unit is allowed.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(parseLengthToPixels(c.text), c.pixels) << c.text;
        EXPECT_FLOAT_EQ(parseLengthToPoints(c.text), c.points) << c.text;
        JSONPtr item(cJSON_CreateString(c.text));
        float out = -1;
        EXPECT_EQ(jsonReadLengthToPixels(item.get(), &out), 0);
        EXPECT_FLOAT_EQ(out, c.pixels) << c.text;
        EXPECT_EQ(jsonReadLengthToPoints(item.get(), &out), 0);
        EXPECT_FLOAT_EQ(out, c.points) << c.text;
    }
    std::string prefix;
    // Text before the number comes back through the optional prefix: ">=12pt" gives ">=" and 12 *
    // 2 = 24 pixels.
    EXPECT_FLOAT_EQ(parseLengthToPixels(">=12pt", &prefix), 24.0f);
    EXPECT_EQ(prefix, ">=");
    EXPECT_FLOAT_EQ(parseLengthToPoints("~8", &prefix), 4.0f);
    EXPECT_EQ(prefix, "~");
    // Null text gives 0.
    EXPECT_EQ(parseLengthToPixels(nullptr), 0.0f);
    EXPECT_EQ(parseLengthToPoints(nullptr), 0.0f);

    // Numbers are taken as they are; other items leave the value alone.
    JSONPtr items = veltest::parseJSON(R"([7, true, null])");
    float out = -1;
    // JSON numbers are stored as they are, with no scaling for either unit; true returns 0 but
    // leaves out at 7.
    EXPECT_EQ(jsonReadLengthToPixels(cJSON_GetArrayItem(items.get(), 0), &out), 0);
    EXPECT_EQ(out, 7.0f);
    EXPECT_EQ(jsonReadLengthToPoints(cJSON_GetArrayItem(items.get(), 0), &out), 0);
    EXPECT_EQ(out, 7.0f);
    EXPECT_EQ(jsonReadLengthToPixels(cJSON_GetArrayItem(items.get(), 1), &out), 0);
    EXPECT_EQ(out, 7.0f);
    // A null item or a null output gives -1.
    EXPECT_EQ(jsonReadLengthToPixels(nullptr, &out), -1);
    EXPECT_EQ(jsonReadLengthToPoints(items.get(), nullptr), -1);
}

}  // namespace
