// wingdrift-preview: draws a generated data set with the engine into TGA
// pictures, to look at it without watching the demo: every scene's views,
// the three 2-D screens, each part at chosen times, and the whole show as
// a user starts it.
#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PartPreview.h"
#include "PreviewOptions.h"
#include "ScenePreview.h"
#include "ScreenPreview.h"
#include "ShowPreview.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelFilePath.h"

namespace {

// One scene and the camera it is drawn through.
struct View {
    const char* scene;
    const char* camera;
};

// Drawn in this order. The processor scene is drawn through two cameras.
const View kViews[] = {
    {"processor", "camera_1"}, {"processor", "camera_2"}, {"title_1", "camera_1"}, {"title_2", "camera_1"},
    {"highways", "camera_1"},  {"tunnel", "camera_1"},    {"credits", "camera_1"}, {"scream", "camera_1"},
    {"greetings", "camera_1"},
};

// XDG_CONFIG_HOME and the preferences directory in a fresh temporary
// directory, so the screens see a first run and nothing of the user's
// settings is read or written.
class ScratchConfig {
public:
    // mkdtemp fills in the X's in place. If it fails, path_ stays empty, ok() is false and the
    // environment is left untouched. XDG_CONFIG_HOME is set before the default preferences
    // directory is asked for, so that directory falls inside the scratch folder.
    ScratchConfig()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "wingdrift-preview-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        path_ = pattern;
        setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
        setPreferencesDirectory(defaultPreferencesDirectory().c_str());
    }
    ~ScratchConfig()
    {
        // Removal errors go into ec and are ignored.
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    ScratchConfig(const ScratchConfig&) = delete;
    ScratchConfig& operator=(const ScratchConfig&) = delete;
    bool ok() const { return !path_.empty(); }

private:
    std::string path_;
};

// Creates every missing level of dir. A folder that already exists is fine; any other error is
// printed and gives false.
bool makeFolder(const std::string& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        std::fprintf(stderr, "%s: %s\n", dir.c_str(), ec.message().c_str());
    return !ec;
}

// Empty text writes an empty file. A failed fclose returns false without printing a message.
bool writeIndex(const std::string& file, const std::string& text)
{
    FILE* out = std::fopen(file.c_str(), "wb");
    const bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out && std::fclose(out) != 0)
        return false;
    if (!written)
        std::fprintf(stderr, "%s: cannot write the index\n", file.c_str());
    return written;
}

// Width and height are passed on unchanged, so 0 lets each screen pick its own size.
int renderScreens(const std::string& dataRoot, const std::string& outDir, int width, int height,
                  std::vector<std::string>* written)
{
    const std::string dir = outDir + "/screens";
    if (!makeFolder(dir))
        return 1;
    ScreenPreview screens(dataRoot, width, height);
    std::string error;
    if (screens.render(dir, written, &error) != 0) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

// A failing plan does not stop the ones after it. The index is written even when some plans
// failed, and a failed index write turns the result into 1.
int renderParts(const std::string& dataRoot, const std::string& outDir, int width, int height, bool firstOnly,
                std::vector<std::string>* written)
{
    const std::string dir = outDir + "/parts";
    if (!makeFolder(dir))
        return 1;
    PartPreview parts(dataRoot, width, height);
    std::vector<PartPreview::Plan> plans;
    std::string error;
    if (!parts.plan(&plans, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string index;
    int status = 0;
    for (const PartPreview::Plan& plan : plans) {
        if (parts.render(plan, firstOnly, dir, written, &index, &error) != 0) {
            std::fprintf(stderr, "%s\n", error.c_str());
            status = 1;
        }
    }
    return writeIndex(dir + "/index.txt", index) ? status : 1;
}

// The index is written even when the show failed, so the shots taken before the failure are still
// listed.
int renderShow(const std::string& dataRoot, const std::string& outDir, int width, int height, int rate,
               std::vector<std::string>* written)
{
    const std::string dir = outDir + "/show";
    if (!makeFolder(dir))
        return 1;
    ShowPreview show(dataRoot, width, height, rate);
    std::string index, error;
    int status = 0;
    if (show.render(dir, written, &index, &error) != 0) {
        std::fprintf(stderr, "%s\n", error.c_str());
        status = 1;
    }
    return writeIndex(dir + "/index.txt", index) ? status : 1;
}

// The window and context live until the process ends: tearing them down
// unloads the GL driver with allocations of its own still held, which the
// leak checker then reports against an unknown module.
bool openWindow(int width, int height)
{
    // An SDL_VIDEODRIVER the user has already set is kept.
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // Asks for a double-buffered GL 2.1 context with a 24-bit depth buffer.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // A hidden window at the origin, the size of the scene pictures.
    SDL_Window* window =
        SDL_CreateWindow("wingdrift-preview", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    // The window and context handles are not kept. Any failed step returns false.
    return context && SDL_GL_MakeCurrent(window, context) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    PreviewOptions options;
    std::string error;
    // Parses every argument after the program name. Help exits with 0, and bad options exit with 2
    // after printing the usage.
    switch (options.parse(std::vector<std::string>(argv + 1, argv + argc), &error)) {
    case PreviewOptions::Help:
        std::fputs(PreviewOptions::usage(), stdout);
        return 0;
    case PreviewOptions::Bad:
        std::fprintf(stderr, "wingdrift-preview: %s\n%s", error.c_str(), PreviewOptions::usage());
        return 2;
    case PreviewOptions::Run:
        break;
    }
    const std::string& outDir = options.outDir;
    const int width = options.width, height = options.height;
    // --data names data/ itself; the engine joins "data/" to its parent.
    std::filesystem::path data = std::filesystem::absolute(options.dataDir).lexically_normal();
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
    // Lives until main returns, so every screen, part and show sees the same first-run settings.
    ScratchConfig config;
    if (!config.ok()) {
        std::fprintf(stderr, "wingdrift-preview: no temporary settings folder\n");
        return 1;
    }
    // The window only holds the context: the screens, parts and show draw
    // into framebuffers of their own size.
    const int sceneWidth = width ? width : 640;
    // 0 x 0 draws the scenes at 640 x 360.
    const int sceneHeight = height ? height : 360;
    if (!openWindow(sceneWidth, sceneHeight)) {
        std::fprintf(stderr, "wingdrift-preview: no GL context: %s\n", SDL_GetError());
        return 1;
    }
    const std::string root = data.parent_path().string();
    setDataDirectory(root.c_str());
    // The viewport is set to the scene size; the other steps draw into framebuffers of their own
    // size.
    glViewport(0, 0, sceneWidth, sceneHeight);

    std::vector<std::string> written;
    int status = 0;
    // A failing view does not stop the others. Textures are unloaded once all scenes have been
    // drawn.
    if (options.scenes) {
        ScenePreview preview(root, sceneWidth, sceneHeight);
        for (const View& view : kViews) {
            std::string error;
            if (preview.render(view.scene, view.camera, outDir, &written, &error) != 0) {
                std::fprintf(stderr, "%s\n", error.c_str());
                status = 1;
            }
        }
        unloadAllTextures();
    }
    if (options.screens && renderScreens(root, outDir, width, height, &written) != 0)
        status = 1;
    // Parts and the show fall back to 1280 x 720 per side, while the screens get the raw size.
    if (options.parts &&
        renderParts(root, outDir, width ? width : 1280, height ? height : 720, options.firstOnly, &written) != 0)
        status = 1;
    if (options.show && renderShow(root, outDir, width ? width : 1280, height ? height : 720, options.rate, &written) != 0)
        status = 1;
    unloadAllTextures();
    // Counts the pictures written by every step that ran.
    std::printf("wingdrift-preview: %zu pictures in %s\n", written.size(), outDir.c_str());
    // 1 if any step failed, even when later steps succeeded.
    return status;
}
