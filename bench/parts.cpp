// Frame times of the six 3-D parts on the generated data, each run as the
// application runs it (PartRun) in a hidden 1280 x 720 window with a GL 2.1
// compatibility context (SDL's offscreen driver unless SDL_VIDEODRIVER
// names another), drawing into a 1280 x 720 framebuffer.
// Each part plays its whole length at dt = 1/60 s, every frame ending with
// glFinish; the part's creation and first frame are outside the timing.
// Counters: fps (frames over wall seconds), frame_ms (mean), frame_p95_ms,
// frame_max_ms, cpu_ms (this thread's CPU time a frame) and
// allocs_per_frame (operator new calls in this program a frame).
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

#include "PartRun.h"
#include "demo/Application.h"

namespace {

std::atomic<uint64_t> newCalls{0};

void* counted(size_t size)
{
    newCalls.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

}  // namespace

void* operator new(size_t size)
{
    void* p = counted(size);
    if (!p)
        std::abort();  // nothing here recovers from a failed plain new
    return p;
}
void* operator new[](size_t size)
{
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return counted(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return counted(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}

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

bool openContext()
{
    static bool done = false;
    static bool ok = false;
    if (done)
        return ok;
    done = true;
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("parts", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    ok = context && SDL_GL_MakeCurrent(window, context) == 0;
    if (ok) {
        const char* threads = std::getenv("LP_NUM_THREADS");
        std::printf("GL renderer: %s\nGL version: %s\nsize: %dx%d\nLP_NUM_THREADS: %s\n",
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                    reinterpret_cast<const char*>(glGetString(GL_VERSION)), kWidth, kHeight,
                    threads ? threads : "unset");
    }
    return ok;
}

double millis(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double threadCpuMillis()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

void part(benchmark::State& state)
{
    if (!openContext()) {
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

    std::vector<double> frames;
    frames.reserve(size_t(state.max_iterations));
    double cpu = 0;
    const uint64_t news = newCalls.load();
    for (auto _ : state) {
        const double cpu0 = threadCpuMillis();
        const auto t0 = std::chrono::steady_clock::now();
        run.step(kDt, true);
        frames.push_back(millis(std::chrono::steady_clock::now() - t0));
        cpu += threadCpuMillis() - cpu0;
    }
    const double allocs = double(newCalls.load() - news);
    const double n = double(frames.size());
    double total = 0;
    for (double f : frames)
        total += f;
    std::sort(frames.begin(), frames.end());
    state.counters["fps"] = total > 0 ? 1000.0 * n / total : 0.0;
    state.counters["frame_ms"] = total / n;
    state.counters["frame_p95_ms"] = frames[std::min(frames.size() - 1, size_t(std::ceil(n * 0.95)) - 1)];
    state.counters["frame_max_ms"] = frames.back();
    state.counters["cpu_ms"] = cpu / n;
    state.counters["allocs_per_frame"] = allocs / n;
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
