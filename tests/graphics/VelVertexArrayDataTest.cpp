/*
 * Tests VelVertexArrayData: building attribute arrays and indices from cJSON documents, rejecting
 * malformed attributes and out-of-range indices, saturating values to their storage type, writing
 * back to JSON, 2D bounds, file save and load with their error codes, and binding GL client
 * arrays. Most tests parse a JSON string with the parse helper and feed the tree to fromJSON. The
 * last two run against a GL test context and reset client array state in TearDown.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>
#include <cjson/cJSON.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "graphics/VelVertexArrayData.h"
#include "io/VelHash.h"
#include "math/VelPoint.h"
#include "support/GLTestContext.h"

namespace {

using JSONPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// Owns the parsed tree so it is freed after each use; unparsable text yields a null pointer, which
// fromJSON rejects with -1.
JSONPtr parse(const char* text)
{
    return JSONPtr(cJSON_Parse(text), &cJSON_Delete);
}

// Collects the numeric values of an array's children in order; a null array gives an empty vector,
// so a missing "data" field compares unequal instead of crashing.
std::vector<double> numbers(const cJSON* array)
{
    std::vector<double> out;
    for (const cJSON* item = array ? array->child : nullptr; item; item = item->next)
        out.push_back(item->valuedouble);
    return out;
}

// Three two-coordinate vertices, (0,0), (1,0) and (1,1), drawn as a single triangle.
const char* kTriangle = R"({"vertices": {"num_coords": 2, "data_type": "GL_FLOAT", "data": [0, 0, 1, 0, 1, 1]},
                             "indices": {"primitive_type": "GL_TRIANGLES", "data": [0, 1, 2]}})";

TEST(VelVertexArrayData, ReadsTheOneTriangleFile)
{
    VelVertexArrayData data;
    EXPECT_TRUE(data.needsUpdate());
    ASSERT_EQ(data.fromJSON(parse(kTriangle).get()), 0);
    EXPECT_EQ(data.primitiveType(), uint32_t(GL_TRIANGLES));
    EXPECT_EQ(data.indexCount(), 3u);
    // Indices read from JSON are stored as 32-bit unsigned ints.
    EXPECT_EQ(data.indexType(), uint32_t(GL_UNSIGNED_INT));
    EXPECT_EQ(data.valueCount(), 3u) << "vertices, not numbers";
    const VelVertexAttribArray* v = data.attribArray(VelVertexArrayData::SlotVertices);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->count, 3u);
    // Element 4 of [0, 0, 1, 0, 1, 1] is the x of the third vertex, 1.
    EXPECT_EQ(static_cast<float*>(data.attribData(0))[4], 1.0f);
    EXPECT_EQ(data.indexAt(2), 2u);
    // Slot 4 is out of range and gives null; slot 1 is in range but absent from the document.
    EXPECT_EQ(data.attribArray(4), nullptr);
    EXPECT_FALSE(data.hasArray(4));
    EXPECT_FALSE(data.hasArray(1));
}

TEST(VelVertexArrayData, PrimitiveNames)
{
    VelVertexArrayData data;
    ASSERT_EQ(data.fromJSON(parse(R"({"indices": {"primitive_type": "GL_QUAD_STRIP", "data": [0]}})").get()), 0);
    EXPECT_EQ(data.primitiveType(), 8u);
    // Reading again replaces the earlier primitive; an unknown name becomes 0 without failing the
    // whole read.
    ASSERT_EQ(data.fromJSON(parse(R"({"indices": {"primitive_type": "GL_BOGUS", "data": [0]}})").get()), 0);
    EXPECT_EQ(data.primitiveType(), 0u);
    EXPECT_EQ(data.fromJSON(nullptr), -1);
}

struct AttributeCase {
    const char* what;
    const char* attribute;
    bool present;
};

class VertexAttributeTable : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(VertexAttributeTable, TakesOnlyWellFormedAttributes)
{
    const AttributeCase& c = GetParam();
    VelVertexArrayData data;
    // A preexisting normals array shows whether a rejected attribute removes the old array rather
    // than keeping it.
    data.setAttribArray(VelVertexArrayData::SlotNormals, 3, GL_FLOAT, 2);
    const std::string doc = std::string(R"({"normals": )") + c.attribute + "}";
    // fromJSON returns 0 even when the attribute is rejected; the rejection shows only as a
    // missing array.
    ASSERT_EQ(data.fromJSON(parse(doc.c_str()).get()), 0) << c.what;
    EXPECT_EQ(data.hasArray(VelVertexArrayData::SlotNormals), c.present) << c.what;
}

// The accepted shape is: num_coords from 1 to 4, a known non-byte-group data type, and non-empty
// data whose length is a multiple of num_coords.
INSTANTIATE_TEST_SUITE_P(
    Files, VertexAttributeTable,
    ::testing::Values(
        AttributeCase{"well formed", R"({"num_coords": 3, "data_type": "GL_SHORT", "data": [1, 2, 3]})", true},
        AttributeCase{"no data type removes the old array", R"({"num_coords": 3, "data": [1, 2, 3]})", false},
        AttributeCase{"num_coords 0", R"({"num_coords": 0, "data_type": "GL_FLOAT", "data": [1]})", false},
        AttributeCase{"num_coords -1", R"({"num_coords": -1, "data_type": "GL_FLOAT", "data": [1]})", false},
        AttributeCase{"num_coords 5", R"({"num_coords": 5, "data_type": "GL_FLOAT", "data": [1, 2, 3, 4, 5]})",
                      false},
        AttributeCase{"num_coords huge", R"({"num_coords": 1e300, "data_type": "GL_FLOAT", "data": [1]})", false},
        AttributeCase{"unknown type", R"({"num_coords": 1, "data_type": "GL_HALF", "data": [1]})", false},
        AttributeCase{"byte-group type", R"({"num_coords": 1, "data_type": "GL_3_BYTES", "data": [1]})", false},
        AttributeCase{"partial vertex", R"({"num_coords": 2, "data_type": "GL_FLOAT", "data": [1, 2, 3]})", false},
        AttributeCase{"empty data", R"({"num_coords": 2, "data_type": "GL_FLOAT", "data": []})", false}));

TEST(VelVertexArrayData, ValuesSaturateToTheirType)
{
    VelVertexArrayData data;
    ASSERT_EQ(data.fromJSON(parse(R"({"vertex_colors_0": {"num_coords": 4, "data_type": "GL_UNSIGNED_BYTE",
                                       "data": [-5, 300, 1e40, 7.9]}})")
                                .get()),
              0);
    const auto* bytes = static_cast<const uint8_t*>(data.attribData(VelVertexArrayData::SlotColors));
    ASSERT_NE(bytes, nullptr);
    // Unsigned bytes clamp and truncate: -5 becomes 0, both 300 and 1e40 become 255, and 7.9
    // becomes 7.
    EXPECT_EQ(std::vector<int>(bytes, bytes + 4), (std::vector<int>{0, 255, 255, 7}));
}

struct IndexCase {
    const char* what;
    const char* indices;
};

class VertexIndexRejectTable : public ::testing::TestWithParam<IndexCase> {};

TEST_P(VertexIndexRejectTable, ClearsEverything)
{
    VelVertexArrayData data;
    const std::string doc = std::string(R"({"vertices": {"num_coords": 2, "data_type": "GL_FLOAT",
                                                        "data": [0, 0, 1, 0, 1, 1]},
                                           "texture_coords_0": {"num_coords": 2, "data_type": "GL_FLOAT",
                                                                "data": [0, 0, 1, 0]},
                                           "indices": {"primitive_type": "GL_TRIANGLES", "data": )") +
                            GetParam().indices + "}}";
    // A bad index clears every array and the indices and returns -5; the texture coords hold only
    // two entries, so index 2 fails against them although the vertices have three.
    EXPECT_EQ(data.fromJSON(parse(doc.c_str()).get()), -5) << GetParam().what;
    EXPECT_FALSE(data.hasArray(0));
    EXPECT_FALSE(data.hasArray(3));
    EXPECT_EQ(data.indexCount(), 0u);
    EXPECT_EQ(data.indices(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, VertexIndexRejectTable,
                         ::testing::Values(IndexCase{"index equal to the vertex count", "[0, 1, 3]"},
                                           IndexCase{"beyond a shorter array", "[0, 1, 2]"},
                                           IndexCase{"negative index", "[0, 1, -1]"},
                                           IndexCase{"huge index", "[0, 1, 1e12]"}));

TEST(VelVertexArrayData, CodeBuiltArrayWritesEveryValue)
{
    VelVertexArrayData data;
    // Four vertices of two floats, filled by hand through the returned buffer.
    ASSERT_EQ(data.setAttribArray(VelVertexArrayData::SlotVertices, 2, GL_FLOAT, 4), 0);
    auto* xy = static_cast<float*>(data.attribData(0));
    const float values[8] = {1, 2, -3, 4, 5, -6, 7, 8};
    std::copy(values, values + 8, xy);
    // 16-bit indices, written in reverse as 3, 2, 1, 0.
    data.setIndices(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_SHORT);
    auto* idx = static_cast<uint16_t*>(data.indices());
    for (uint16_t i = 0; i < 4; ++i)
        idx[i] = uint16_t(3 - i);

    // Passing false leaves out the vel_info header.
    JSONPtr json(data.toJSON(false), &cJSON_Delete);
    EXPECT_EQ(cJSON_GetObjectItem(json.get(), "vel_info"), nullptr);
    const cJSON* vertices = cJSON_GetObjectItem(json.get(), "vertices");
    EXPECT_EQ(numbers(cJSON_GetObjectItem(vertices, "data")), (std::vector<double>{1, 2, -3, 4, 5, -6, 7, 8}));
    const cJSON* indices = cJSON_GetObjectItem(json.get(), "indices");
    EXPECT_EQ(numbers(cJSON_GetObjectItem(indices, "data")), (std::vector<double>{3, 2, 1, 0}))
        << "16-bit entries read as 16 bits";

    VelPoint2F lo, hi;
    // x values 1, -3, 5, 7 and y values 2, 4, -6, 8 give a minimum of (-3, -6) and a maximum of
    // (7, 8).
    ASSERT_EQ(data.bounds2D(&lo, &hi), 0);
    EXPECT_TRUE(lo.equals(-3, -6));
    EXPECT_TRUE(hi.equals(7, 8)) << "every vertex, the last one included";

    VelVertexArrayData back;
    // Reading back the written JSON restores the count, the floats, the reversed indices and the
    // strip primitive.
    ASSERT_EQ(back.fromJSON(json.get()), 0);
    EXPECT_EQ(back.attribArray(0)->count, 4u);
    EXPECT_EQ(std::vector<float>(static_cast<float*>(back.attribData(0)), static_cast<float*>(back.attribData(0)) + 8),
              std::vector<float>(values, values + 8));
    EXPECT_EQ(back.indexAt(0), 3u);
    EXPECT_EQ(back.primitiveType(), uint32_t(GL_TRIANGLE_STRIP));
}

TEST(VelVertexArrayData, Bounds2DNeedsTwoFloatVertices)
{
    VelVertexArrayData data;
    VelPoint2F lo(5, 5), hi(5, 5);
    // No vertex array gives -1.
    EXPECT_EQ(data.bounds2D(&lo, &hi), -1);
    data.setAttribArray(0, 3, GL_FLOAT, 2);
    lo.set(5, 5);
    // Three-coordinate vertices also give -1, yet the non-null lo is zeroed while the null hi is
    // skipped.
    EXPECT_EQ(data.bounds2D(&lo, nullptr), -1);
    EXPECT_TRUE(lo.isZero());
    EXPECT_EQ(data.bounds2D(nullptr, nullptr), -1);
}

TEST(VelVertexArrayData, EmptyObjectWritesNothing)
{
    VelVertexArrayData data;
    JSONPtr json(data.toJSON(false), &cJSON_Delete);
    // An empty object writes an object with no members; with the header flag it gains only
    // vel_info.
    EXPECT_EQ(cJSON_GetArraySize(json.get()), 0);
    JSONPtr withHeader(data.toJSON(true), &cJSON_Delete);
    EXPECT_NE(cJSON_GetObjectItem(withHeader.get(), "vel_info"), nullptr);
}

TEST(VelVertexArrayData, FilesRoundTripAndReportFailures)
{
    veltest::TempDir dir;
    const std::string path = dir.file("shape.vva");
    VelVertexArrayData data;
    ASSERT_EQ(data.fromJSON(parse(kTriangle).get()), 0);
    // Saving stores the file part of the path as the name.
    ASSERT_EQ(data.saveToFile(path.c_str(), true), 0);
    EXPECT_EQ(*data.name(), "shape.vva");
    VelVertexArrayData back;
    back.setAttribArray(2, 4, GL_FLOAT, 1);
    // Loading replaces every earlier array and sets the hash to djb2 of the full path.
    ASSERT_EQ(back.loadFromFile(path.c_str()), 0);
    EXPECT_FALSE(back.hasArray(2)) << "loading drops what was there";
    EXPECT_EQ(back.hash(), djb2Hash(path.c_str()));
    EXPECT_EQ(back.indexCount(), 3u);
    EXPECT_EQ(back.attribArray(0)->count, 3u);

    // The codes are -1 for a null path, -2 when the file cannot be opened (a missing file on load,
    // a directory on save) and -3 when writing fails on /dev/full.
    EXPECT_EQ(back.loadFromFile(nullptr), -1);
    EXPECT_EQ(back.loadFromFile(dir.file("missing.vva").c_str()), -2);
    EXPECT_EQ(data.saveToFile(nullptr, false), -1);
    EXPECT_EQ(data.saveToFile(dir.path().c_str(), false), -2);
    EXPECT_EQ(data.saveToFile("/dev/full", false), -3);
}

class VertexArrayGL : public veltest::GLTest {
protected:
    void TearDown() override
    {
        // A throwaway object disables all four client arrays (mask 15) so enabled GL state cannot
        // carry into the next test.
        VelVertexArrayData().disableClientArrays(15);
    }
};

TEST_F(VertexArrayGL, OneTriangleFillsHalfOfItsViewport)
{
    VelVertexArrayData data;
    ASSERT_EQ(data.fromJSON(parse(kTriangle).get()), 0);
    // The 16 x 16 viewport with a unit orthographic projection makes the triangle cover the
    // lower-right half, about 128 of 256 pixels.
    glViewport(0, 0, 16, 16);
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    data.enableClientArrays();
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    GLvoid* pointer = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    // GL is given attribData's own buffer, so the data must stay alive and unmoved until the draw.
    EXPECT_EQ(pointer, data.attribData(0));
    data.drawElements();
    unsigned char rgba[4];
    int lit = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            veltest::readPixel(x, y, rgba);
            lit += rgba[0] == 255;
        }
    }
    // The lower-right half, diagonal pixels included by the fill rule.
    EXPECT_GE(lit, 120);
    EXPECT_LE(lit, 136);
    // (14, 1) lies below the diagonal and is lit, while (1, 14) lies above it and is not.
    veltest::readPixel(14, 1, rgba);
    EXPECT_EQ(rgba[0], 255);
    veltest::readPixel(1, 14, rgba);
    EXPECT_EQ(rgba[0], 0);
    veltest::readPixel(20, 1, rgba);
    EXPECT_EQ(rgba[0], 0) << "outside the viewport";
}

TEST_F(VertexArrayGL, MaskedEnableSetsEachPresentArray)
{
    VelVertexArrayData data;
    data.setAttribArray(VelVertexArrayData::SlotTexCoords, 2, GL_FLOAT, 3);
    data.setAttribArray(VelVertexArrayData::SlotColors, 4, GL_UNSIGNED_BYTE, 3);
    // Only arrays that are present are enabled; texture coords also switch on GL_TEXTURE_2D, which
    // disabling them switches off again.
    data.enableClientArraysMasked(15);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY)) << "absent arrays are skipped";
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLvoid* pointer = nullptr;
    glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, data.attribData(3));
    data.disableClientArrays(VelVertexArrayData::MaskTexCoords | VelVertexArrayData::MaskColors);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

}  // namespace
