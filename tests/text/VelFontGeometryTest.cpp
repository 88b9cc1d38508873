/*
 * Checks the vertex arrays VelFont::buildGeometry fills for the plain font fixture. quads() builds
 * into the member geometry and walks its index buffer six entries per unit. It returns the
 * top-left and bottom-right corners of each drawn quad, which expectQuads compares field by field.
 * Tests cover alignment offsets, line stacking, glyphless units, empty input and gradient colours.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "TextTestUtil.h"
#include "graphics/VelDrawTextStyle.h"
#include "graphics/VelVertexArrayData.h"
#include "math/VelColor4F.h"
#include "text/VelFont.h"
#include "text/VelSplitStringU16.h"

namespace {

// Corner 0 (top left) and corner 2 (bottom right) of each drawn quad.
struct Quad {
    float left, top, right, bottom;
};

class VelFontGeometryTest : public texttest::FontTest {
protected:
    void SetUp() override { loadFont("fonts/plain.vft"); }

    std::vector<Quad> quads(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style = nullptr,
                            uint32_t maxLines = 0)
    {
        font->buildGeometry(text, alignment, style, &geometry, maxLines);
        EXPECT_FALSE(geometry.needsUpdate());
        std::vector<Quad> out;
        const auto* xy = static_cast<const float*>(geometry.attribData(VelVertexArrayData::SlotVertices));
        const auto* index = static_cast<const uint32_t*>(geometry.indices());
        // Each unit owns six indices; with no vertex array the loop does not run.
        for (uint32_t q = 0; xy && q * 6 < geometry.indexCount(); ++q) {
            if (index[6 * q] == index[6 * q + 1])
                continue;  // a unit that draws nothing
            // Vertices are x, y pairs, so index n starts at xy + 2n; y grows upward, giving tops
            // above bottoms, such as 0 over -20.
            const float* v = xy + 2 * index[6 * q];
            const float* w = xy + 2 * index[6 * q + 2];
            out.push_back(Quad{v[0], v[1], w[0], w[1]});
        }
        return out;
    }
    void expectQuads(const std::vector<Quad>& got, const std::vector<Quad>& want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].left, want[i].left) << i;
            EXPECT_FLOAT_EQ(got[i].top, want[i].top) << i;
            EXPECT_FLOAT_EQ(got[i].right, want[i].right) << i;
            EXPECT_FLOAT_EQ(got[i].bottom, want[i].bottom) << i;
        }
    }

    VelVertexArrayData geometry;
};

}  // namespace

TEST_F(VelFontGeometryTest, PlacesQuadsByAlignment)
{
    VelStringU16 ab("AB", 0);  // advances 10 and 12, height 20
    // The line is 22 wide from advances 10 and 12: 2 shifts x by -22, 32 shifts y by +10 (half the
    // height), and 4 | 16 shifts x by -11 and y by +20.
    expectQuads(quads(&ab, 0), {{0, 0, 10, -20}, {10, 0, 22, -20}});
    expectQuads(quads(&ab, 2), {{-22, 0, -12, -20}, {-12, 0, 0, -20}});
    expectQuads(quads(&ab, 32), {{0, 10, 10, -10}, {10, 10, 22, -10}});
    expectQuads(quads(&ab, 4 | 16), {{-11, 20, -1, 0}, {-1, 20, 11, 0}});
    // Right before centre here, where bounds take centre.
    expectQuads(quads(&ab, 6), {{-22, 0, -12, -20}, {-12, 0, 0, -20}});
    // The last build's two units at six indices each make 12.
    EXPECT_EQ(geometry.indexCount(), 12u);
    EXPECT_EQ(geometry.primitiveType(), uint32_t(GL_TRIANGLES));
    EXPECT_FALSE(geometry.hasArray(VelVertexArrayData::SlotColors));
    EXPECT_FALSE(geometry.hasArray(VelVertexArrayData::SlotNormals));
    const auto* uv = static_cast<const float*>(geometry.attribData(VelVertexArrayData::SlotTexCoords));
    const VelFontChar* a = font->glyphFor('A');
    // Corners 0 and 1 share A's left texture edge and take its top and bottom in turn.
    EXPECT_EQ(uv[0], a->left);
    EXPECT_EQ(uv[1], a->top);
    EXPECT_EQ(uv[2], a->left);
    EXPECT_EQ(uv[3], a->bottom);
}

TEST_F(VelFontGeometryTest, StacksLinesAndSkipsGlyphlessUnits)
{
    VelDrawTextStyle style;
    style.setInterline(0.5f);
    style.setKerning(0.1f);
    VelSplitStringU16 two("ACB\nA", 0);  // 'C' has no glyph
    // B starts at 12, that is 10 for A plus 2 of kerning, with no advance for the glyphless C; the
    // second line sits 30 lower, the 20 height plus half of it.
    expectQuads(quads(&two, 0, &style), {{0, 0, 10, -20}, {12, 0, 24, -20}, {0, -30, 10, -50}});
    // Only the first line when limited.
    expectQuads(quads(&two, 0, &style, 1), {{0, 0, 10, -20}, {12, 0, 24, -20}});
    EXPECT_EQ(geometry.indexCount(), 18u);  // six per unit of the line, drawn or not

    // Baseline: the last line's baseline on the anchor (baseline 15).
    VelSplitStringU16 three("A\nA\nA", 0);
    // With 64 the top of the last of three lines lands at 15, the same as a single line's.
    const std::vector<Quad> q = quads(&three, 64);
    ASSERT_EQ(q.size(), 3u);
    EXPECT_FLOAT_EQ(q[2].top - 15.0f, 0.0f);
    VelStringU16 one("A", 0);
    EXPECT_FLOAT_EQ(quads(&one, 64)[0].top, 15.0f);

    VelStringU16 empty;
    // An empty string builds no vertex array, and the call after it, with no geometry at all, must
    // just return.
    font->buildGeometry(&empty, 0, nullptr, &geometry);
    EXPECT_FALSE(geometry.hasArray(VelVertexArrayData::SlotVertices));
    font->buildGeometry(&one, 0, nullptr, nullptr);  // nothing to build into
}

TEST_F(VelFontGeometryTest, GradientsColourTheCorners)
{
    const VelColor4F red(1, 0, 0, 1);
    const VelColor4F blue(0, 0, 1, 1);
    struct Case {
        uint8_t fill;
        bool second;
        // Colours of corners 0 (top left), 1 (bottom left), 2, 3 as red or not.
        std::vector<bool> red;
    };
    // Horizontal puts blue on corners 0 and 3 and red on 1 and 2; vertical puts red on the left
    // corners 0 and 1.
    const std::vector<Case> cases = {
        {VelDrawStyle::FillHorizontalGradient, true, {false, true, true, false}},  // second on top
        {VelDrawStyle::FillVerticalGradient, true, {true, true, false, false}},    // main on the left
    };
    VelStringU16 a("A", 0);
    for (const Case& c : cases) {
        VelDrawTextStyle style(c.fill, &red);
        style.setColorAt(VelDrawStyle::ColorGradient, &blue);
        quads(&a, 0, &style);
        const auto* rgba = static_cast<const float*>(geometry.attribData(VelVertexArrayData::SlotColors));
        ASSERT_NE(rgba, nullptr);
        for (int corner = 0; corner < 4; ++corner) {
            // A red channel of 1 marks the main colour and a blue channel of 1 the gradient
            // colour, so both are checked per corner.
            EXPECT_EQ(rgba[4 * corner] == 1.0f, c.red[size_t(corner)]) << int(c.fill) << " corner " << corner;
            EXPECT_EQ(rgba[4 * corner + 2] == 1.0f, !c.red[size_t(corner)]) << int(c.fill) << " corner " << corner;
        }
    }
    VelDrawTextStyle flat(VelDrawStyle::FillFlat, &red);
    quads(&a, 0, &flat);
    EXPECT_FALSE(geometry.hasArray(VelVertexArrayData::SlotColors));
    VelDrawTextStyle noSecond(VelDrawStyle::FillVerticalGradient, &red);
    quads(&a, 0, &noSecond);
    const auto* rgba = static_cast<const float*>(geometry.attribData(VelVertexArrayData::SlotColors));
    ASSERT_NE(rgba, nullptr);
    // rgba[9] is corner 2's green channel; 1 there rules out both red and blue.
    EXPECT_EQ(rgba[8 + 1], 1.0f);  // white stands in on the right
}
