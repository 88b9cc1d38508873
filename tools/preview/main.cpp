// wingdrift-preview: draws every scene of a generated data set with the
// engine's renderer into TGA pictures, to look at the data without the demo.
#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ScenePreview.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelFilePath.h"

namespace {

struct View {
    const char* scene;
    const char* camera;
};

const View kViews[] = {
    {"processor", "camera_1"}, {"processor", "camera_2"}, {"title_1", "camera_1"}, {"title_2", "camera_1"},
    {"highways", "camera_1"},  {"tunnel", "camera_1"},    {"credits", "camera_1"}, {"scream", "camera_1"},
    {"greetings", "camera_1"},
};

int usage()
{
    std::fprintf(stderr, "usage: wingdrift-preview --data DIR --out DIR [--size WxH]\n");
    return 2;
}

// The window and context live until the process ends: tearing them down
// unloads the GL driver with allocations of its own still held, which the
// leak checker then reports against an unknown module.
bool openWindow(int width, int height)
{
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("wingdrift-preview", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    return context && SDL_GL_MakeCurrent(window, context) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string dataRoot, outDir;
    int width = 640, height = 360;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 >= argc)
            return usage();
        if (std::strcmp(argv[i], "--data") == 0) {
            dataRoot = argv[++i];
        } else if (std::strcmp(argv[i], "--out") == 0) {
            outDir = argv[++i];
        } else if (std::strcmp(argv[i], "--size") == 0) {
            char tail = 0;
            if (std::sscanf(argv[++i], "%dx%d%c", &width, &height, &tail) != 2 || width < 16 || height < 16 ||
                width > 4096 || height > 4096)
                return usage();
        } else {
            return usage();
        }
    }
    if (dataRoot.empty() || outDir.empty())
        return usage();
    // --data names data/ itself; the engine joins "data/" to its parent.
    std::filesystem::path data = std::filesystem::absolute(dataRoot).lexically_normal();
    if (!data.has_filename())
        data = data.parent_path();
    if (!std::filesystem::is_directory(data / "scenes")) {
        std::fprintf(stderr, "%s: no scenes folder\n", data.c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }
    if (!openWindow(width, height)) {
        std::fprintf(stderr, "wingdrift-preview: no GL context: %s\n", SDL_GetError());
        return 1;
    }
    setDataDirectory(data.parent_path().c_str());
    glViewport(0, 0, width, height);

    ScenePreview preview(data.parent_path().string(), width, height);
    std::vector<std::string> written;
    int status = 0;
    for (const View& view : kViews) {
        std::string error;
        if (preview.render(view.scene, view.camera, outDir, &written, &error) != 0) {
            std::fprintf(stderr, "%s\n", error.c_str());
            status = 1;
        }
    }
    unloadAllTextures();
    std::printf("wingdrift-preview: %zu pictures in %s\n", written.size(), outDir.c_str());
    return status;
}
