/*
 * Implements the time line. Its points are owned raw pointers kept sorted by time. update advances
 * the clock and walks forward from the point after currentIndex_, notifying each point the clock
 * has reached; the walking_ flag stops a nested update from starting a second walk. Insertions and
 * removals made during a walk shift currentIndex_ and announced_ so both keep naming the same
 * points. Removed points wait in removed_ until the walk ends. Serialisation stores times as whole
 * milliseconds, either absolute or as deltas from the previous point, and the frame-animation
 * builder lays out one point per numeric key.
 */
#include "anim/VelTimeLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "anim/VelFrameAnim.h"
#include "io/VelJSON.h"
#include "util/VelNumberCast.h"
#include "util/VelTimeFormat.h"

namespace {

// Seconds in single precision to the nearest millisecond: every time
// read from a file then writes back unchanged (truncation turned 33 ms
// into 32).
uint32_t nearestMillis(float seconds)
{
    const double ms = static_cast<double>(seconds) * 1000.0;
    // The negated test also sends NaN to 0, not only negative times and zero.
    if (!(ms > 0.0))
        return 0;
    // Clamps before the cast, which is undefined for values past the uint32_t range.
    if (ms >= 4294967295.0)
        return UINT32_MAX;
    // For example, 0.033f is about 32.9999998 ms; adding 0.5 and flooring gives 33.
    return static_cast<uint32_t>(std::floor(ms + 0.5));
}

}  // namespace

// Both lists own their points; removed_ is emptied at the end of every walk.
VelTimeLine::~VelTimeLine()
{
    for (VelTimePoint* point : points_)
        delete point;
    for (VelTimePoint* point : removed_)
        delete point;
}

// An unset receiver is skipped, so a point without its own listener notifies only the line's.
void VelTimeLine::notify(VelObject* receiver, VelTimePoint* point)
{
    if (receiver)
        receiver->handleMessage(this, kMessagePoint, point->tag, point);
}

// The sender is ignored. A negative, zero or NaN dt leaves the clock untouched.
int VelTimeLine::update(VelObject*, double dt)
{
    if ((flags_ & FlagStopped) || !(dt > 0.0))
        return 0;
    // The clock advances before the empty check, so an empty line still keeps time.
    time_ += dt;
    if (points_.empty()) {
        if (flags_ & FlagStopWhenFinished)
            flags_ |= FlagStopped;
        return 2;
    }
    // Updated again by a listener: the walk in progress fires what the
    // clock now reaches, once and in order.
    if (walking_)
        return 1;
    walking_ = true;
    // The count and the position are read afresh at every step: listeners
    // may insert and remove points, which keeps currentIndex_ on the point
    // last fired and announced_ on the point being announced.
    for (size_t next = size_t(currentIndex_ + 1); next < points_.size() && time_ >= points_[next]->time;
         next = size_t(currentIndex_ + 1)) {
        // Example: points at 0.5 s and 1.0 s, currentIndex_ -1, and the clock going from 0.0 to
        // 1.2. Index 0 fires and becomes current, then index 1 does, and the loop stops at next 2
        // because that equals the size.
        VelTimePoint* point = points_[next];
        announced_ = static_cast<int32_t>(next);
        notify(point->listener.get(), point);
        notify(listener_.get(), point);
        // Listeners saw the previous position; the point counts as fired
        // only now, unless they removed it or rewound the line.
        if (announced_ >= 0)
            currentIndex_ = announced_;
    }
    announced_ = -1;
    walking_ = false;
    // Points removed by listeners are freed only now, when no notice is in progress any longer.
    for (VelTimePoint* point : removed_)
        delete point;
    removed_.clear();
    if (static_cast<int64_t>(points_.size()) <= currentIndex_) {
        if (flags_ & FlagStopWhenFinished)
            flags_ |= FlagStopped;
        return 2;
    }
    return 1;
}

// Gives 0 before any point has fired; it can be negative after setTime moves the clock behind the
// current point.
double VelTimeLine::timeSinceCurrentPoint() const
{
    const VelTimePoint* point = currentPoint();
    return point ? time_ - point->time : 0.0;
}

// Resets the position and the clock only; the points, the listener and the flags remain, so a
// stopped line stays stopped.
void VelTimeLine::rewind()
{
    currentIndex_ = -1;
    announced_ = -1;
    time_ = 0.0;
}

// Moves only time_, leaving every point's fired state as it was, so the next update fires the
// unfired points up to that time. With 3 points, i = 10 clamps to index 2.
void VelTimeLine::seekToPoint(uint32_t i)
{
    if (points_.empty()) {
        time_ = 0.0;
        return;
    }
    time_ = points_[std::min<size_t>(i, points_.size() - 1)]->time;
}

VelTimePoint* VelTimeLine::pointAt(int32_t i) const
{
    // A negative index, such as the -1 of no fired point, gives null.
    return i >= 0 && size_t(i) < points_.size() ? points_[size_t(i)] : nullptr;
}

// Affects only the points present now; points added later keep the listener they are given.
void VelTimeLine::setListenerOfAllPoints(VelObject* listener)
{
    for (VelTimePoint* point : points_)
        point->listener.set(listener);
}

void VelTimeLine::insertPoint(uint32_t tag, VelObject* listener, int32_t replace, double time)
{
    size_t at = 0;
    // Scans from the back for the last point whose time is not later. Example: with times 1, 2, 2,
    // 3 and a new time of 2, index 3 is skipped and index 2 matches. With replace 0 the new point
    // goes to index 3, after both 2s; with replace > 0 the point at index 2 takes the new tag and
    // listener. An empty line, or one where every point is later, inserts at 0.
    for (size_t i = points_.size(); i-- > 0;) {
        VelTimePoint* found = points_[i];
        if (found->time > time)
            continue;
        // An exact double comparison: times that differ only by rounding count as different.
        if (found->time == time && replace != 0) {
            if (replace > 0)
                found->set(tag, listener, time);
            return;
        }
        at = i + 1;
        break;
    }
    auto* point = new (std::nothrow) VelTimePoint(tag, time);
    // A failed allocation drops the point without any report.
    if (!point)
        return;
    point->listener.set(listener);
    points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(at), point);
    // A point placed at or before the last fired one counts as passed, and
    // so does one placed before the point being announced.
    if (static_cast<int64_t>(at) <= currentIndex_)
        ++currentIndex_;
    // Example: announced_ is 3 and a listener inserts at 1; announced_ becomes 4, so it still
    // names the same point.
    if (static_cast<int64_t>(at) <= announced_)
        ++announced_;
}

void VelTimeLine::appendPoint(uint32_t tag, double delta)
{
    // On an empty line the first delta is an absolute time, which fromJSON relies on for delta
    // files.
    const double last = points_.empty() ? 0.0 : static_cast<float>(points_.back()->time);
    auto* point = new (std::nothrow) VelTimePoint(tag, last + delta);
    if (point)
        points_.push_back(point);
}

void VelTimeLine::discard(VelTimePoint* point)
{
    if (walking_)
        removed_.push_back(point);  // a listener may still hold it
    else
        delete point;
}

template <typename Pred>
void VelTimeLine::removeIf(Pred pred)
{
    // i advances only when the point stays, because erase shifts the next point into slot i.
    for (size_t i = 0; i < points_.size();) {
        VelTimePoint* point = points_[i];
        if (!pred(point)) {
            ++i;
            continue;
        }
        // Example: with currentIndex_ 2, removing index 1 moves the position to 1, the same point.
        // Removing index 2 itself leaves 1, its predecessor.
        points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(i));
        // Removing the last fired point leaves the position on its
        // predecessor; a removed announced point is not marked fired.
        if (static_cast<int64_t>(i) <= currentIndex_)
            --currentIndex_;
        if (static_cast<int64_t>(i) < announced_)
            --announced_;
        else if (static_cast<int64_t>(i) == announced_)
            announced_ = -1;
        discard(point);
    }
}

void VelTimeLine::removePoints(int32_t after, int32_t before, double time)
{
    // after and before take effect only when exactly 1, while points of exactly that time are
    // always removed.
    removeIf([=](const VelTimePoint* p) {
        return p->time == time || (after == 1 && p->time > time) || (before == 1 && p->time < time);
    });
}

void VelTimeLine::removePointsWithTag(uint32_t tag)
{
    removeIf([tag](const VelTimePoint* p) { return p->tag == tag; });
}

void VelTimeLine::removePointsWithListener(VelObject* listener)
{
    // A null listener removes nothing, so points without a listener cannot be removed this way.
    if (listener)
        removeIf([listener](const VelTimePoint* p) { return p->listener.get() == listener; });
}

void VelTimeLine::clearPoints()
{
    // Goes through removeIf, so a call from a listener during a walk defers deletion and keeps the
    // indices consistent.
    removeIf([](const VelTimePoint*) { return true; });
}

void VelTimeLine::clear()
{
    clearPoints();
    rewind();
    // Zero flags also clears FlagStopped and FlagDeltaTimes, leaving a running line with absolute
    // times.
    flags_ = 0;
    listener_.reset();
}

std::vector<uint32_t> VelTimeLine::uniqueTags() const
{
    std::vector<uint32_t> tags;
    for (const VelTimePoint* point : points_) {
        // Linear lookup, so tags keep the order of their first appearance.
        if (std::find(tags.begin(), tags.end(), point->tag) == tags.end())
            tags.push_back(point->tag);
    }
    return tags;
}

int8_t VelTimeLine::buildFromFrameAnim(VelFrameAnim* anim, VelObject* listener, double startTime)
{
    if (!anim)
        return -1;
    // clear also drops the listener, which is why setListener comes only after the points are
    // built.
    clear();
    double running = startTime;
    for (uint32_t i = 0; i < anim->keyCount(); ++i) {
        const VelFrameAnimKey* key = anim->keyAt(i);
        // A null key adds neither a point nor any time to the running total.
        if (!key)
            continue;
        switch (key->keyType()) {
        case VelFrameAnimKey::TypeInt32:
            insertPoint(static_cast<uint32_t>(key->firstInt32()), nullptr, 0, running);
            break;
        case VelFrameAnimKey::TypeUint8:
            insertPoint(key->firstUint8(), nullptr, 0, running);
            break;
        case VelFrameAnimKey::TypeFloat:
            insertPoint(static_cast<uint32_t>(saturatingInt32(key->firstFloat())), nullptr, 0, running);
            break;
        default:
            break;
        }
        // Each point sits at the sum of the earlier keys' times. Example: startTime 1.0 with key
        // times 0.5 and 0.25 gives points at 1.0, 1.5 and 1.75.
        running += key->time();
    }
    setListener(listener);
    return 0;
}

cJSON* VelTimeLine::toJSON(bool withHeader) const
{
    cJSON* root = cJSON_CreateObject();
    if (!root)
        return nullptr;
    bool ok = !withHeader || (jsonSetDataType(root, "VELTLN") == 0 && jsonSetVersion(root, "2.0") == 0);
    // In delta mode each time is measured from the previous time rounded to float, which matches
    // how appendPoint rebuilds the times. Example: points at 1.0 and 1.5 are written as 1000 and
    // 500 ms.
    const bool delta = (flags_ & FlagDeltaTimes) != 0;
    if (ok && delta)
        ok = cJSON_AddTrueToObject(root, "delta_time") != nullptr;
    // An empty line writes no time_points array at all.
    if (ok && !points_.empty()) {
        cJSON* array = cJSON_AddArrayToObject(root, "time_points");
        ok = array != nullptr;
        double previous = 0.0;
        for (size_t i = 0; ok && i < points_.size(); ++i) {
            const VelTimePoint* point = points_[i];
            const float seconds = delta ? static_cast<float>(point->time - static_cast<float>(previous))
                                        : static_cast<float>(point->time);
            previous = point->time;
            cJSON* object = cJSON_CreateObject();
            ok = object != nullptr;
            if (ok)
                cJSON_AddItemToArray(array, object);
            ok = ok && cJSON_AddNumberToObject(object, "time", nearestMillis(seconds)) &&
                 cJSON_AddNumberToObject(object, "tag", static_cast<int32_t>(point->tag));
        }
    }
    if (!ok) {
        cJSON_Delete(root);
        return nullptr;
    }
    return root;
}

int8_t VelTimeLine::saveToFile(const char* path, bool formatted) const
{
    if (!path)
        return -1;
    cJSON* root = toJSON(true);
    if (!root)
        return -2;
    // The tree is deleted before the file is opened; from here on only text needs freeing, and
    // every return path does so.
    char* text = formatted ? cJSON_Print(root) : cJSON_PrintUnformatted(root);
    cJSON_Delete(root);
    if (!text)
        return -2;
    FILE* file = std::fopen(path, "w");
    if (!file) {
        cJSON_free(text);
        return -3;
    }
    const bool written = std::fputs(text, file) >= 0;
    // The close result is checked as well, since buffered output can fail only when the file is
    // flushed on close.
    const bool closed = std::fclose(file) == 0;
    cJSON_free(text);
    return written && closed ? 0 : -4;
}

int8_t VelTimeLine::fromJSON(const cJSON* root)
{
    if (!root)
        return -4;
    // Clearing comes first, so a missing or non-array time_points still leaves an empty, rewound
    // line and returns 0.
    clear();
    if (cJSON_IsTrue(cJSON_GetObjectItem(root, "delta_time")))
        flags_ |= FlagDeltaTimes;
    const cJSON* array = cJSON_GetObjectItem(root, "time_points");
    if (!cJSON_IsArray(array))
        return 0;
    for (const cJSON* element = array->child; element; element = element->next) {
        const cJSON* time = cJSON_GetObjectItem(element, "time");
        const cJSON* tag = cJSON_GetObjectItem(element, "tag");
        // A missing or non-numeric time or tag reads as 0.
        const double seconds = cJSON_IsNumber(time) ? millisToSeconds(static_cast<uint32_t>(time->valueint)) : 0.0;
        const uint32_t t = cJSON_IsNumber(tag) ? static_cast<uint32_t>(tag->valueint) : 0;
        if (flags_ & FlagDeltaTimes)
            appendPoint(t, seconds);
        else
            insertPoint(t, nullptr, 0, seconds);
    }
    return 0;
}

int8_t VelTimeLine::loadFromFile(const char* path)
{
    if (!path)
        return -1;
    cJSON* root = nullptr;
    const int32_t r = jsonLoadFile(path, &root);
    // Any nonzero result from jsonLoadFile is returned unchanged as this method's code.
    if (r != 0)
        return static_cast<int8_t>(r);
    const int8_t result = fromJSON(root);
    cJSON_Delete(root);
    return result;
}
