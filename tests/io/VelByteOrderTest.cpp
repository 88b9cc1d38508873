/*
 * Tests the byte-order array helpers against temporary files for both orders: exact bytes written,
 * round trips of every element type, short reads, argument checks and single-float conversion.
 * Each write and read returns the element count or -1. The helpers fileBytes and fileWith inspect
 * and prepare files through tmpfile.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "io/VelByteOrder.h"

namespace {

// Rewinds first so the whole file is read, and leaves the position at end of file.
std::string fileBytes(FILE* file)
{
    rewind(file);
    std::string bytes;
    int c;
    while ((c = fgetc(file)) != EOF)
        bytes.push_back(static_cast<char>(c));
    return bytes;
}

// Returns the file rewound and ready to read; the caller closes it.
FILE* fileWith(const std::string& bytes)
{
    FILE* file = tmpfile();
    fwrite(bytes.data(), 1, bytes.size(), file);
    rewind(file);
    return file;
}

TEST(VelByteOrder, WritesInTheFilesOrderAndKeepsTheCallersArray)
{
    const uint32_t values[2] = {0x01020304u, 0xA0B0C0D0u};
    const int16_t shorts[1] = {-2};
    struct Case {
        int32_t order;
        std::string words;
        std::string halves;
    } cases[] = {
        {VelByteOrderBig, std::string("\x01\x02\x03\x04\xA0\xB0\xC0\xD0", 8), std::string("\xFF\xFE", 2)},
        {VelByteOrderLittle, std::string("\x04\x03\x02\x01\xD0\xC0\xB0\xA0", 8), std::string("\xFE\xFF", 2)},
    };
    for (const Case& c : cases) {
        FILE* file = tmpfile();
        EXPECT_EQ(writeUInt32Array(values, 2, file, c.order), 2);
        EXPECT_EQ(fileBytes(file), c.words) << c.order;
        fclose(file);
        file = tmpfile();
        EXPECT_EQ(writeInt16Array(shorts, 1, file, c.order), 1);
        EXPECT_EQ(fileBytes(file), c.halves) << c.order;
        fclose(file);
    }
    // The writes swap a working copy, never the caller's constant array.
    EXPECT_EQ(values[0], 0x01020304u);
    EXPECT_EQ(values[1], 0xA0B0C0D0u);
}

TEST(VelByteOrder, RoundTripsEveryElementType)
{
    // Both valid order values; each file is written and read back in the same sequence of element
    // types.
    for (int32_t order : {1, 2}) {
        FILE* file = tmpfile();
        const int16_t i16[2] = {-300, 7};
        const uint16_t u16[2] = {0xFEDC, 1};
        const int32_t i32[2] = {-70000, 123456789};
        const uint32_t u32[2] = {0xDEADBEEF, 2};
        const float f[2] = {1.5f, -0.125f};
        EXPECT_EQ(writeInt16Array(i16, 2, file, order), 2);
        EXPECT_EQ(writeUInt16Array(u16, 2, file, order), 2);
        EXPECT_EQ(writeInt32Array(i32, 2, file, order), 2);
        EXPECT_EQ(writeUInt32Array(u32, 2, file, order), 2);
        EXPECT_EQ(writeFloatArray(f, 2, file, order), 2);
        rewind(file);
        int16_t ri16[2];
        uint16_t ru16[2];
        int32_t ri32[2];
        uint32_t ru32[2];
        float rf[2];
        EXPECT_EQ(readInt16Array(ri16, 2, file, order), 2);
        EXPECT_EQ(readUInt16Array(ru16, 2, file, order), 2);
        EXPECT_EQ(readInt32Array(ri32, 2, file, order), 2);
        EXPECT_EQ(readUInt32Array(ru32, 2, file, order), 2);
        EXPECT_EQ(readFloatArray(rf, 2, file, order), 2);
        EXPECT_EQ(memcmp(ri16, i16, sizeof i16), 0);
        EXPECT_EQ(memcmp(ru16, u16, sizeof u16), 0);
        EXPECT_EQ(memcmp(ri32, i32, sizeof i32), 0);
        EXPECT_EQ(memcmp(ru32, u32, sizeof u32), 0);
        EXPECT_EQ(memcmp(rf, f, sizeof f), 0);
        fclose(file);
    }
}

TEST(VelByteOrder, ReadsConvertOnlyCompleteArrays)
{
    FILE* file = fileWith(std::string("\x00\x01\x00\x02\x00", 5));
    uint16_t units[3] = {0, 0, 0};
    // Five bytes hold only two complete 16-bit units, so the count is 2 and, as the next line
    // shows, a short read leaves the values unconverted.
    EXPECT_EQ(readUInt16Array(units, 3, file, VelByteOrderBig), 2);
    EXPECT_EQ(memcmp(units, "\x00\x01\x00\x02", 4), 0);  // still in the file's order
    fclose(file);

    file = fileWith(std::string("\x00\x01", 2));
    EXPECT_EQ(readUInt16Array(units, 1, file, VelByteOrderBig), 1);
    // A complete read is converted: big-endian 00 01 becomes 1.
    EXPECT_EQ(units[0], 1);
    fclose(file);
}

TEST(VelByteOrder, BadArgumentsTouchNothing)
{
    FILE* file = fileWith("abcd");
    uint16_t units[2] = {7, 7};
    // Invalid orders 3 and 0, a zero count and null pointers each return -1 before the file
    // position or the array changes.
    EXPECT_EQ(readUInt16Array(units, 2, file, 3), -1);
    EXPECT_EQ(readUInt16Array(units, 2, file, 0), -1);
    EXPECT_EQ(readUInt16Array(units, 0, file, 1), -1);
    EXPECT_EQ(readUInt16Array(nullptr, 2, file, 1), -1);
    EXPECT_EQ(readUInt16Array(units, 2, nullptr, 1), -1);
    EXPECT_EQ(ftell(file), 0);
    EXPECT_EQ(units[0], 7);
    EXPECT_EQ(writeUInt32Array(nullptr, 1, file, 1), -1);
    // Order 5 is refused by the write helpers as well.
    EXPECT_EQ(writeFloatArray(reinterpret_cast<const float*>(units), 1, file, 5), -1);
    fclose(file);
}

TEST(VelByteOrder, FloatFromStoredOrder)
{
    const unsigned char big[4] = {0x3F, 0xC0, 0x00, 0x00};  // 1.5f
    const unsigned char little[4] = {0x00, 0x00, 0xC0, 0x3F};
    float fromBig, fromLittle;
    memcpy(&fromBig, big, 4);
    memcpy(&fromLittle, little, 4);
    // Each helper takes a float whose bytes are in the stated order and returns it in host order.
    EXPECT_EQ(floatFromBigEndian(fromBig), 1.5f);
    EXPECT_EQ(floatFromLittleEndian(fromLittle), 1.5f);
}

}  // namespace
