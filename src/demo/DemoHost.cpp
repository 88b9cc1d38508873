/*
 * Answers the platform layer's host hooks. Preference queries go to the AppPreferences singleton,
 * and createApplication makes the launcher or the main application for a mode. The getters read
 * AppPreferences::instance() directly, so loadPreferences must have created it first.
 */
#include "demo/DemoHost.h"

#include <new>

#include "demo/AppPreferences.h"
#include "demo/Application.h"
#include "demo/DataFileWarnings.h"
#include "demo/LauncherApp.h"

int32_t DemoHost::printHelpIfAsked(const std::vector<std::string>* arguments)
{
    return AppPreferences::printHelpIfAsked(arguments) ? 1 : 0;
}

int32_t DemoHost::loadPreferences(const std::vector<std::string>* arguments)
{
    // Data files that fail from here on are named on stderr, once per run.
    DataFileWarnings::reset();
    DataFileWarnings::install();
    AppPreferences* prefs = AppPreferences::create();
    // The result is 1 only when the preferences exist and parseCommandLine returned 1. A failed
    // create gives 0.
    return prefs && prefs->parseCommandLine(arguments) == 1 ? 1 : 0;
}

void DemoHost::destroyPreferences()
{
    AppPreferences::destroy();
    // Uninstalling clears the hook only while note is still the current handler.
    DataFileWarnings::uninstall();
}

bool DemoHost::isLauncherEnabled()
{
    return AppPreferences::instance()->isLauncherEnabled();
}

bool DemoHost::isFullscreen()
{
    return AppPreferences::instance()->isFullscreen();
}

VelScreenMode DemoHost::screenMode()
{
    return AppPreferences::instance()->screenMode();
}

int32_t DemoHost::windowWidth()
{
    return AppPreferences::instance()->windowSize().width();
}

int32_t DemoHost::windowHeight()
{
    return AppPreferences::instance()->windowSize().height();
}

VelApplication* DemoHost::createApplication(uint32_t mode)
{
    // Every mode other than ModeLauncher gets the main Application. Either result is null if
    // allocation fails.
    if (mode == VelApplication::ModeLauncher)
        return new (std::nothrow) LauncherApp();
    return new (std::nothrow) Application();
}
