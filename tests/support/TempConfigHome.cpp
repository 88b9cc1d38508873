/*
 * Sets XDG_CONFIG_HOME to a TempDir, then sets the preferences directory from
 * defaultPreferencesDirectory(). The destructor restores the saved directory and either the old
 * variable or its absence.
 */
#include "support/TempConfigHome.h"

#include <cstdlib>

#include "io/VelFilePath.h"

namespace veltest {

TempConfigHome::TempConfigHome()
    : savedDirectory_(preferencesDirectory)
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    hadXdg_ = xdg != nullptr;
    if (xdg)
        savedXdg_ = xdg;
    setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
    setPreferencesDirectory(defaultPreferencesDirectory().c_str());
}

TempConfigHome::~TempConfigHome()
{
    preferencesDirectory = savedDirectory_;
    if (hadXdg_)
        setenv("XDG_CONFIG_HOME", savedXdg_.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace veltest
