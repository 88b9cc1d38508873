// A clock with a sorted list of tagged time points. Each update advances
// the clock and fires every point it has reached, in order: the point's
// listener and then the line's receive message 40 with the tag as index
// and the point as value. Driven by an update manager; "VELTLN" files.
// A point counts as fired once its notices are sent: a listener reading
// currentIndex() sees the point fired before (-1 before the first).
// Points may be inserted and removed while listeners are notified: the
// fired position stays on the same point, and removed points live until
// the walk is over.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <vector>

#include "anim/VelTimePoint.h"
#include "core/VelObject.h"
#include "core/VelWeak.h"

class VelFrameAnim;

class VelTimeLine : public VelObject {
public:
    enum Flags : uint8_t {
        FlagStopped = 1,
        FlagStopWhenFinished = 2,
        FlagDeltaTimes = 4,
    };
    static constexpr uint32_t kMessagePoint = 40;

    VelTimeLine() = default;
    explicit VelTimeLine(uint8_t flags) : flags_(flags) {}
    ~VelTimeLine() override;

    // 0 while stopped or for dt <= 0; 2 without points; else 1.
    int update(VelObject* sender, double dt) override;
    int objectType() const override { return TypeTimeLine; }

    void stop() { flags_ |= FlagStopped; }
    void start() { flags_ &= uint8_t(~FlagStopped); }
    int isStopped() const { return flags_ & FlagStopped ? 1 : 0; }
    uint8_t flags() const { return flags_; }
    void setFlags(uint8_t mask) { flags_ |= mask; }
    void clearFlags(uint8_t mask) { flags_ &= uint8_t(~mask); }

    double time() const { return time_; }
    // Moves the clock only: fired points stay fired.
    void setTime(double time) { time_ = time; }
    int32_t currentIndex() const { return currentIndex_; }
    VelTimePoint* currentPoint() const { return pointAt(currentIndex_); }
    double timeSinceCurrentPoint() const;
    void rewind();
    // The clock at point i's time (the last point's beyond the end).
    void seekToPoint(uint32_t i);
    uint32_t pointCount() const { return static_cast<uint32_t>(points_.size()); }
    VelTimePoint* pointAt(int32_t i) const;

    void setListener(VelObject* listener) { listener_.set(listener); }
    VelObject* listener() const { return listener_.get(); }
    void setListenerOfAllPoints(VelObject* listener);

    // After the points of equal time. With replace > 0 a point of exactly
    // that time takes the tag and listener instead; with replace < 0 such
    // a point makes the call do nothing.
    void insertPoint(uint32_t tag, VelObject* listener, int32_t replace, double time);
    // A new last point delta after the previous last point's time in
    // single precision.
    void appendPoint(uint32_t tag, double delta);
    // Points of exactly that time, and those after and/or before it.
    void removePoints(int32_t after, int32_t before, double time);
    void removePointsWithTag(uint32_t tag);
    void removePointsWithListener(VelObject* listener);
    void clearPoints();
    // clearPoints, rewind, flags 0 and no listener.
    void clear();
    // The distinct tags in point order.
    std::vector<uint32_t> uniqueTags() const;

    // One point per numeric key, tagged with its first value, at the
    // running key time from startTime. -1 for a null animation.
    int8_t buildFromFrameAnim(VelFrameAnim* anim, VelObject* listener, double startTime);

    cJSON* toJSON(bool withHeader = false) const;
    // 0; -1 null path; -2 no object; -3 cannot open; -4 write failed.
    int8_t saveToFile(const char* path, bool formatted) const;
    // 0, or -4 for a null object. Clears the line (flags too) first.
    int8_t fromJSON(const cJSON* root);
    // 0; -1 null path; -2 unreadable; -3 empty; -4 not JSON.
    int8_t loadFromFile(const char* path);

private:
    // Takes out the points the predicate picks, keeping the fired
    // position on the same point.
    template <typename Pred>
    void removeIf(Pred pred);
    void discard(VelTimePoint* point);
    void notify(VelObject* receiver, VelTimePoint* point);

    double time_ = 0.0;
    int32_t currentIndex_ = -1;
    std::vector<VelTimePoint*> points_;
    VelWeak<VelObject> listener_;
    uint8_t flags_ = 0;
    // While the points reached are announced: the index of the point being
    // announced (-1 once removed or rewound), and the points removed,
    // deleted when the walk ends.
    bool walking_ = false;
    int32_t announced_ = -1;
    std::vector<VelTimePoint*> removed_;
};
