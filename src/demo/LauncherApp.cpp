/*
 * Runs the settings screen as an application and sets up the services it needs. start builds the
 * shared services: a resource manager if none exists yet, key names, a camera, a randomizer seeded
 * from the clock, strings in the preferred language, a matrix stack, pointer state and the theme.
 * It then requests ActivityCreate. enterActivity turns that into a Launcher and chains to
 * ActivityShow, which makes the launcher current. Return or Escape request ActivityStartDemo or
 * ActivityQuit, which save preferences and finish. stop tears the services down and deletes the
 * resource manager only when start created it.
 */
#include "demo/LauncherApp.h"

#include <GL/gl.h>

#include <cstdio>
#include <ctime>

#include "app/VelKey.h"
#include "app/VelKeyNames.h"
#include "demo/AppPreferences.h"
#include "demo/Application.h"
#include "demo/Launcher.h"
#include "demo/RegisterResourceTypes.h"
#include "demo/ResourcesManager.h"
#include "io/VelFilePath.h"
#include "math/VelRandomizer.h"
#include "scene/VelCamera.h"
#include "scene/VelMatrixStack.h"
#include "text/VelStringManager.h"
#include "ui/VelUITheme.h"

LauncherApp::LauncherApp() = default;
LauncherApp::~LauncherApp() = default;

int8_t LauncherApp::step()
{
    // The flush is issued only for steps the base reports as drawn, not for steps that produced no
    // frame.
    const int8_t result = VelApplication::step();
    if (result == StepDrawn)
        glFlush();
    return result;
}

int8_t LauncherApp::keyDown(VelKey* key)
{
    // The base handler gets the first chance and a positive result means it consumed the key; the
    // null check comes after, so the base also sees a null key.
    if (VelApplication::keyDown(key) > 0)
        return 1;
    if (!key)
        return 0;
    // Return writes preferences only when modified here; the ActivityStartDemo branch of
    // enterActivity calls save again without that check.
    if (key->code() == VelKey::KeyReturn) {
        if (AppPreferences* prefs = AppPreferences::instance())
            prefs->saveIfModified();
        requestActivity(ActivityStartDemo, OptionLeavePrevious);
        return 1;
    }
    if (key->code() == VelKey::KeyEscape) {
        requestActivity(ActivityQuit, OptionLeavePrevious);
        return 1;
    }
    return 0;
}

int8_t LauncherApp::keyUp(VelKey* key)
{
    // Any nonzero base result, negative included, becomes 1, unlike the hooks below which only
    // pass positive results through.
    return VelApplication::keyUp(key) != 0 ? 1 : 0;
}

int LauncherApp::start(const std::vector<std::string>* arguments)
{
    if (VelApplication::start(arguments) < 0) {
        setStartFailure("the launcher cannot be started");
        return -1;
    }
    registerResourceTypes();
    // An existing shared manager is reused; ownsResources_ marks that stop must delete the one
    // made here.
    if (!VelResourceManager::shared()) {
        ResourcesManager* manager = new (std::nothrow) ResourcesManager();
        // A failed nothrow allocation is reported as status -1 with an entry count of -1 in the
        // failure text.
        const int32_t status = manager ? manager->loadResourceList() : -1;
        if (status != 0) {
            setStartFailure(Application::describeResourceListFailure(status, manager ? manager->listEntryCount() : -1));
            delete manager;
            return -1;
        }
        sharedResourceManager = manager;
        ownsResources_ = true;
    }
    VelKeyNames::create();
    VelCamera::createCurrent(0, 0);
    VelRandomizer::initShared(true, uint32_t(std::time(nullptr)));
    AppPreferences* prefs = AppPreferences::instance();
    // With no preferences or no language code the string manager falls back to "en".
    const std::string* language = prefs ? prefs->languageCode() : nullptr;
    VelStringManager::create(language ? language->c_str() : "en");
    VelMatrixStack::createCurrent(2);
    createPointerState(2);
    camera_ = VelRef<VelCamera>::adopt(new (std::nothrow) VelCamera(0));
    // On allocation failure camera_ is null and the camera from createCurrent stays current.
    if (camera_) {
        camera_->setAutoFit(true);
        camera_->makeCurrent();
    }
    VelUITheme::loadCurrent(joinPath({dataDirectory, kThemePath}).c_str());
    requestActivity(ActivityCreate, OptionLeavePrevious | OptionBlankFrame);
    return 0;
}

int LauncherApp::stop()
{
    if (VelApplication::stop() < 0)
        return -1;
    // No activity is left current before launcher_ drops its reference.
    VelActivity::setCurrent(nullptr);
    camera_.reset();
    launcher_.reset();
    VelUITheme::releaseCurrent();
    VelMatrixStack::releaseCurrent();
    VelCamera::releaseCurrent();
    VelRandomizer::releaseShared();
    VelStringManager::destroy();
    VelKeyNames::destroy();
    if (ownsResources_) {
        delete sharedResourceManager;
        sharedResourceManager = nullptr;
        ownsResources_ = false;
    }
    return 0;
}

int LauncherApp::reservedHook1()
{
    // Only a positive base result becomes 1; zero and negative both give 0.
    return VelApplication::reservedHook1() > 0 ? 1 : 0;
}

int LauncherApp::reservedHook2()
{
    return VelApplication::reservedHook2() > 0 ? 1 : 0;
}

int LauncherApp::windowActivated()
{
    return VelApplication::windowActivated() > 0 ? 1 : 0;
}

int LauncherApp::windowDeactivated()
{
    return VelApplication::windowDeactivated() > 0 ? 1 : 0;
}

void LauncherApp::enterActivity(int32_t id)
{
    AppPreferences* prefs = AppPreferences::instance();
    switch (id) {
    case ActivityCreate:
        launcher_ = VelRef<Launcher>::adopt(new (std::nothrow) Launcher());
        // ActivityCreate chains straight to ActivityShow.
        requestActivity(ActivityShow, OptionLeavePrevious | OptionZeroDelta);
        break;
    case ActivityShow:
        // If the Launcher allocation failed this sets a null current activity.
        VelActivity::setCurrent(launcher_.get());
        break;
    case ActivityStartDemo:
        VelActivity::setCurrent(nullptr);
        if (prefs)
            prefs->save();
        // Starting the demo saves and finishes; quitting finishes first, then saves and destroys
        // the preferences singleton.
        finish();
        break;
    case ActivityQuit:
        VelActivity::setCurrent(nullptr);
        finish();
        if (prefs)
            prefs->save();
        AppPreferences::destroy();
        break;
    default:
        VelActivity::setCurrent(nullptr);
        break;
    }
}

void LauncherApp::leaveActivity(int32_t id)
{
    // Only leaving ActivityShow releases the launcher; other activities leave it untouched.
    if (id != ActivityShow)
        return;
    VelActivity::setCurrent(nullptr);
    launcher_.reset();
}
