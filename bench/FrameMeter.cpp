#include "FrameMeter.h"

#include <GL/gl.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <new>

namespace {

std::atomic<uint64_t> newCalls{0};

// Set by begin; the first draw call of the frame notes its CPU time.
bool awaitingDraw = false;
double firstDrawCpu = 0.0;
// Inside a draw call the driver may compile shaders with its own C++
// allocations: those are not the program's.
thread_local bool inDraw = false;

double threadCpuMillis()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

double wallMillis()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void noteDraw()
{
    if (awaitingDraw) {
        firstDrawCpu = threadCpuMillis();
        awaitingDraw = false;
    }
}

template <typename Fn>
Fn libraryFunction(const char* name)
{
    void* fn = dlsym(RTLD_NEXT, name);
    if (!fn)
        std::abort();  // no GL library behind us: nothing to measure
    return reinterpret_cast<Fn>(fn);
}

void* counted(size_t size)
{
    if (!inDraw)
        newCalls.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

}  // namespace

// The engine's only draw calls; they reach GL through these.
extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)
{
    static const auto real = libraryFunction<decltype(&glDrawElements)>("glDrawElements");
    noteDraw();
    inDraw = true;
    real(mode, count, type, indices);
    inDraw = false;
}

extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    static const auto real = libraryFunction<decltype(&glDrawArrays)>("glDrawArrays");
    noteDraw();
    inDraw = true;
    real(mode, first, count);
    inDraw = false;
}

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

FrameMeter::FrameMeter(size_t expectedFrames)
{
    frames_.reserve(expectedFrames);
}

uint64_t FrameMeter::allocations()
{
    return newCalls.load(std::memory_order_relaxed);
}

void FrameMeter::begin()
{
    newsAtBegin_ = allocations();
    cpu0_ = threadCpuMillis();
    wall0_ = wallMillis();
    awaitingDraw = true;
}

void FrameMeter::end()
{
    const double wall = wallMillis() - wall0_;
    const double cpu = threadCpuMillis();
    // A frame without a draw call was all the engine's own work.
    update_ += (awaitingDraw ? cpu : firstDrawCpu) - cpu0_;
    awaitingDraw = false;
    cpu_ += cpu - cpu0_;
    // The vector was reserved: recording the frame allocates nothing.
    frames_.push_back(wall);
    news_ += allocations() - newsAtBegin_;
}

void FrameMeter::report(benchmark::State& state)
{
    if (frames_.empty())
        return;
    const double n = double(frames_.size());
    double total = 0;
    for (double f : frames_)
        total += f;
    std::sort(frames_.begin(), frames_.end());
    state.counters["fps"] = total > 0 ? 1000.0 * n / total : 0.0;
    state.counters["frame_ms"] = total / n;
    state.counters["frame_p95_ms"] = frames_[std::min(frames_.size() - 1, size_t(std::ceil(n * 0.95)) - 1)];
    state.counters["frame_max_ms"] = frames_.back();
    state.counters["cpu_ms"] = cpu_ / n;
    state.counters["update_ms"] = update_ / n;
    state.counters["allocs_per_frame"] = double(news_) / n;
}
