// Point transitions: one float, a 2-D or a 3-D point moving in a straight
// line from `from` to `to` over a progress whose duration is the distance
// between the ends. Every move recomputes each component as
// from + delta x fraction (fused). The 2-D and 3-D transitions are their
// own current value and can answer a future value without moving.
#pragma once

#include <cstdint>

#include "anim/VelProgress.h"
#include "math/VelPoint.h"

class VelPoint1FTrans {
public:
    VelPoint1FTrans() : VelPoint1FTrans(1, 0, 0.0f, 0.0f) {}
    VelPoint1FTrans(uint16_t loops, uint8_t flags, float from, float to) { init(loops, flags, from, to); }
    VelPoint1FTrans(const VelPoint1FTrans&) = delete;
    VelPoint1FTrans& operator=(const VelPoint1FTrans&) = delete;

    void init(uint16_t loops, uint8_t flags, float from, float to);

    int8_t update(float dt) { return refreshed(progress_.update(dt)); }
    int8_t step(float delta) { return refreshed(progress_.step(delta)); }
    int8_t setPosition(float position) { return refreshed(progress_.setPosition(position)); }
    int8_t setFraction(float f) { return refreshed(progress_.setFraction(f)); }
    void refresh();
    void reset();
    void toEnd();
    void finish();
    void stopHere();
    // New ends under the same fraction; the value follows them.
    void setRange(float from, float to);
    void copyFrom(const VelPoint1FTrans* source);

    float value() const { return value_; }
    float from() const { return from_; }
    float to() const { return to_; }
    float delta() const { return to_ - from_; }
    VelProgress* progress() { return &progress_; }
    const VelProgress* progress() const { return &progress_; }
    float duration() const { return progress_.duration(); }
    const void* valuePointer() const { return &value_; }

private:
    int8_t refreshed(int8_t r)
    {
        if (r >= 1)
            refresh();
        return r;
    }

    float value_ = 0.0f;
    float from_ = 0.0f;
    float to_ = 0.0f;
    VelProgress progress_;
};

// The shared body of the 2-D and 3-D point transitions.
template <typename Point>
class VelPointTransOf : public Point {
public:
    VelPointTransOf(const VelPointTransOf&) = delete;
    VelPointTransOf& operator=(const VelPointTransOf&) = delete;

    // Null ends are the zero point.
    void init(const Point* from, const Point* to, uint16_t loops, uint8_t flags);

    int8_t update(float dt) { return refreshed(progress_.update(dt)); }
    int8_t step(float delta) { return refreshed(progress_.step(delta)); }
    int8_t setPosition(float position) { return refreshed(progress_.setPosition(position)); }
    int8_t setFraction(float f) { return refreshed(progress_.setFraction(f)); }
    void refresh() { this->set(at(progress_.fraction())); }
    void reset();
    void toEnd();
    void finish();
    void stopHere();
    // A null from starts at the current value; a null to keeps the end.
    void setRange(const Point* from, const Point* to);
    void copyFrom(const VelPointTransOf* source);

    // The value at a position, or after a time step, of a copy of the
    // progress; nothing here changes.
    Point valueAt(float position) const;
    Point valueAfter(float dt) const;

    const Point* from() const { return &from_; }
    const Point* to() const { return &to_; }
    const Point* delta() const { return &delta_; }
    VelProgress* progress() { return &progress_; }
    const VelProgress* progress() const { return &progress_; }
    float duration() const { return progress_.duration(); }
    const void* valuePointer() const { return static_cast<const Point*>(this); }

protected:
    VelPointTransOf(const Point* from, const Point* to, uint16_t loops, uint8_t flags)
    {
        init(from, to, loops, flags);
    }
    // from_ (null: the current value) and to_ (null: kept, or the current
    // value for a jump) from arrays, then a restart at position 0.
    void restartFrom(const float* from, const float* to, bool jump);

private:
    int8_t refreshed(int8_t r)
    {
        if (r >= 1)
            refresh();
        return r;
    }
    Point at(float fraction) const;
    void computeDelta() { delta_.setDifference(&from_, &to_); }

    Point from_{};
    Point to_{};
    Point delta_{};
    VelProgress progress_;
};

class VelPoint2FTrans : public VelPointTransOf<VelPoint2F> {
public:
    VelPoint2FTrans() : VelPoint2FTrans(nullptr, nullptr, 1, 0) {}
    VelPoint2FTrans(const VelPoint2F* from, const VelPoint2F* to) : VelPoint2FTrans(from, to, 1, 0) {}
    VelPoint2FTrans(const VelPoint2F* from, const VelPoint2F* to, uint16_t loops, uint8_t flags)
        : VelPointTransOf(from, to, loops, flags)
    {
    }
};

class VelPoint3FTrans : public VelPointTransOf<VelPoint3F> {
public:
    VelPoint3FTrans() : VelPoint3FTrans(nullptr, nullptr, 1, 0) {}
    VelPoint3FTrans(const VelPoint3F* from, const VelPoint3F* to, uint16_t loops, uint8_t flags)
        : VelPointTransOf(from, to, loops, flags)
    {
    }

    // Three floats per end; a null from is the current value, a null to
    // keeps the end.
    void restart(const float* from, const float* to) { restartFrom(from, to, false); }
    // Both ends at v (null: the current value): finishes at the next update.
    void jumpTo(const float* v) { restartFrom(v, v, true); }
    // The name the scene code uses.
    void setPath(const VelPoint3F* from, const VelPoint3F* to) { setRange(from, to); }
};
