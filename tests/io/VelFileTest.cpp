/*
 * Exercises the low-level file helpers from io/VelFile.h against a scratch directory: existence
 * checks, whole-file and UTF-16 reads, directory creation, guarded opening for writing and
 * delimited reads from a stream. The fixture builds a directory, a FIFO, a missing path and an
 * empty file inside a veltest::TempDir, so each test can show which file types are accepted. Read
 * helpers report failures by negative codes and leave their outputs alone, which the tests check
 * by presetting outputs to sentinel values before each call.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/GLTestContext.h"
#include "io/VelFile.h"

namespace {

// Returns void because gtest ASSERT macros return from the enclosing function, so a failed fopen
// ends only this helper. Writing an empty string creates or truncates the file to zero bytes.
void writeBytes(const std::string& path, const std::string& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

// A directory, a FIFO, a missing file and an empty file side by side.
class VelFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops before anything is created when the temporary directory has no path.
        ASSERT_FALSE(tmp.path().empty());
        dir = tmp.file("dir");
        fifo = tmp.file("fifo");
        missing = tmp.file("missing");
        empty = tmp.file("empty");
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        // A FIFO is kept because opening one for reading blocks until a writer appears.
        ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
        writeBytes(empty, "");
    }

    veltest::TempDir tmp;
    std::string dir, fifo, missing, empty;
};

TEST_F(VelFileTest, OnlyRegularFilesExist)
{
    std::string file = tmp.file("f");
    writeBytes(file, "x");
    EXPECT_EQ(fileExists(file.c_str()), 1);
    // An empty regular file still counts as existing: only the file type matters, not its size.
    EXPECT_EQ(fileExists(empty.c_str()), 1);
    for (const std::string& path : {dir, fifo, missing})
        EXPECT_EQ(fileExists(path.c_str()), 0) << path;
    // Null and empty paths report 0 rather than failing.
    EXPECT_EQ(fileExists(nullptr), 0);
    EXPECT_EQ(fileExists(""), 0);
}

TEST_F(VelFileTest, ReadWholeFileHandsOverATerminatedCopy)
{
    std::string path = tmp.file("bin");
    // Built with an explicit length of 4 so the embedded NUL and the high byte are kept; the read
    // must not stop at either.
    const std::string bytes("a\0b\xff", 4);
    writeBytes(path, bytes);
    char* data = nullptr;
    // Preset to 99 so the check shows size is overwritten with the byte count.
    uint32_t size = 99;
    ASSERT_EQ(readWholeFile(path.c_str(), &data, &size), 0);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::string(data, size), bytes);
    // One byte past size is set to NUL, so text callers can use the buffer as a C string; the
    // caller releases it with free().
    EXPECT_EQ(data[size], '\0');
    free(data);

    data = nullptr;
    ASSERT_EQ(readWholeFile(empty.c_str(), &data, &size), 0);
    EXPECT_EQ(size, 0u);
    // Even a zero-byte file yields a real buffer holding just the terminator, so success here
    // always means data is non-null.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[0], '\0');
    free(data);
}

TEST_F(VelFileTest, ReadWholeFileFailuresLeaveOutputsAlone)
{
    char existing = 'k';
    char* data = &existing;
    uint32_t size = 7;
    std::string path = tmp.file("f");
    writeBytes(path, "abc");
    // *data must be null on entry; a non-null value gives -1 and is left pointing where it did.
    EXPECT_EQ(readWholeFile(path.c_str(), &data, &size), -1);  // data already set
    EXPECT_EQ(data, &existing);

    data = nullptr;
    // Each null argument also gives -1.
    EXPECT_EQ(readWholeFile(nullptr, &data, &size), -1);
    EXPECT_EQ(readWholeFile(path.c_str(), nullptr, &size), -1);
    EXPECT_EQ(readWholeFile(path.c_str(), &data, nullptr), -1);
    // Directories and FIFOs are refused at once: no misread, no hang.
    for (const std::string& bad : {dir, fifo, missing}) {
        // -2 covers a missing path and anything that is not a regular file; data and size keep
        // their values, null and 7.
        EXPECT_EQ(readWholeFile(bad.c_str(), &data, &size), -2) << bad;
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 7u);
    }
}

TEST_F(VelFileTest, ReadWholeFileRefusesFilesAboveTheLimit)
{
    std::string path = tmp.file("sparse");
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fclose(file);
    // A sparse 4 GiB + 1 file: its size does not fit the 32-bit result.
    ASSERT_EQ(truncate(path.c_str(), (4ll << 30) + 1), 0);
    char* data = nullptr;
    uint32_t size = 7;
    EXPECT_EQ(readWholeFile(path.c_str(), &data, &size), -3);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 7u);
    std::vector<uint16_t> units;
    // The UTF-16 reader applies the same size limit and returns the same code.
    EXPECT_EQ(readUtf16File(path.c_str(), &units, 1), -3);
}

TEST_F(VelFileTest, Utf16FilesByMarkAndDefaultOrder)
{
    struct Case {
        std::string bytes;
        int32_t defaultOrder;
        int32_t result;
        std::vector<uint16_t> units;
    } cases[] = {
        {std::string("\xFE\xFF\x00\x41", 4), 2, 0, {0x0041}},
        {std::string("\xFF\xFE\x41\x00", 4), 1, 0, {0x0041}},
        {std::string("\x00\x41", 2), 1, 0, {0x0041}},
        {std::string("\x00\x41", 2), 2, 0, {0x4100}},
        {std::string("\x00\x41", 2), 0, 0, {0x4100}},
        {std::string("\xFE\xFF\xD8\x3D\xDE\x00\x7F", 7), 2, 0, {0xD83D, 0xDE00}},  // odd last byte dropped
        {std::string("\xFF\xFE", 2), 1, 1, {}},
        {std::string("\xFE\xFF\x00", 3), 1, 1, {}},
        {std::string("\x41", 1), 1, 1, {}},
        {std::string(), 1, 1, {}},
    };
    std::string path = tmp.file("u16");
    // From the table: a leading FE FF or FF FE mark decides the byte order and is dropped, so the
    // FF FE case gives 0x0041 even with default 1. Without a mark, default 1 reads the first byte
    // as high (00 41 gives 0x0041), while 2 and 0 read it as low (0x4100). The two units of a pair
    // stay separate, a trailing odd byte is dropped, and result 1 means no whole unit remained.
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        // Seeded with 0xBEEF: on success the vector is replaced rather than appended to, and on
        // result 1 it must stay as it was.
        std::vector<uint16_t> units = {0xBEEF};
        EXPECT_EQ(readUtf16File(path.c_str(), &units, c.defaultOrder), c.result) << testing::PrintToString(c.bytes);
        EXPECT_EQ(units, c.result == 0 ? c.units : std::vector<uint16_t>{0xBEEF});
    }
}

TEST_F(VelFileTest, Utf16ReadFailures)
{
    // Seeded with one unit to show failures leave the vector unchanged.
    std::vector<uint16_t> units = {1};
    for (const std::string& bad : {dir, fifo, missing})
        EXPECT_EQ(readUtf16File(bad.c_str(), &units, 1), -2) << bad;
    EXPECT_EQ(readUtf16File(nullptr, &units, 1), -1);
    // A null output vector gives -1 even for a readable file.
    EXPECT_EQ(readUtf16File(empty.c_str(), nullptr, 1), -1);
    EXPECT_EQ(units, std::vector<uint16_t>{1});
}

TEST_F(VelFileTest, CreateDirectoriesMakesTheWholeChain)
{
    // Trailing slash included; every missing level from a to c is made in one call.
    std::string nested = tmp.file("a/b/c/");
    EXPECT_EQ(createDirectories(nested.c_str()), 0);
    struct stat info;
    ASSERT_EQ(stat(nested.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // A second call on an existing directory still succeeds.
    EXPECT_EQ(createDirectories(nested.c_str()), 0);  // already there
    std::string file = tmp.file("plain");
    writeBytes(file, "x");
    // A regular file in the middle of the chain, or as the last component, gives -2 rather than
    // being replaced.
    EXPECT_EQ(createDirectories((file + "/sub").c_str()), -2);
    EXPECT_EQ(createDirectories(file.c_str()), -2);
    // Empty and null paths give -1.
    EXPECT_EQ(createDirectories(""), -1);
    EXPECT_EQ(createDirectories(nullptr), -1);
}

// Only a regular file or a new one is written, and nothing blocks: a FIFO
// is refused whether or not a reader holds it open.
TEST_F(VelFileTest, WritingTakesRegularFilesOnly)
{
    const std::string old = tmp.file("old.txt");
    writeBytes(old, "previous contents");
    const std::string link = tmp.file("link.txt");
    ASSERT_EQ(symlink(old.c_str(), link.c_str()), 0);
    const std::string readFifo = tmp.file("read_fifo");
    ASSERT_EQ(mkfifo(readFifo.c_str(), 0644), 0);
    // With a reader present, opening this FIFO for writing would not wait, so only a file-type
    // check can refuse it.
    const int reader = open(readFifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    struct Case {
        std::string path;
        int error;  // 0: opened
    };
    // Expected errors are errno values, except kNotRegularFile for FIFOs and devices such as
    // /dev/null; a missing parent directory and the empty path give ENOENT.
    const Case cases[] = {
        {tmp.file("new.txt"), 0},
        {old, 0},
        {link, 0},
        {fifo, kNotRegularFile},
        {readFifo, kNotRegularFile},
        {"/dev/null", kNotRegularFile},
        {dir, EISDIR},
        {tmp.file("nowhere/new.txt"), ENOENT},
        {"", ENOENT},
    };
    for (const Case& c : cases) {
        // Preset to an unlikely value; error is compared only when the open fails.
        int error = 12345;
        FILE* file = openRegularFileForWriting(c.path.c_str(), &error);
        if (c.error == 0) {
            ASSERT_NE(file, nullptr) << c.path;
            // Each successful open truncates what was there, so old.txt ends up holding "new"
            // after both it and its link were opened.
            fputs("new", file);
            EXPECT_EQ(fclose(file), 0);
        } else {
            EXPECT_EQ(file, nullptr) << c.path;
            EXPECT_EQ(error, c.error) << c.path;
        }
    }
    char buffer[8];
    // A read of 0 means end of file: no data sits in the pipe.
    EXPECT_EQ(read(reader, buffer, sizeof buffer), 0);  // nothing went into the pipe
    close(reader);

    // Truncated, written through the link, the link kept.
    char* data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(readWholeFile(old.c_str(), &data, &size), 0);
    // "previous contents" is gone, so opening truncated the target.
    EXPECT_STREQ(data, "new");
    free(data);
    struct stat info;
    // lstat does not follow the link, so this checks that the link itself was not replaced by a
    // regular file.
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_STREQ(writeErrorText(kNotRegularFile), "not a regular file");
}

TEST(VelFile, ReadDelimited)
{
    struct Case {
        std::string text;
        int32_t outSize;
        int32_t result;
        std::string out;
    } cases[] = {
        {"xx<abc>yy", 16, 0, "abc"},
        {"<>", 16, 0, ""},
        {"<abc", 16, -2, "abc"},
        {"no open", 16, -2, ""},
        {"<abcdef>", 3, -2, "ab"},
        {"<abc>", 1, -2, ""},
        {"<a\xFF" "b>", 16, 0, "a\xFF" "b"},  // a 255 byte is data, not the end
    };
    // outSize counts the terminating NUL: with 3, "<abcdef>" gives "ab" and -2; with 1, only the
    // empty string fits. Text before the open character is skipped; a missing close character
    // gives -2 with what was copied, and no open character gives -2 with an empty but terminated
    // output.
    for (const Case& c : cases) {
        FILE* file = tmpfile();
        ASSERT_NE(file, nullptr);
        fwrite(c.text.data(), 1, c.text.size(), file);
        // Rewinds so the read starts at the first byte written.
        rewind(file);
        char out[16];
        // Filled with 'z' so std::string(out) shows a terminator was always written.
        memset(out, 'z', sizeof out);
        EXPECT_EQ(readDelimited(file, '<', '>', out, c.outSize), c.result) << c.text;
        EXPECT_EQ(std::string(out), c.out) << c.text;
        fclose(file);
    }
    char out[4];
    // A null stream, a null output or zero capacity gives -1.
    EXPECT_EQ(readDelimited(nullptr, '<', '>', out, 4), -1);
    FILE* file = tmpfile();
    EXPECT_EQ(readDelimited(file, '<', '>', nullptr, 4), -1);
    EXPECT_EQ(readDelimited(file, '<', '>', out, 0), -1);
    fclose(file);
}

}  // namespace
