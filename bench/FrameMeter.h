// Per-frame figures of a benchmark that steps frames one at a time: wall
// time, this thread's CPU time, the CPU time before the frame's first draw
// call (the engine's own work ahead of the driver's), and the operator new
// calls made in this program outside the driver's draw calls. Draw calls
// and allocations are counted by definitions in this program that stand in
// front of the library ones.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class FrameMeter {
public:
    explicit FrameMeter(size_t expectedFrames);

    // Around one frame: begin before the step, end after glFinish.
    void begin();
    void end();

    // fps (frames over wall seconds), frame_ms (mean), frame_p95_ms,
    // frame_max_ms, cpu_ms, update_ms and allocs_per_frame.
    void report(benchmark::State& state);

    // operator new calls in this program so far, draw calls left out.
    static uint64_t allocations();

private:
    std::vector<double> frames_;
    double wall0_ = 0.0;
    double cpu0_ = 0.0;
    double cpu_ = 0.0;
    double update_ = 0.0;
    uint64_t news_ = 0;
    uint64_t newsAtBegin_ = 0;
};
