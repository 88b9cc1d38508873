/*
 * Implements the straight-line transitions. init stores the ends and sets the duration to the
 * distance between them. Each progress move that reports 1 or more calls refresh, which recomputes
 * the value from the fraction. The template body serves both the 2-D and 3-D points and keeps
 * delta_ cached from the ends, so every change to an end is followed by computeDelta before delta_
 * is used. valueAt and valueAfter work on a throwaway copy of the progress.
 */
#include "anim/VelPointTrans.h"

#include <cmath>
#include <type_traits>

void VelPoint1FTrans::init(uint16_t loops, uint8_t flags, float from, float to)
{
    from_ = from;
    to_ = to;
    // The duration is the absolute distance, so a range from 5 to 2 lasts 3, and equal ends give
    // 0.
    progress_.init(loops, flags, std::fabs(to - from));
    value_ = from;
}

void VelPoint1FTrans::refresh()
{
    const float diff = to_ - from_;
    // Example: from 2, to 6 and fraction 0.25 give 4 x 0.25 + 2 = 3.
    value_ = std::fma(diff, progress_.fraction(), from_);
}

void VelPoint1FTrans::reset()
{
    progress_.reset();
    value_ = from_;
}

void VelPoint1FTrans::toEnd()
{
    progress_.toEnd();
    value_ = to_;
}

void VelPoint1FTrans::finish()
{
    progress_.finish();
    value_ = to_;
}

void VelPoint1FTrans::stopHere()
{
    progress_.stopHere();
    // The current value becomes the end; the duration is not recomputed here.
    to_ = value_;
}

void VelPoint1FTrans::setRange(float from, float to)
{
    from_ = from;
    to_ = to;
    // The fraction is read before the duration changes and put back after, so the value keeps its
    // relative place. For example, halfway from 0 to 10 becomes halfway from 0 to 4, which is 2.
    const float f = progress_.fraction();
    progress_.setDuration(std::fabs(to - from));
    progress_.setFraction(f);
    refresh();
}

void VelPoint1FTrans::copyFrom(const VelPoint1FTrans* source)
{
    if (!source)
        return;
    value_ = source->value_;
    from_ = source->from_;
    to_ = source->to_;
    progress_.copyFrom(&source->progress_);
}

template <typename Point>
void VelPointTransOf<Point>::init(const Point* from, const Point* to, uint16_t loops, uint8_t flags)
{
    from_ = from ? *from : Point{};
    to_ = to ? *to : Point{};
    computeDelta();
    // delta_ is computed first, because its length becomes the duration.
    progress_.init(loops, flags, delta_.length());
    this->set(from_);
}

template <typename Point>
Point VelPointTransOf<Point>::at(float fraction) const
{
    const float x = std::fma(fraction, delta_.x(), from_.x());
    const float y = std::fma(fraction, delta_.y(), from_.y());
    // The branch is chosen at compile time: a 2-D point takes x and y only, and a 3-D point adds z
    // the same way.
    if constexpr (std::is_same_v<Point, VelPoint2F>)
        return Point(x, y);
    else
        return Point(x, y, std::fma(fraction, delta_.z(), from_.z()));
}

template <typename Point>
void VelPointTransOf<Point>::reset()
{
    progress_.reset();
    this->set(from_);
}

template <typename Point>
void VelPointTransOf<Point>::toEnd()
{
    progress_.toEnd();
    this->set(to_);
}

template <typename Point>
void VelPointTransOf<Point>::finish()
{
    progress_.finish();
    this->set(to_);
}

template <typename Point>
void VelPointTransOf<Point>::stopHere()
{
    progress_.stopHere();
    // delta_ must follow the new end, but the duration is left as it was.
    to_ = *this;
    computeDelta();
}

template <typename Point>
void VelPointTransOf<Point>::setRange(const Point* from, const Point* to)
{
    from_ = from ? *from : static_cast<const Point&>(*this);
    if (to)
        to_ = *to;
    computeDelta();
    const float f = progress_.fraction();
    progress_.setDuration(delta_.length());
    progress_.setFraction(f);
    refresh();
}

template <typename Point>
void VelPointTransOf<Point>::restartFrom(const float* from, const float* to, bool jump)
{
    const Point current = *this;
    const auto setEnd = [&current](Point* end, const float* values) {
        if (values)
            end->setFromArray(values);
        else
            *end = current;
    };
    setEnd(&from_, from);
    // Without a to and without a jump, the old end is kept. A jump with a null to takes the
    // current value.
    if (to || jump)
        setEnd(&to_, to);
    computeDelta();
    progress_.setDuration(delta_.length());
    // Loop counter and position go back to 0, so the transition restarts instead of keeping its
    // fraction as setRange does.
    progress_.setLoopCounter(0);
    progress_.setPosition(0.0f);
    // progress_.setPosition does not move the point, so the value is set to from_ here.
    this->set(from_);
}

template <typename Point>
void VelPointTransOf<Point>::copyFrom(const VelPointTransOf* source)
{
    if (!source)
        return;
    // The value is copied too, so this object shows the source's point without a refresh.
    this->set(static_cast<const Point&>(*source));
    from_ = source->from_;
    to_ = source->to_;
    delta_ = source->delta_;
    progress_.copyFrom(&source->progress_);
}

template <typename Point>
Point VelPointTransOf<Point>::valueAt(float position) const
{
    VelProgress copy(progress_);
    copy.setPosition(position);
    return at(copy.fraction());
}

template <typename Point>
Point VelPointTransOf<Point>::valueAfter(float dt) const
{
    VelProgress copy(progress_);
    copy.update(dt);
    return at(copy.fraction());
}

// The template body lives in this file, so only these two point types link.
template class VelPointTransOf<VelPoint2F>;
template class VelPointTransOf<VelPoint3F>;
