// The settings screen shown before the demo: the title, a ticker and the
// version on the left; on the right a panel of controls for the display
// mode, the screen or window size, the sound and the show's switches, with
// START and QUIT. Behind the panel the butterfly sits on the turning
// processor, and faint light sprites drift up and down the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "app/VelScreenMode.h"
#include "core/VelRef.h"
#include "demo/BaseActivity.h"
#include "demo/ProcessorButterfly.h"
#include "math/VelSize.h"

class VelDrawTextStyle;
class VelFont;
class VelObject3D;
class VelScene3D;
class VelSprite2D;
class VelTexture;
class VelUIButton;
class VelUICheckBox;
class VelUIControl;
class VelUICycleButton;
class VelUILabel;
class VelUIScrollView;
class VelUIView;
class VelUpdater;

class Launcher : public BaseActivity {
public:
    // Message indices of the wing stroke and of the two pauses.
    static constexpr int32_t kWingStrokeIndex = ProcessorButterfly::kWingStrokeIndex;
    static constexpr int32_t kOpeningPauseIndex = ProcessorButterfly::kOpeningPauseIndex;
    static constexpr int32_t kClosingPauseIndex = ProcessorButterfly::kClosingPauseIndex;
    static constexpr uint32_t kMaxGlowSprites = 10;
    static constexpr float kGlowSpawnInterval = 0.45f;

    // Reads every display mode into out; the count, or negative on failure.
    // The platform's list by default; tests install fixed modes.
    using ScreenModeReader = int32_t (*)(std::vector<VelScreenMode>* out);
    // Null restores the platform's reader.
    static void setScreenModeReader(ScreenModeReader reader);

    Launcher();
    ~Launcher() override;

    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;
    int8_t render(double dt) override;
    void didLayoutView() override;
    void didRelayoutView() override;
    int activated(bool firstTime) override;

    // Control actions; each answers 1.
    int32_t toggleResolutionList(VelUIControl* sender, uint32_t event, uintptr_t argument);
    int32_t onStart(VelUIControl* sender, uint32_t event, uintptr_t argument);
    int32_t onQuit(VelUIControl* sender, uint32_t event, uintptr_t argument);
    int32_t onDisplayModeChanged(VelUIControl* sender, uint32_t event, uintptr_t argument);
    int32_t onSoundModeChanged(VelUIControl* sender, uint32_t event, uintptr_t argument);
    int32_t onFpsCounterChanged(VelUIControl* sender, uint32_t event, uintptr_t argument);
    int32_t onReportChanged(VelUIControl* sender, uint32_t event, uintptr_t argument);
    int32_t onLoopedEndScrollerChanged(VelUIControl* sender, uint32_t event, uintptr_t argument);
    int32_t onSaveSettingsChanged(VelUIControl* sender, uint32_t event, uintptr_t argument);
    int32_t onScreenModeChosen(VelUIControl* sender, uint32_t event, uintptr_t argument);
    int32_t onWindowSizeChosen(VelUIControl* sender, uint32_t event, uintptr_t argument);

    // Shows the preferences in the controls.
    void refreshControls();
    void selectScreenMode(int32_t index);
    void selectWindowSize(int32_t index);
    // Rebuilds and refills the lists and refreshes the controls, once built.
    void refreshAll();

    void buildResolutionLists();
    void fillResolutionLists();

    // Finish callbacks.
    void onWingPauseFinished(int32_t code, VelUpdater* updater);
    void onGlowSpriteFinished(int32_t code, VelUpdater* updater);
    void onFillGlowLayers(int32_t code, VelUpdater* updater);

    const std::vector<VelScreenMode>& screenModes() const { return screenModes_; }
    const std::vector<VelSize2US>& windowSizes() const { return windowSizes_; }
    VelScene3D* scene() const { return scene_.get(); }
    VelObject3D* leftWing() const { return leftWing_.get(); }
    VelObject3D* rightWing() const { return rightWing_.get(); }
    VelUIView* infoView() const { return infoView_.get(); }
    VelUIView* settingsPanel() const { return settingsPanel_.get(); }
    VelUILabel* titleLabel() const { return titleLabel_; }
    VelUILabel* tickerLabel() const { return tickerLabel_; }
    VelUILabel* versionLabel() const { return versionLabel_; }
    VelUIScrollView* screenModeList() const { return screenModeList_.get(); }
    VelUIScrollView* windowSizeList() const { return windowSizeList_.get(); }
    VelUIButton* resolutionButton() const { return resolutionButton_.get(); }
    VelUICycleButton* displayModeButton() const { return displayModeButton_.get(); }
    VelUICycleButton* soundModeButton() const { return soundModeButton_.get(); }
    VelUICheckBox* fpsCounterCheckBox() const { return fpsCounterCheckBox_.get(); }
    VelUICheckBox* reportCheckBox() const { return reportCheckBox_.get(); }
    VelUICheckBox* loopedEndScrollerCheckBox() const { return loopedEndScrollerCheckBox_.get(); }
    VelUICheckBox* saveSettingsCheckBox() const { return saveSettingsCheckBox_.get(); }
    VelUIButton* startButton() const { return startButton_.get(); }
    VelUIButton* quitButton() const { return quitButton_.get(); }
    const std::vector<VelSprite2D*>& glowSprites(uint32_t layer) const { return glowSprites_[layer]; }

private:
    void buildScreen();
    void buildInfoView(VelDrawTextStyle* style);
    void buildControls(VelDrawTextStyle* style);
    void buildLists();
    // Takes scene 4 when it holds camera_1 and every object the screen moves.
    void setUpScene();
    void flapWings(int32_t phase);
    void spawnGlowSprite(uint32_t layer);
    void fillGlowLayers();
    void drawGlowSprites(double dt);
    void fillList(VelUIScrollView* list, bool screenModes);

    VelRef<VelScene3D> scene_;
    VelRef<VelObject3D> leftWing_;
    VelRef<VelObject3D> rightWing_;
    VelRef<VelUIView> infoView_;
    VelRef<VelUIView> settingsPanel_;
    VelRef<VelUIScrollView> screenModeList_;
    VelRef<VelUIScrollView> windowSizeList_;
    VelRef<VelDrawTextStyle> listItemTextStyle_;
    VelRef<VelUIButton> resolutionButton_;
    VelRef<VelUICycleButton> displayModeButton_;
    VelRef<VelUICycleButton> soundModeButton_;
    VelRef<VelUICheckBox> fpsCounterCheckBox_;
    VelRef<VelUICheckBox> loopedEndScrollerCheckBox_;
    VelRef<VelUICheckBox> reportCheckBox_;
    VelRef<VelUICheckBox> saveSettingsCheckBox_;
    VelRef<VelUIButton> startButton_;
    VelRef<VelUIButton> quitButton_;
    std::vector<VelScreenMode> screenModes_;
    std::vector<VelSize2US> windowSizes_;
    VelRef<VelTexture> glowTexture_;
    std::vector<VelSprite2D*> glowSprites_[2];

    // The fonts (resources 3, 2 and 1) and the labels of the info view,
    // which the view tree holds.
    VelRef<VelFont> largeFont_;
    VelRef<VelFont> mediumFont_;
    VelRef<VelFont> smallFont_;
    VelUILabel* titleLabel_ = nullptr;
    VelUILabel* tickerLabel_ = nullptr;
    VelUILabel* versionLabel_ = nullptr;
};
