// The launcher's lists of full-screen modes and window sizes.
#include <cstdio>

#include "demo/AppPreferences.h"
#include "demo/Launcher.h"
#include "platform/VelDisplayModes.h"
#include "ui/VelUIButton.h"
#include "ui/VelUIScrollView.h"

namespace {

// The default reader asks the platform for modes within the given bounds and returns the count it
// reports.
int32_t readPlatformModes(std::vector<VelScreenMode>* out)
{
    return listScreenModes(0, out, 0.0f, 1.0e9f);
}

// The reader in use; setScreenModeReader replaces it, and a null reader restores this default.
Launcher::ScreenModeReader modeReader = readPlatformModes;

}  // namespace

void Launcher::setScreenModeReader(ScreenModeReader reader)
{
    modeReader = reader ? reader : readPlatformModes;
}

void Launcher::buildResolutionLists()
{
    screenModes_.clear();
    windowSizes_.clear();
    std::vector<VelScreenMode> all;
    // Modes are filtered only when the reader returns a positive count; otherwise the list stays
    // empty.
    if (modeReader(&all) > 0)
        filterScreenModes(all, 16, &screenModes_, 1.0f, 3.0f);
    const int32_t widest = largestScreenModeIndex(&screenModes_);
    // Window sizes are derived from the widest mode, whose width divided by kWideAspect gives the
    // starting height; with no modes there are no window sizes.
    if (widest >= 0) {
        const uint16_t width = screenModes_[size_t(widest)].width();
        const VelSize2US start(width, uint16_t(float(width) / BaseActivity::kWideAspect));
        makeWindowSizes(&start, 80, &windowSizes_, 320.0f);
    }

    AppPreferences* prefs = AppPreferences::instance();
    if (!prefs)
        return;
    // The stored screen mode and window size are replaced by the matching entries; when none
    // matches, the preference stays as it was.
    const int32_t mode = findScreenModeIndex(&screenModes_, &prefs->screenSize(), prefs->screenModeId());
    if (mode >= 0) {
        const VelScreenMode& chosen = screenModes_[size_t(mode)];
        prefs->setScreenSize(chosen.width(), chosen.height());
        prefs->setScreenModeId(chosen.modeId());
    }
    const int32_t size = findScreenSizeIndex(&windowSizes_, &prefs->windowSize());
    if (size >= 0)
        prefs->setWindowSize(windowSizes_[size_t(size)].width(), windowSizes_[size_t(size)].height());
}

void Launcher::fillResolutionLists()
{
    fillList(screenModeList_.get(), true);
    fillList(windowSizeList_.get(), false);
}

void Launcher::fillList(VelUIScrollView* list, bool modes)
{
    VelUIView* content = list ? list->contentView() : nullptr;
    if (!content)
        return;
    // Old rows are removed first, so refilling does not duplicate them.
    content->removeAllChildren();
    const size_t count = modes ? screenModes_.size() : windowSizes_.size();
    for (size_t i = 0; i < count; ++i) {
        char text[64];
        if (modes) {
            const VelScreenMode& mode = screenModes_[i];
            if (mode.depth() != 0)
                std::snprintf(text, sizeof text, "%d x %d x %d", mode.width(), mode.height(), mode.depth());
            else
                std::snprintf(text, sizeof text, "%d x %d", mode.width(), mode.height());
        } else {
            const VelSize2US& size = windowSizes_[i];
            char dims[32];
            std::snprintf(dims, sizeof dims, "%d x %d", size.width(), size.height());
            // The percentage is relative to the first window size, with integer division: 960
            // against a first width of 1920 gives "960 x 540 (50%)" when that size is 960 by 540.
            std::snprintf(text, sizeof text, "%s (%d%%)", dims, size.width() * 100 / windowSizes_[0].width());
        }
        const auto action = modes ? &Launcher::onScreenModeChosen : &Launcher::onWindowSizeChosen;
        VelUIButton* button = createButton(text, 0, nullptr, nullptr, VelUIButton::HasTitle,
                                           VelViewFlags::wrapHeight | VelViewFlags::fillWidth | VelViewFlags::arrangeRow,
                                           this, static_cast<VelUIControl::Action>(action), nullptr,
                                           listItemTextStyle_.get(), mediumFont_.get());
        if (!button)
            continue;
        button->setPadding(VelInsets4F(8, 8, 1, 1));
        // The tag holds the row's index into screenModes_ or windowSizes_.
        button->setTag(int32_t(i));
        content->addChild(button);
        // The content view retains the button, so the creation reference is dropped here.
        velRelease(button);
    }
}
