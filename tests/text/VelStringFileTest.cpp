/*
 * Tests readUtf16FileAsString, which reads a UTF-16 file into a new VelStringU16 handed back
 * through an out pointer that must start null.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TextTestUtil.h"
#include "core/VelRef.h"
#include "support/GLTestContext.h"
#include "text/VelStringFile.h"

TEST(VelStringFile, ReadsUtf16IntoAString)
{
    veltest::TempDir tmp;
    const std::string path = tmp.file("s");
    // A little-endian byte-order mark followed by the units 'h' and 'i'; the mark does not end up
    // in the string.
    std::ofstream(path, std::ios::binary) << std::string("\xFF\xFEh\x00i\x00", 6);
    std::ofstream(tmp.file("empty"), std::ios::binary) << "";
    VelStringU16* text = nullptr;
    ASSERT_EQ(readUtf16FileAsString(path.c_str(), &text, 1), 0);
    // Adopting the result releases the string at the end of the test.
    VelRef<VelStringU16> owned = VelRef<VelStringU16>::adopt(text);
    EXPECT_EQ(texttest::unitsOf(*text), texttest::units("hi"));
    EXPECT_EQ(readUtf16FileAsString(path.c_str(), &text, 1), -1);  // out occupied
    EXPECT_EQ(readUtf16FileAsString(path.c_str(), nullptr, 1), -1);

    VelStringU16* empty = nullptr;
    // An empty file still yields a string, with no units, while a missing file gives -2 and leaves
    // the pointer null.
    ASSERT_EQ(readUtf16FileAsString(tmp.file("empty").c_str(), &empty, 1), 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->unitCount(), 0u);
    velRelease(empty);
    VelStringU16* missing = nullptr;
    EXPECT_EQ(readUtf16FileAsString(tmp.file("missing").c_str(), &missing, 1), -2);
    EXPECT_EQ(missing, nullptr);
}
