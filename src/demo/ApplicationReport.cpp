// The report text of the demo application: the inputs it gathers for
// formatReportText.
#include "app/VelAppReporter.h"
#include "app/VelDevice.h"
#include "demo/AppPreferences.h"
#include "demo/Application.h"
#include "demo/ReportText.h"
#include "scene/VelCamera.h"

std::string Application::buildReportText(bool includeSystem, bool includePerformance, bool blankLines)
{
    ReportInputs inputs;
    // Without a device, the display size keeps its ReportInputs default.
    inputs.device = VelDevice::instance();
    if (inputs.device) {
        inputs.displayWidth = inputs.device->displayWidth();
        inputs.displayHeight = inputs.device->displayHeight();
    }
    AppPreferences* prefs = AppPreferences::instance();
    // Fullscreen reads as false when there are no preferences.
    inputs.fullscreen = prefs && prefs->isFullscreen();
    inputs.sound = soundOutcome();
    VelCamera* camera = VelCamera::currentCamera();
    // When no camera is current yet, one is created so the viewport size can be reported. If that
    // also fails, the viewport fields keep their defaults.
    if (!camera)
        camera = VelCamera::createCurrent(0, 0);
    if (camera) {
        inputs.viewportWidth = camera->viewportWidth();
        inputs.viewportHeight = camera->viewportHeight();
    }
    // Without a reporter, the performance sections stay empty.
    if (const VelAppReporter* stats = reporter())
        inputs.sections = stats->sections();
    return formatReportText(inputs, includeSystem, includePerformance, blankLines);
}
