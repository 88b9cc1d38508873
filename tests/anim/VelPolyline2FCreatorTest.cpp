/*
 * Tests for the stroke recorder, which turns begin/continue/end calls and pointer down/drag/up
 * events into VelPolyline2F strokes. The tests check the flags given at construction: enabled,
 * distance filter and keep strokes. They also cover the optional delegate, which may move or
 * refuse each point before it is stored, and the rule that a stroke's polyline is released once it
 * is no longer kept or retained elsewhere.
 */
#include <gtest/gtest.h>

#include "anim/VelPolyline2FCreator.h"
#include "app/VelPointerState.h"
#include "core/VelRef.h"
#include "core/VelWeak.h"

namespace {

// Test delegate that shifts every offered point by (100, 100) and answers with answer. The tests
// show that 0 lets the shifted point be stored and -1 makes the creator refuse it with -2; calls
// counts how often the creator asked.
class Veto : public VelPolyline2FCreatorDelegate {
public:
    int32_t answer = 0;
    int calls = 0;
    int32_t willAddPoint(VelPolyline2FCreator*, float* x, float* y) override
    {
        ++calls;
        *x += 100.0f;
        *y += 100.0f;
        return answer;
    }
};

// A default-built creator lacks the enabled flag, so every call answers 0, no polyline is made and
// no minimum distance is set.
TEST(VelPolyline2FCreator, DisabledCreatorIgnoresInput)
{
    VelPolyline2FCreator creator;
    EXPECT_EQ(creator.beginStroke(1, 2), 0);
    EXPECT_EQ(creator.continueStroke(3, 4), 0);
    EXPECT_EQ(creator.endStroke(), 0);
    EXPECT_EQ(creator.polylineCount(), 0u);
    EXPECT_FLOAT_EQ(creator.minDistanceSquared(), 0.0f);
}

TEST(VelPolyline2FCreator, PointerInputRecordsOneStroke)
{
    // Capacity 4 with the bounds table, so the stroke below must grow and still track its bounds.
    VelPolyline2FCreator creator(VelPathCreator::FlagEnabled, 4, VelPolyline::TableBounds);
    VelPointerState pointer;
    const VelPoint2I at(3, 4);
    pointer.move(0, &at);
    // A drag before any press adds nothing.
    EXPECT_EQ(creator.pointerDragged(0, &pointer), 0);
    EXPECT_EQ(creator.polylineCount(), 0u);

    pointer.press(0, &at);
    EXPECT_EQ(creator.pointerDown(0, &pointer), 0);
    EXPECT_TRUE(creator.isDrawing());
    // Six drags at x = 10..60 plus the press point (3, 4) make 7 points, three more than the
    // starting capacity.
    for (int x = 10; x <= 60; x += 10) {
        const VelPoint2I p(x, 4);
        pointer.move(0, &p);
        EXPECT_EQ(creator.pointerDragged(0, &pointer), 0);
    }
    // Ending the stroke answers 1, and a drag after release is ignored like the one before the
    // press.
    EXPECT_EQ(creator.pointerUp(0, &pointer), 1);
    EXPECT_FALSE(creator.isDrawing());
    EXPECT_EQ(creator.pointerDragged(0, &pointer), 0);

    ASSERT_EQ(creator.polylineCount(), 1u);
    VelPolyline2F* line = creator.lastPolyline();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->count(), 7u);  // grown past its capacity of 4
    EXPECT_TRUE(line->point(0)->equals(3.0f, 4.0f));
    EXPECT_TRUE(line->lastPoint()->equals(60.0f, 4.0f));
    ASSERT_NE(line->bounds(), nullptr);
    // Bounds span x from 3 to 60, so the width is 60 - 3 = 57.
    EXPECT_FLOAT_EQ(line->bounds()->width(), 57.0f);
}

TEST(VelPolyline2FCreator, DistanceFilterSkipsNearPoints)
{
    // Distance filter on, capacity 8, no tables.
    VelPolyline2FCreator creator(VelPathCreator::FlagEnabled | VelPathCreator::FlagDistanceFilter, 8, 0);
    creator.setMinDistance(5.0f);
    // The minimum distance is stored squared, 5 * 5 = 25, so candidates can be compared by squared
    // distance.
    EXPECT_FLOAT_EQ(creator.minDistanceSquared(), 25.0f);
    ASSERT_EQ(creator.beginStroke(0, 0), 0);
    // (3, 0) lies 3 from (0, 0): 9 < 25, so the point is dropped, the call answers 1 and the count
    // stays 1.
    EXPECT_EQ(creator.continueStroke(3, 0), 1);
    EXPECT_EQ(creator.lastPolyline()->count(), 1u);
    // (6, 0) lies 6 from (0, 0): 36 >= 25, so it is stored.
    EXPECT_EQ(creator.continueStroke(6, 0), 0);
    EXPECT_EQ(creator.lastPolyline()->count(), 2u);
    // Exactly the minimum distance is kept.
    EXPECT_EQ(creator.continueStroke(6, 5), 0);
    // With the filter cleared, (6, 6) is stored although it is only 1 from (6, 5); the count
    // reaches 4.
    creator.clearDistanceFilter();
    EXPECT_EQ(creator.continueStroke(6, 6), 0);
    EXPECT_EQ(creator.lastPolyline()->count(), 4u);
}

TEST(VelPolyline2FCreator, KeepFlagDecidesHowManyStrokesStay)
{
    // Each pass draws a two-point stroke, then a one-point stroke, holding only a weak reference
    // to the first.
    for (bool keep : {false, true}) {
        VelPolyline2FCreator creator(VelPathCreator::FlagEnabled, 8, 0);
        if (keep)
            creator.setKeepStrokes();
        creator.beginStroke(0, 0);
        creator.continueStroke(10, 0);
        creator.endStroke();
        VelWeak<VelPolyline2F> first(creator.lastPolyline());
        creator.beginStroke(0, 10);
        creator.endStroke();
        // Without the keep flag the second stroke takes the first one's slot, so one polyline
        // remains and the first is freed.
        EXPECT_EQ(creator.polylineCount(), keep ? 2u : 1u) << keep;
        EXPECT_EQ(creator.lastPolyline()->count(), 1u);
        EXPECT_EQ(first.get() != nullptr, keep);
    }
}

// The delegate is set before the first point, so even the stroke's start point is shifted by (100,
// 100).
TEST(VelPolyline2FCreator, DelegateMovesAndVetoesPoints)
{
    VelPolyline2FCreator creator(VelPathCreator::FlagEnabled, 8, 0);
    Veto veto;
    creator.setDelegate(&veto);
    ASSERT_EQ(creator.beginStroke(1, 2), 0);
    EXPECT_TRUE(creator.lastPolyline()->point(0)->equals(101.0f, 102.0f));
    veto.answer = -1;
    // A refused continuation answers -2, stores nothing and leaves the stroke open, so endStroke
    // still closes it with 1.
    EXPECT_EQ(creator.continueStroke(5, 5), -2);
    EXPECT_EQ(creator.lastPolyline()->count(), 1u);
    EXPECT_TRUE(creator.isDrawing());
    EXPECT_EQ(creator.endStroke(), 1);

    // A vetoed first point leaves the new stroke empty and not drawing.
    EXPECT_EQ(creator.beginStroke(7, 7), -2);
    EXPECT_FALSE(creator.isDrawing());
    ASSERT_NE(creator.lastPolyline(), nullptr);
    // The stroke's polyline exists but holds no point.
    EXPECT_EQ(creator.lastPolyline()->count(), 0u);

    // Without a delegate nothing is asked.
    creator.setDelegate(nullptr);
    // Remember the call count to prove the creator stops asking once the delegate is cleared.
    const int calls = veto.calls;
    EXPECT_EQ(creator.beginStroke(7, 7), 0);
    EXPECT_EQ(veto.calls, calls);
}

TEST(VelPolyline2FCreator, NewPolylineReleasesTheStrokeItReplaces)
{
    // Without the keep flag the last slot is reused; its stroke must go.
    VelPolyline2FCreator creator(VelPathCreator::FlagEnabled, 8, 0);
    // With no polyline yet, addPoint has nowhere to write and answers -1.
    EXPECT_EQ(creator.addPoint(false, 1, 1), -1);
    ASSERT_EQ(creator.newPolyline(), 0);
    VelWeak<VelPolyline2F> first(creator.lastPolyline());
    // The second newPolyline reuses the only slot, so the count stays 1 and the first stroke's
    // weak reference empties.
    ASSERT_EQ(creator.newPolyline(), 0);
    EXPECT_EQ(creator.polylineCount(), 1u);
    EXPECT_EQ(first.get(), nullptr);

    // A stroke someone else retains survives the replacement.
    VelRef<VelPolyline2F> held(creator.lastPolyline());
    ASSERT_EQ(creator.newPolyline(), 0);
    // A retain count of 1 shows the creator dropped its reference and only held keeps the stroke
    // alive.
    EXPECT_EQ(held->retainCount(), 1);
    EXPECT_NE(creator.lastPolyline(), held.get());
}

}  // namespace
