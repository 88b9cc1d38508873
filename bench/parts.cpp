// Frame times of the six 3-D parts on the generated data, each run as the
// application runs it (PartRun) in a hidden 1280 x 720 window with a GL 2.1
// compatibility context (SDL's offscreen driver unless SDL_VIDEODRIVER
// names another), drawing into a 1280 x 720 framebuffer.
// Each part plays its whole length at dt = 1/60 s, every frame ending with
// glFinish; the part's creation and first frame are outside the timing.
// Counters (FrameMeter): fps, frame_ms, frame_p95_ms, frame_max_ms, cpu_ms,
// update_ms (CPU time before the frame's first draw call) and
// allocs_per_frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "BenchContext.h"
#include "FrameMeter.h"
#include "PartRun.h"
#include "demo/Application.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kDt = 1.0 / 60.0;

struct PartLength {
    int32_t id;
    double seconds;  // from the show's time line
};
constexpr PartLength kParts[] = {
    {Application::ActivityTitle, 38.48},  {Application::ActivityHighways, 19.48},
    {Application::ActivityCrashTunnel, 28.6}, {Application::ActivityCredits, 14.64},
    {Application::ActivityScream, 9.32},  {Application::ActivityGreetings, 20.0},
};

void part(benchmark::State& state)
{
    if (!openBenchContext(kWidth, kHeight)) {
        state.SkipWithError("no GL context");
        return;
    }
    PartRun run(kWidth, kHeight);
    if (!run.ok() || !run.start(int32_t(state.range(0)))) {
        state.SkipWithError("no generated data or part");
        return;
    }
    // The first frame loads and uploads; the timing starts after it.
    run.step(kDt, true);

    FrameMeter meter(size_t(state.max_iterations));
    for (auto _ : state) {
        meter.begin();
        run.step(kDt, true);
        meter.end();
    }
    meter.report(state);
}

void registerParts()
{
    for (const PartLength& p : kParts)
        benchmark::RegisterBenchmark("part", part)
            ->Arg(p.id)
            ->Iterations(int64_t(std::lround(p.seconds / kDt)) - 1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    registerParts();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
