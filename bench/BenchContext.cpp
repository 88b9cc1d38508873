/*
 * Opens the benchmarks' one hidden SDL window with a current GL context on the first call and
 * caches the result. Later calls return that result without retrying. The window pointer stays
 * null until an open succeeds, so swapBenchContext does nothing before then.
 */
#include "BenchContext.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

SDL_Window* benchWindow = nullptr;

}  // namespace

bool openBenchContext(int width, int height)
{
    // done is set before any SDL work, so a failed attempt is never retried; an early return
    // leaves ok false for every later call.
    static bool done = false;
    static bool ok = false;
    if (done)
        return ok;
    done = true;
    // A driver already named in the environment wins; offscreen is only the fallback.
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    // Both the context and making it current must succeed, or the window is never stored for
    // swapping.
    ok = context && SDL_GL_MakeCurrent(window, context) == 0;
    if (ok) {
        benchWindow = window;
        SDL_GL_SetSwapInterval(0);
        const char* threads = std::getenv("LP_NUM_THREADS");
        std::printf("GL renderer: %s\nGL version: %s\nsize: %dx%d\nLP_NUM_THREADS: %s\n",
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                    reinterpret_cast<const char*>(glGetString(GL_VERSION)), width, height,
                    threads ? threads : "unset");
        std::fflush(stdout);
    }
    return ok;
}

void swapBenchContext()
{
    // Does nothing until openBenchContext has succeeded.
    if (benchWindow)
        SDL_GL_SwapWindow(benchWindow);
}
