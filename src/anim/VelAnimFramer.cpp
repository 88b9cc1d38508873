/*
 * Manages the framer's owned array of frame pointers. Each resize allocates a new zeroed pointer
 * array through newEntries, copies the kept pointers and only then frees the old array. Frames are
 * deleted only by clearFrames and removeFrame, and the base createFrame allocates none.
 */
#include "anim/VelAnimFramer.h"

#include <new>

namespace {

// Entry arrays stay below 2^29 pointers.
constexpr uint32_t kMaxFrames = 1u << 29;

}  // namespace

VelAnimFrame** VelAnimFramer::newEntries(uint32_t n)
{
    // The array is value-initialised, so new entries start null. A count of 0, or of 2^29 or more,
    // gives null.
    return n > 0 && n < kMaxFrames ? new (std::nothrow) VelAnimFrame*[n]() : nullptr;
}

VelAnimFramer::VelAnimFramer(uint32_t n)
{
    frames_ = newEntries(n);
    count_ = frames_ ? n : 0;
}

VelAnimFramer::~VelAnimFramer()
{
    clearFrames();
}

void VelAnimFramer::initFrames(uint32_t n)
{
    // The old array is dropped, not deleted, so reserveFrames takes its empty-framer branch.
    frames_ = nullptr;
    count_ = 0;
    if (n)
        reserveFrames(n);
}

void VelAnimFramer::reset()
{
    clearFrames();
}

int32_t VelAnimFramer::reserveFrames(uint32_t n)
{
    if (count_ == 0) {
        VelAnimFrame** fresh = newEntries(n);
        if (!fresh && n > 0)
            return -1;
        delete[] frames_;
        frames_ = fresh;
        count_ = n;
        return 0;
    }
    if (count_ > n)
        return 1;
    VelAnimFrame** fresh = newEntries(n);
    if (!fresh)
        return -3;
    for (uint32_t i = 0; i < count_; ++i)
        fresh[i] = frames_[i];
    delete[] frames_;
    frames_ = fresh;
    count_ = n;
    return 2;
}

void VelAnimFramer::clearFrames()
{
    for (uint32_t i = 0; frames_ && i < count_; ++i)
        delete frames_[i];
    delete[] frames_;
    frames_ = nullptr;
    count_ = 0;
}

int32_t VelAnimFramer::ensureFrame(uint32_t i)
{
    if (!frames_ || i >= count_)
        return -1;
    return frames_[i] ? 1 : 0;
}

int32_t VelAnimFramer::createFrame(VelAnimFrame** slot)
{
    return !slot || *slot ? -1 : 0;
}

int32_t VelAnimFramer::insertFrame(uint32_t i, bool create)
{
    if (i >= kMaxFrames - 1)
        return -3;
    if (!frames_ && reserveFrames(i + 1) < 0)
        return -3;
    // With 3 entries, i 1 gives 4 entries and moves old entries 1 and 2 to 2 and 3. With i 5 the
    // result has 6 entries, and entries 3 to 5 are empty.
    const uint32_t newCount = i < count_ ? count_ + 1 : i + 1;
    VelAnimFrame** fresh = newEntries(newCount);
    if (!fresh)
        return -4;
    // The frame is created in the new array before the copy, which never writes index i. A failure
    // frees only new storage.
    if (create && createFrame(&fresh[i]) < 0) {
        delete fresh[i];
        delete[] fresh;
        return -5;
    }
    for (uint32_t k = 0; k < count_; ++k)
        fresh[k < i ? k : k + 1] = frames_[k];
    delete[] frames_;
    frames_ = fresh;
    count_ = newCount;
    return 0;
}

int32_t VelAnimFramer::removeFrame(uint32_t i)
{
    if (!frames_ || count_ == 0)
        return 1;
    if (i >= count_)
        return -1;
    if (count_ == 1) {
        clearFrames();
        return 2;
    }
    // The smaller array is built before frame i is deleted, so running out of memory deletes
    // nothing.
    VelAnimFrame** fresh = newEntries(count_ - 1);
    if (!fresh)
        return -3;
    for (uint32_t k = 0; k < count_; ++k) {
        if (k != i)
            fresh[k < i ? k : k - 1] = frames_[k];
    }
    delete frames_[i];
    delete[] frames_;
    frames_ = fresh;
    --count_;
    return 0;
}

VelAnimFrame* VelAnimFramer::frameAt(uint32_t i)
{
    return frames_ && i < count_ ? frames_[i] : nullptr;
}
