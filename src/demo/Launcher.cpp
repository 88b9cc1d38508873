/*
 * Runs the launcher activity. The constructor sets the screen up, and the first activation builds
 * it. Each render updates the scene, draws the glow sprites in pixel space, renders the 3D scene
 * through the current camera, and draws the UI on top. Layout splits the root's width between the
 * info view and the settings panel; relayout spaces the panel's rows evenly. Control actions write
 * AppPreferences, then refreshControls copies the preferences back into the controls. START and
 * QUIT save modified preferences and request the next activity, and wing-stroke messages rotate
 * the wings.
 */
#include "demo/Launcher.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/VelApplication.h"
#include "demo/AppPreferences.h"
#include "demo/LauncherApp.h"
#include "scene/VelCamera.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "scene/VelSprite2D.h"
#include "ui/VelUIButton.h"
#include "ui/VelUICheckBox.h"
#include "ui/VelUICycleButton.h"
#include "ui/VelUILabel.h"
#include "ui/VelUIScrollView.h"

Launcher::Launcher()
{
    setUpScreen();
}

Launcher::~Launcher()
{
    // Each glow sprite is held as a raw pointer with one reference, which is released here.
    for (auto& layer : glowSprites_) {
        for (VelSprite2D* sprite : layer)
            velRelease(sprite);
        layer.clear();
    }
}

void Launcher::handleMessage(VelObject*, uint32_t, uint32_t index, const void* value)
{
    // Only the wing-stroke index carries a float value; any other message is ignored.
    if (index != uint32_t(kWingStrokeIndex) || !value)
        return;
    const float v = *static_cast<const float*>(value);
    // The angle runs from 15 to 75: v = 0 gives 75 and v = π gives 15. The right wing takes the
    // negative angle, so the two wings mirror each other.
    const float angle = 15.0f + 60.0f * (std::cos(v) + 1.0f) / 2.0f;
    if (leftWing_)
        leftWing_->setRotationY(angle);
    if (rightWing_)
        rightWing_->setRotationY(-angle);
}

int8_t Launcher::render(double dt)
{
    // A base result of 1 is passed on at once, and nothing is drawn.
    const int8_t result = VelActivity::render(dt);
    if (result == 1)
        return result;
    firstFrame = 0;
    if (scene_)
        scene_->update(this, dt);

    VelCamera* camera = VelCamera::currentCamera();
    if (camera)
        camera->applyPixelOrtho();
    // Depth is off while the glow sprites are drawn, so they never hide the scene drawn after
    // them.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    drawGlowSprites(dt);

    if (scene_ && camera) {
        camera->applyProjection();
        scene_->updateObjects(this, nullptr, nullptr, float(dt));
        camera->applyViewMatrix();
        scene_->renderObjects();
    }

    // The UI is drawn last in pixel space without depth; depth test and writes are then turned
    // back on for the next frame.
    if (camera)
        camera->applyPixelOrtho();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    drawUI();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    return result;
}

void Launcher::didLayoutView()
{
    VelActivity::didLayoutView();
    auto* root = static_cast<VelUIView*>(rootView());
    if (!root || !infoView_ || !settingsPanel_)
        return;
    // Example: a root 1280 wide gives 640 to the info view and 640 to the panel; START and QUIT
    // each take 0.47 of the panel's content width.
    const float half = root->frame().width() / 2.0f;
    infoView_->setOuterWidth(half);
    settingsPanel_->setOuterWidth(root->frame().width() - half);
    const float buttonWidth = 0.47f * settingsPanel_->contentWidth();
    for (VelUIButton* button : {startButton_.get(), quitButton_.get()}) {
        if (!button)
            continue;
        VelRectF frame = button->frame();
        frame.setWidth(buttonWidth);
        button->setFrame(frame);
    }
}

void Launcher::didRelayoutView()
{
    VelActivity::didRelayoutView();
    auto* root = static_cast<VelUIView*>(rootView());
    if (!root || !settingsPanel_)
        return;
    if (tickerLabel_ && titleLabel_)
        tickerLabel_->setOuterY(titleLabel_->outerBottom());
    VelUIView* panel = settingsPanel_.get();
    panel->setOuterY(0.0f);
    panel->setOuterHeight(root->contentBottom());

    VelUIView* const rows[] = {resolutionButton_.get(),    displayModeButton_.get(), soundModeButton_.get(),
                               fpsCounterCheckBox_.get(),  reportCheckBox_.get(),    loopedEndScrollerCheckBox_.get(),
                               saveSettingsCheckBox_.get()};
    // total includes the START button's row, and QUIT shares that row. count ends as the number of
    // gaps: 7 rows plus the button row give 7; 7 rows without the button give 6.
    float widest = 0.0f;
    float total = startButton_ ? startButton_->outerHeight() : 0.0f;
    int32_t count = startButton_ ? 0 : -1;
    for (VelUIView* row : rows) {
        if (!row)
            continue;
        widest = std::max(widest, row->outerWidth());
        total += row->outerHeight();
        ++count;
    }
    // Example: content height 600, seven rows of 40 and a button of 40 give total 320 and a gap of
    // floor(280 / 7) = 40.
    const float gap = count > 0 ? std::floor((panel->contentHeight() - total) / float(count)) : 0.0f;
    // All rows share one x, centred on the widest row.
    const float x = (panel->contentWidth() - widest) / 2.0f;
    float y = 0.0f;
    bool first = true;
    for (VelUIView* row : rows) {
        if (!row)
            continue;
        if (!first)
            y += gap;
        row->setOuterPosition(x, y);
        y = row->outerBottom();
        first = false;
    }
    // START and QUIT sit side by side, one gap below the last row.
    for (VelUIButton* button : {startButton_.get(), quitButton_.get()})
        if (button)
            button->setOuterY(y + gap);

    // Both lists cover the panel from below the resolution button to its bottom, over the rows
    // beneath.
    const float listTop = resolutionButton_ ? resolutionButton_->outerBottom() : 0.0f;
    const VelRectF listFrame(0.0f, listTop, panel->contentWidth(), panel->contentHeight() - listTop);
    for (VelUIScrollView* list : {screenModeList_.get(), windowSizeList_.get()})
        if (list)
            list->setOuterFrame(&listFrame);
}

int Launcher::activated(bool firstTime)
{
    const int base = VelActivity::activated(firstTime);
    if (base > 0)
        return 1;
    if (!firstTime)
        return 0;
    // The screen is built only on the first activation that the base doesn't refuse.
    buildScreen();
    return 0;
}

int32_t Launcher::toggleResolutionList(VelUIControl*, uint32_t, uintptr_t)
{
    AppPreferences* prefs = AppPreferences::instance();
    // The list that opens depends on whether fullscreen is preferred.
    VelUIScrollView* list = prefs && prefs->isFullscreen() ? screenModeList_.get() : windowSizeList_.get();
    if (!list || !settingsPanel_)
        return 1;
    if (list->isHidden()) {
        // While a list is open, only the resolution button and the list take input, so pressing
        // the button again closes the list.
        settingsPanel_->disableChildrenInput();
        if (resolutionButton_)
            resolutionButton_->enableInput();
        list->enableInput();
        list->setHidden(0);
    } else {
        list->disableInput();
        list->setHidden(1);
        settingsPanel_->enableChildrenInput();
    }
    return 1;
}

int32_t Launcher::onStart(VelUIControl*, uint32_t, uintptr_t)
{
    // Modified preferences are saved before the next activity is requested.
    if (AppPreferences* prefs = AppPreferences::instance())
        prefs->saveIfModified();
    if (VelApplication* app = VelApplication::shared())
        app->requestActivity(LauncherApp::ActivityStartDemo, VelApplication::OptionLeavePrevious);
    return 1;
}

int32_t Launcher::onQuit(VelUIControl*, uint32_t, uintptr_t)
{
    if (AppPreferences* prefs = AppPreferences::instance())
        prefs->saveIfModified();
    if (VelApplication* app = VelApplication::shared())
        app->requestActivity(LauncherApp::ActivityQuit, VelApplication::OptionLeavePrevious);
    return 1;
}

int32_t Launcher::onDisplayModeChanged(VelUIControl*, uint32_t, uintptr_t)
{
    if (AppPreferences* prefs = AppPreferences::instance(); prefs && displayModeButton_)
        prefs->setFullscreen(displayModeButton_->selectedIndex() == 0);
    refreshControls();
    return 1;
}

int32_t Launcher::onSoundModeChanged(VelUIControl*, uint32_t, uintptr_t)
{
    if (AppPreferences* prefs = AppPreferences::instance(); prefs && soundModeButton_)
        prefs->setSoundMode(soundModeButton_->selectedIndex());
    refreshControls();
    return 1;
}

int32_t Launcher::onFpsCounterChanged(VelUIControl*, uint32_t, uintptr_t)
{
    if (AppPreferences* prefs = AppPreferences::instance(); prefs && fpsCounterCheckBox_)
        prefs->setFpsCounterEnabled(fpsCounterCheckBox_->isChecked());
    refreshControls();
    return 1;
}

int32_t Launcher::onReportChanged(VelUIControl*, uint32_t, uintptr_t)
{
    if (AppPreferences* prefs = AppPreferences::instance(); prefs && reportCheckBox_)
        prefs->setReportEnabled(reportCheckBox_->isChecked());
    refreshControls();
    return 1;
}

int32_t Launcher::onLoopedEndScrollerChanged(VelUIControl*, uint32_t, uintptr_t)
{
    if (AppPreferences* prefs = AppPreferences::instance(); prefs && loopedEndScrollerCheckBox_)
        prefs->setLoopedEndScroller(loopedEndScrollerCheckBox_->isChecked());
    refreshControls();
    return 1;
}

int32_t Launcher::onSaveSettingsChanged(VelUIControl*, uint32_t, uintptr_t)
{
    if (AppPreferences* prefs = AppPreferences::instance(); prefs && saveSettingsCheckBox_)
        prefs->setReadOnly(!saveSettingsCheckBox_->isChecked());
    refreshControls();
    return 1;
}

int32_t Launcher::onScreenModeChosen(VelUIControl* sender, uint32_t, uintptr_t)
{
    // The chosen item's tag is used as an index into the modes; the toggle then closes the list,
    // which is open at that point.
    if (sender)
        selectScreenMode(sender->tag());
    return toggleResolutionList(nullptr, 0, 0);
}

int32_t Launcher::onWindowSizeChosen(VelUIControl* sender, uint32_t, uintptr_t)
{
    if (sender)
        selectWindowSize(sender->tag());
    return toggleResolutionList(nullptr, 0, 0);
}

void Launcher::refreshControls()
{
    AppPreferences* prefs = AppPreferences::instance();
    if (!prefs)
        return;
    if (resolutionButton_) {
        char title[64];
        // Example titles: windowed "800 x 600", fullscreen with depth "1920 x 1080 x 32"; a screen
        // depth of 0 leaves the depth out.
        if (!prefs->isFullscreen()) {
            std::snprintf(title, sizeof title, "%d x %d", prefs->windowSize().width(), prefs->windowSize().height());
        } else if (prefs->screenDepth() != 0) {
            std::snprintf(title, sizeof title, "%d x %d x %d", prefs->screenSize().width(),
                          prefs->screenSize().height(), prefs->screenDepth());
        } else {
            std::snprintf(title, sizeof title, "%d x %d", prefs->screenSize().width(), prefs->screenSize().height());
        }
        if (VelUILabel* label = resolutionButton_->editableTitleLabel())
            label->setText(title, 0);
    }
    if (displayModeButton_)
        displayModeButton_->setSelectedIndex(prefs->isFullscreen() ? 0 : 1);
    if (soundModeButton_)
        soundModeButton_->setSelectedIndex(prefs->soundMode());
    if (fpsCounterCheckBox_)
        fpsCounterCheckBox_->setChecked(prefs->isFpsCounterEnabled() ? 1 : 0);
    if (reportCheckBox_)
        reportCheckBox_->setChecked(prefs->isReportEnabled() ? 1 : 0);
    if (loopedEndScrollerCheckBox_)
        loopedEndScrollerCheckBox_->setChecked(prefs->isLoopedEndScroller() ? 1 : 0);
    if (saveSettingsCheckBox_)
        saveSettingsCheckBox_->setChecked(prefs->isReadOnly() ? 0 : 1);
}

void Launcher::selectScreenMode(int32_t index)
{
    AppPreferences* prefs = AppPreferences::instance();
    // An index out of range leaves the preferences unchanged, but the controls are still
    // refreshed.
    if (prefs && index >= 0 && size_t(index) < screenModes_.size()) {
        const VelScreenMode& mode = screenModes_[size_t(index)];
        prefs->setScreenSize(mode.width(), mode.height());
        prefs->setScreenModeId(mode.modeId());
    }
    refreshControls();
}

void Launcher::selectWindowSize(int32_t index)
{
    AppPreferences* prefs = AppPreferences::instance();
    if (prefs && index >= 0 && size_t(index) < windowSizes_.size())
        prefs->setWindowSize(windowSizes_[size_t(index)].width(), windowSizes_[size_t(index)].height());
    refreshControls();
}

void Launcher::refreshAll()
{
    // Nothing is refreshed until the activity has been activated.
    if (!wasActivated())
        return;
    buildResolutionLists();
    fillResolutionLists();
    refreshControls();
}
