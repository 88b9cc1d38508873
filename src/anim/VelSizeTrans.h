// Size transitions: a 2-D or 3-D size that is its own current value,
// moving from `from` to `to` over a progress whose duration is the length
// of the difference. Every move recomputes each side (fused), whether or
// not its ends differ.
#pragma once

#include <cstdint>

#include "anim/VelProgress.h"
#include "math/VelPoint.h"
#include "math/VelSize.h"

template <typename Size, typename Delta>
class VelSizeTransOf : public Size {
public:
    VelSizeTransOf(const VelSizeTransOf&) = delete;
    VelSizeTransOf& operator=(const VelSizeTransOf&) = delete;

    // Null ends are the zero size.
    void init(const Size* from, const Size* to, uint16_t loops, uint8_t flags);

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
    void setRange(const Size* from, const Size* to);
    void copyFrom(const VelSizeTransOf* source);

    const Size* from() const { return &from_; }
    const Size* to() const { return &to_; }
    const Delta* delta() const { return &delta_; }
    VelProgress* progress() { return &progress_; }
    const VelProgress* progress() const { return &progress_; }
    float duration() const { return progress_.duration(); }
    const void* valuePointer() const { return static_cast<const Size*>(this); }

protected:
    VelSizeTransOf(const Size* from, const Size* to, uint16_t loops, uint8_t flags) { init(from, to, loops, flags); }

private:
    int8_t refreshed(int8_t r)
    {
        if (r >= 1)
            refresh();
        return r;
    }
    void computeDelta();

    Size from_{};
    Size to_{};
    Delta delta_{};
    VelProgress progress_;
};

class VelSize2FTrans : public VelSizeTransOf<VelSize2F, VelPoint2F> {
public:
    VelSize2FTrans() : VelSize2FTrans(nullptr, nullptr, 1, 0) {}
    VelSize2FTrans(const VelSize2F* from, const VelSize2F* to, uint16_t loops, uint8_t flags)
        : VelSizeTransOf(from, to, loops, flags)
    {
    }
};

class VelSize3FTrans : public VelSizeTransOf<VelSize3F, VelPoint3F> {
public:
    VelSize3FTrans() : VelSize3FTrans(nullptr, nullptr, 1, 0) {}
    VelSize3FTrans(const VelSize3F* from, const VelSize3F* to, uint16_t loops, uint8_t flags)
        : VelSizeTransOf(from, to, loops, flags)
    {
    }
};
