// The framed picture of the greetings part: a modifiable mesh over the
// picture's mesh that tears the image like a bad video signal by shifting
// the texture coordinates of each of its 17 rows sideways by its own
// random amount, up to the distortion.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/VelModifiableMesh.h"

class GreetzImageMesh : public VelModifiableMesh {
public:
    static constexpr uint16_t kRowLength = 4;
    static constexpr uint16_t kRowCount = 17;

    // Owns its texture layers, not its textures.
    GreetzImageMesh();

    // The table of coordinate indices row by row, from the first texture
    // layer's coordinates; none unless they form a 17 x 4 grid.
    void buildRows();
    // A new value marks the mesh for a rebuild.
    void setDistortion(float distortion);
    float distortion() const { return distortion_; }
    // Each row shifted by its own random amount; at 0 the source's
    // coordinates come back.
    void rebuild(float dt) override;

    bool hasRowTable() const { return rowTable_ != nullptr; }
    uint16_t rowLength() const { return rowLength_; }
    uint16_t rowCount() const { return rowCount_; }
    // The coordinate index of a cell, -1 when unset or outside the table.
    int32_t cell(uint32_t index) const;

private:
    std::unique_ptr<int16_t[]> rowTable_;
    uint16_t rowLength_ = 0;
    uint16_t rowCount_ = 0;
    float distortion_ = 0.0f;
};
