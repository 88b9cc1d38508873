/*
 * Implements the one-float and the templated colour transitions. Each keeps its two ends and a
 * VelProgress. The progress duration is the largest gap between the ends. The blended value is
 * written into the object itself only when a progress call reports a result of 1 or more. The
 * template caches to - from in delta_ through computeDelta; init, stopHere, setRange and
 * restartFrom rerun it before they reset the duration from distance(). The explicit instantiations
 * at the end supply these member bodies for the three colour types.
 */
#include "anim/VelColorTrans.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

// The base starts at from, and init writes from again after it sets up the progress.
VelColor1FTrans::VelColor1FTrans(uint16_t loops, uint8_t flags, float from, float to) : VelColor1F(from)
{
    init(loops, flags, from, to);
}

void VelColor1FTrans::init(uint16_t loops, uint8_t flags, float from, float to)
{
    from_ = from;
    to_ = to;
    // The duration is the distance between the ends: from 0.2 to 0.8 gives 0.6, and equal ends
    // give 0.
    progress_.init(loops, flags, std::fabs(to - from));
    setValue(from);
}

float VelColor1FTrans::blend() const
{
    const float diff = to_ - from_;
    // Computes from + diff x fraction in one fused step: from 0.2, to 0.8 and fraction 0.5 give
    // 0.6 x 0.5 + 0.2 = 0.5.
    return std::fma(diff, progress_.fraction(), from_);
}

int8_t VelColor1FTrans::update(float dt)
{
    const int8_t r = progress_.update(dt);
    // A result below 1 leaves the value untouched.
    if (r >= 1)
        refresh();
    return r;
}

int8_t VelColor1FTrans::step(float delta)
{
    const int8_t r = progress_.step(delta);
    if (r >= 1)
        refresh();
    return r;
}

int8_t VelColor1FTrans::setPosition(float position)
{
    const int8_t r = progress_.setPosition(position);
    if (r >= 1)
        refresh();
    return r;
}

int8_t VelColor1FTrans::setFraction(float f)
{
    const int8_t r = progress_.setFraction(f);
    if (r >= 1)
        refresh();
    return r;
}

float VelColor1FTrans::refresh()
{
    // With equal ends this returns to_ without writing the value, so the stored value stays what
    // it was.
    if (from_ == to_)
        return to_;
    setValue(blend());
    return value();
}

void VelColor1FTrans::reset()
{
    progress_.reset();
    setValue(from_);
}

void VelColor1FTrans::toEnd()
{
    progress_.toEnd();
    setValue(to_);
}

void VelColor1FTrans::finish()
{
    progress_.finish();
    setValue(to_);
}

void VelColor1FTrans::stopHere()
{
    progress_.stopHere();
    // from_ is kept, so delta() now spans only the distance already covered; the progress duration
    // is not recomputed here.
    to_ = value();
}

void VelColor1FTrans::setRange(float from, float to)
{
    to_ = to;
    from_ = from;
    // The fraction is read before the duration changes and written back after, so the value keeps
    // the same share of the new range: fraction 0.25 with new ends 0 and 2 gives 0.5.
    const float f = progress_.fraction();
    progress_.setDuration(std::fabs(to - from));
    progress_.setFraction(f);
    // Equal new ends put the value on them (it used to stay at the old start).
    setValue(blend());
}

void VelColor1FTrans::copyFrom(const VelColor1FTrans* source)
{
    // A null source leaves this transition unchanged.
    if (!source)
        return;
    setValue(source->value());
    from_ = source->from_;
    to_ = source->to_;
    progress_.copyFrom(&source->progress_);
}

template <typename Color>
VelColorTransOf<Color>::VelColorTransOf(const Color* from, const Color* to, uint16_t loops, uint8_t flags)
    : Color(from ? *from : Color())
{
    init(from, to, loops, flags);
}

template <typename Color>
void VelColorTransOf<Color>::init(const Color* from, const Color* to, uint16_t loops, uint8_t flags)
{
    // Null ends become default-constructed colours.
    from_ = from ? *from : Color();
    to_ = to ? *to : Color();
    // Only the multi-colour delta is cleared first. computeDelta writes sub-colour deltas only at
    // indexes that both ends hold, so entries left from an earlier init would otherwise stay.
    if constexpr (std::is_same_v<Color, VelColorMulti4F>)
        delta_ = Color();
    computeDelta();
    progress_.init(loops, flags, distance());
    Color::set(&from_);
}

template <typename Color>
void VelColorTransOf<Color>::computeDelta()
{
    if constexpr (std::is_same_v<Color, VelColorMulti4F>) {
        // Sub-colour deltas cover the first min(count) indexes: ends with 3 and 2 sub-colours get
        // deltas at 0 and 1 only.
        const uint8_t n = std::min(from_.colorCount(), to_.colorCount());
        for (uint8_t i = 0; i < n; ++i) {
            const VelColor4F* f = from_.colorAt(i);
            const VelColor4F* t = to_.colorAt(i);
            if (f && t)
                delta_.setColorAt(i, t->red() - f->red(), t->green() - f->green(), t->blue() - f->blue(),
                                  t->alpha() - f->alpha());
        }
    }
    float d[4] = {};
    // The own components follow for every colour type, and kCount picks setRGB or setRGBA.
    for (int i = 0; i < Color::kCount; ++i)
        d[i] = to_.component(i) - from_.component(i);
    if constexpr (Color::kCount == 3)
        delta_.setRGB(d[0], d[1], d[2]);
    else
        delta_.setRGBA(d[0], d[1], d[2], d[3]);
}

template <typename Color>
float VelColorTransOf<Color>::distance() const
{
    // For the multi-colour, the distance is the larger of the own colour's largest absolute delta
    // component (called through VelColor4F) and the sub-colours' largest: 0.5 and 0.2 give 0.5.
    if constexpr (std::is_same_v<Color, VelColorMulti4F>)
        return std::max(delta_.VelColor4F::maxAbsComponent(), delta_.maxAbsComponentOfColors());
    else
        return delta_.maxAbsComponent();
}

namespace {

// Each component of value whose ends differ becomes from + delta x fraction.
template <typename C>
void blendComponents(C* value, const C* from, const C* to, const C* delta, float fraction)
{
    // Starting from the current components means a component with equal ends is written back
    // unchanged.
    float c[4] = {};
    for (int i = 0; i < C::kCount; ++i) {
        c[i] = value->component(i);
        if (from->component(i) != to->component(i))
            c[i] = std::fma(delta->component(i), fraction, from->component(i));
    }
    if constexpr (C::kCount == 3)
        value->setRGB(c[0], c[1], c[2]);
    else
        value->setRGBA(c[0], c[1], c[2], c[3]);
}

}  // namespace

template <typename Color>
void VelColorTransOf<Color>::refresh()
{
    const float fraction = progress_.fraction();
    if constexpr (std::is_same_v<Color, VelColorMulti4F>) {
        // Counts the larger set. k = -1 is passed as index 255 before sub-colours 0..n-1, and any
        // index where one of the four lookups is null is skipped.
        const int n = std::max(from_.colorCount(), to_.colorCount());
        for (int k = -1; k < n; ++k) {
            const auto index = static_cast<uint8_t>(k < 0 ? 255 : k);
            const VelColor4F* f = from_.colorAt(index);
            const VelColor4F* t = to_.colorAt(index);
            const VelColor4F* d = delta_.colorAt(index);
            VelColor4F* v = this->colorAt(index);
            if (f && t && d && v)
                blendComponents(v, f, t, d, fraction);
        }
    } else {
        blendComponents<Color>(this, &from_, &to_, &delta_, fraction);
    }
}

template <typename Color>
void VelColorTransOf<Color>::reset()
{
    progress_.reset();
    Color::set(&from_);
}

template <typename Color>
void VelColorTransOf<Color>::toEnd()
{
    progress_.toEnd();
    Color::set(&to_);
}

template <typename Color>
void VelColorTransOf<Color>::finish()
{
    progress_.finish();
    Color::set(&to_);
}

template <typename Color>
void VelColorTransOf<Color>::stopHere()
{
    progress_.stopHere();
    // The current value becomes to_. The delta is recomputed, but the progress duration stays as
    // it was.
    to_.set(static_cast<const Color*>(this));
    computeDelta();
}

template <typename Color>
void VelColorTransOf<Color>::setRange(const Color* from, const Color* to)
{
    from_.set(from ? from : static_cast<const Color*>(this));
    if (to)
        to_.set(to);
    computeDelta();
    // Keeps the fraction in the same order as the one-float setRange; refresh then moves the value
    // onto the new range.
    const float f = progress_.fraction();
    progress_.setDuration(distance());
    progress_.setFraction(f);
    refresh();
}

template <typename Color>
void VelColorTransOf<Color>::restartFrom(const float* from, const float* to, bool jump)
{
    // A null array copies the current value into that end. Four-component colours pass a third
    // argument of false.
    const auto setEnd = [this](Color* end, const float* values) {
        if (!values)
            end->set(static_cast<const Color*>(this));
        else if constexpr (Color::kCount == 3)
            end->setFromFloats(values, 3);
        else
            end->setFromFloats(values, 4, false);
    };
    setEnd(&from_, from);
    // Without jump, a null to leaves to_ alone. With jump, a null v sets both ends to the current
    // value.
    if (to || jump)
        setEnd(&to_, to);
    computeDelta();
    // Equal ends, as after jumpTo, give a distance and so a duration of 0.
    progress_.setDuration(distance());
    progress_.setLoopCounter(0);
    progress_.setPosition(0.0f);
    Color::set(&from_);
}

template <typename Color>
void VelColorTransOf<Color>::copyFrom(const VelColorTransOf* source)
{
    if (!source)
        return;
    // Copies the value, ends, cached delta and progress, so no computeDelta is needed afterwards.
    Color::set(static_cast<const Color*>(source));
    from_.set(&source->from_);
    to_.set(&source->to_);
    delta_.set(&source->delta_);
    progress_.copyFrom(&source->progress_);
}

// Explicit instantiation supplies the member bodies defined in this file for the three colour
// types.
template class VelColorTransOf<VelColor3F>;
template class VelColorTransOf<VelColor4F>;
template class VelColorTransOf<VelColorMulti4F>;
