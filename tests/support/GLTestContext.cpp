/*
 * Keeps one hidden SDL window and GL context for the whole process in file-scope globals, built
 * lazily by ensureGLContext and reused by every GLTest, whose SetUp puts the viewport, matrices
 * and common enables back before each test. readPixel reads single pixels back for assertions, and
 * TempDir gives each helper its own directory under the system temporary folder.
 */
#include "support/GLTestContext.h"

#include <SDL2/SDL.h>
#include <GL/gl.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace veltest {

namespace {
SDL_Window* gWindow = nullptr;
SDL_GLContext gContext = nullptr;
bool gTried = false;
}  // namespace

bool ensureGLContext()
{
    // Whole-program runs in the same process make their own windows current
    // and shut the video subsystem down when they end: take ours back, or
    // make it again when SDL has destroyed it.
    if (gContext && SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_MakeCurrent(gWindow, gContext) == 0)
        return true;
    // A failed earlier attempt leaves gTried set and gContext null, so later calls return false at
    // once instead of retrying SDL setup in every test.
    if (gTried && !gContext)
        return false;
    gTried = true;
    // The old handles are dropped before rebuilding, so any early return below leaves gContext
    // null and the failure stays latched.
    gWindow = nullptr;
    gContext = nullptr;
    // A driver the caller already chose wins; otherwise the offscreen driver needs no display.
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    gWindow = SDL_CreateWindow("test", 0, 0, kGLWindowSize, kGLWindowSize,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!gWindow)
        return false;
    gContext = SDL_GL_CreateContext(gWindow);
    if (!gContext)
        return false;
    SDL_GL_MakeCurrent(gWindow, gContext);
    return true;
}

void readPixel(int x, int y, unsigned char rgba[4])
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GLTest::SetUp()
{
    ASSERT_TRUE(ensureGLContext()) << "no GL context: " << SDL_GetError();
    glViewport(0, 0, kGLWindowSize, kGLWindowSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "veltest-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place; on failure path_ stays empty, the destructor removes
    // nothing and file() yields "/" + name.
    if (mkdtemp(pattern.data()))
        path_ = pattern;
}

TempDir::~TempDir()
{
    if (!path_.empty()) {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::filesystem::remove_all(path_, ec);
    }
}

std::string TempDir::file(const std::string& name) const
{
    return path_ + "/" + name;
}

}  // namespace veltest
