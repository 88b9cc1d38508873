#include "math/VelLine.h"

#include <cmath>

namespace {

// A vertical line stands in with a steep slope rather than an infinite one.
float slope(const VelLine2F& line)
{
    const float dx = line.endX() - line.startX();
    return dx == 0.0f ? 1e10f : (line.endY() - line.startY()) / dx;
}

}  // namespace

float VelLine2F::deltaX() const { return std::fabs(end_.x() - start_.x()); }
float VelLine2F::deltaY() const { return std::fabs(end_.y() - start_.y()); }
float VelLine2F::length() const { return std::hypot(end_.x() - start_.x(), end_.y() - start_.y()); }

bool VelLine2F::intersection(const VelLine2F* other, VelPoint2F* out) const
{
    if (!other || !out)
        return false;
    const float m1 = slope(*this);
    const float m2 = slope(*other);
    const float b1 = startY() - m1 * startX();
    const float b2 = other->startY() - m2 * other->startX();
    const float denominator = m2 - m1;
    // Parallel lines would write infinite or NaN coordinates.
    if (denominator == 0.0f)
        return false;
    out->set((b1 - b2) / denominator, (m2 * b1 - m1 * b2) / denominator);
    return true;
}
