/*
 * Out-of-line size helpers: diagonal length, floor- and round-tolerant equality, heap copies,
 * aspect-keeping fit, clamping, and text for the 16-bit size. The pointer comparisons return false
 * for null and otherwise defer to the reference forms.
 */
#include "math/VelSize.h"

#include <cmath>
#include <cstdio>
#include <new>

float VelSize2F::diagonal() const { return std::hypot(width(), height()); }

bool VelSize2F::equalsFloored(const VelSize2F* other) const
{
    return other && equalsFloored(*other);
}

bool VelSize2F::equalsFloored(const VelSize2F& o) const
{
    return std::floor(width()) == std::floor(o.width()) &&
           std::floor(height()) == std::floor(o.height());
}

bool VelSize2F::equalsRounded(const VelSize2F* other) const
{
    return other && equalsRounded(*other);
}

bool VelSize2F::equalsRounded(const VelSize2F& o) const
{
    return std::round(width()) == std::round(o.width()) &&
           std::round(height()) == std::round(o.height());
}

VelSize2F* VelSize2F::clone() const { return new (std::nothrow) VelSize2F(*this); }

void VelSize2F::scaleToFit(const VelSize2F& bounds)
{
    if (equals(bounds))
        return;
    // The smaller ratio is the one that fits both sides. For example, 200x100 into 100x100 gives
    // fx 0.5, fy 1 and a factor of 0.5, for a result of 100x50.
    const float fx = bounds.width() / width();
    const float fy = bounds.height() / height();
    const float factor = fx < fy ? fx : fy;
    // A size with no extent has no aspect to keep: scaling it by an
    // infinite factor would turn its sides into NaN.
    if (std::isfinite(factor))
        scale(factor);
}

void VelSize2F::clampTo(float minWidth, float minHeight, float maxWidth, float maxHeight)
{
    // Min is tested first, so a side below min takes min even when min exceeds max.
    if (width() < minWidth)
        setWidth(minWidth);
    else if (width() > maxWidth)
        setWidth(maxWidth);
    if (height() < minHeight)
        setHeight(minHeight);
    else if (height() > maxHeight)
        setHeight(maxHeight);
}

std::string VelSize2US::toString(const char* separator) const
{
    char text[32];
    // %d receives each uint16_t promoted to int. 32 bytes hold two five-digit numbers and a short
    // separator; snprintf truncates anything longer.
    std::snprintf(text, sizeof text, "%d%s%d", width(), separator ? separator : "", height());
    return text;
}
