/*
 * Recognises a drawn letter on a 5 by 7 grid: init builds one template per letter from the
 * built-in patterns, computeGrid divides a bounding rectangle into cells, rasterize walks the
 * strokes and marks each cell they touch with '1' in a new string of '0's, and match scores that
 * string against every template. computeGrid has to run before rasterize and cellIndex so the edge
 * arrays hold the current bounds; until then they are all zero. The string rasterize hands out is
 * allocated with new[], so the caller releases it with delete[].
 */
#include "anim/VelOcr.h"

#include <cmath>
#include <cstring>
#include <new>

#include "anim/VelOcrTemplate.h"
#include "anim/VelOcrTemplates.h"
#include "anim/VelPolyline2F.h"

namespace {

constexpr uint16_t kColumns = 5;
constexpr uint16_t kRows = 7;
// A drawing at most this wide for its height is taken for an 'I'.
constexpr float kNarrowRatio = 0.1f;
// A hint letter is preferred when its score exceeds this share of the best score.
constexpr float kHintShare = 0.85f;

bool isFinite(const VelPoint2F& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

}  // namespace

VelOcr::VelOcr()
{
    init();
}

VelOcr::~VelOcr()
{
    releaseAll();
}

void VelOcr::releaseAll()
{
    // Only the first templateCount_ entries were created, so only those are deleted.
    for (uint16_t i = 0; i < templateCount_; ++i)
        delete templates_[i];
    templates_.reset();
    templateCount_ = 0;
    xEdges_.reset();
    yEdges_.reset();
}

void VelOcr::init()
{
    releaseAll();
    gridSize_.set(kColumns, kRows);
    cellCount_ = kVelOcrCellCount;
    templates_.reset(new (std::nothrow) VelOcrTemplate*[kVelOcrTemplateCount]);
    xEdges_.reset(new (std::nothrow) float[kColumns + 1]());
    yEdges_.reset(new (std::nothrow) float[kRows + 1]());
    // A failed allocation leaves the recogniser empty, with no templates and no edges, and later
    // calls then return their error codes.
    if (!templates_ || !xEdges_ || !yEdges_) {
        releaseAll();
        return;
    }
    for (int i = 0; i < kVelOcrTemplateCount; ++i) {
        VelOcrTemplate* t = new (std::nothrow) VelOcrTemplate;
        if (!t || t->init(kVelOcrLetters[i], kVelOcrPatterns[i], kVelOcrCellCount) < 0) {
            delete t;
            releaseAll();
            return;
        }
        templates_[i] = t;
        // The count grows after each template, so a later failure makes releaseAll delete exactly
        // the templates made so far.
        templateCount_ = uint16_t(i + 1);
    }
}

const VelOcrTemplate* VelOcr::templateAt(uint16_t i) const
{
    return i < templateCount_ ? templates_[i] : nullptr;
}

int32_t VelOcr::computeGrid(const VelRectF* bounds)
{
    const uint16_t columns = gridSize_.width();
    const uint16_t rows = gridSize_.height();
    if (!xEdges_ || !yEdges_ || !bounds || cellCount_ <= 0 || columns == 0 || rows == 0)
        return -1;
    const float x = bounds->x();
    const float y = bounds->y();
    const float w = bounds->width();
    const float h = bounds->height();
    for (uint16_t c = 0; c < columns; ++c)
        xEdges_[c] = float(c) * w / float(columns) + x;
    xEdges_[columns] = x + w;
    for (uint16_t r = 0; r < rows; ++r)
        yEdges_[r] = float(r) * h / float(rows) + y;
    yEdges_[rows] = y + h;
    return 0;
}

int32_t VelOcr::cellIndex(const VelPoint2F* p) const
{
    const uint16_t columns = gridSize_.width();
    const uint16_t rows = gridSize_.height();
    if (!p || !xEdges_ || !yEdges_)
        return -1;
    const float px = p->x();
    const float py = p->y();
    // A point outside the bounds gives -2; missing input, or a point in no cell, gives -1.
    if (px < xEdges_[0] || px > xEdges_[columns] || py < yEdges_[0] || py > yEdges_[rows])
        return -2;
    int32_t col = -1;
    // The search stops at the first match, so a point on a shared edge belongs to the lower
    // column; the same holds for rows.
    for (uint16_t c = 0; c < columns && col < 0; ++c)
        if (xEdges_[c] <= px && px <= xEdges_[c + 1])
            col = c;
    int32_t row = -1;
    for (uint16_t r = 0; r < rows && row < 0; ++r)
        if (yEdges_[r] <= py && py <= yEdges_[r + 1])
            row = r;
    if (col < 0 || row < 0)
        return -1;
    // Cells are numbered row by row: row 2, column 3 gives 2 * 5 + 3 = 13.
    return int32_t(columns) * row + col;
}

void VelOcr::mark(const VelPoint2F& p, char* cells) const
{
    const int32_t index = cellIndex(&p);
    if (index >= 0 && index < cellCount_)
        cells[index] = '1';
}

void VelOcr::walkSegment(const VelPoint2F& p, const VelPoint2F& q, float step, char* cells) const
{
    // Points that are not finite lie outside any grid, and a walk towards
    // them would never arrive.
    if (!isFinite(p) || !isFinite(q))
        return;
    const float dx = q.x() - p.x();
    const float dy = q.y() - p.y();
    // A segment no longer than the step on either axis marks only its start; its end is marked by
    // the next segment or by the last point of the stroke.
    if (step >= std::fabs(dx) && step >= std::fabs(dy)) {
        mark(p, cells);
        return;
    }
    // The walk steps along the longer axis and puts the other coordinate on the line. Example: p
    // (0,0), q (10,2) and step 3 mark x = 0, 3, 6 and 9; the next position, 12, passes the end and
    // stops the walk.
    const bool alongY = std::fabs(dx) < std::fabs(dy);
    const float d = alongY ? dy : dx;
    const float from = alongY ? p.y() : p.x();
    const float to = alongY ? q.y() : q.x();
    const float advance = d < 0.0f ? -step : step;
    VelPoint2F w = p;
    float along = from;
    for (;;) {
        mark(w, cells);
        const float next = along + advance;
        // A step below the float spacing here would leave W standing.
        if (next == along)
            break;
        along = next;
        if (alongY)
            w.set((along - p.y()) / dy * dx + p.x(), along);
        else
            w.set(along, (along - p.x()) / dx * dy + p.y());
        // The walk stops once it reaches or passes the end, so the end point itself is never
        // marked here.
        if (d < 0.0f ? !(along > to) : !(along < to))
            break;
    }
}

int32_t VelOcr::rasterize(VelPolyline2F** strokes, int32_t strokeCount, char** cells, uint32_t* length, float step)
{
    // The cells pointer has to be null on entry, so an existing string is never overwritten.
    if (!strokes || strokeCount < 1 || !cells || *cells || !length || cellCount_ <= 0)
        return -1;
    char* pattern = new (std::nothrow) char[size_t(cellCount_)];
    if (!pattern)
        return -2;
    std::memset(pattern, '0', size_t(cellCount_));
    *cells = pattern;
    *length = uint32_t(cellCount_);

    if (xEdges_ && yEdges_ && templateCount_ > 0) {
        // Example: a grid 2 wide and 40 high gives 0.05, so the 'I' pattern is copied and the
        // strokes are not read. Without an 'I' template of the right length, the strokes are
        // rasterized as usual.
        const float ratio = (xEdges_[gridSize_.width()] - xEdges_[0]) / (yEdges_[gridSize_.height()] - yEdges_[0]);
        if (ratio <= kNarrowRatio) {
            for (uint16_t i = 0; i < templateCount_; ++i) {
                const VelOcrTemplate* t = templates_[i];
                if (t->letter() == 'I' && t->length() == cellCount_) {
                    std::memcpy(pattern, t->pattern(), size_t(cellCount_));
                    return 0;
                }
            }
        }
    }

    for (int32_t s = 0; s < strokeCount; ++s) {
        const VelPolyline2F* stroke = strokes[s];
        if (!stroke || stroke->count() == 0)
            continue;
        const uint32_t n = stroke->count();
        // With a step of 0 or below, only the stroke's own points are marked.
        if (step > 0.0f) {
            for (uint32_t j = 0; j + 1 < n; ++j)
                walkSegment(*stroke->point(j), *stroke->point(j + 1), step, pattern);
            // The walks never mark a segment's end, so the final point is marked here.
            mark(*stroke->lastPoint(), pattern);
        } else {
            for (uint32_t j = 0; j < n; ++j)
                mark(*stroke->point(j), pattern);
        }
    }
    return 0;
}

float VelOcr::compareCells(const char* a, int32_t lengthA, const char* b, int32_t lengthB) const
{
    if (!a || !b || lengthA <= 0 || lengthB <= 0 || lengthA != lengthB)
        return kNoScore;
    float score = 0.0f;
    for (int32_t k = 0; k < lengthA; ++k)
        score += a[k] == b[k] ? 0.5f : -0.5f;
    return score;
}

uint16_t VelOcr::match(const char* cells, int32_t length, float* score, uint16_t hint) const
{
    if (!cells || length == 0 || !score || templateCount_ == 0)
        return kNoLetter;
    float best = kNoScore;
    uint16_t bestLetter = kNoLetter;
    float hintBest = kNoScore;
    *score = best;
    for (uint16_t i = 0; i < templateCount_; ++i) {
        const VelOcrTemplate* t = templates_[i];
        const float s = compareCells(cells, length, t->pattern(), t->length());
        if (s > best) {
            best = s;
            bestLetter = t->letter();
        }
        // The hint's best score is tracked apart from the overall best, even when another letter
        // wins.
        if (t->letter() == hint && s > hintBest)
            hintBest = s;
    }
    // Example: another letter scores 12.5 and the hint 11; because 11 > 12.5 * 0.85 = 10.625, the
    // hint is returned with score 11. When the best letter already is the hint, it is returned
    // with the best score.
    if (bestLetter == hint || !(hintBest > best * kHintShare)) {
        *score = best;
        return bestLetter;
    }
    *score = hintBest;
    return hint;
}
