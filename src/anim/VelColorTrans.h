// Colour transitions: a colour that is its own current value, moving from
// `from` to `to` over a progress whose duration is the distance between
// the ends (the largest component difference). Whenever the progress
// moves, each component whose ends differ becomes from + delta x fraction
// (fused); a component with equal ends keeps whatever it holds.
#pragma once

#include <cstdint>

#include "anim/VelProgress.h"
#include "math/VelColor4F.h"
#include "math/VelColorFloat.h"
#include "math/VelColorMulti.h"

class VelColor1FTrans : public VelColor1F {
public:
    VelColor1FTrans() : VelColor1FTrans(1, 0, 0.0f, 0.0f) {}
    VelColor1FTrans(uint16_t loops, uint8_t flags, float from, float to);
    VelColor1FTrans(const VelColor1FTrans&) = delete;
    VelColor1FTrans& operator=(const VelColor1FTrans&) = delete;

    void init(uint16_t loops, uint8_t flags, float from, float to);

    // The progress operation; the value follows when it reports a move.
    int8_t update(float dt);
    int8_t step(float delta);
    int8_t setPosition(float position);
    int8_t setFraction(float f);
    // The new value, or `to` when the ends are equal.
    float refresh();
    void reset();
    void toEnd();
    void finish();
    // The current value becomes the end.
    void stopHere();
    // New ends under the same fraction; the value follows them.
    void setRange(float from, float to);
    void copyFrom(const VelColor1FTrans* source);

    float from() const { return from_; }
    float to() const { return to_; }
    float delta() const { return to_ - from_; }
    VelProgress* progress() { return &progress_; }
    const VelProgress* progress() const { return &progress_; }
    float duration() const { return progress_.duration(); }
    // The one float the updaters deliver.
    const void* valuePointer() const { return &c_[0]; }

private:
    void setValue(float v) { c_[0] = v; }
    float blend() const;

    float from_ = 0.0f;
    float to_ = 0.0f;
    VelProgress progress_;
};

// The shared body of the colour-object transitions.
template <typename Color>
class VelColorTransOf : public Color {
public:
    VelColorTransOf(const VelColorTransOf&) = delete;
    VelColorTransOf& operator=(const VelColorTransOf&) = delete;

    // Null ends are white.
    void init(const Color* from, const Color* to, uint16_t loops, uint8_t flags);

    int8_t update(float dt) { return refreshed(progress_.update(dt)); }
    int8_t step(float delta) { return refreshed(progress_.step(delta)); }
    int8_t setPosition(float position) { return refreshed(progress_.setPosition(position)); }
    int8_t setFraction(float f) { return refreshed(progress_.setFraction(f)); }
    void refresh();
    void reset();
    void toEnd();
    void finish();
    void stopHere();
    // A null from starts at the current value; a null to keeps the end.
    void setRange(const Color* from, const Color* to);
    void copyFrom(const VelColorTransOf* source);

    const Color* from() const { return &from_; }
    const Color* to() const { return &to_; }
    const Color* delta() const { return &delta_; }
    VelProgress* progress() { return &progress_; }
    const VelProgress* progress() const { return &progress_; }
    float duration() const { return progress_.duration(); }
    // The transition itself, as its colour.
    const void* valuePointer() const { return static_cast<const Color*>(this); }

protected:
    VelColorTransOf(const Color* from, const Color* to, uint16_t loops, uint8_t flags);
    // from_ (null: the current value) and to_ (null: kept, or the current
    // value for a jump) from floats, then a restart at position 0 with the
    // loop counter cleared.
    void restartFrom(const float* from, const float* to, bool jump);

private:
    int8_t refreshed(int8_t r)
    {
        if (r >= 1)
            refresh();
        return r;
    }
    void computeDelta();
    float distance() const;

    Color from_;
    Color to_;
    Color delta_;
    VelProgress progress_;
};

class VelColor3FTrans : public VelColorTransOf<VelColor3F> {
public:
    VelColor3FTrans() : VelColor3FTrans(nullptr, nullptr, 1, 0) {}
    VelColor3FTrans(const VelColor3F* from, const VelColor3F* to, uint16_t loops, uint8_t flags)
        : VelColorTransOf(from, to, loops, flags)
    {
    }

    // Three floats per end; a null from is the current value, a null to
    // keeps the end.
    void restart(const float* from, const float* to) { restartFrom(from, to, false); }
    // Both ends at v (null: the current value): finishes at the next update.
    void jumpTo(const float* v) { restartFrom(v, v, true); }
};

class VelColor4FTrans : public VelColorTransOf<VelColor4F> {
public:
    VelColor4FTrans() : VelColor4FTrans(nullptr, nullptr, 1, 0) {}
    VelColor4FTrans(const VelColor4F* from, const VelColor4F* to, uint16_t loops, uint8_t flags)
        : VelColorTransOf(from, to, loops, flags)
    {
    }

    // Four floats per end, as for the three-component colour.
    void restart(const float* from, const float* to) { restartFrom(from, to, false); }
    void jumpTo(const float* v) { restartFrom(v, v, true); }
};

// The own colour and every sub-colour both ends hold move together; the
// distance counts the own colour too, so a fade of the own colour alone
// takes the seconds asked for.
class VelColorMulti4FTrans : public VelColorTransOf<VelColorMulti4F> {
public:
    VelColorMulti4FTrans() : VelColorMulti4FTrans(nullptr, nullptr, 1, 0) {}
    VelColorMulti4FTrans(const VelColorMulti4F* from, const VelColorMulti4F* to, uint16_t loops, uint8_t flags)
        : VelColorTransOf(from, to, loops, flags)
    {
    }
};
