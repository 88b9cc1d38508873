/*
 * Tears the picture row by row. buildRows maps the first layer's texture coordinates into a 17 × 4
 * grid of indices. setDistortion stores an amount and marks the mesh as needing an update. rebuild
 * then copies the source coordinates and shifts each row sideways.
 */
#include "demo/GreetzImageMesh.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "demo/Greetings.h"
#include "demo/SetupReport.h"
#include "graphics/VelMeshTextureLayer.h"
#include "math/VelPoint.h"
#include "math/VelRandomizer.h"

GreetzImageMesh::GreetzImageMesh() : VelModifiableMesh(PartTextureLayers) {}

int32_t GreetzImageMesh::cell(uint32_t index) const
{
    // Both a missing table and an index of 68 or more return -1.
    if (!rowTable_ || index >= uint32_t(rowLength_) * rowCount_)
        return -1;
    return rowTable_[index];
}

void GreetzImageMesh::buildRows()
{
    rowTable_.reset();
    rowLength_ = 0;
    rowCount_ = 0;
    const VelMeshTextureLayer* layer = textureLayer(0);
    if (!layer) {
        Greetings::report().miss("the image mesh has no texture layer");
        return;
    }
    const VelPoint2F* uv = layer->uvs();
    const uint32_t n = uv ? layer->uvCount() : 0;
    uint32_t rows = 0;
    // Counts the coordinates after the first one whose u rounds to 0.00. For example, 68
    // coordinates with 17 such matches give 68 / 17 = 4 per row, which is the only shape accepted.
    for (uint32_t k = 1; k < n; ++k)
        if (std::floor(uv[k].x() * 100.0f + 0.5f) / 100.0f == 0.0f)
            ++rows;
    // Without rows there is nothing to divide by: no table.
    if (rows == 0 || n / rows != kRowLength || rows != kRowCount)
        return;
    rowTable_.reset(new (std::nothrow) int16_t[kRowLength * kRowCount]);
    if (!rowTable_)
        return;
    rowLength_ = kRowLength;
    rowCount_ = kRowCount;
    for (uint32_t i = 0; i < uint32_t(kRowLength) * kRowCount; ++i)
        rowTable_[i] = -1;
    for (uint32_t k = 0; k < n; ++k) {
        // The row comes from v: round(16 × v), so v = 0.5 maps to row 8. The first coordinate
        // outside rows 0 to 16 ends the fill, and the cells not yet filled stay -1.
        const float rowValue = std::round(float(kRowCount - 1) * uv[k].y());
        if (!(rowValue >= 0.0f && rowValue < float(kRowCount)))
            break;
        const uint32_t r = uint32_t(rowValue);
        const float u = uv[k].x();
        uint32_t column;
        // Coordinates near u = 0 go to column 1, near 1 to column 2, below 0 to column 0 and above
        // 1 to column 3. Any other u ends the fill.
        if (u > -0.02f && u < 0.02f)
            column = 1;
        else if (u > 0.98f && u < 1.02f)
            column = 2;
        else if (u < 0.0f)
            column = 0;
        else if (u > 1.0f)
            column = 3;
        else
            break;
        rowTable_[kRowLength * r + column] = int16_t(k);
    }
}

void GreetzImageMesh::setDistortion(float distortion)
{
    // An unchanged value does not mark the mesh, so a steady tear costs no rebuild.
    if (distortion == distortion_)
        return;
    distortion_ = distortion;
    setNeedsUpdate(true);
}

void GreetzImageMesh::rebuild(float dt)
{
    VelModifiableMesh::rebuild(dt);
    VelMeshTextureLayer* own = textureLayerCount_ > 0 ? textureLayers_[0] : nullptr;
    const VelMeshTextureLayer* from = source_ ? source_->textureLayer(0) : nullptr;
    if (!own || !from || !own->uvs() || !from->uvs())
        return;
    VelRandomizer* rnd = VelRandomizer::shared();
    // At zero distortion, or without a table, the source coordinates are copied back unshifted.
    if (distortion_ == 0.0f || !rowTable_ || !rnd) {
        // In place, and without marking the mesh again.
        own->setUVsOffsetFrom(from->uvs(), from->uvCount(), 0.0f, 0.0f);
        return;
    }
    const uint32_t n = std::min(own->uvCount(), from->uvCount());
    VelPoint2F* uv = own->uvs();
    const VelPoint2F* src = from->uvs();
    for (uint32_t r = 0; r < rowCount_; ++r) {
        // All four cells of a row get the same offset, so the row moves as a whole. For example,
        // with distortion 0.5 the offset d is drawn from −0.5 to 0.5; d = 0.2 moves u = 1.0 to
        // 1.2.
        const float d = rnd->nextFloatBetween(-distortion_, distortion_);
        for (uint32_t c = 0; c < rowLength_; ++c) {
            const int32_t k = rowTable_[rowLength_ * r + c];
            if (k >= 0 && uint32_t(k) < n)
                uv[k].setX(src[k].x() + d);
        }
    }
}
