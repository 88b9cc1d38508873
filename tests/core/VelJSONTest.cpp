/*
 * Checks the JSON helpers for the document header and for a few value kinds: setters and getters
 * that keep a data type and version inside one "vel_info" object, the colour-format name table,
 * the font-style reader and writer, and the float-list reader. Trees are owned by JSONPtr and
 * compared through the printed text from the shared test utilities, so both the return codes and
 * the document left behind are checked.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "JSONTestUtil.h"
#include "core/VelJSON.h"

namespace {

using veltest::JSONPtr;

TEST(VelJSONHeader, WritesOneHeaderAndReplacesMembers)
{
    JSONPtr root(cJSON_CreateObject());
    EXPECT_EQ(jsonSetDataType(root.get(), "VELMSH"), 0);
    EXPECT_EQ(jsonSetVersion(root.get(), "2.0"), 0);
    EXPECT_EQ(veltest::printJSON(root.get()), R"({"vel_info":{"data_type":"VELMSH","version":"2.0"}})");
    // A second call replaces instead of adding a duplicate key.
    EXPECT_EQ(jsonSetDataType(root.get(), "VELMFR"), 0);
    EXPECT_EQ(veltest::printJSON(root.get()), R"({"vel_info":{"data_type":"VELMFR","version":"2.0"}})");

    // Empty or null strings, a null root and an array root each give -1, and the print below shows
    // the header was left as it was.
    EXPECT_EQ(jsonSetDataType(root.get(), ""), -1);
    EXPECT_EQ(jsonSetVersion(root.get(), nullptr), -1);
    EXPECT_EQ(jsonSetDataType(nullptr, "VELMSH"), -1);
    JSONPtr array(cJSON_CreateArray());
    EXPECT_EQ(jsonSetDataType(array.get(), "VELMSH"), -1);
    EXPECT_EQ(veltest::printJSON(root.get()), R"({"vel_info":{"data_type":"VELMFR","version":"2.0"}})");

    // A header that is not an object is replaced by a proper one.
    JSONPtr odd = veltest::parseJSON(R"({"vel_info":3,"x":1})");
    EXPECT_EQ(jsonSetVersion(odd.get(), "1.0"), 0);
    // Only the header is rebuilt: "x" keeps its value and its place.
    EXPECT_EQ(veltest::printJSON(odd.get()), R"({"vel_info":{"version":"1.0"},"x":1})");
}

TEST(VelJSONHeader, ReadsWhateverHeaderIsThere)
{
    // With no header, or a header that is not an object, both getters return 0 and leave the
    // output alone; inside an object header a wrong-typed or missing member gives -2, and an empty
    // string gives -3 but still writes "" out.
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
    // Names match exactly, so "RGBA", "" and null fall back to the given 7, while "default" is a
    // real name for 0.
    for (const Case& c : cases)
        EXPECT_EQ(colorFormatFromName(c.name, 7), c.code) << (c.name ? c.name : "(null)");
    for (uint8_t code = 1; code <= 5; ++code)
        EXPECT_EQ(colorFormatFromName(colorFormatName(code), 0), code);
    EXPECT_STREQ(colorFormatName(0), "default");
    // Codes outside 1 to 5, such as 9, print as "default".
    EXPECT_STREQ(colorFormatName(9), "default");

    JSONPtr item = veltest::parseJSON(R"(["gray", 2])");
    EXPECT_EQ(jsonReadColorFormat(cJSON_GetArrayItem(item.get(), 0), 9), VelColorFormatGray);
    // A number item or a null item gives the fallback 9.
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
    // A bare string and a null item give 0, while an empty array gives 1.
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
    for (const Written& w : written) {
        JSONPtr array(jsonWriteFontStyle(w.bits));
        EXPECT_EQ(veltest::printJSON(array.get()), w.json) << int(w.bits);
        // The round trip compares two reads, of the written array and of the expected text, rather
        // than the bits passed in.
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
        // out starts as {9}, so each case also shows that the reader appends rather than replaces;
        // an array stops at its first non-number, and values beyond float range clamp to plus or
        // minus FLT_MAX.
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

}  // namespace
