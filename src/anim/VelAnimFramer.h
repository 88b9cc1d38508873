// An owning array of animation frames addressed by frame id, from which
// the frame-anim updaters pick the frame a key names. Entries may be
// empty; the subclasses create their frames on demand, the base never
// does. A failed allocation leaves the framer as it was.
#pragma once

#include <cstdint>

#include "anim/VelAnimFrame.h"
#include "core/VelObject.h"

class VelAnimFramer : public VelObject {
public:
    VelAnimFramer() = default;
    // n empty entries (none without memory).
    explicit VelAnimFramer(uint32_t n);
    ~VelAnimFramer() override;

    // Forgets the array without deleting anything, then n empty entries.
    virtual void initFrames(uint32_t n);
    virtual void reset();
    // 0 a new array (the framer was empty); 1 the count is already above
    // n; 2 grown to n, frames in place; -1 or -3 without memory (unchanged).
    virtual int32_t reserveFrames(uint32_t n);
    virtual void clearFrames();
    // -1 no such entry; 1 it holds a frame; 0 it is empty.
    virtual int32_t ensureFrame(uint32_t i);
    // -1 for a null or occupied slot; else 0, creating nothing.
    virtual int32_t createFrame(VelAnimFrame** slot);
    // An empty entry (or a created frame) at i, later frames moving up; an
    // index beyond the end grows the array. 0; -3 or -4 without memory;
    // -5 when the frame cannot be created.
    virtual int32_t insertFrame(uint32_t i, bool create);
    // 0; 1 nothing to remove; 2 the last entry went; -1 no such entry;
    // -3 without memory.
    virtual int32_t removeFrame(uint32_t i);
    virtual VelAnimFrame* frameAt(uint32_t i);
    virtual uint32_t frameCount() const { return count_; }

protected:
    // Entry i, where subclasses create their frames; null beyond the entries.
    VelAnimFrame** slotAt(uint32_t i) { return frames_ && i < count_ ? &frames_[i] : nullptr; }

private:
    // n empty entries, or null without memory or for a count too large.
    static VelAnimFrame** newEntries(uint32_t n);

    VelAnimFrame** frames_ = nullptr;
    uint32_t count_ = 0;
};
