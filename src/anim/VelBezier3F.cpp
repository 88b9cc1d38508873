/*
 * Keeps a 3-D cubic Bezier path: a node array parallel to the base length table, both sized by
 * capacity_ and rebuilt together by reserve, grow and clear. Nodes enter through appendNodeCopy,
 * which grows the arrays when they are full. updateLengths fills the table by summing chords of
 * each segment, and evaluateAtLocator uses that table to turn a distance along the path into a
 * segment parameter.
 */
#include "anim/VelBezier3F.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/VelBezierLocator.h"
#include "anim/VelCubicBezier.h"
#include "anim/VelPathFile.h"
#include "io/VelJSON.h"

namespace {

constexpr uint32_t kDefaultCapacity = 200;
// Chords per segment when the length table is rebuilt.
constexpr uint32_t kMeasureSteps = 32;

float distance(const float* a, const float* b)
{
    const float dx = b[0] - a[0];
    const float dy = b[1] - a[1];
    const float dz = b[2] - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// A failed reserve leaves the path cleared, without nodes.
VelBezier3F::VelBezier3F() : VelBezier(kDefaultCapacity)
{
    reserve(kDefaultCapacity);
}

// A capacity of 0 or 1 leaves growth at 0 from the base constructor, so this path cannot grow past
// what reserve gives it.
VelBezier3F::VelBezier3F(uint32_t capacity) : VelBezier(capacity)
{
    reserve(capacity);
}

VelBezier3F::~VelBezier3F() = default;

int8_t VelBezier3F::init(uint32_t capacity)
{
    return reserve(capacity) < 0 ? -1 : 0;
}

int32_t VelBezier3F::numDimensions() const
{
    return 3;
}

int32_t VelBezier3F::reserve(uint32_t count)
{
    if (VelBezier::reserve(count) < 0) {
        clear();
        return -1;
    }
    // Reserving empties the path: count_ returns to 0 and the node array is replaced, zeroed, at
    // the new capacity.
    nodes_.reset();
    count_ = 0;
    if (count > 0) {
        nodes_.reset(new (std::nothrow) VelBezierNode3F[count]());
        if (!nodes_) {
            clear();
            return -2;
        }
    }
    return 0;
}

int32_t VelBezier3F::grow()
{
    // The old capacity bounds the copy, because the base grow has already raised capacity_.
    const uint32_t old = capacity_;
    // A base failure has already run the virtual clear, so the nodes are gone as well.
    if (VelBezier::grow() < 0)
        return -1;
    std::unique_ptr<VelBezierNode3F[]> nodes(new (std::nothrow) VelBezierNode3F[capacity_]());
    if (!nodes) {
        clear();
        return -2;
    }
    if (nodes_)
        std::copy(nodes_.get(), nodes_.get() + std::min(old, capacity_), nodes.get());
    nodes_ = std::move(nodes);
    return 0;
}

void VelBezier3F::clear()
{
    VelBezier::clear();
    nodes_.reset();
    count_ = 0;
}

void VelBezier3F::setNode(uint32_t i, const VelPoint3F* point, const VelPoint3F* control1,
                          const VelPoint3F* control2)
{
    VelBezierNode3F* n = node(i);
    if (!n)
        return;
    n->point.set(point);
    n->control1.set(control1);
    n->control2.set(control2);
}

void VelBezier3F::setNodeFrom(uint32_t i, const VelBezierNode3F* source)
{
    VelBezierNode3F* n = node(i);
    if (n && source)
        *n = *source;
}

int32_t VelBezier3F::appendNode(const VelPoint3F* point, const VelPoint3F* control)
{
    VelBezierNode3F n {};
    n.point.set(point);
    n.control1.set(control);
    n.control2.set(control);
    return appendNodeCopy(&n);
}

int32_t VelBezier3F::appendNodeCopy(const VelBezierNode3F* source)
{
    // When the arrays are full, a grow that fails or adds nothing (growth 0) refuses the node with
    // -2.
    if (count_ >= capacity_ && (grow() < 0 || count_ >= capacity_))
        return -2;
    nodes_[count_] = source ? *source : VelBezierNode3F {};
    ++count_;
    return 0;
}

int32_t VelBezier3F::evaluate(uint32_t i, float* out, float t) const
{
    if (!out)
        return -1;
    if (i >= count_)
        return -2;
    const VelBezierNode3F& a = nodes_[i];
    // The last node has no following segment, so its own point is returned, flagged by 1.
    if (i + 1 == count_) {
        out[0] = a.point.x();
        out[1] = a.point.y();
        out[2] = a.point.z();
        return 1;
    }
    const VelBezierNode3F& b = nodes_[i + 1];
    // The segment runs from a's point through a's second control and b's first control to b's
    // point.
    evaluateCubicBezier3D(a.point.data(), a.control2.data(), b.control1.data(), b.point.data(), out, t);
    return 0;
}

int32_t VelBezier3F::evaluateAtLocator(const VelBezierLocator* locator, float* out) const
{
    if (!locator || !out)
        return -1;
    const uint32_t i = locator->segmentIndex();
    const float length = segmentLength(i);
    float t = 0.0f;
    // The parameter is the distance's share of the segment's measured length, clamped to 0..1:
    // start 3, length 4 and position 5 give t 0.5. A zero-length or unmeasured segment uses t 0.
    if (length > 0.0f)
        t = std::clamp((locator->position() - segmentStart(i)) / length, 0.0f, 1.0f);
    return evaluate(i, out, t);
}

float VelBezier3F::measureSegment(uint32_t i, uint32_t steps) const
{
    // The last node has no segment: every sample would be its point.
    if (steps == 0 || !hasSegment(i))
        return 0.0f;
    // With 32 steps, 31 interior samples plus the end at t 1 make 32 chords; their summed length
    // is the result.
    const float dt = 1.0f / float(steps);
    float prev[3] = {nodes_[i].point.x(), nodes_[i].point.y(), nodes_[i].point.z()};
    float cur[3];
    float sum = 0.0f;
    // With steps beyond about 2^25, t + dt rounds back to t somewhere below
    // 1; the walk ends there instead of standing still for ever.
    for (float t = dt; t < 1.0f;) {
        evaluate(i, cur, t);
        sum += distance(prev, cur);
        std::copy(cur, cur + 3, prev);
        const float next = t + dt;
        if (next == t)
            break;
        t = next;
    }
    evaluate(i, cur, 1.0f);
    return sum + distance(prev, cur);
}

int32_t VelBezier3F::updateLengths(uint32_t first, uint32_t n)
{
    if (first >= count_ || !nodes_ || !lengths_ || n == 0)
        return -1;
    // The 64-bit sum keeps first + n from wrapping, and the range ends at the last node.
    const uint32_t last = uint32_t(std::min<uint64_t>(uint64_t(first) + n, count_ - 1));
    const float oldEnd = lengths_[last];
    for (uint32_t k = first; k <= last; ++k)
        lengths_[k] = k == 0 ? 0.0f : lengths_[k - 1] + measureSegment(k - 1, kMeasureSteps);
    // Later segments are unchanged, so their cumulative lengths shift by the same amount: {0, 3,
    // 7, 10} with entry 2 remeasured to 8 becomes {0, 3, 8, 11}.
    const float delta = lengths_[last] - oldEnd;
    for (uint32_t k = last + 1; k < count_; ++k)
        lengths_[k] += delta;
    return 0;
}

cJSON* VelBezier3F::toJSON() const
{
    cJSON* points = nullptr;
    cJSON* root = pathFileCreate("bezier_curve", numDimensions(), name(), &points);
    for (uint32_t i = 0; root && i < count_; ++i) {
        const VelBezierNode3F& n = nodes_[i];
        cJSON* item = pathFileAppendPoint(points);
        // Any field that cannot be added discards the whole document; root becomes null, which
        // ends the loop.
        if (!pathFileAddCoords(item, "point_coords", n.point.data(), 3) ||
            !pathFileAddCoords(item, "control_1_coords", n.control1.data(), 3) ||
            !pathFileAddCoords(item, "control_2_coords", n.control2.data(), 3)) {
            cJSON_Delete(root);
            root = nullptr;
        }
    }
    return root;
}

int32_t VelBezier3F::fromJSON(const cJSON* json)
{
    if (!json)
        return -1;
    clear();
    if (const char* name = pathFileName(json))
        setName(name);
    if (const cJSON* points = pathFilePoints(json)) {
        // Room is reserved for every item, but non-object items are skipped, so count_ can end
        // lower. If reserve fails, no node is read and 0 is still returned.
        if (reserve(uint32_t(cJSON_GetArraySize(points))) == 0) {
            const cJSON* item = nullptr;
            cJSON_ArrayForEach(item, points)
            {
                if (!cJSON_IsObject(item))
                    continue;
                VelBezierNode3F n {};
                jsonReadPoint3F(cJSON_GetObjectItemCaseSensitive(item, "point_coords"), &n.point);
                jsonReadPoint3F(cJSON_GetObjectItemCaseSensitive(item, "control_1_coords"), &n.control1);
                jsonReadPoint3F(cJSON_GetObjectItemCaseSensitive(item, "control_2_coords"), &n.control2);
                appendNodeCopy(&n);
            }
        }
    }
    // Measures the whole path. With no nodes this returns -1, which is ignored.
    updateLengths(0, count_);
    return 0;
}

int32_t VelBezier3F::saveToFile(const char* path, bool formatted) const
{
    if (!path)
        return -1;
    return pathFileWrite(toJSON(), path, formatted);
}

int8_t VelBezier3F::loadFromFile(const char* path)
{
    cJSON* root = nullptr;
    const int32_t loaded = jsonLoadFile(path, &root);
    // The load error is passed on, narrowed to int8_t.
    if (loaded < 0)
        return int8_t(loaded);
    fromJSON(root);
    cJSON_Delete(root);
    return 0;
}
