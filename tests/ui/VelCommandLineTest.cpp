/*
 * Tests command-line parsing and template checking. parse splits a line at runs of spaces and
 * keeps each word both as typed and upper-cased. A template of named items with modifier flags
 * describes the arguments, which validate then checks. fileSizeLine builds the template shared by
 * most cases. The cases pin word lookup, the help form, the printed form of a template, validate's
 * result codes with the word it blames, and the locale's decimal point in numbers.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "core/VelRef.h"
#include "ui/VelCommandLine.h"

namespace {

using Item = VelCommandTemplateItem;

// FILE must be given (/A), SIZE takes one number, VALUES takes one or more numbers, and QUIET is a
// switch after which nothing may follow. Names are matched upper-cased, so the lower-case "file"
// still matches a typed FILE or file.
VelCommandLine* fileSizeLine(VelCommandLine* line)
{
    line->addTemplateItem("file", Item::Required | Item::Keyword);
    line->addTemplateItem("SIZE", Item::Keyword | Item::Numeric);
    line->addTemplateItem("VALUES", Item::Keyword | Item::Numeric | Item::Multiple);
    line->addTemplateItem("QUIET", Item::Switch | Item::Final);
    return line;
}

}  // namespace

TEST(VelCommandLine, ParseSkipsRunsOfSpacesAndKeepsBothCases)
{
    VelCommandLine line;
    EXPECT_EQ(line.parse("  echo  Hello   wORLD "), 3u);
    EXPECT_EQ(line.words(false), (std::vector<std::string>{"echo", "Hello", "wORLD"}));
    EXPECT_EQ(line.words(true), (std::vector<std::string>{"ECHO", "HELLO", "WORLD"}));
    // word returns a pointer, which is null past the last word. indexOf searches the upper-cased
    // words only when asked, so "WORLD" is found at 2 upper-cased but not among the words as
    // typed.
    EXPECT_EQ(*line.word(1, false), "Hello");
    EXPECT_EQ(line.word(3, true), nullptr);
    EXPECT_EQ(line.indexOf("WORLD", true), 2);
    EXPECT_EQ(line.indexOf("WORLD", false), -1);
    EXPECT_EQ(line.indexOf(nullptr, true), -1);

    // Null changes nothing; an empty or blank line empties the words.
    EXPECT_EQ(line.parse(nullptr), 0u);
    // A null line returns 0 yet leaves the previous three words in place, unlike a blank line.
    EXPECT_EQ(line.wordCount(), 3u);
    EXPECT_EQ(line.parse("   "), 0u);
    EXPECT_EQ(line.wordCount(), 0u);
}

// Only a line of exactly two words with "?" second counts; a third word or a lone "?" does not.
TEST(VelCommandLine, HelpRequestIsExactlyTwoWordsEndingInQuestionMark)
{
    VelCommandLine line;
    line.parse("copy ?");
    EXPECT_TRUE(line.isHelpRequest());
    line.parse("copy ? x");
    EXPECT_FALSE(line.isHelpRequest());
    line.parse("?");
    EXPECT_FALSE(line.isHelpRequest());
}

// Items print upper-cased and separated by ", ". Modifiers follow the name with A before K, and S,
// N, M, F in that order. An empty template returns the given fallback text unchanged.
TEST(VelCommandLine, TemplateStringListsModifiersInFixedOrder)
{
    VelCommandLine line;
    EXPECT_EQ(line.templateString("no arguments"), "no arguments");
    line.addTemplateItem("file", Item::Keyword | Item::Required);
    line.addTemplateItem("quiet", Item::Switch);
    EXPECT_EQ(line.templateString(nullptr), "FILE/A/K, QUIET/S");
    line.clearTemplate();
    line.addTemplateItem("X", Item::Final | Item::Multiple | Item::Numeric | Item::Switch);
    EXPECT_EQ(line.templateString(nullptr), "X/S/N/M/F");
}

// validate returns 0 when the words fit, -1 when a required item is missing, -2 for a word the
// template does not know, and -3 for a keyword lacking a proper value or for words after a final
// item. It writes the blamed word into the out-parameter and empties it on success, replacing
// "stale". Passing null must give the same code.
TEST(VelCommandLine, ValidateTable)
{
    struct Case {
        const char* text;
        int expected;
        const char* word;
    };
    // "copy SIZE 1 FILE" has FILE present but with no value, so it yields -3 blaming FILE rather
    // than -1. "-1.5" counts as numeric, but "1,5" does not under the test's default locale.
    const Case cases[] = {
        {"copy FILE a.txt SIZE 12", 0, ""},
        {"copy file a.txt size -1.5", 0, ""},
        {"copy SIZE 12", -1, "FILE"},
        {"copy", -1, "FILE"},
        {"copy FILE a SIZE big", -3, "SIZE"},
        {"copy SIZE 1 FILE", -3, "FILE"},
        {"copy FILE a BOGUS", -2, "BOGUS"},
        {"copy FILE a VALUES 1 2 3", 0, ""},
        {"copy FILE a VALUES 1 x", -3, "VALUES"},
        {"copy FILE a VALUES", -3, "VALUES"},
        {"copy FILE a QUIET", 0, ""},
        {"copy FILE a QUIET SIZE 1", -3, "QUIET"},
        // A lone sign or point is no number.
        {"copy FILE a SIZE -", -3, "SIZE"},
        {"copy FILE a SIZE +", -3, "SIZE"},
        {"copy FILE a SIZE .", -3, "SIZE"},
        {"copy FILE a VALUES 1 -", -3, "VALUES"},
        {"copy FILE a SIZE 1,5", -3, "SIZE"},
        // The command name counts for /A but is never matched.
        {"file", 0, ""},
    };
    for (const Case& c : cases) {
        VelCommandLine line;
        fileSizeLine(&line);
        line.parse(c.text);
        std::string word = "stale";
        EXPECT_EQ(line.validate(&word), c.expected) << c.text;
        EXPECT_EQ(word, c.word) << c.text;
        EXPECT_EQ(line.validate(nullptr), c.expected) << c.text;
    }
}

// Any word after the final keyword's value fails with -3 blaming TO. A repeated switch passes
// because each occurrence is simply consumed.
TEST(VelCommandLine, FinalKeywordValueMustBeLast)
{
    VelCommandLine line;
    line.addTemplateItem("TO", Item::Keyword | Item::Final);
    line.addTemplateItem("ALL", Item::Switch);
    std::string word;
    line.parse("move TO x");
    EXPECT_EQ(line.validate(&word), 0);
    line.parse("move TO x ALL");
    EXPECT_EQ(line.validate(&word), -3);
    EXPECT_EQ(word, "TO");
    // /S changes nothing: the switch word is simply consumed.
    line.parse("move ALL ALL TO x");
    EXPECT_EQ(line.validate(&word), 0);
}

// Numeric checks follow the current LC_NUMERIC setting: under a comma locale "1,5" passes, and
// under "C" it fails. The test tries several comma locales and skips if none is installed. It
// restores the saved setting on both paths so later tests are not affected.
TEST(VelCommandLine, NumericValuesFollowTheDecimalPointOfTheLocale)
{
    // Copied into a string because later setlocale calls may overwrite the buffer the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    if (!comma) {
        std::setlocale(LC_NUMERIC, saved.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    VelCommandLine line;
    fileSizeLine(&line);
    line.parse("copy FILE a SIZE 1,5");
    const int8_t withComma = line.validate(nullptr);
    std::setlocale(LC_NUMERIC, "C");
    const int8_t withPoint = line.validate(nullptr);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(withComma, 0);
    EXPECT_EQ(withPoint, -3);
}
