/*
 * Runs the whole program in-process as a DemoHost that reads its data from a given parent
 * directory and can build the demo application from a caller's factory. run gives each run its own
 * temporary XDG_CONFIG_HOME and hands a "wingdrift" argument vector to VelPlatform::main. It then
 * restores the environment and the inherited directory fields.
 */
#include "ProgramHost.h"

#include <SDL2/SDL_events.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "app/VelApplication.h"
#include "io/VelFilePath.h"
#include "platform/VelPlatform.h"

ProgramHost::ProgramHost(std::string dataParent, DemoFactory makeDemo)
    : dataParent_(std::move(dataParent)), makeDemo_(std::move(makeDemo))
{
}

int32_t ProgramHost::loadPreferences(const std::vector<std::string>* arguments)
{
    // The platform has just pointed the data directory at the program's
    // folder; the run reads the given data set instead.
    setDataDirectory(dataParent_.c_str());
    return DemoHost::loadPreferences(arguments);
}

VelApplication* ProgramHost::createApplication(uint32_t mode)
{
    // Only demo mode with a non-empty factory uses the factory; other modes, or a null factory,
    // get the base class's application.
    if (mode != VelApplication::ModeDemo || !makeDemo_)
        return DemoHost::createApplication(mode);
    return makeDemo_();
}

int ProgramHost::run(VelPlatformBackend& backend, const std::vector<std::string>& arguments)
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::string config = (fs::temp_directory_path(error) / "wingdrift-config-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX of config in place, so config then names the directory
    // it made.
    if (error || !mkdtemp(config.data())) {
        std::fprintf(stderr, "wingdrift: no temporary settings directory can be made\n");
        return 1;
    }
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    // The run changes these inherited fields, so they are put back after it returns.
    const std::string savedData = dataDirectory;
    const std::string savedPreferences = preferencesDirectory;
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    std::vector<std::string> words{"wingdrift"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // argv points into words, which must outlive the call; the final nullptr ends the vector as C
    // expects.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    VelPlatform platform(backend, *this);
    const int status = platform.main(static_cast<int>(words.size()), argv.data());

    dataDirectory = savedData;
    preferencesDirectory = savedPreferences;
    if (oldXdg)
        setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    // A failed removal is ignored; the program's own status is returned.
    fs::remove_all(config, error);
    return status;
}

void ProgramHost::pushKeyPress(SDL_Keycode code)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = code;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}
