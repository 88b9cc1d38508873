/*
 * Tests for the escape and unescape functions, driven by tables of input, flags and expected
 * output. Decoding runs from eight-bit text or from UTF-16 units into a newly allocated UTF-16
 * array plus a count, which the caller frees with delete[]. Encoding writes UTF-16 into a new
 * string, appends to an existing one, or fills a new UTF-16 array. Each function is also given bad
 * arguments, and the tests expect -1 for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextTestUtil.h"
#include "text/VelTextEscape.h"

using texttest::Units;
using texttest::units;

namespace {

struct DecodeCase {
    std::string text;  // may hold a NUL; decoded over its whole size
    uint32_t flags;
    Units expected;
};

// Decodes the whole string, with its size passed so that embedded NULs reach the decoder. It
// copies the result into a Units vector before freeing the array. The optional result pointer
// receives the return code for tests that check it.
Units decode(const std::string& text, uint32_t flags, int32_t* result = nullptr)
{
    uint16_t* out = nullptr;
    // A sentinel value: if the decoder returns no array but leaves count untouched, the check
    // below catches it.
    uint32_t count = 12345;
    const int32_t r = unescapeTextToUtf16(text.data(), uint32_t(text.size()), &out, &count, flags);
    if (result)
        *result = r;
    // A null array means nothing was decoded, and the count must then have been set to 0.
    Units decoded = out ? Units(out, out + count) : Units();
    if (!out) {
        EXPECT_EQ(count, 0u) << "an empty decoding must still report its count";
    }
    delete[] out;
    return decoded;
}

}  // namespace

TEST(VelTextEscape, DecodesEightBitText)
{
    const std::vector<DecodeCase> cases = {
        {"a&lt;b", 1, units("a<b")},
        {"a&lt;b", 2, units("alt;b")},  // the '&' of a disabled entity is lost
        {"black & white", 1, units("black  white")},
        {"&#65;", 8, units("A")},
        {"&#x41;", 8, units("A")},
        {"&#X41;", 8, units("A")},
        {"&#;", 8, units("#;")},
        {"&#123456;", 8, units("#123456;")},
        {"&#70000;", 8, {4464}},
        {"&amp;&quot;", 6, units("&\"")},
        {"\\u00e9", 16, {0xE9}},
        {"\\u00e", 16, units("u00e")},  // five bytes: too short
        {"x\\u12", 16, units("xu12")},
        {"x\\u12", 0, units("x\\u12")},
        {"\\u00e9", 1, units("\\u00e9")},
        {std::string("a\0b", 3), 0, units("ab")},
        {"\xE9", 0, {0xE9}},
        {"\xE9", 8, {0xE9}},
        // Counted input: nothing past the length is read.
        {"&#x41", 8, units("#x41")},
        {"&", 1, {}},
        // Only digits count: blanks, signs and "0x" are no part of an entity.
        {"&#1a;", 8, {1}},
        {"&#x 41;", 8, units("#x 41;")},
        {"&#-5;", 8, units("#-5;")},
        {"&#x0x41;", 8, {0}},  // leading digits only: "0"
        {"\\u 041", 16, {0}},
        {"\\u", 16, units("u")},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(decode(c.text, c.flags), c.expected) << '"' << c.text << "\" flags " << c.flags;
}

TEST(VelTextEscape, EmptyDecodingGivesNoArrayAndCountZero)
{
    // Starts at -9 so that the checks show the call actually wrote 0 rather than leaving an old
    // value.
    int32_t result = -9;
    // Under these flags a lone '&' is dropped, as in the table above, and two NUL bytes are
    // dropped as well. Both calls still return 0 rather than an error.
    EXPECT_TRUE(decode("&", 2, &result).empty());
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(decode(std::string("\0\0", 2), 0, &result).empty());
    EXPECT_EQ(result, 0);
}

TEST(VelTextEscape, DecodingRefusesBadArguments)
{
    uint16_t* out = nullptr;
    uint32_t count = 0;
    EXPECT_EQ(unescapeTextToUtf16(nullptr, 3, &out, &count, 0), -1);
    EXPECT_EQ(unescapeTextToUtf16("abc", 0, &out, &count, 0), -1);
    EXPECT_EQ(unescapeTextToUtf16("abc", 3, nullptr, &count, 0), -1);
    EXPECT_EQ(unescapeTextToUtf16("abc", 3, &out, nullptr, 0), -1);
    // An out pointer that already holds an address is refused, and the test checks that it is not
    // overwritten.
    uint16_t busy = 0;
    out = &busy;
    EXPECT_EQ(unescapeTextToUtf16("abc", 3, &out, &count, 0), -1);
    EXPECT_EQ(out, &busy);
}

TEST(VelTextEscape, DecodesUnitsWithDigitsOnly)
{
    struct Case {
        std::string text;
        uint32_t flags;
        Units expected;
    };
    const std::vector<Case> cases = {
        {"&#1a;", 8, units("#1a;")},
        {"&#65;&#x42;", 8, units("AB")},
        {"&lt;&gt;", 1, units("<>")},
        {"\\u00e9", 16 | 1, units("\\u00e9")},  // no '\u' decoding from units
        {"&#x41", 8, units("#x41")},
    };
    for (const Case& c : cases) {
        const Units in = units(c.text);
        uint16_t* out = nullptr;
        uint32_t count = 0;
        // ASSERT ends the test on a failed call instead of going on to read its output.
        ASSERT_EQ(unescapeUtf16ToUtf16(in.data(), uint32_t(in.size()), &out, &count, c.flags), 0) << c.text;
        EXPECT_EQ(Units(out, out + count), c.expected) << c.text;
        delete[] out;
    }
    uint16_t* out = nullptr;
    uint32_t count = 0;
    const Units in = units("&lt;");
    // The eight-bit decoder accepts flags 0, but the unit decoder is expected to refuse them with
    // -1.
    EXPECT_EQ(unescapeUtf16ToUtf16(in.data(), 4, &out, &count, 0), -1);
}

TEST(VelTextEscape, EncodesToEightBitText)
{
    struct Case {
        Units in;
        uint32_t flags;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{'A', 0xE9}, 16, "A\\u00e9"},
        {{'A', 0xE9}, 8, "A&#233;"},
        {{'A', 0xE9}, 1, "A"},
        {{'A', 0xE9}, 0, "A"},
        {{'<'}, 2, "<"},
        {{'<', '>', '&', '"'}, 7, "&lt;&gt;&amp;&quot;"},
        {{'<', 0xE9}, 16, "<\\u00e9"},
        {{'a', 0, 'b'}, 0, "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(escapeUtf16ToString(c.in.data(), uint32_t(c.in.size()), c.flags), c.expected)
            << "flags " << c.flags;
    std::string out = "x";
    EXPECT_EQ(escapeUtf16AppendStringChecked(nullptr, 1, &out, 0), -1);
    EXPECT_EQ(escapeUtf16AppendStringChecked(cases[0].in.data(), 0, &out, 0), -1);
    EXPECT_EQ(escapeUtf16AppendStringChecked(cases[0].in.data(), 2, &out, 16), 0);
    EXPECT_EQ(out, "xA\\u00e9");
}

TEST(VelTextEscape, EncodesToUnitsSizedByWhatIsProduced)
{
    // Every unit grows to eight: "&#65535;".
    const Units wide(1000, 0xFFFF);
    uint16_t* out = nullptr;
    uint32_t count = 0;
    // The array must be sized from the encoded length: 1000 units times 8 gives 8000. Both the
    // first eight units and the last eight (7992 to 8000) are checked.
    ASSERT_EQ(escapeUtf16ToUtf16(wide.data(), 1000, &out, &count, 8), 0);
    ASSERT_EQ(count, 8000u);
    EXPECT_EQ(Units(out, out + 8), units("&#65535;"));
    EXPECT_EQ(Units(out + 7992, out + 8000), units("&#65535;"));
    delete[] out;

    out = nullptr;
    // count starts at 7 so the test can show it is reset to 0 when the call returns 1 with no
    // array.
    count = 7;
    EXPECT_EQ(escapeUtf16ToUtf16(wide.data(), 3, &out, &count, 1), 1);  // nothing below 128
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(count, 0u);
    // With flags 0 the encoder refuses the call.
    EXPECT_EQ(escapeUtf16ToUtf16(wide.data(), 3, &out, &count, 0), -1);
}
