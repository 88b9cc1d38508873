// The file requester: asks the user for a file path to open or save. The
// dialog itself is a replaceable runner so tests can stand in for the user.
#pragma once

#include <string>

struct VelFileRequest {
    std::string title;
    std::string initialPath;  // drawer and file joined
    std::string pattern;      // "#?" matches anything, as "*" does
    bool saveMode = false;
};

// How a request ended: a path was chosen, the user cancelled, or no dialog
// could be shown at all.
enum class VelFileRequestOutcome { Chosen, Cancelled, Unavailable };

// Shows the dialog; Chosen with the chosen drawer and file when the user
// confirmed.
using VelFileRequesterRunner = VelFileRequestOutcome (*)(const VelFileRequest& request, std::string* drawer,
                                                         std::string* file);

// Replaces the runner; null restores the default (zenity on the desktop).
void setFileRequesterRunner(VelFileRequesterRunner runner);
// The default runner: zenity, started without a shell, when a display is
// present. Cancelled when zenity exits 1, or 0 without a path; Unavailable
// without a display, when it cannot be started, or on any other ending.
VelFileRequestOutcome zenityFileRequest(const VelFileRequest& request, std::string* drawer, std::string* file);
// zenityFileRequest answering whether a path was chosen.
bool runZenityFileRequester(const VelFileRequest& request, std::string* drawer, std::string* file);

// `out` receives the joined drawer and file, then the joined choice when
// the user confirms; cancelling leaves the initial path. Null texts count
// as empty. The dialog is a window of its own whatever `ownWindow` says.
// The runner's outcome goes to `outcome` when given. Returns out.
std::string* requestFilePath(std::string* out, const char* title, const char* drawer, const char* file,
                             const char* pattern, bool saveMode, bool ownWindow,
                             VelFileRequestOutcome* outcome = nullptr);
