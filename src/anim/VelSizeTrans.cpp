/*
 * Moves a size from one end to the other over its progress. init and setRange derive the per-side
 * difference and make its length the duration. refresh writes from plus fraction times difference
 * into each side, and the end operations write an end outright.
 */
#include "anim/VelSizeTrans.h"

#include <cmath>
#include <type_traits>

template <typename Size, typename Delta>
void VelSizeTransOf<Size, Delta>::init(const Size* from, const Size* to, uint16_t loops, uint8_t flags)
{
    from_ = from ? *from : Size{};
    to_ = to ? *to : Size{};
    // The difference must exist before the progress is set up, because the progress duration is
    // its length.
    computeDelta();
    progress_.init(loops, flags, delta_.length());
    this->set(from_);
}

template <typename Size, typename Delta>
void VelSizeTransOf<Size, Delta>::computeDelta()
{
    if constexpr (std::is_same_v<Size, VelSize2F>)
        delta_ = Delta(to_.width() - from_.width(), to_.height() - from_.height());
    else
        delta_ = Delta(to_.width() - from_.width(), to_.height() - from_.height(), to_.depth() - from_.depth());
}

template <typename Size, typename Delta>
void VelSizeTransOf<Size, Delta>::refresh()
{
    const float f = progress_.fraction();
    this->setWidth(std::fma(f, delta_.x(), from_.width()));
    // Going from 10 by 10 to 13 by 14 at fraction 0.5 gives 11.5 by 12.
    this->setHeight(std::fma(f, delta_.y(), from_.height()));
    if constexpr (std::is_same_v<Size, VelSize3F>)
        this->setDepth(std::fma(f, delta_.z(), from_.depth()));
}

template <typename Size, typename Delta>
void VelSizeTransOf<Size, Delta>::reset()
{
    progress_.reset();
    this->set(from_);
}

template <typename Size, typename Delta>
void VelSizeTransOf<Size, Delta>::toEnd()
{
    progress_.toEnd();
    this->set(to_);
}

template <typename Size, typename Delta>
void VelSizeTransOf<Size, Delta>::finish()
{
    progress_.finish();
    this->set(to_);
}

template <typename Size, typename Delta>
void VelSizeTransOf<Size, Delta>::stopHere()
{
    progress_.stopHere();
    // The progress duration became the position, while the new difference is measured from the
    // unchanged from.
    to_ = *this;
    computeDelta();
}

template <typename Size, typename Delta>
void VelSizeTransOf<Size, Delta>::setRange(const Size* from, const Size* to)
{
    from_ = from ? *from : static_cast<const Size&>(*this);
    if (to)
        to_ = *to;
    computeDelta();
    // The fraction survives the new duration, so the value moves to the same share of the new
    // range.
    const float f = progress_.fraction();
    progress_.setDuration(delta_.length());
    progress_.setFraction(f);
    refresh();
}

template <typename Size, typename Delta>
void VelSizeTransOf<Size, Delta>::copyFrom(const VelSizeTransOf* source)
{
    if (!source)
        return;
    this->set(static_cast<const Size&>(*source));
    from_ = source->from_;
    to_ = source->to_;
    delta_ = source->delta_;
    progress_.copyFrom(&source->progress_);
}

// Only these two pairs are compiled, so the template works with no other sizes.
template class VelSizeTransOf<VelSize2F, VelPoint2F>;
template class VelSizeTransOf<VelSize3F, VelPoint3F>;
