// Recognises a capital letter drawn as polyline strokes: the strokes are
// marked on a 5 x 7 grid laid over a caller-given rectangle, and the
// pattern is scored against the built-in letter templates.
#pragma once

#include <cstdint>
#include <memory>

#include "core/VelObject.h"
#include "math/VelPoint.h"
#include "math/VelRect.h"
#include "math/VelSize.h"

class VelOcrTemplate;
class VelPolyline2F;

class VelOcr : public VelObject {
public:
    static constexpr uint16_t kNoLetter = 0xFFFF;
    static constexpr float kNoScore = -100000.0f;

    VelOcr();
    ~VelOcr() override;

    // Grid 5 x 7 and the template table. When an allocation fails the
    // recogniser holds no templates and no edges.
    void init();

    uint16_t templateCount() const { return templateCount_; }
    const VelOcrTemplate* templateAt(uint16_t i) const;
    const VelSize2US* gridSize() const { return &gridSize_; }
    int32_t cellCount() const { return cellCount_; }
    const float* xEdges() const { return xEdges_.get(); }
    const float* yEdges() const { return yEdges_.get(); }

    // Lays the grid over the rectangle (y grows downward). 0, or -1 without
    // edges or bounds, or for an empty grid.
    int32_t computeGrid(const VelRectF* bounds);
    // The cell holding p, a point on a boundary going to the lower-numbered
    // cell; -2 outside the grid, -1 when no cell matched.
    int32_t cellIndex(const VelPoint2F* p) const;
    // Marks the cells the strokes cross, walking each segment in steps of
    // step (step <= 0 marks only the points). *cells receives a new array
    // of cellCount characters, not terminated, which the caller deletes[].
    // 0; -1 for bad arguments or *cells already set; -2 when the pattern
    // cannot be allocated (nothing written).
    int32_t rasterize(VelPolyline2F** strokes, int32_t strokeCount, char** cells, uint32_t* length,
                      float step);
    // +0.5 for each equal cell, -0.5 for each other; kNoScore for null
    // patterns or lengths that are not positive or differ.
    float compareCells(const char* a, int32_t lengthA, const char* b, int32_t lengthB) const;
    // The best-scoring letter, the earliest template winning ties; the
    // hinted letter wins instead when its best score exceeds 0.85 of the
    // top score. kNoLetter (score kNoScore) when nothing matched.
    uint16_t match(const char* cells, int32_t length, float* score, uint16_t hint) const;

private:
    void releaseAll();
    void mark(const VelPoint2F& p, char* cells) const;
    void walkSegment(const VelPoint2F& p, const VelPoint2F& q, float step, char* cells) const;

    std::unique_ptr<VelOcrTemplate*[]> templates_;
    uint16_t templateCount_ = 0;
    VelSize2US gridSize_;
    int32_t cellCount_ = 0;
    std::unique_ptr<float[]> xEdges_;
    std::unique_ptr<float[]> yEdges_;
};
