/*
 * Tests for VelTimeLine, a sorted list of tagged time points. As update advances its clock, it
 * announces each reached point first to the point's own listener and then to the line's listener,
 * with code 40. During a notice, the line's current index still names the point fired before it. A
 * listener may insert, remove, rewind or update during the notice, and the walk continues without
 * firing any point twice. The tests also cover insert modes, tag queries, JSON with times in
 * milliseconds, building from a frame animation, and file result codes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "anim/VelFrameAnim.h"
#include "anim/VelTimeLine.h"
#include "core/VelRef.h"
#include "support/AppTestDoubles.h"
#include "support/GLTestContext.h"
#include "support/JSONTestUtil.h"

namespace {

using apptest::Listener;
using apptest::Log;
using veltest::parseJSON;
using veltest::printJSON;

// Logs "name tag" for every point message, then runs its hook.
struct PointListener : VelObject {
    // Keeps the name and the shared log; the log must outlive the listener.
    PointListener(std::string name, Log* log) : name(std::move(name)), log(log) {}
    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override
    {
        // The message value is the time point being announced.
        const auto* point = static_cast<const VelTimePoint*>(value);
        EXPECT_EQ(code, 40u);
        EXPECT_EQ(point->tag, index);  // the point stays valid while it is announced
        log->push_back(name + " " + std::to_string(index));
        if (onPoint)
            onPoint(static_cast<VelTimeLine*>(sender), point);
    }
    std::string name;
    Log* log;
    std::function<void(VelTimeLine*, const VelTimePoint*)> onPoint;
};

// Collects every point's time in list order.
std::vector<double> timesOf(const VelTimeLine& line)
{
    std::vector<double> times;
    for (uint32_t i = 0; i < line.pointCount(); ++i)
        times.push_back(line.pointAt(int32_t(i))->time);
    return times;
}

struct TimeLineTest : ::testing::Test {
    Log log;
    // All three listeners write to one log, so the tests can check the order of notices across
    // them.
    PointListener first{"first", &log}, second{"second", &log}, line{"line", &log};
};

TEST_F(TimeLineTest, FiresPointsInOrderToTheirListenersThenTheLines)
{
    // Points 1 and 2 are at time 1.0 with their own listeners, and point 3 is at 2.0 with none.
    VelTimeLine tl;
    tl.setListener(&line);
    tl.insertPoint(1, &first, 0, 1.0);
    tl.insertPoint(2, &second, 0, 1.0);
    tl.insertPoint(3, nullptr, 0, 2.0);
    EXPECT_EQ(tl.update(nullptr, 0.5), 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tl.update(nullptr, 0.5), 1);
    // At 1.0 both points fire in insertion order, each to its own listener first and then to the
    // line's listener; the current index is the last fired point.
    EXPECT_EQ(log, (Log{"first 1", "line 1", "second 2", "line 2"}));
    EXPECT_EQ(tl.currentIndex(), 1);
    log.clear();
    tl.update(nullptr, 1.0);
    EXPECT_EQ(log, (Log{"line 3"}));
    tl.update(nullptr, 0.5);
    EXPECT_EQ(tl.update(nullptr, 0.25), 1);
    // The clock keeps running past the last point: 2.75 - 2.0 = 0.75 since point 3.
    EXPECT_DOUBLE_EQ(tl.timeSinceCurrentPoint(), 0.75);
}

TEST_F(TimeLineTest, IdleUpdates)
{
    VelTimeLine tl;
    tl.insertPoint(1, nullptr, 0, 1.0);
    // Zero and negative steps answer 0, and a stopped line does not advance its time.
    EXPECT_EQ(tl.update(nullptr, 0.0), 0);
    EXPECT_EQ(tl.update(nullptr, -1.0), 0);
    tl.stop();
    EXPECT_EQ(tl.update(nullptr, 1.0), 0);
    EXPECT_EQ(tl.time(), 0.0);

    VelTimeLine empty;
    // An empty line answers 2 but keeps running unless the stop-when-finished flag makes it stop.
    EXPECT_EQ(empty.update(nullptr, 0.5), 2);
    EXPECT_EQ(empty.update(nullptr, 0.5), 2);
    EXPECT_EQ(empty.isStopped(), 0);
    VelTimeLine stopping(VelTimeLine::FlagStopWhenFinished);
    EXPECT_EQ(stopping.update(nullptr, 0.5), 2);
    EXPECT_EQ(stopping.isStopped(), 1);
}

TEST_F(TimeLineTest, InsertReplaceRules)
{
    VelTimeLine tl;
    tl.insertPoint(1, nullptr, 0, 1.0);
    // Mode 1 replaces the point at the same time, taking the new tag and listener.
    tl.insertPoint(2, &first, 1, 1.0);
    ASSERT_EQ(tl.pointCount(), 1u);
    EXPECT_EQ(tl.pointAt(0)->tag, 2u);
    EXPECT_EQ(tl.pointAt(0)->listener.get(), &first);
    // Mode -1 adds nothing when a point already stands at that time.
    tl.insertPoint(3, nullptr, -1, 1.0);
    EXPECT_EQ(tl.pointCount(), 1u);
    tl.insertPoint(4, &second, 0, 1.0);
    tl.insertPoint(5, nullptr, 0, 0.5);
    ASSERT_EQ(tl.pointCount(), 3u);
    // Points are kept by time, with a later point at an equal time after the earlier one: 5 at
    // 0.5, then 2 and 4 at 1.0.
    EXPECT_EQ(tl.uniqueTags(), (std::vector<uint32_t>{5, 2, 4}));
    EXPECT_EQ(tl.pointAt(2)->listener.get(), &second);  // an added point keeps its listener
}

TEST_F(TimeLineTest, AppendSeekAndTags)
{
    VelTimeLine tl;
    tl.insertPoint(3, nullptr, 0, 0.1);
    // appendPoint places the point the given delay after the last one; 0.1 + 0.2 lands on 0.3 at
    // float precision.
    tl.appendPoint(1, 0.2);
    EXPECT_EQ(tl.pointAt(1)->time, 0.30000000149011613);
    tl.appendPoint(3, 0.1);
    tl.appendPoint(2, 0.1);
    // Each tag is listed once, in first-appearance order: 3, 1, 3, 2 gives 3, 1, 2.
    EXPECT_EQ(tl.uniqueTags(), (std::vector<uint32_t>{3, 1, 2}));
    // An unknown tag moves the time to the last point's time but fires nothing, so the index stays
    // -1.
    tl.seekToPoint(99);
    EXPECT_EQ(tl.time(), tl.pointAt(3)->time);
    EXPECT_EQ(tl.currentIndex(), -1);
    tl.removePoints(1, 0, 0.3);
    EXPECT_EQ(tl.pointCount(), 1u);
}

TEST_F(TimeLineTest, ListenersMayRemoveAndInsertPoints)
{
    VelTimeLine tl;
    tl.setListener(&line);
    for (uint32_t tag = 1; tag <= 5; ++tag)
        tl.insertPoint(tag, nullptr, 0, 1.0);
    // Point 2's listener removes itself and point 3 while it is being announced.
    first.onPoint = [](VelTimeLine* l, const VelTimePoint* p) {
        if (p->tag == 2) {
            l->removePointsWithTag(2);  // the point being announced
            l->removePointsWithTag(3);  // and the next one
        }
    };
    tl.pointAt(1)->listener.set(&first);
    tl.update(nullptr, 1.0);
    // The line's listener still hears of point 2, and point 3 is skipped; the list becomes 1, 4,
    // 5, so index 2 is tag 5.
    EXPECT_EQ(log, (Log{"line 1", "first 2", "line 2", "line 4", "line 5"}));
    EXPECT_EQ(tl.currentIndex(), 2);

    // An insertion before the fired point does not fire it again.
    log.clear();
    // Point 6 at 0.5 lies before the points already fired, so it is passed over, and the current
    // index shifts from 2 to 3 but stays on tag 5.
    tl.insertPoint(6, nullptr, 0, 0.5);
    tl.update(nullptr, 0.5);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tl.currentIndex(), 3);
    EXPECT_EQ(tl.currentPoint()->tag, 5u);
    tl.removePointsWithTag(5);
    // Removing the current point moves the position back to the previous one, tag 4.
    EXPECT_EQ(tl.currentPoint()->tag, 4u);
}

// During a notice the line still stands on the point fired before.
TEST_F(TimeLineTest, ListenersSeeThePreviousPosition)
{
    VelTimeLine tl;
    tl.setListener(&line);
    tl.insertPoint(1, &first, 0, 1.0);
    tl.insertPoint(2, nullptr, 0, 1.0);
    tl.insertPoint(3, nullptr, 0, 2.0);
    std::vector<std::pair<uint32_t, int32_t>> seen;
    // Both listeners record the tag and the current index they see: at 1.0 point 1 sees -1 twice,
    // point 2 sees 0, and at 2.0 point 3 sees 1.
    first.onPoint = line.onPoint = [&seen](VelTimeLine* l, const VelTimePoint* p) {
        seen.emplace_back(p->tag, l->currentIndex());
        EXPECT_EQ(l->currentPoint(), l->pointAt(l->currentIndex()));
    };
    tl.update(nullptr, 1.0);
    EXPECT_EQ(tl.currentIndex(), 1);
    tl.update(nullptr, 1.0);
    EXPECT_EQ(tl.currentIndex(), 2);
    const std::vector<std::pair<uint32_t, int32_t>> expected = {{1, -1}, {1, -1}, {2, 0}, {3, 1}};
    EXPECT_EQ(seen, expected);
}

// What a listener does to the line during a notice, and where the line
// stands afterwards.
TEST_F(TimeLineTest, ListenersMayMoveTheLine)
{
    struct Case {
        const char* name;
        std::function<void(VelTimeLine*)> onTagTwo;
        Log fired;
        int32_t index;
        uint32_t pointCount;
    };
    // Points at 0.5, 1.0, 1.5 and 2.0; the outer update reaches 1.0, and the first notice of tag 2
    // runs the case's action. Inserting at 0.5 shifts the index to 2 without firing, while a point
    // inserted at 1.0 falls after tag 2 and fires in the same walk. After a removal, index 0 names
    // whichever earlier point remains.
    const Case cases[] = {
        // The clock moved from inside: the walk goes on to what it reached, each point once.
        {"update", [](VelTimeLine* l) { EXPECT_EQ(l->update(nullptr, 1.0), 1); }, {"line 1", "line 2", "line 3", "line 4"}, 3, 4},
        {"rewind", [](VelTimeLine* l) { l->rewind(); }, {"line 1", "line 2"}, -1, 4},
        {"insert before", [](VelTimeLine* l) { l->insertPoint(9, nullptr, 0, 0.5); }, {"line 1", "line 2"}, 2, 5},
        {"insert after", [](VelTimeLine* l) { l->insertPoint(9, nullptr, 0, 1.0); }, {"line 1", "line 2", "line 9"}, 2, 5},
        {"remove itself", [](VelTimeLine* l) { l->removePointsWithTag(2); }, {"line 1", "line 2"}, 0, 3},
        {"remove the previous", [](VelTimeLine* l) { l->removePointsWithTag(1); }, {"line 1", "line 2"}, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        VelTimeLine tl;
        tl.setListener(&line);
        tl.insertPoint(1, nullptr, 0, 0.5);
        tl.insertPoint(2, nullptr, 0, 1.0);
        tl.insertPoint(3, nullptr, 0, 1.5);
        tl.insertPoint(4, nullptr, 0, 2.0);
        bool once = true;
        line.onPoint = [&](VelTimeLine* l, const VelTimePoint* p) {
            // std::exchange makes the action run only on the first notice of tag 2, even if the
            // action itself updates the line.
            if (p->tag == 2 && std::exchange(once, false))
                c.onTagTwo(l);
        };
        tl.update(nullptr, 1.0);
        EXPECT_EQ(log, c.fired);
        EXPECT_EQ(tl.currentIndex(), c.index);
        EXPECT_EQ(tl.pointCount(), c.pointCount);
    }
    line.onPoint = nullptr;
}

TEST_F(TimeLineTest, ListenersOfPointsAndRemovals)
{
    VelTimeLine tl;
    for (uint32_t tag = 1; tag <= 4; ++tag)
        tl.insertPoint(tag, nullptr, 0, double(tag));
    // Every point gets the first listener, then point 4's listener is replaced so that only point
    // 4 is removed by listener.
    tl.setListenerOfAllPoints(&first);
    tl.pointAt(3)->listener.set(&second);
    tl.removePointsWithListener(&second);
    EXPECT_EQ(tl.uniqueTags(), (std::vector<uint32_t>{1, 2, 3}));
    tl.update(nullptr, 2.0);
    EXPECT_EQ(log, (Log{"first 1", "first 2"}));
    // Points 1 and 2 were fired; removing them also clears the position to -1.
    tl.removePoints(0, 1, 2.0);  // the fired ones: the position goes with them
    EXPECT_EQ(tl.currentIndex(), -1);
    EXPECT_EQ(tl.uniqueTags(), (std::vector<uint32_t>{3}));
    tl.setListener(&line);
    // clear drops the points, the line's listener and the time.
    tl.clear();
    EXPECT_EQ(tl.pointCount(), 0u);
    EXPECT_EQ(tl.listener(), nullptr);
    EXPECT_EQ(tl.time(), 0.0);
}

TEST_F(TimeLineTest, ReadsAbsoluteAndDeltaTimes)
{
    // Times are read as milliseconds into float seconds (100 becomes 0.1f), and tag -2 is stored
    // as the unsigned 0xFFFFFFFE.
    const char* points = R"("time_points": [{"time": 100, "tag": 1}, {"time": 250, "tag": -2, "listener": 3}])";
    VelTimeLine tl(VelTimeLine::FlagStopped);
    auto absolute = parseJSON((std::string("{") + points + "}").c_str());
    ASSERT_EQ(tl.fromJSON(absolute.get()), 0);
    EXPECT_EQ(timesOf(tl), (std::vector<double>{0.10000000474974513, 0.25000001187436283}));
    EXPECT_EQ(tl.isStopped(), 0);  // reading clears the flags
    EXPECT_EQ(tl.pointAt(1)->tag, 0xFFFFFFFEu);

    // With delta_time, each time is added to the previous one: 100 + 250 = 350 milliseconds.
    auto delta = parseJSON((std::string(R"({"delta_time": true, )") + points + "}").c_str());
    ASSERT_EQ(tl.fromJSON(delta.get()), 0);
    EXPECT_EQ(timesOf(tl), (std::vector<double>{0.10000000474974513, 0.35000001336447895}));
    // Writing back with delta_time restores the original deltas in milliseconds and writes no
    // listener.
    veltest::JSONPtr back(tl.toJSON(false));
    EXPECT_EQ(printJSON(back.get()),
              R"({"delta_time":true,"time_points":[{"time":100,"tag":1},{"time":250,"tag":-2}]})");
}

TEST_F(TimeLineTest, SavedTimesRoundToTheNearestMillisecond)
{
    VelTimeLine tl;
    // A point without a tag reads as tag 0; the inserted 0.01 seconds sorts first and is written
    // as 10.
    auto json = parseJSON(R"({"time_points": [{"time": 33}, {"time": 66}, {"time": 132}, {"time": 5386811}]})");
    tl.fromJSON(json.get());
    tl.insertPoint(7, nullptr, 0, 0.01);
    veltest::JSONPtr back(tl.toJSON(false));
    // Each time rounds back to its whole millisecond, even 5386811, after passing through float
    // seconds.
    EXPECT_EQ(printJSON(back.get()), R"({"time_points":[{"time":10,"tag":7},{"time":33,"tag":0},{"time":66,"tag":0},)"
                                     R"({"time":132,"tag":0},{"time":5386811,"tag":0}]})");
}

TEST_F(TimeLineTest, BuildsFromAFrameAnimation)
{
    VelFrameAnim anim(4);
    const int32_t i = 9;
    const float f = 3.7f;
    const uint8_t b = 4;
    // Key durations chain from the start time 1.0: key 0 lands at 1.0 with tag 9; key 1 adds 0.5
    // but gives no point; key 2 at 1.75 gives tag 4; key 3 at 1.75 + 0.125 = 1.875 gives tag 3
    // from 3.7.
    anim.setKeyAt(0, new VelFrameAnimKeyInt32(&i, 1, 0.5f));
    anim.setKeyAt(1, new VelFrameAnimKeyId(0.25f, 1));
    anim.setKeyAt(3, new VelFrameAnimKeyFloat(&f, 1, 1.0f));
    anim.setKeyAt(2, new VelFrameAnimKeyUint8(&b, 1, 0.125f));
    VelTimeLine tl;
    // A null animation is refused with -1.
    EXPECT_EQ(tl.buildFromFrameAnim(nullptr, nullptr, 0.0), -1);
    EXPECT_EQ(tl.buildFromFrameAnim(&anim, &line, 1.0), 0);
    EXPECT_EQ(tl.uniqueTags(), (std::vector<uint32_t>{9, 4, 3}));
    EXPECT_EQ(timesOf(tl), (std::vector<double>{1.0, 1.75, 1.875}));
    EXPECT_EQ(tl.listener(), &line);
}

TEST_F(TimeLineTest, FileCodes)
{
    veltest::TempDir dir;
    VelTimeLine tl;
    // Load answers -1 for a null path, -2 for a missing file, -3 for an empty file and -4 for text
    // that does not parse.
    EXPECT_EQ(tl.loadFromFile(nullptr), -1);
    EXPECT_EQ(tl.loadFromFile(dir.file("none.vtl").c_str()), -2);
    std::ofstream(dir.file("empty.vtl")).flush();
    EXPECT_EQ(tl.loadFromFile(dir.file("empty.vtl").c_str()), -3);
    std::ofstream(dir.file("bad.vtl")) << "{";
    EXPECT_EQ(tl.loadFromFile(dir.file("bad.vtl").c_str()), -4);
    EXPECT_EQ(tl.saveToFile(nullptr, true), -1);
    // Saving into a directory that does not exist answers -3.
    EXPECT_EQ(tl.saveToFile(dir.file("no/dir.vtl").c_str(), true), -3);
    tl.insertPoint(4, nullptr, 0, 1.5);
    ASSERT_EQ(tl.saveToFile(dir.file("ok.vtl").c_str(), true), 0);
    VelTimeLine back;
    // A saved line loads back with the same point and tag.
    ASSERT_EQ(back.loadFromFile(dir.file("ok.vtl").c_str()), 0);
    EXPECT_EQ(back.pointCount(), 1u);
    EXPECT_EQ(back.pointAt(0)->tag, 4u);
    EXPECT_EQ(back.objectType(), VelObject::TypeTimeLine);
}

}  // namespace
