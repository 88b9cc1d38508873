/*
 * Asks the user for a file path through a replaceable runner, by default one that starts zenity as
 * a child process and reads the chosen path from its standard output. requestFilePath builds the
 * request from the starting drawer and file, calls the current runner and joins the directory and
 * name the runner returns. setFileRequesterRunner swaps the runner, and a null runner restores the
 * zenity one.
 */
#include "platform/VelFileRequester.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "io/VelFilePath.h"

extern char** environ;

namespace {

// Shared by every requestFilePath call and replaced only through setFileRequesterRunner.
VelFileRequesterRunner currentRunner = zenityFileRequest;

const char* orEmpty(const char* text)
{
    return text ? text : "";
}

// "#?" is the any-characters pattern of the data's own conventions.
std::string globPattern(const std::string& pattern)
{
    std::string glob;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Only the two-character sequence is replaced: "#?.txt" becomes "*.txt", while a lone # or
        // ? is kept.
        if (pattern[i] == '#' && i + 1 < pattern.size() && pattern[i + 1] == '?') {
            glob.push_back('*');
            ++i;
        } else {
            glob.push_back(pattern[i]);
        }
    }
    return glob;
}

bool hasDisplay()
{
    // A variable that is set but empty counts as no display.
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// Runs args[0] from the PATH with stdout captured; its exit status, or -1
// when it could not be started or did not exit normally.
int runCapturing(const std::vector<std::string>& args, std::string* output)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the pipe's write end; both original descriptors are closed in the
    // child, so only that copy stays open there.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must close before reading, or read would never see end of file.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return -1;
    }
    char buf[512];
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0)
            output->append(buf, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    // Retries waits interrupted by a signal.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

void setFileRequesterRunner(VelFileRequesterRunner runner)
{
    currentRunner = runner ? runner : zenityFileRequest;
}

bool runZenityFileRequester(const VelFileRequest& request, std::string* drawer, std::string* file)
{
    return zenityFileRequest(request, drawer, file) == VelFileRequestOutcome::Chosen;
}

VelFileRequestOutcome zenityFileRequest(const VelFileRequest& request, std::string* drawer, std::string* file)
{
    if (!hasDisplay())
        return VelFileRequestOutcome::Unavailable;
    std::vector<std::string> args = {"zenity", "--file-selection", "--title=" + request.title};
    if (!request.initialPath.empty())
        args.push_back("--filename=" + request.initialPath);
    if (!request.pattern.empty())
        args.push_back("--file-filter=" + globPattern(request.pattern));
    if (request.saveMode) {
        args.push_back("--save");
        args.push_back("--confirm-overwrite");
    }
    std::string output;
    const int status = runCapturing(args, &output);
    // Exit status 1 is taken as a cancel; any other nonzero status or a failed start counts as
    // unavailable.
    if (status == 1)
        return VelFileRequestOutcome::Cancelled;
    if (status != 0)
        return VelFileRequestOutcome::Unavailable;
    // The trailing line ending is stripped before the path is split.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    // A successful exit with no path is treated as a cancel.
    if (output.empty())
        return VelFileRequestOutcome::Cancelled;
    *drawer = directoryOfPath(output.c_str());
    *file = fileNameOfPath(output.c_str());
    return VelFileRequestOutcome::Chosen;
}

std::string* requestFilePath(std::string* out, const char* title, const char* drawer, const char* file,
                             const char* pattern, bool saveMode, bool, VelFileRequestOutcome* outcome)
{
    // Without an output string nothing is asked and null is returned.
    if (!out)
        return out;
    *out = joinPath({orEmpty(drawer), orEmpty(file)});
    VelFileRequest request;
    request.title = orEmpty(title);
    request.initialPath = *out;
    request.pattern = orEmpty(pattern);
    request.saveMode = saveMode;
    std::string chosenDrawer;
    std::string chosenFile;
    const VelFileRequestOutcome ended = currentRunner(request, &chosenDrawer, &chosenFile);
    // On cancel or failure out keeps the initial path.
    if (ended == VelFileRequestOutcome::Chosen)
        *out = joinPath({chosenDrawer, chosenFile});
    if (outcome)
        *outcome = ended;
    return out;
}
