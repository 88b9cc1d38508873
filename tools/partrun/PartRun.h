// Runs one part of the show outside the application, set up as the
// application starts it: display size, matrix stack, a seeded shared
// randomizer, the particle system, the resource types and a shared
// ResourcesManager over the generated data. The part draws into an
// offscreen framebuffer of the requested size, so frames of any size can be
// stepped, grabbed and saved from a small GL context. Used by the demo
// tests, the preview and the benchmarks; a GL context must be current.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "FrameClock.h"
#include "OffscreenFramebuffer.h"
#include "core/VelRef.h"

class ResourcesManager;
class VelActivity;
class VelImage;
class VelParticlesSystem;

class PartRun {
public:
    // dataRoot: the folder holding data/res.vrs.
    PartRun(int32_t width, int32_t height, uint32_t seed = 1, const std::string& dataRoot = generatedDataRoot());
    ~PartRun();
    PartRun(const PartRun&) = delete;
    PartRun& operator=(const PartRun&) = delete;

    // The folder holding data/res.vrs: beside the running program's folder
    // (build/), empty when there is none.
    static std::string generatedDataRoot();

    // False when the framebuffer or the resource list could not be set up.
    bool ok() const { return ok_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

    // Creates the part of an Application activity id (4 to 10) and makes it
    // current; null for another id or when memory runs out.
    VelActivity* start(int32_t activityId);
    VelActivity* part() const { return part_.get(); }

    // One frame of dt seconds; glFinish after it on request.
    void step(double dt, bool finish);
    // One frame of dt seconds drawn into a single pixel: the part runs as
    // it does on screen, without the cost of filling the frame.
    void stepUnseen(double dt);
    // Steps to the time (seconds since the start) at dt a frame, then
    // waits for the drawing.
    void runTo(double seconds, double dt);
    // The same at the frame times the display clock gives; only the last
    // frame, the one looked at, is drawn whole.
    void runTo(double seconds, FrameClock& clock);
    double time() const { return time_; }

    // The framebuffer as a new image (caller releases); null on failure.
    VelImage* grab() const;
    // Mean luminance 0..1 and the number of distinct colours of the frame.
    void stats(double* luminance, size_t* colours) const;
    // The frame as a TGA file; false when grabbing or writing fails.
    bool save(const std::string& path) const;

private:
    int32_t width_, height_;
    OffscreenFramebuffer framebuffer_;
    std::unique_ptr<VelParticlesSystem> particles_;
    ResourcesManager* manager_ = nullptr;
    VelRef<VelActivity> part_;
    std::string savedDir_;
    bool ok_ = false;
    double time_ = 0.0;
};
