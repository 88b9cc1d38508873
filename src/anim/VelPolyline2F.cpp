/*
 * Stores 2-D points alongside the base class's length and angle tables and an optional bounding
 * rectangle. appendPoint extends every present table as each point arrives, growing storage by the
 * growth step when full. translate and scale move only the points, and updateTables recomputes the
 * tables over a changed range. pointAtLocator turns a locator's distance into a point by linear
 * interpolation along the located segment. loadFromFile and saveToFile use the JSON path-file
 * helpers, and the tables are rebuilt after a load.
 */
#include "anim/VelPolyline2F.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/VelPathFile.h"
#include "anim/VelPolylineLocator.h"
#include "io/VelJSON.h"

// A failed reserve leaves the polyline cleared, without points.
VelPolyline2F::VelPolyline2F()
{
    reserve(capacity_);
}

// The base constructor builds tables per flags. reserve then replaces them with both tables and
// allocates the points; bounds come only with flag 4.
VelPolyline2F::VelPolyline2F(uint32_t capacity, uint8_t flags) : VelPolyline(capacity, flags)
{
    if (reserve(capacity) < 0)
        return;
    if (flags & TableBounds) {
        bounds_.reset(new (std::nothrow) VelRectF());
        if (!bounds_)
            clear();
    }
}

VelPolyline2F::~VelPolyline2F() = default;

// Unlike the base init, this leaves growth as it was. An existing rectangle is kept when flag 4 is
// absent.
int32_t VelPolyline2F::init(uint32_t capacity, uint8_t flags)
{
    if (reserve(capacity) < 0)
        return -1;
    if (flags & TableBounds) {
        bounds_.reset(new (std::nothrow) VelRectF());
        if (!bounds_) {
            clear();
            return -2;
        }
    }
    return 0;
}

int32_t VelPolyline2F::numDimensions() const
{
    return 2;
}

int32_t VelPolyline2F::reserve(uint32_t count)
{
    // The base reserve already clears on failure; this clear also drops the points and bounds.
    if (VelPolyline::reserve(count) < 0) {
        clear();
        return -1;
    }
    points_.reset();
    count_ = 0;
    if (count > 0) {
        points_.reset(new (std::nothrow) VelPoint2F[count]);
        if (!points_) {
            clear();
            return -2;
        }
    }
    return 0;
}

int32_t VelPolyline2F::grow()
{
    const uint32_t old = capacity_;
    if (VelPolyline::grow() < 0)
        return -1;
    // The tables have already been regrown by this point, so a failed point allocation makes clear
    // drop them along with the points.
    std::unique_ptr<VelPoint2F[]> points(new (std::nothrow) VelPoint2F[capacity_]);
    if (!points) {
        clear();
        return -2;
    }
    // The whole old capacity is copied, not just the count_ filled points.
    if (points_)
        std::copy(points_.get(), points_.get() + std::min(old, capacity_), points.get());
    points_ = std::move(points);
    return 0;
}

void VelPolyline2F::clear()
{
    VelPolyline::clear();
    points_.reset();
    count_ = 0;
    bounds_.reset();
}

int32_t VelPolyline2F::segmentVector(uint32_t i, VelPoint2F* out) const
{
    // For example, points (1,1) and (4,5) give the vector (3,4) for segment 0.
    if (!points_ || !out || i >= segmentCount())
        return -1;
    out->set(points_[i + 1].x() - points_[i].x(), points_[i + 1].y() - points_[i].y());
    return 0;
}

void VelPolyline2F::setPoint(uint32_t i, const VelPoint2F* p)
{
    if (p)
        setPoint(i, p->x(), p->y());
}

void VelPolyline2F::setPoint(uint32_t i, float x, float y)
{
    if (i < count_)
        points_[i].set(x, y);
}

int8_t VelPolyline2F::appendPoint(const VelPoint2F* p)
{
    return p ? appendPoint(p->x(), p->y()) : -1;
}

int8_t VelPolyline2F::appendPoint(float x, float y)
{
    // A grow with no growth step leaves the array full.
    if (count_ >= capacity_ && (grow() < 0 || count_ >= capacity_))
        return -2;
    points_[count_].set(x, y);
    if (bounds_) {
        // The first point starts the rectangle at its own position with zero size.
        if (count_ == 0)
            bounds_->set(x, y, 0.0f, 0.0f);
        else
            bounds_->extendToInclude(x, y);
    }
    if (count_ == 0) {
        if (lengths_)
            lengths_[0] = 0.0f;
    } else if (lengths_ || angles_) {
        const VelPoint2F v(x - points_[count_ - 1].x(), y - points_[count_ - 1].y());
        // count_ still excludes the new point here, so totalLength reads the previous point's
        // entry; ++count_ must stay last. For example, (0,0) then (3,4) gives lengths_[1] = 0 + 5
        // = 5.
        if (lengths_)
            lengths_[count_] = totalLength() + v.length();
        if (angles_)
            angles_[count_ - 1] = v.angleDegrees();
    }
    ++count_;
    return 0;
}

void VelPolyline2F::translate(const VelPoint2F* offset)
{
    if (!offset)
        return;
    // Bounds, and for scale also lengths and angles, are left stale until updateTables recomputes
    // them.
    for (uint32_t i = 0; i < count_; ++i)
        points_[i].add(*offset);
}

void VelPolyline2F::scale(const VelPoint2F* factors)
{
    if (!factors)
        return;
    for (uint32_t i = 0; i < count_; ++i)
        points_[i].scale(*factors);
}

uint8_t VelPolyline2F::tableFlags() const
{
    return uint8_t((bounds_ ? TableBounds : 0) | (angles_ ? TableAngles : 0) | (lengths_ ? TableLengths : 0));
}

int32_t VelPolyline2F::updateTables(uint8_t which, uint32_t first, uint32_t n)
{
    if (first >= count_ || !points_ || n == 0)
        return -1;
    VelPoint2F v;
    const uint32_t segments = segmentCount();
    if ((which & TableAngles) && angles_ && segments > 0) {
        // Moving points first..first+n-1 changes segments first-1 through first+n-1. The sum is
        // done in 64 bits so it cannot wrap, and the range is clipped to the last segment. For
        // example, with 5 points, first 2 and n 1, segments 1 and 2 are recomputed.
        const uint32_t end = uint32_t(std::min<uint64_t>(uint64_t(first) + n - 1, segments - 1));
        for (uint32_t k = first > 0 ? first - 1 : 0; k <= end; ++k) {
            segmentVector(k, &v);
            angles_[k] = v.angleDegrees();
        }
    }
    if ((which & TableLengths) && lengths_) {
        // lengths_[first+n] is the last entry that depends on the moved points. Later entries
        // shift by the same delta because their own segments are unchanged. For example, with 5
        // points, first 2 and n 1, entries 2 and 3 are recomputed and entry 4 is shifted.
        const uint32_t last = uint32_t(std::min<uint64_t>(uint64_t(first) + n, count_ - 1));
        const float oldEnd = lengths_[last];
        for (uint32_t k = first; k <= last; ++k) {
            if (k == 0) {
                lengths_[0] = 0.0f;
                continue;
            }
            segmentVector(k - 1, &v);
            lengths_[k] = lengths_[k - 1] + v.length();
        }
        const float delta = lengths_[last] - oldEnd;
        for (uint32_t k = last + 1; k < count_; ++k)
            lengths_[k] += delta;
    }
    if ((which & TableBounds) && bounds_) {
        // Rescans every point, whatever first and n are.
        float minX = points_[0].x(), maxX = minX;
        float minY = points_[0].y(), maxY = minY;
        for (uint32_t i = 1; i < count_; ++i) {
            minX = std::min(minX, points_[i].x());
            maxX = std::max(maxX, points_[i].x());
            minY = std::min(minY, points_[i].y());
            maxY = std::max(maxY, points_[i].y());
        }
        bounds_->set(minX, minY, maxX - minX, maxY - minY);
    }
    return 0;
}

int32_t VelPolyline2F::pointAtLocator(const VelPolylineLocator* locator, VelPoint2F* out) const
{
    if (!locator || !out)
        return -1;
    if (count_ == 0)
        return -2;
    const float d = locator->position();
    // Without a lengths table, totalLength is 0, so any non-negative position answers the last
    // point.
    if (d >= totalLength()) {
        *out = points_[count_ - 1];
        return 0;
    }
    if (d == 0.0f) {
        *out = points_[0];
        return 0;
    }
    // The segment index comes from the locator, not from d. A negative local distance means that
    // segment starts beyond d.
    const uint32_t i = locator->segmentIndex();
    const float local = d - segmentStart(i);
    VelPoint2F v;
    if (local < 0.0f || segmentVector(i, &v) < 0)
        return -2;
    // A segment of no length (two equal points, or a locator left behind
    // by a changed polyline) has no direction to go along.
    const float length = segmentLength(i);
    if (length == 0.0f) {
        *out = points_[i];
        return 0;
    }
    // Steps local units along the segment's direction. For example, for (0,0) to (3,4) with length
    // 5, local 2.5 gives (1.5, 2).
    out->set(local * v.x() / length + points_[i].x(), local * v.y() / length + points_[i].y());
    return 0;
}

int32_t VelPolyline2F::loadFromFile(const char* path)
{
    cJSON* root = nullptr;
    const int32_t loaded = jsonLoadFile(path, &root);
    if (loaded < 0)
        return loaded;
    const bool hadBounds = bounds_ != nullptr;
    // clear drops the rectangle, so an empty one is recreated and the appended points rebuild it.
    clear();
    if (hadBounds)
        bounds_.reset(new (std::nothrow) VelRectF());
    if (const char* name = pathFileName(root))
        setName(name);
    if (const cJSON* points = pathFilePoints(root)) {
        // A failed reserve loads no points but still answers 0. Non-object items are skipped and
        // leave unused capacity.
        if (reserve(uint32_t(cJSON_GetArraySize(points))) == 0) {
            const cJSON* item = nullptr;
            cJSON_ArrayForEach(item, points)
            {
                if (!cJSON_IsObject(item))
                    continue;
                VelPoint2F p;
                jsonReadPoint2F(cJSON_GetObjectItemCaseSensitive(item, "point_coords"), &p);
                appendPoint(p.x(), p.y());
            }
        }
    }
    cJSON_Delete(root);
    if (count_ > 0)
        updateTables(tableFlags(), 0, count_);
    return 0;
}

int8_t VelPolyline2F::saveToFile(const char* path, bool formatted) const
{
    if (!path)
        return -1;
    cJSON* points = nullptr;
    cJSON* root = pathFileCreate("polyline", numDimensions(), name(), &points);
    // A failed point write deletes the root and sets it null, which ends the loop; pathFileWrite
    // then receives null.
    for (uint32_t i = 0; root && i < count_; ++i) {
        const float coords[2] = {points_[i].x(), points_[i].y()};
        if (!pathFileAddCoords(pathFileAppendPoint(points), "point_coords", coords, 2)) {
            cJSON_Delete(root);
            root = nullptr;
        }
    }
    return int8_t(pathFileWrite(root, path, formatted));
}
