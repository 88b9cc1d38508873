/*
 * Unit tests for the two per-mesh layer types and the base light. Texture layers are checked for
 * their UV and texture-index arrays, the return codes of allocation and indexed setters,
 * coordinate arithmetic and copying. Vertex-colour layers are checked for allocation codes, alpha
 * and clear rules on three- and four-component data, a table of colour-combining modes, and how
 * clone, duplicate and copyTo differ. The base light is checked to ignore its setters and report
 * only its flags. Each test builds its own objects, so no test depends on another running first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/VelLight.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "math/VelColor4F.h"
#include "math/VelColorFloat.h"
#include "math/VelPoint.h"

namespace {

// Copies the whole float buffer, count times components values, so two layers can be compared with
// one EXPECT_EQ; an empty layer gives an empty range because its count is zero.
std::vector<float> valuesOf(const VelMeshVertexColorsLayer& layer)
{
    return std::vector<float>(layer.values(), layer.values() + layer.count() * layer.components());
}

TEST(VelMeshTextureLayer, StartsUnsetAndAllocates)
{
    VelMeshTextureLayer layer;
    EXPECT_EQ(layer.texIndex(), -1);
    EXPECT_TRUE(layer.isEnabled());
    // A zero count is refused with -1 and allocates nothing, so uvs() stays null.
    EXPECT_EQ(layer.allocUVs(0), -1);
    EXPECT_EQ(layer.uvs(), nullptr);
    ASSERT_EQ(layer.allocUVs(3), 0);
    EXPECT_TRUE(layer.uvs()[2].isZero());
    // Asking again for the same count keeps the array and answers 2 instead of 0.
    EXPECT_EQ(layer.allocUVs(3), 2);
    ASSERT_EQ(layer.allocTexIndices(2), 0);
    EXPECT_EQ(layer.texIndexAt(1), 0) << "zero-filled";
    ASSERT_EQ(layer.setTexIndexAt(1, 7), 0);
    // The repeated same-size allocation keeps the stored 7; index 2 equals the count, so reading
    // it gives -1 and writing it is refused.
    EXPECT_EQ(layer.allocTexIndices(2), 2);
    EXPECT_EQ(layer.texIndexAt(1), 7);
    EXPECT_EQ(layer.texIndexAt(2), -1);
    EXPECT_EQ(layer.setTexIndexAt(2, 1), -1);
    // setUV checks its index against the UV count of 3 in the same way.
    EXPECT_EQ(layer.setUV(3, 1, 1), -1);
    layer.setSphereMapped(true);
    layer.setEnabled(false);
    EXPECT_TRUE(layer.isSphereMapped());
    EXPECT_FALSE(layer.isEnabled());
    layer.setWrapModes(1, 3);
    EXPECT_EQ(layer.wrapMode(0), 1);
    EXPECT_EQ(layer.wrapMode(1), 3);
}

TEST(VelMeshTextureLayer, DrawTextureIndexPrefersTheSingleIndex)
{
    VelMeshTextureLayer layer;
    // With neither a single index nor an index array the draw index falls back to 0; an array's
    // first entry is used next, and a set single index wins over both.
    EXPECT_EQ(layer.drawTextureIndex(), 0);
    layer.allocTexIndices(1);
    layer.setTexIndexAt(0, 4);
    EXPECT_EQ(layer.drawTextureIndex(), 4);
    layer.setTexIndex(2);
    EXPECT_EQ(layer.drawTextureIndex(), 2);
}

TEST(VelMeshTextureLayer, MovesAndOffsetsCoordinates)
{
    VelMeshTextureLayer layer;
    layer.allocUVs(3);
    layer.setUV(0, 0.5f, 0.25f);
    // Trace for uv0: (0.5, 0.25) moves to (0.75, 0.75), then U gains 0.25 to give (1.0, 0.75),
    // then V doubles to (1.0, 1.5); uv2 goes (0, 0) to (0.5, 1.0) the same way.
    layer.translateUVs(0.25f, 0.5f);
    layer.translateU(0.25f);
    layer.scaleV(2.0f);
    EXPECT_TRUE(layer.uvs()[0].equals(1.0f, 1.5f));
    const VelPoint2F src[2] = {VelPoint2F(1.0f, 2.0f), VelPoint2F(3.0f, 4.0f)};
    // Only the first two UVs become src plus (0.5, 0.5): uv0 is (1.5, 2.5), uv1 is (3.5, 4.5), and
    // uv2 keeps (0.5, 1.0).
    layer.setUVsOffsetFrom(src, 2, 0.5f, 0.5f);
    EXPECT_TRUE(layer.uvs()[1].equals(3.5f, 4.5f));
    EXPECT_TRUE(layer.uvs()[2].equals(0.5f, 1.0f)) << "a shorter source stops early";
    // Only V is rewritten, as src V plus -1, so uv0 goes from (1.5, 2.5) to (1.5, 1.0).
    layer.setVsOffsetFrom(src, 2, -1.0f);
    EXPECT_TRUE(layer.uvs()[0].equals(1.5f, 1.0f));
    // A null source leaves every coordinate as it was.
    layer.setUsOffsetFrom(nullptr, 2, 1.0f);
    EXPECT_TRUE(layer.uvs()[0].equals(1.5f, 1.0f));
}

TEST(VelMeshTextureLayer, CopyToKeepsTheTargetNameOfAnUnnamedLayer)
{
    VelMeshTextureLayer source;
    source.allocUVs(2);
    source.setUV(1, 0.5f, 0.5f);
    source.setColor(VelColor4F(1, 0, 0, 1));
    source.setWrapModes(3, 1);
    source.setTexIndex(2);
    VelMeshTextureLayer target;
    target.setName("kept");
    target.allocTexIndices(4);
    // copyTo answers 0 and overwrites the UVs, colour, wrap modes and single index. It replaces
    // the target's four-entry index array with the source's absent one, so texIndices() becomes
    // null. The unnamed source leaves the target's name in place.
    ASSERT_EQ(source.copyTo(&target), 0);
    EXPECT_EQ(*target.name(), "kept");
    EXPECT_EQ(target.uvCount(), 2u);
    EXPECT_TRUE(target.uvs()[1].equals(0.5f, 0.5f));
    EXPECT_EQ(target.texIndices(), nullptr);
    EXPECT_TRUE(target.color()->equals(1, 0, 0, 1));
    EXPECT_EQ(target.wrapMode(0), 3);
    EXPECT_EQ(target.texIndex(), 2);
    EXPECT_EQ(source.copyTo(nullptr), -1);
}

TEST(VelMeshVertexColorsLayer, AllocationCodes)
{
    VelMeshVertexColorsLayer layer;
    // Five components is refused with -4; ten vertices of four floats then give 40 zeros.
    EXPECT_EQ(layer.alloc(10, 5), -4);
    EXPECT_EQ(layer.alloc(10, 4), 0);
    EXPECT_EQ(valuesOf(layer), std::vector<float>(40, 0.0f)) << "zero-filled";
    EXPECT_EQ(layer.alloc(10, 4), 2);
    // A zero count frees the buffer and answers -1, after which fill and clear have nothing to
    // work on and also answer -1.
    EXPECT_EQ(layer.alloc(0, 4), -1);
    EXPECT_TRUE(layer.isEmpty());
    EXPECT_EQ(layer.fillOnes(), -1);
    EXPECT_EQ(layer.clearColors(), -1);
}

TEST(VelMeshVertexColorsLayer, ClearAndAlpha)
{
    VelMeshVertexColorsLayer rgba;
    rgba.alloc(2, 4);
    rgba.fillOnes();
    // Scaling alpha multiplies only the fourth float of each vertex: 1 times 1 stays 1, then times
    // 0.5 gives 0.5.
    rgba.scaleAlpha(1.0f);
    EXPECT_EQ(rgba.values()[3], 1.0f);
    rgba.scaleAlpha(0.5f);
    EXPECT_EQ(valuesOf(rgba), (std::vector<float>{1, 1, 1, 0.5f, 1, 1, 1, 0.5f}));
    // Clearing an RGBA layer zeroes the colour but sets alpha to 1.
    ASSERT_EQ(rgba.clearColors(), 0);
    EXPECT_EQ(valuesOf(rgba), (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1}));

    VelMeshVertexColorsLayer rgb;
    rgb.alloc(1, 3);
    rgb.fillOnes();
    // A three-component layer has no alpha, so both alpha calls leave the ones untouched.
    rgb.scaleAlpha(0.5f);
    rgb.setAlpha(0.0f);
    EXPECT_EQ(valuesOf(rgb), (std::vector<float>{1, 1, 1}));
    rgb.clearColors();
    EXPECT_EQ(valuesOf(rgb), (std::vector<float>{0, 0, 0}));
    const VelColor3F colour(0.25f, 0.5f, 0.75f);
    rgb.setRGB(&colour);
    EXPECT_EQ(valuesOf(rgb), (std::vector<float>{0.25f, 0.5f, 0.75f}));
}

// One row of the applyColor table: component count, starting floats, colour, mode number and
// expected floats, with what labelling any failure.
struct ApplyCase {
    const char* what;
    uint8_t components;
    std::vector<float> before;
    VelColor4F colour;
    uint32_t mode;
    std::vector<float> after;
};

class ApplyColorTable : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(ApplyColorTable, CombinesEachComponent)
{
    const ApplyCase& c = GetParam();
    VelMeshVertexColorsLayer layer;
    // The vertex count is the float count divided by the components, which is one vertex for every
    // row here.
    ASSERT_EQ(layer.alloc(uint32_t(c.before.size() / c.components), c.components), 0);
    layer.setValues(c.before.data());
    layer.applyColor(&c.colour, c.mode);
    const std::vector<float> got = valuesOf(layer);
    ASSERT_EQ(got.size(), c.after.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_FLOAT_EQ(got[i], c.after[i]) << c.what << " at " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ApplyColorTable,
    ::testing::Values(
        ApplyCase{"blend half red over blue", 4, {0, 0, 1, 1}, VelColor4F(1, 0, 0, 0.5f), 2, {0.5f, 0, 0.5f, 1}},
        ApplyCase{"replace", 3, {0, 0, 1}, VelColor4F(1, 0.5f, 0, 0.5f), 0, {1, 0.5f, 0}},
        ApplyCase{"add", 4, {0.5f, 0, 0, 0.5f}, VelColor4F(0.25f, 0.5f, 0, 0.25f), 3, {0.75f, 0.5f, 0, 0.75f}},
        ApplyCase{"multiply", 3, {0.5f, 1, 1}, VelColor4F(0.5f, 0.5f, 0, 1), 4, {0.25f, 0.5f, 0}},
        ApplyCase{"mode 1 changes nothing", 3, {0.5f, 1, 1}, VelColor4F(0, 0, 0, 1), 1, {0.5f, 1, 1}},
        ApplyCase{"mode 5 changes nothing", 3, {0.5f, 1, 1}, VelColor4F(0, 0, 0, 1), 5, {0.5f, 1, 1}},
        ApplyCase{"grey layers are left alone", 2, {0.5f, 1}, VelColor4F(0, 0, 0, 1), 0, {0.5f, 1}}));

TEST(VelMeshVertexColorsLayer, CloneDuplicateAndCopy)
{
    VelMeshVertexColorsLayer layer;
    layer.setName("paint");
    layer.setEnabled(false);
    layer.alloc(2, 1);
    layer.values()[1] = 0.5f;
    // clone copies the layout and values but not the name or the disabled state, so the clone is
    // unnamed and enabled; duplicate keeps both.
    VelMeshVertexColorsLayer* clone = layer.clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), nullptr);
    EXPECT_TRUE(clone->isEnabled());
    EXPECT_TRUE(clone->hasSameLayout(&layer));
    EXPECT_EQ(valuesOf(*clone), valuesOf(layer));
    VelMeshVertexColorsLayer* dup = layer.duplicate();
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(*dup->name(), "paint");
    EXPECT_FALSE(dup->isEnabled());
    VelMeshVertexColorsLayer target;
    target.setName("kept");
    target.alloc(5, 3);
    // copyTo gives the target the source's two-by-one layout in place of its five-by-three, but
    // keeps the target's name.
    clone->copyTo(&target);
    EXPECT_EQ(*target.name(), "kept");
    EXPECT_TRUE(target.hasSameLayout(&layer));
    EXPECT_FALSE(target.hasSameLayout(nullptr));
    // clone and duplicate hand back new objects that the caller must release.
    velRelease(clone);
    velRelease(dup);
}

TEST(VelLight, BaseAnswersTheDefaults)
{
    VelLight light;
    const VelPoint3F up(0.0f, 1.0f, 0.0f);
    const VelColor3F white;
    // The base light ignores every setter: direction and colour stay null, ambient stays 0 and no
    // flag is set.
    light.setDirection(&up);
    light.setDirectionValue(up);
    light.setColor(&white);
    light.setColorRGB(1, 1, 1);
    light.setAmbient(0.5f);
    EXPECT_EQ(light.direction(), nullptr);
    EXPECT_EQ(light.color(), nullptr);
    EXPECT_EQ(light.ambient(), 0.0f);
    EXPECT_EQ(light.flags(), 0);
    // setChanged sets FlagChanged alone, so the any-of test on the pair holds and the all-of test
    // does not.
    light.setChanged();
    EXPECT_TRUE(light.hasAnyFlag(VelLight::FlagChanged | VelLight::FlagDirectional));
    EXPECT_FALSE(light.hasAllFlags(VelLight::FlagChanged | VelLight::FlagDirectional));
    // update with a null argument answers 1.
    EXPECT_EQ(light.update(nullptr, 0.0), 1);
    EXPECT_EQ(light.flags(), 0) << "update clears the changed bit";
}

}  // namespace
