/*
 * Checks the letter recognition that turns drawn strokes into a 5 × 7 cell pattern and matches it
 * against 100 stored templates. A caller first computes the grid over the strokes' bounds, then
 * rasterises the polylines into a 35-character string of '0' and '1' by walking each segment in
 * steps. It then matches that string to the template with the best score, with an optional hint
 * letter. Scores give +0.5 for each agreeing cell and -0.5 for each differing one, so 35 agreeing
 * cells give 17.5; -100000 marks input that cannot be compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "anim/VelOcr.h"
#include "anim/VelOcrTemplate.h"
#include "anim/VelOcrTemplates.h"
#include "anim/VelPolyline2F.h"
#include "core/VelRef.h"

namespace {

using Stroke = std::vector<VelPoint2F>;

// Strips the spaces used to lay out the seven rows of five cells.
std::string spaced(const char* rows)
{
    std::string out;
    for (const char* c = rows; *c; ++c)
        if (*c != ' ')
            out += *c;
    return out;
}

// Owns the stroke polylines of one drawing and recognises it the way a
// caller would: grid over the strokes' bounds, rasterise, match.
class Drawing {
public:
    Drawing(const std::vector<Stroke>& strokes, float scale = 1.0f, VelPoint2F offset = {})
    {
        for (const Stroke& s : strokes) {
            // Each stroke tracks its bounds so the drawing's bounds can be unioned from them.
            auto line = VelRef<VelPolyline2F>::adopt(new VelPolyline2F(16, VelPolyline::TableBounds));
            for (const VelPoint2F& p : s)
                line->appendPoint(p.x() * scale + offset.x(), p.y() * scale + offset.y());
            // The first stroke's bounds start the union, so an empty rectangle never takes part in
            // it.
            if (lines_.empty())
                bounds_ = *line->bounds();
            else
                bounds_.setUnion(&bounds_, line->bounds());
            // raw_ holds plain pointers for the rasterize call, while lines_ keeps the polylines
            // alive.
            raw_.push_back(line.get());
            lines_.push_back(std::move(line));
        }
    }

    std::string rasterize(VelOcr& ocr, float step)
    {
        EXPECT_EQ(ocr.computeGrid(&bounds_), 0);
        char* cells = nullptr;
        uint32_t length = 0;
        EXPECT_EQ(ocr.rasterize(raw_.data(), int32_t(raw_.size()), &cells, &length, step), 0);
        // rasterize allocates the cells with new[]. The caller copies them and then frees them.
        std::string pattern(cells, length);
        delete[] cells;
        return pattern;
    }

    const VelRectF& bounds() const { return bounds_; }
    VelPolyline2F** lines() { return raw_.data(); }

private:
    std::vector<VelRef<VelPolyline2F>> lines_;
    std::vector<VelPolyline2F*> raw_;
    VelRectF bounds_;
};

TEST(VelOcrTemplates, TableHoldsOneHundredDistinctCapitalsInOrder)
{
    // Each letter is followed by its template count, for example "G13" for thirteen templates of
    // 'G'. The counts add up to the 100 templates.
    const char* counts = "A2 B7 C5 D5 E3 F3 G13 H6 I4 J4 K3 L1 M3 N3 O3 P5 Q4 R5 S5 T1 U2 V1 W4 X3 Y3 Z2";
    std::vector<uint16_t> expected;
    for (const char* c = counts; *c;) {
        const char letter = *c++;
        int n = 0;
        while (*c >= '0' && *c <= '9')
            n = n * 10 + (*c++ - '0');
        expected.insert(expected.end(), size_t(n), uint16_t(letter));
        while (*c == ' ')
            ++c;
    }
    ASSERT_EQ(expected.size(), size_t(kVelOcrTemplateCount));

    std::set<std::string> seen;
    for (int i = 0; i < kVelOcrTemplateCount; ++i) {
        const std::string p = kVelOcrPatterns[i];
        EXPECT_EQ(p.size(), 35u) << i;
        EXPECT_EQ(p.find_first_not_of("01"), std::string::npos) << i;
        // No two templates may share a pattern, since a repeat would let only one of them ever
        // win.
        EXPECT_TRUE(seen.insert(p).second) << "pattern " << i << " repeats";
        EXPECT_EQ(kVelOcrLetters[i], expected[size_t(i)]) << i;
    }

    const struct {
        int index;
        char letter;
        const char* rows;
    } given[] = {
        {0, 'A', "00100 01110 11011 11011 11111 11011 10001"},
        {44, 'I', "10000 10000 10000 10000 10000 10000 10000"},
        {47, 'I', "11111 00100 00100 00100 00100 00100 11111"},
        {55, 'L', "10000 10000 10000 10000 10000 10000 11111"},
        {62, 'O', "11111 10001 10001 10001 10001 10001 11111"},
        {84, 'T', "11111 00100 00100 00100 00100 00100 00100"},
        {85, 'U', "10001 10001 10001 10001 10001 10001 11111"},
    };
    for (const auto& g : given) {
        EXPECT_EQ(kVelOcrLetters[g.index], g.letter);
        EXPECT_EQ(kVelOcrPatterns[g.index], spaced(g.rows)) << g.index;
    }
}

TEST(VelOcr, BuildsGridAndTemplates)
{
    VelOcr ocr;
    EXPECT_EQ(ocr.templateCount(), 100);
    EXPECT_EQ(ocr.cellCount(), 35);
    EXPECT_EQ(ocr.gridSize()->width(), 5);
    EXPECT_EQ(ocr.gridSize()->height(), 7);
    const VelOcrTemplate* t = ocr.templateAt(84);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->letter(), 'T');
    EXPECT_EQ(t->length(), 35);
    EXPECT_EQ(std::string(t->pattern(), 35), kVelOcrPatterns[84]);
    EXPECT_EQ(ocr.templateAt(100), nullptr);
    EXPECT_EQ(ocr.computeGrid(nullptr), -1);
}

TEST(VelOcr, TemplateMatchedAgainstItselfScoresFull)
{
    VelOcr ocr;
    float score = 0.0f;
    EXPECT_EQ(ocr.match(kVelOcrPatterns[84], 35, &score, 0), 'T');
    // All 35 cells agree: 35 × 0.5 = 17.5. The fully inverted pattern scores -17.5.
    EXPECT_FLOAT_EQ(score, 17.5f);
    std::string inverse = kVelOcrPatterns[84];
    for (char& c : inverse)
        c = c == '1' ? '0' : '1';
    EXPECT_FLOAT_EQ(ocr.compareCells(kVelOcrPatterns[84], 35, inverse.c_str(), 35), -17.5f);
}

TEST(VelOcr, EqualScoresGoToTheEarlierTemplate)
{
    // Template 62 ('O', the full box) differs from 14 ('D') in two cells;
    // a pattern halfway between scores 16.5 against both.
    VelOcr ocr;
    std::string between = kVelOcrPatterns[62];
    const std::string d = kVelOcrPatterns[14];
    // Cell 4 is one of the two that differ, so the mixed pattern differs in one cell from each
    // template: 34 × 0.5 - 0.5 = 16.5.
    between[4] = d[4];
    ASSERT_FLOAT_EQ(ocr.compareCells(between.c_str(), 35, kVelOcrPatterns[62], 35), 16.5f);
    ASSERT_FLOAT_EQ(ocr.compareCells(between.c_str(), 35, kVelOcrPatterns[14], 35), 16.5f);
    float score = 0.0f;
    // With equal scores the earlier template, 14, is chosen.
    EXPECT_EQ(ocr.match(between.c_str(), 35, &score, 0), 'D');
}

TEST(VelOcr, HintWinsWhenCloseEnough)
{
    // Both patterns score 10.5 at best, against a 'C'; the best 'O' scores
    // 9.5 in the first (above 0.85 of 10.5) and 8.5 in the second.
    const struct {
        const char* rows;
        uint16_t hint;
        uint16_t letter;
        float score;
    } cases[] = {
        {"11110 11001 00000 10101 10000 10001 01011", 0, 'C', 10.5f},
        {"11110 11001 00000 10101 10000 10001 01011", 'O', 'O', 9.5f},
        {"10110 10000 10101 10000 10000 10101 10101", 'O', 'C', 10.5f},
        {"10110 10000 10101 10000 10000 10101 10101", 'C', 'C', 10.5f},
    };
    VelOcr ocr;
    for (const auto& c : cases) {
        const std::string cells = spaced(c.rows);
        float score = 0.0f;
        // The hint is taken when its best template scores at least 0.85 of the best overall. 0.85
        // × 10.5 = 8.925, so 9.5 is enough and 8.5 is not.
        EXPECT_EQ(ocr.match(cells.c_str(), 35, &score, c.hint), c.letter) << c.rows << " hint " << c.hint;
        EXPECT_FLOAT_EQ(score, c.score) << c.rows;
    }
}

TEST(VelOcr, MatchRefusesWhatFitsNoTemplate)
{
    VelOcr ocr;
    float score = 1.0f;
    // A length other than 35 fits no template. The score is set to -100000 and kNoLetter is
    // returned.
    EXPECT_EQ(ocr.match(kVelOcrPatterns[0], 34, &score, 0), VelOcr::kNoLetter);
    EXPECT_FLOAT_EQ(score, -100000.0f);
    EXPECT_EQ(ocr.match(nullptr, 35, &score, 0), VelOcr::kNoLetter);
    EXPECT_EQ(ocr.match(kVelOcrPatterns[0], 0, &score, 0), VelOcr::kNoLetter);
    EXPECT_EQ(ocr.match(kVelOcrPatterns[0], 35, nullptr, 0), VelOcr::kNoLetter);
    EXPECT_FLOAT_EQ(ocr.compareCells(kVelOcrPatterns[0], 35, kVelOcrPatterns[1], 34), -100000.0f);
    EXPECT_FLOAT_EQ(ocr.compareCells(nullptr, 35, kVelOcrPatterns[1], 35), -100000.0f);
}

TEST(VelOcr, CellsOnBoundariesGoToTheLowerCell)
{
    VelOcr ocr;
    const VelRectF bounds(0, 0, 50, 70);
    ASSERT_EQ(ocr.computeGrid(&bounds), 0);
    // Bounds of 50 × 70 give square cells of 10, so edge 1 is at x = 10 and edge 7 is at y = 70.
    EXPECT_FLOAT_EQ(ocr.xEdges()[1], 10.0f);
    EXPECT_FLOAT_EQ(ocr.yEdges()[7], 70.0f);
    const struct {
        VelPoint2F p;
        int32_t cell;
    } cases[] = {
        {{0, 0}, 0},         {{10, 10}, 0},       {{10.5f, 10.5f}, 6}, {{50, 0}, 4},
        {{50, 70}, 34},      {{25, 35}, 17},      {{50.01f, 5}, -2},   {{-0.01f, 5}, -2},
        {{5, 70.01f}, -2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ocr.cellIndex(&c.p), c.cell) << c.p.x() << "," << c.p.y();

    // Through rasterize: a point on the right edge marks the last column,
    // one beyond it nothing.
    Drawing onEdge({{{0, 0}}, {{50, 30}}, {{50, 70}}});
    // With step 0, each one-point stroke marks only its own cell: (0, 0) in cell 0, (50, 30) on
    // the row edge in cell 14, and (50, 70) in cell 34.
    EXPECT_EQ(onEdge.rasterize(ocr, 0.0f), spaced("10000 00000 00001 00000 00000 00000 00001"));
    Drawing beyond({{{0, 0}}, {{50, 70}}});
    ASSERT_EQ(ocr.computeGrid(&bounds), 0);
    VelRef<VelPolyline2F> outside = VelRef<VelPolyline2F>::adopt(new VelPolyline2F(4, 0));
    outside->appendPoint(60, 30);
    // The point at x = 60 lies outside the grid and marks nothing.
    VelPolyline2F* strokes[] = {beyond.lines()[0], outside.get()};
    char* cells = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(ocr.rasterize(strokes, 2, &cells, &length, 0.0f), 0);
    EXPECT_EQ(std::string(cells, length), spaced("10000 00000 00000 00000 00000 00000 00000"));
    delete[] cells;
}

TEST(VelOcr, RasterizeRefusesBadArguments)
{
    VelOcr ocr;
    Drawing d({{{0, 0}, {50, 70}}});
    const VelRectF bounds(0, 0, 50, 70);
    ocr.computeGrid(&bounds);
    char existing[35];
    char* cells = existing;
    uint32_t length = 7;
    // The cells pointer must be null on entry. It is not replaced, so the caller's buffer is not
    // leaked or overwritten.
    EXPECT_EQ(ocr.rasterize(d.lines(), 1, &cells, &length, 1.0f), -1);
    EXPECT_EQ(cells, existing);
    EXPECT_EQ(length, 7u);
    cells = nullptr;
    EXPECT_EQ(ocr.rasterize(nullptr, 1, &cells, &length, 1.0f), -1);
    EXPECT_EQ(ocr.rasterize(d.lines(), 0, &cells, &length, 1.0f), -1);
    EXPECT_EQ(ocr.rasterize(d.lines(), 1, &cells, nullptr, 1.0f), -1);
    EXPECT_EQ(cells, nullptr);
}

TEST(VelOcr, TallNarrowDrawingIsTheFirstI)
{
    // Ten times taller than wide: the strokes are not looked at.
    VelOcr ocr;
    // The drawing is 5 wide and 50 tall, a ratio of ten. At that ratio the first 'I' template is
    // returned directly, and at 6 wide it is not.
    Drawing d({{{0, 0}, {5, 0}}, {{0, 50}}});
    EXPECT_EQ(d.rasterize(ocr, 1.0f), kVelOcrPatterns[44]);
    float score = 0.0f;
    Drawing wider({{{0, 0}, {6, 0}}, {{0, 50}}});
    EXPECT_NE(wider.rasterize(ocr, 1.0f), kVelOcrPatterns[44]);
    const std::string cells = d.rasterize(ocr, 1.0f);
    EXPECT_EQ(ocr.match(cells.c_str(), 35, &score, 0), 'I');
}

// Plain capitals in a 50 x 70 box, y downward.
const std::vector<std::pair<char, std::vector<Stroke>>>& plainLetters()
{
    // The 50 × 70 box matches the grid test, so each stroke point falls on a known cell.
    static const std::vector<std::pair<char, std::vector<Stroke>>> letters = {
        {'A', {{{0, 70}, {25, 0}, {50, 70}}, {{12, 35}, {38, 35}}}},
        {'B', {{{0, 70}, {0, 0}, {35, 0}, {50, 10}, {50, 25}, {35, 35}, {0, 35}},
               {{35, 35}, {50, 45}, {50, 60}, {35, 70}, {0, 70}}}},
        {'C', {{{50, 10}, {40, 0}, {10, 0}, {0, 10}, {0, 60}, {10, 70}, {40, 70}, {50, 60}}}},
        {'D', {{{0, 0}, {0, 70}, {30, 70}, {50, 50}, {50, 20}, {30, 0}, {0, 0}}}},
        {'E', {{{50, 0}, {0, 0}, {0, 70}, {50, 70}}, {{0, 35}, {40, 35}}}},
        {'F', {{{50, 0}, {0, 0}, {0, 70}}, {{0, 35}, {40, 35}}}},
        {'G', {{{50, 10}, {40, 0}, {10, 0}, {0, 10}, {0, 60}, {10, 70}, {40, 70}, {50, 60}, {50, 40}, {25, 40}}}},
        {'H', {{{0, 0}, {0, 70}}, {{50, 0}, {50, 70}}, {{0, 35}, {50, 35}}}},
        {'I', {{{0, 0}, {50, 0}}, {{25, 0}, {25, 70}}, {{0, 70}, {50, 70}}}},
        {'J', {{{15, 0}, {50, 0}}, {{40, 0}, {40, 60}, {30, 70}, {10, 70}, {0, 55}}}},
        {'K', {{{0, 0}, {0, 70}}, {{50, 0}, {0, 40}}, {{15, 30}, {50, 70}}}},
        {'L', {{{0, 0}, {0, 70}, {50, 70}}}},
        {'M', {{{0, 70}, {0, 0}, {25, 35}, {50, 0}, {50, 70}}}},
        {'N', {{{0, 70}, {0, 0}, {50, 70}, {50, 0}}}},
        {'O', {{{25, 0}, {5, 10}, {0, 35}, {5, 60}, {25, 70}, {45, 60}, {50, 35}, {45, 10}, {25, 0}}}},
        {'P', {{{0, 70}, {0, 0}, {40, 0}, {50, 10}, {50, 30}, {40, 40}, {0, 40}}}},
        {'Q', {{{25, 0}, {5, 10}, {0, 35}, {5, 60}, {25, 70}, {45, 60}, {50, 35}, {45, 10}, {25, 0}},
               {{30, 50}, {50, 70}}}},
        {'R', {{{0, 70}, {0, 0}, {40, 0}, {50, 10}, {50, 30}, {40, 40}, {0, 40}}, {{20, 40}, {50, 70}}}},
        {'S', {{{50, 5}, {40, 0}, {10, 0}, {0, 10}, {0, 25}, {10, 35}, {40, 35}, {50, 45}, {50, 60}, {40, 70},
                {10, 70}, {0, 65}}}},
        {'T', {{{0, 0}, {50, 0}}, {{25, 0}, {25, 70}}}},
        {'U', {{{0, 0}, {0, 60}, {10, 70}, {40, 70}, {50, 60}, {50, 0}}}},
        {'V', {{{0, 0}, {25, 70}, {50, 0}}}},
        {'W', {{{0, 0}, {12, 70}, {25, 20}, {38, 70}, {50, 0}}}},
        {'X', {{{0, 0}, {50, 70}}, {{50, 0}, {0, 70}}}},
        {'Y', {{{0, 0}, {25, 35}, {50, 0}}, {{25, 35}, {25, 70}}}},
        {'Z', {{{0, 0}, {50, 0}, {0, 70}, {50, 70}}}},
    };
    return letters;
}

TEST(VelOcr, RecognisesEveryPlainLetterAtTwoScales)
{
    VelOcr ocr;
    const struct {
        float scale;
        VelPoint2F offset;
    } scales[] = {{1.0f, {0, 0}}, {0.5f, {100, 200}}};
    for (const auto& s : scales) {
        for (const auto& [letter, strokes] : plainLetters()) {
            Drawing d(strokes, s.scale, s.offset);
            const std::string cells = d.rasterize(ocr, 1.0f);
            float score = 0.0f;
            EXPECT_EQ(ocr.match(cells.c_str(), 35, &score, 0), letter)
                << letter << " at scale " << s.scale << ": " << cells;
        }
    }
}

TEST(VelOcr, WalkEndsForTinyStepsAndInfiniteStrokes)
{
    VelOcr ocr;
    const VelRectF bounds(0, 0, 50, 70);
    ocr.computeGrid(&bounds);
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        std::vector<Stroke> strokes;
        float step;
        const char* expected;
    } cases[] = {
        // The step vanishes against the coordinates: W stands still.
        {{{{10, 5}, {40, 5}}}, 1e-30f, "10010 00000 00000 00000 00000 00000 00000"},
        // From 0 it creeps until the spacing outgrows the step.
        {{{{0, 5}, {20, 5}}}, 1e-30f, "11000 00000 00000 00000 00000 00000 00000"},
        {{{{3e7f, 5}, {6e7f, 5}}}, 1.0f, "00000 00000 00000 00000 00000 00000 00000"},
        // A segment towards infinity is not walked; its finite end still
        // marks as the stroke's last point does.
        {{{{25, 35}, {inf, 35}, {25, 65}}}, 1.0f, "00000 00000 00000 00000 00000 00000 00100"},
        {{{{-inf, 0}, {inf, 70}}}, 1.0f, "00000 00000 00000 00000 00000 00000 00000"},
    };
    for (const auto& c : cases) {
        Drawing d(c.strokes);
        // The grid is reset to the fixed bounds, because drawings with infinite points have
        // unusable bounds of their own.
        ASSERT_EQ(ocr.computeGrid(&bounds), 0);
        char* cells = nullptr;
        uint32_t length = 0;
        ASSERT_EQ(ocr.rasterize(d.lines(), int32_t(c.strokes.size()), &cells, &length, c.step), 0);
        EXPECT_EQ(std::string(cells, length), spaced(c.expected));
        delete[] cells;
    }
}

}  // namespace
