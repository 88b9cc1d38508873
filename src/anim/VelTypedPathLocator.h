// What the Bezier and the polyline locators share: the retained path of
// one kind, the current segment, and the progress operations that keep
// the segment in step with the position.
#pragma once

#include <cstdint>

#include "anim/VelPathLocator.h"

template <typename P, int32_t Kind>
class VelTypedPathLocator : public VelPathLocator {
public:
    VelTypedPathLocator() = default;
    explicit VelTypedPathLocator(P* path) : path_(velRetain(path)) {}
    VelTypedPathLocator(P* path, uint16_t loops, uint8_t flags)
        : VelPathLocator(loops, flags), path_(velRetain(path))
    {
    }
    ~VelTypedPathLocator() override { releasePath(); }

    // Sets path (retained) and segment.
    int32_t init(P* path, uint32_t segment)
    {
        P* old = path_;
        path_ = velRetain(path);
        velRelease(old);
        segmentIndex_ = segment;
        return 0;
    }

    P* path() const { return path_; }
    uint32_t segmentIndex() const { return segmentIndex_; }
    // 0 when it changed, 1 when it already was that segment.
    int8_t setSegmentIndex(uint32_t segment)
    {
        if (segment == segmentIndex_)
            return 1;
        segmentIndex_ = segment;
        return 0;
    }
    void releasePath()
    {
        P* old = path_;
        path_ = nullptr;
        velRelease(old);
    }

    // The duration is the path's length (0 without a path).
    void setDuration(float) override {}
    float duration() const override { return path_ ? path_->totalLength() : 0.0f; }

    int8_t setPosition(float d) override
    {
        const int8_t result = VelProgress::setPosition(d);
        if (result > 0 && path_)
            segmentIndex_ = path_->segmentIndexAt(position());
        return result;
    }
    // No finished test: a locator at its end stays there and reports 6
    // again.
    int8_t update(float dt) override
    {
        if (dt == 0.0f || isPaused())
            return StateNone;
        const int8_t result = VelProgress::setPosition(dt * direction(flags()) + position());
        if (result > 0 && path_)
            segmentIndex_ = path_->segmentIndexAt(position());
        return result;
    }
    void reset() override
    {
        VelProgress::reset();
        segmentIndex_ = 0;
    }
    // The segment one past the last, where evaluation gives the last point.
    void toEnd() override
    {
        VelProgress::toEnd();
        if (path_)
            segmentIndex_ = path_->segmentCount();
    }

    bool isPathLocator() const override { return true; }
    // Null releases the path (0); a path of another kind is refused (-1);
    // otherwise it is held: 1.
    int32_t setPath(VelPath* path) override
    {
        if (!path) {
            releasePath();
            return 0;
        }
        P* typed = path->pathKind() == Kind ? dynamic_cast<P*>(path) : nullptr;
        if (!typed)
            return -1;
        if (typed != path_)
            init(typed, segmentIndex_);
        return 1;
    }

    // The progress state, segment and path of source.
    void copyLocatorFrom(const VelTypedPathLocator* source)
    {
        if (!source)
            return;
        copyFrom(source);
        init(source->path_, source->segmentIndex_);
    }

private:
    uint32_t segmentIndex_ = 0;
    P* path_ = nullptr;
};
