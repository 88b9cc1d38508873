/*
 * Tests GreetzImageMesh, which wraps a source mesh, finds its 17 x 4 grid of texture coordinates
 * and tears the picture by shifting whole rows in u. imageOver builds a source with the given UVs,
 * attaches it, refreshes geometry and builds the row table. RowTable checks which layouts give a
 * table and how cells map to vertices. The GreetzTearing fixture seeds the shared randomizer with
 * 99 so the shifts repeat between runs. Its tests check row shifts and the 1 or 0 that
 * refreshGeometry returns, then check that unset cells and meshes without a table keep the source
 * coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/VelRef.h"
#include "demo/Greetings.h"
#include "demo/SetupReport.h"
#include "demo/GreetzImageMesh.h"
#include "graphics/VelMeshTextureLayer.h"
#include "math/VelRandomizer.h"

namespace {

using Coords = std::vector<VelPoint2F>;

// The picture's grid as the data set has it: 17 rows (v = r / 16) of the
// columns u -0.1, 0, 1, 1.1, row by row.
Coords grid(uint32_t rows = 17, std::vector<float> columns = {-0.1f, 0.0f, 1.0f, 1.1f})
{
    // Coordinate 4 r + c sits in row r and column c. grid(16) gives 64 coordinates with v = r /
    // 15.
    Coords out;
    for (uint32_t r = 0; r < rows; ++r)
        for (float u : columns)
            out.emplace_back(u, float(r) / float(rows - 1));
    return out;
}

VelRef<VelMesh> sourceWith(const Coords& uvs)
{
    // Only the vertex count and the UVs matter here, and positions stay as allocated.
    auto mesh = VelRef<VelMesh>::adopt(new VelMesh);
    mesh->allocVertices(uint32_t(uvs.size()));
    mesh->allocTextureLayers(1);
    VelMeshTextureLayer* layer = mesh->textureLayer(0);
    layer->allocUVs(uint32_t(uvs.size()));
    for (size_t k = 0; k < uvs.size(); ++k)
        layer->uvs()[k] = uvs[k];
    return mesh;
}

struct Image {
    VelRef<VelMesh> source;
    VelRef<GreetzImageMesh> mesh;
};

Image imageOver(const Coords& uvs)
{
    // The calls go in a fixed order: attach the source, refresh the geometry, then build the row
    // table.
    Image image{sourceWith(uvs), VelRef<GreetzImageMesh>::adopt(new GreetzImageMesh)};
    image.mesh->setSourceMesh(image.source.get());
    image.mesh->refreshGeometry();
    image.mesh->buildRows();
    return image;
}

TEST(GreetzImageMesh, RowTable)
{
    // Row 16 comes first here, so cell c maps to vertex 4 (16 - c / 4) + c % 4. For example, cell
    // 5 maps to vertex 61.
    Coords reversed;
    for (int r = 16; r >= 0; --r)
        for (float u : {-0.1f, 0.0f, 1.0f, 1.1f})
            reversed.emplace_back(u, float(r) / 16.0f);
    // Vertex 0 carries u 0 instead of -0.1, and the expected result is no table.
    Coords zeroFirst = grid(17, {0.0f, -0.1f, 1.0f, 1.1f});
    Coords stray = grid();
    // Vertex 40 is row 10, column 0. The expected cells before 40 map to themselves, and from 40
    // on they read -1.
    stray[40].setX(0.5f);

    struct Case {
        const char* what;
        Coords uvs;
        std::function<int32_t(uint32_t cell)> expected;  // null: no table
    };
    const std::vector<Case> cases = {
        {"data set grid", grid(), [](uint32_t c) { return int32_t(c); }},
        {"rows reversed", reversed, [](uint32_t c) { return int32_t(4 * (16 - c / 4) + c % 4); }},
        {"16 x 4", grid(16), nullptr},
        {"17 x 5", grid(17, {-0.1f, 0.0f, 0.5f, 1.0f, 1.1f}), nullptr},
        {"u 0 at vertex 0", zeroFirst, nullptr},
        {"no u 0 after vertex 0", grid(17, {-0.1f, 0.5f, 1.0f, 1.1f}), nullptr},
        {"no coordinates", Coords{}, nullptr},
        {"vertex 40 off the columns", stray, [](uint32_t c) { return c < 40 ? int32_t(c) : -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = imageOver(c.uvs);
        // A null expectation means no table should be built.
        if (!c.expected) {
            EXPECT_FALSE(image.mesh->hasRowTable());
            continue;
        }
        ASSERT_TRUE(image.mesh->hasRowTable());
        EXPECT_EQ(image.mesh->rowCount(), 17u);
        EXPECT_EQ(image.mesh->rowLength(), 4u);
        for (uint32_t cell = 0; cell < 68; ++cell)
            EXPECT_EQ(image.mesh->cell(cell), c.expected(cell)) << "cell " << cell;
    }
}

// The source has no texture layer at all, so one warning is expected and no table is built. A
// change of distortion still makes refreshGeometry return 1.
TEST(GreetzImageMesh, NoTextureLayerWarns)
{
    auto source = VelRef<VelMesh>::adopt(new VelMesh);
    auto mesh = VelRef<GreetzImageMesh>::adopt(new GreetzImageMesh);
    mesh->setSourceMesh(source.get());
    // The report is shared, so it is cleared before the build to leave only this build's line.
    Greetings::report().clear();
    mesh->buildRows();
    EXPECT_EQ(Greetings::report().reported(), std::set<std::string>{"the image mesh has no texture layer"});
    EXPECT_FALSE(mesh->hasRowTable());
    mesh->setDistortion(0.3f);
    EXPECT_EQ(mesh->refreshGeometry(), 1);
}

class GreetzTearing : public ::testing::Test {
protected:
    void SetUp() override { VelRandomizer::initShared(true, 99); }
    void TearDown() override { VelRandomizer::releaseShared(); }

    static const VelPoint2F* uvs(VelMesh* mesh) { return mesh->textureLayer(0)->uvs(); }
};

TEST_F(GreetzTearing, RowsShiftTogetherAndComeBack)
{
    Image image = imageOver(grid());
    const Coords source = grid();
    image.mesh->setDistortion(0.3f);
    // The first change returns 1, and the mesh now has its own UV array, separate from the
    // source's.
    EXPECT_EQ(image.mesh->refreshGeometry(), 1);
    const VelPoint2F* uv = uvs(image.mesh.get());
    ASSERT_NE(uv, uvs(image.source.get()));
    std::vector<float> shifts;
    for (uint32_t r = 0; r < 17; ++r) {
        // The shift is measured on a row's first column. Every column of that row must move by the
        // same d, stay within 0.3 and keep its v.
        const float d = uv[4 * r].x() - source[4 * r].x();
        EXPECT_LE(std::fabs(d), 0.3f + 1e-6f);
        for (uint32_t c = 0; c < 4; ++c) {
            EXPECT_NEAR(uv[4 * r + c].x() - source[4 * r + c].x(), d, 1e-6f) << r << "," << c;
            EXPECT_EQ(uv[4 * r + c].y(), source[4 * r + c].y());
        }
        shifts.push_back(d);
    }
    // Each row draws its own shift.
    EXPECT_NE(shifts[0], shifts[1]);
    // The source keeps its coordinates.
    EXPECT_EQ(uvs(image.source.get())[0].x(), -0.1f);

    // Setting the same distortion again changes nothing, so refreshGeometry returns 0.
    image.mesh->setDistortion(0.3f);
    EXPECT_EQ(image.mesh->refreshGeometry(), 0);

    // Going back to 0 restores the source u exactly, and a further refresh reports no change.
    image.mesh->setDistortion(0.0f);
    EXPECT_EQ(image.mesh->refreshGeometry(), 1);
    for (uint32_t k = 0; k < 68; ++k)
        EXPECT_EQ(uv[k].x(), source[k].x()) << k;
    EXPECT_EQ(image.mesh->refreshGeometry(), 0);
}

TEST_F(GreetzTearing, UnsetCellsKeepTheSourceCoordinates)
{
    Coords stray = grid();
    stray[40].setX(0.5f);
    Image image = imageOver(stray);
    image.mesh->setDistortion(0.3f);
    image.mesh->refreshGeometry();
    const VelPoint2F* uv = uvs(image.mesh.get());
    for (uint32_t k = 40; k < 68; ++k)
        EXPECT_EQ(uv[k].x(), stray[k].x()) << k;
    // The cells before the stray vertex still get a shift.
    EXPECT_NE(uv[0].x(), stray[0].x());
}

TEST_F(GreetzTearing, WithoutTableValuesOnlyRestore)
{
    // grid(16) has no row table, so a distortion still returns 1 but leaves every u at its source
    // value.
    Image image = imageOver(grid(16));
    image.mesh->setDistortion(0.4f);
    EXPECT_EQ(image.mesh->refreshGeometry(), 1);
    const Coords source = grid(16);
    for (uint32_t k = 0; k < source.size(); ++k)
        EXPECT_EQ(uvs(image.mesh.get())[k].x(), source[k].x()) << k;
}

}  // namespace
