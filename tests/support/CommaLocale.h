// Switches LC_NUMERIC to a decimal-comma locale compiled from a fixture
// into a temporary directory, and back on destruction. active() is false
// when localedef is unavailable; tests then skip.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "support/GLTestContext.h"

extern char** environ;

namespace veltest {

class CommaLocale {
public:
    CommaLocale()
    {
        const char* current = setlocale(LC_NUMERIC, nullptr);
        saved_ = current ? current : "C";
        std::string source = std::string(VEL_FIXTURES_DIR) + "/comma_numeric.locale";
        std::string target = dir_.file("xx_XX.UTF-8");
        const char* argv[] = {"localedef", "-c", "-i", source.c_str(), "-f", "UTF-8", target.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid;
        int status = 0;
        // localedef warns about the categories the fixture leaves out.
        if (posix_spawnp(&pid, "localedef", &actions, nullptr, const_cast<char**>(argv), environ) == 0)
            waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        setenv("LOCPATH", dir_.path().c_str(), 1);
        active_ = setlocale(LC_NUMERIC, "xx_XX.UTF-8") != nullptr;
    }
    ~CommaLocale()
    {
        setlocale(LC_NUMERIC, saved_.c_str());
        unsetenv("LOCPATH");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return active_; }

private:
    TempDir dir_;
    std::string saved_;
    bool active_ = false;
};

}  // namespace veltest
