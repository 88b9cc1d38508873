/*
 * Checks the tables that turn GL primitive modes and data types into their names and back, and
 * give each type's size in bytes. Every primitive from GL_POINTS to GL_POLYGON must round-trip;
 * mode values past the table are named "GL_POINTS", and name lookup answers 0 for null or
 * differently cased input. Types must round-trip with their sizes, except that "GL_2_BYTES" is
 * never parsed back, and unknown values get an empty name and size 0.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "util/VelGLNames.h"

namespace {

TEST(VelGLNames, PrimitivesRoundTrip)
{
    const struct {
        uint32_t mode;
        const char* name;
    } cases[] = {
        {GL_POINTS, "GL_POINTS"}, {GL_LINES, "GL_LINES"}, {GL_LINE_LOOP, "GL_LINE_LOOP"},
        {GL_LINE_STRIP, "GL_LINE_STRIP"}, {GL_TRIANGLES, "GL_TRIANGLES"},
        {GL_TRIANGLE_STRIP, "GL_TRIANGLE_STRIP"}, {GL_TRIANGLE_FAN, "GL_TRIANGLE_FAN"},
        {GL_QUADS, "GL_QUADS"}, {GL_QUAD_STRIP, "GL_QUAD_STRIP"}, {GL_POLYGON, "GL_POLYGON"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(glPrimitiveName(c.mode), c.name);
        EXPECT_EQ(glPrimitiveFromName(c.name), c.mode);
    }
    // GL_POLYGON is 9, so 10 and 12 are past the table and fall back to the first name.
    EXPECT_STREQ(glPrimitiveName(10), "GL_POINTS");
    EXPECT_STREQ(glPrimitiveName(12), "GL_POINTS");
    // Lookup is case-sensitive: a lower-case name is not found.
    EXPECT_EQ(glPrimitiveFromName("gl_lines"), 0u);
    EXPECT_EQ(glPrimitiveFromName(nullptr), 0u);
}

TEST(VelGLNames, TypesRoundTripWithSizes)
{
    const struct {
        uint32_t type;
        const char* name;
        uint32_t size;
        uint32_t parsed;
    } cases[] = {
        {GL_BYTE, "GL_BYTE", 1, GL_BYTE},
        {GL_UNSIGNED_BYTE, "GL_UNSIGNED_BYTE", 1, GL_UNSIGNED_BYTE},
        {GL_SHORT, "GL_SHORT", 2, GL_SHORT},
        {GL_UNSIGNED_SHORT, "GL_UNSIGNED_SHORT", 2, GL_UNSIGNED_SHORT},
        {GL_INT, "GL_INT", 4, GL_INT},
        {GL_UNSIGNED_INT, "GL_UNSIGNED_INT", 4, GL_UNSIGNED_INT},
        {GL_FLOAT, "GL_FLOAT", 4, GL_FLOAT},
        {GL_2_BYTES, "GL_2_BYTES", 2, 0},  // never read back
        {GL_3_BYTES, "GL_3_BYTES", 3, GL_3_BYTES},
        {GL_4_BYTES, "GL_4_BYTES", 4, GL_4_BYTES},
        {GL_DOUBLE, "GL_DOUBLE", 8, GL_DOUBLE},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(glTypeName(c.type), c.name);
        EXPECT_EQ(glTypeSize(c.type), c.size);
        EXPECT_EQ(glTypeFromName(c.name), c.parsed);
    }
    // 5119 sits one below GL_BYTE (5120) and 5131 one past GL_DOUBLE (5130), so both are just
    // outside the range of known types.
    for (uint32_t unknown : {0u, 5119u, 5131u, 0xFFFFFFFFu}) {
        EXPECT_STREQ(glTypeName(unknown), "");
        EXPECT_EQ(glTypeSize(unknown), 0u);
    }
    // A real GL type missing from the table parses as 0 like any unknown name.
    EXPECT_EQ(glTypeFromName("GL_HALF_FLOAT"), 0u);
    EXPECT_EQ(glTypeFromName(nullptr), 0u);
}

}  // namespace
