/*
 * Checks the hash helpers against fixed values: djb2Hash for names, hashText, hashCString and
 * hashFile for content, and VelId, which pairs a name with a djb2 hash that it keeps until the
 * name changes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "io/VelHash.h"
#include "io/VelId.h"
#include "support/GLTestContext.h"

namespace {

TEST(VelHash, Djb2KnownValues)
{
    struct Case {
        const char* text;
        uint32_t hash;
    } cases[] = {
        {"", 5381u},
        {"a", 177670u},
        {"abc", 193485963u},
        {"\xff\xfe", 5868578u},  // bytes above 127 count as unsigned
        {"meshes/rock.vms", 1594599436u},
        {"The quick brown fox jumps over the lazy dog", 885799134u},  // wraps modulo 2^32
    };
    // Worked value: djb2 starts at 5381 and multiplies by 33 before adding each byte, so "a" is
    // 5381 * 33 + 97 = 177670.
    for (const Case& c : cases)
        EXPECT_EQ(djb2Hash(c.text), c.hash) << c.text;
    EXPECT_EQ(djb2Hash(nullptr), 5381u);
}

TEST(VelHash, TextHashIgnoresLineBreaks)
{
    struct Case {
        std::string text;
        int32_t hash;
    } cases[] = {
        {"", -1},
        {"a", 97},
        {"abc", 96354},
        {"\xff\xfe", 8159},
        {"The quick brown fox jumps over the lazy dog", 11328851},  // kept to 24 bits
        {"\r\n", 0},
    };
    // The text hash starts at 0 and computes h * 31 + byte, so "abc" is (97 * 31 + 98) * 31 + 99 =
    // 96354. Only the empty string gives -1, while text made only of line breaks gives 0.
    for (const Case& c : cases) {
        EXPECT_EQ(hashText(c.text), c.hash) << c.text;
        EXPECT_EQ(hashCString(c.text.c_str()), c.hash) << c.text;
    }
    EXPECT_EQ(hashText("ab"), hashText("a\nb"));
    EXPECT_EQ(hashText("a\r\nb\n"), hashText("a\nb"));
    // In a std::string a NUL byte is skipped like a line break, unlike in hashFile, which counts
    // it.
    EXPECT_EQ(hashText(std::string("a\0b", 3)), hashText("ab"));
    EXPECT_EQ(hashCString(nullptr), -1);
}

TEST(VelHash, FileHashCountsZeroBytesButNotLineBreaks)
{
    veltest::TempDir tmp;
    std::string path = tmp.file("text");
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fwrite("a\0b\nc\r\n", 1, 7, file);
    fclose(file);
    // Bytes a, 0, b and c count and the line breaks do not: ((97 * 31 + 0) * 31 + 98) * 31 + 99 =
    // 2892864.
    EXPECT_EQ(hashFile(path), 2892864u);
    EXPECT_EQ(hashFileName(path.c_str()), 2892864u);
    // Missing files and directories both give 0.
    EXPECT_EQ(hashFile(tmp.file("missing")), 0u);
    EXPECT_EQ(hashFile(tmp.path()), 0u);  // a directory is not a file
    EXPECT_EQ(hashFileName(nullptr), 0u);
}

TEST(VelId, HashIsCachedUntilTheNameChanges)
{
    VelId id("abc");
    EXPECT_EQ(id.name(), "abc");
    EXPECT_EQ(id.hash(), 193485963u);
    // Setting the same name keeps the hash, a new name recomputes it, and null becomes the empty
    // name with hash 5381.
    id.setName("abc");
    EXPECT_EQ(id.hash(), 193485963u);
    id.setName(std::string("a"));
    EXPECT_EQ(id.hash(), 177670u);
    id.setName(nullptr);
    EXPECT_EQ(id.name(), "");
    EXPECT_EQ(id.hash(), 5381u);
    EXPECT_EQ(VelId(static_cast<const char*>(nullptr)).name(), "");
    EXPECT_EQ(VelId(std::string("a")).hash(), 177670u);
    EXPECT_EQ(VelId().hash(), 5381u);
}

}  // namespace
