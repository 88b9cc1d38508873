// Building the launcher's screen on its first activation.
#include <string>

#include "anim/VelTimeUpdater.h"
#include "app/VelDevice.h"
#include "demo/DemoResource.h"
#include "demo/DemoTexts.h"
#include "demo/Launcher.h"
#include "demo/LauncherApp.h"
#include "graphics/VelDrawTextStyle.h"
#include "graphics/VelTexture.h"
#include "math/VelColor4F.h"
#include "scene/VelCamera3D.h"
#include "scene/VelScene3D.h"
#include "ui/VelUIButton.h"
#include "ui/VelUICheckBox.h"
#include "ui/VelUICycleButton.h"
#include "ui/VelUILabel.h"
#include "ui/VelUIScrollView.h"
#include "ui/VelUITheme.h"
#include "util/VelVersion.h"

namespace {

// Resource ids passed to takeDemoResource for the three fonts and the light-sprite texture.
constexpr uint32_t kFontLarge = 3;
constexpr uint32_t kFontMedium = 2;
constexpr uint32_t kFontSmall = 1;
constexpr uint32_t kGlowTexture = 5;
// Passed to setText for the title only; every other label in the launcher passes 0.
constexpr uint32_t kEscapeEntities = 16;
// Row height forced on the resolution button and both cycle buttons through setHeight.
constexpr float kRowHeight = 30.0f;

// Views take ownership of children by retaining them; the creation
// reference goes once the child is attached.
template <typename T>
T* attach(VelUIView* parent, T* child)
{
    if (parent && child)
        parent->addChild(child);
    velRelease(child);
    return child;
}

void setHeight(VelUIView* view, float height)
{
    // frame() returns a copy, so the height is changed on it and written back, keeping the origin
    // and width.
    VelRectF frame = view->frame();
    frame.setHeight(height);
    view->setFrame(frame);
}

}  // namespace

void Launcher::buildScreen()
{
    // The vectors are cleared here as well as inside buildResolutionLists.
    screenModes_.clear();
    windowSizes_.clear();
    // Computing the mode and window-size lists first also snaps the stored preferences to an
    // available entry, so refreshControls later reads matching values.
    buildResolutionLists();

    // Each resource is taken with a description used to name it, and the fonts are fetched before
    // any label is built because every label below is given one of them.
    glowTexture_ = takeDemoResource<VelTexture>(kGlowTexture, "the light-sprite texture", "the launcher");
    setClearColor(0.22f, 0.3f, 0.4f, 1.0f);
    largeFont_ = takeDemoResource<VelFont>(kFontLarge, "the large font", "the launcher");
    mediumFont_ = takeDemoResource<VelFont>(kFontMedium, "the medium font", "the launcher");
    smallFont_ = takeDemoResource<VelFont>(kFontSmall, "the small font", "the launcher");

    const VelColor4F white(1, 1, 1, 1);
    const VelColor4F shadow(0, 0, 0, 0.75f);
    // One text style shared by all the info labels and controls; colour slot 1 is set to black at
    // 75% opacity. If allocation fails a null style is passed on.
    VelRef<VelDrawTextStyle> style = VelRef<VelDrawTextStyle>::adopt(new (std::nothrow) VelDrawTextStyle(1, &white, 1));
    if (style)
        style->setColorAt(1, &shadow);

    buildInfoView(style.get());
    buildControls(style.get());
    // buildLists must follow buildControls because it adds the finished controls, then the lists,
    // to the settings panel.
    buildLists();

    auto* root = static_cast<VelUIView*>(rootView());
    if (root) {
        root->addChild(infoView_.get());
        root->addChild(settingsPanel_.get());
    }

    setUpScene();

    // Rows are filled only now, once both the list views and the mode vectors exist.
    fillResolutionLists();
    refreshControls();
    // One sprite is started per layer immediately; the timer tops the layers up afterwards, and it
    // is only scheduled when the texture loaded, since spawnGlowSprite does nothing without it.
    spawnGlowSprite(0);
    spawnGlowSprite(1);
    if (glowTexture_)
        VelTimeUpdater::callAfter(this, static_cast<VelUpdater::FinishCallback>(&Launcher::onFillGlowLayers),
                                  kGlowSpawnInterval);
}

void Launcher::buildInfoView(VelDrawTextStyle* style)
{
    using namespace VelViewFlags;
    infoView_ = VelRef<VelUIView>::adopt(new (std::nothrow) VelUIView(needsLayout | fillHeight | alignLeft));
    VelUIView* info = infoView_.get();

    // attach drops the creation reference, so titleLabel_ is a plain pointer kept alive by the
    // info view.
    titleLabel_ = attach(info, new (std::nothrow)
                                   VelUILabel(VelUILabel::cacheGeometry | VelUILabel::scrollDisabled,
                                              wrapHeight | fillWidth | alignTop | alignLeft));
    if (VelUILabel* title = titleLabel_) {
        title->setMaxLines(1);
        // As everywhere in this file, the theme is applied first and the font and style are set
        // after it.
        title->applyCurrentTheme(true);
        title->setFont(largeFont_.get());
        title->setTextStyle(style);
        title->setAlignment(4);
        title->setText(DemoTexts::kSpacedProductName, kEscapeEntities);
        title->setPadding(VelInsets4F(0, 0, 5, 0));
        title->setTag(200);
    }

    // The ticker joins two text constants and scrolls in from outside the clipped label with no
    // pause and no word wrap.
    const std::string ticker = std::string(DemoTexts::kTicker) + DemoTexts::kTickerTail;
    tickerLabel_ = attach(info, new (std::nothrow) VelUILabel(VelUILabel::cacheGeometry | VelUILabel::scrollFromOutside |
                                                                  VelUILabel::noWordWrap,
                                                              clipsChildren | wrapHeight | fillWidth | alignLeft));
    if (VelUILabel* label = tickerLabel_) {
        label->setScrollPause(0.0f);
        label->applyCurrentTheme(true);
        label->setFont(mediumFont_.get());
        label->setTextStyle(style);
        label->setText(ticker.c_str(), 0);
        label->setTag(201);
        label->setScrollSpeedInLines(4.0f);
        label->setPaddingBottom(2.0f);
    }

    char version[1024];
    const VelDevice* device = VelDevice::instance();
    const std::string* system = device ? device->systemName() : nullptr;
    const bool named = system && !system->empty();
    // The temporary built by " for " + *system lives until the end of the snprintf call, so its
    // c_str stays valid; an absent or empty system name leaves the suffix out, and output longer
    // than the buffer is truncated.
    std::snprintf(version, sizeof version, "ver. %s (Sep 14 2023)%s", applicationVersion(false).c_str(),
                  named ? (" for " + *system).c_str() : "");
    // Aligned to the bottom of the info view, which fills the height, so the version sits at the
    // lower left.
    versionLabel_ = attach(info, new (std::nothrow) VelUILabel(VelUILabel::cacheGeometry | VelUILabel::noWordWrap,
                                                               clipsChildren | wrapHeight | fillWidth | alignBottom |
                                                                   alignLeft));
    if (VelUILabel* label = versionLabel_) {
        label->applyCurrentTheme(true);
        label->setFont(smallFont_.get());
        label->setTextStyle(style);
        label->setText(version, 0);
        label->setPadding(VelInsets4F(6, 6, 0, 2));
    }
}

void Launcher::buildControls(VelDrawTextStyle* style)
{
    using namespace VelViewFlags;
    settingsPanel_ = VelRef<VelUIView>::adopt(new (std::nothrow) VelUIView(needsLayout | alignRight));
    VelUIView* panel = settingsPanel_.get();
    if (panel) {
        panel->applyCurrentTheme(true);
        // The theme's background style is cloned and recoloured to a dim translucent blue-black,
        // so the style object the theme handed out is not itself changed.
        if (VelDrawStyle* background = panel->backgroundStyle()) {
            VelRef<VelDrawStyle> copy = VelRef<VelDrawStyle>::adopt(background->clone());
            if (copy) {
                const VelColor4F dim(0, 0, 0.05f, 0.4f);
                copy->setColor(&dim);
                panel->setBackgroundStyle(copy.get());
            }
        }
        panel->setPadding(VelInsets4F(8, 8, 16, 4));
    }

    resolutionButton_ =
        VelRef<VelUIButton>::adopt(new (std::nothrow) VelUIButton(VelUIButton::HasTitle, clipsChildren | wrapWidth |
                                                                                             wrapHeight));
    if (VelUIButton* button = resolutionButton_.get()) {
        // The placeholder title is set before the theme is applied, as for the push buttons below.
        if (VelUILabel* title = button->editableTitleLabel())
            title->setText("...", 0);
        button->applyCurrentTheme(true);
        if (VelUILabel* title = button->editableTitleLabel()) {
            title->setAlignment(1);
            title->setFont(largeFont_.get());
            title->setTextStyle(style);
        }
        setHeight(button, kRowHeight);
        button->setPadding(VelInsets4F(8, 8, 0, 0));
        button->setMargins(VelInsets4F(0, 4, 0, 0));
        // Clicking the resolution button calls toggleResolutionList.
        button->setAction(this, &Launcher::toggleResolutionList, VelUIControl::EventClick);
    }

    // Each entry pairs a member field with its items and click handler, so both cycle buttons
    // share one construction loop; items are added in the listed order.
    struct Cycle {
        VelRef<VelUICycleButton>* field;
        std::initializer_list<const char*> items;
        int32_t (Launcher::*action)(VelUIControl*, uint32_t, uintptr_t);
    };
    const Cycle cycles[] = {
        {&displayModeButton_, {"fullscreen", "window"}, &Launcher::onDisplayModeChanged},
        {&soundModeButton_, {"music disabled", "music from memory", "music from file"}, &Launcher::onSoundModeChanged},
    };
    for (const Cycle& cycle : cycles) {
        *cycle.field = VelRef<VelUICycleButton>::adopt(new (std::nothrow) VelUICycleButton(wrapWidth | matchHeight));
        VelUICycleButton* button = cycle.field->get();
        // A failed allocation leaves the field null; buildLists skips null controls when filling
        // the panel.
        if (!button)
            continue;
        for (const char* item : cycle.items)
            button->addItem(item, 0);
        button->applyCurrentTheme(true);
        if (VelUILabel* label = button->editableLabel()) {
            label->setFont(largeFont_.get());
            label->setTextStyle(style);
        }
        setHeight(button, kRowHeight);
        button->setPadding(VelInsets4F(7, 8, 0, 0));
        button->setAction(this, cycle.action, VelUIControl::EventClick);
    }

    struct Check {
        VelRef<VelUICheckBox>* field;
        const char* text;
        int32_t (Launcher::*action)(VelUIControl*, uint32_t, uintptr_t);
    };
    const Check checks[] = {
        {&fpsCounterCheckBox_, "fps counter", &Launcher::onFpsCounterChanged},
        {&reportCheckBox_, "report", &Launcher::onReportChanged},
        {&loopedEndScrollerCheckBox_, "looped end scroller", &Launcher::onLoopedEndScrollerChanged},
        {&saveSettingsCheckBox_, "save settings", &Launcher::onSaveSettingsChanged},
    };
    for (const Check& check : checks) {
        *check.field = VelRef<VelUICheckBox>::adopt(new (std::nothrow) VelUICheckBox(
            VelUICheckBox::HasLabel | VelUICheckBox::ThemeImages, wrapWidth | wrapHeight | arrangeRow | childrenCenterY));
        VelUICheckBox* box = check.field->get();
        if (!box)
            continue;
        box->applyCurrentTheme(true);
        if (VelUILabel* label = box->editableLabel()) {
            label->setFont(largeFont_.get());
            label->setTextStyle(style);
            label->setText(check.text, 0);
        }
        // The check images are forced to 24 by 24 points.
        box->setImageSize(VelSize2F(24, 24));
        box->setPadding(VelInsets4F(7, 8, 0, 0));
        box->setAction(this, check.action, VelUIControl::EventClick);
    }

    struct Push {
        VelRef<VelUIButton>* field;
        const char* title;
        uint32_t flags;
        int32_t (Launcher::*action)(VelUIControl*, uint32_t, uintptr_t);
    };
    const Push pushes[] = {
        {&startButton_, "START", wrapHeight | alignLeft, &Launcher::onStart},
        {&quitButton_, "QUIT", wrapHeight | alignRight, &Launcher::onQuit},
    };
    for (const Push& push : pushes) {
        *push.field = VelRef<VelUIButton>::adopt(new (std::nothrow) VelUIButton(VelUIButton::HasTitle, push.flags));
        VelUIButton* button = push.field->get();
        if (!button)
            continue;
        if (VelUILabel* title = button->editableTitleLabel())
            title->setText(push.title, 0);
        button->applyCurrentTheme(true);
        if (VelUILabel* title = button->editableTitleLabel()) {
            title->setAlignment(4);
            title->setFont(largeFont_.get());
            title->setTextStyle(style);
        }
        button->setMargins(VelInsets4F(0, 0, 6, 0));
        button->setAction(this, push.action, VelUIControl::EventClick);
    }

    const VelColor4F white(1, 1, 1, 1);
    const VelColor4F pressed(1, 1, 0.5f, 1);
    // Text style for the rows fillList creates: white normally, pale yellow in the pressed state.
    listItemTextStyle_ = VelRef<VelDrawTextStyle>::adopt(new (std::nothrow) VelDrawTextStyle(1, &white, 0));
    if (listItemTextStyle_) {
        if (VelDrawStyle* state = listItemTextStyle_->stateStyleCreate(VelUIView::StatePressed)) {
            state->setFillMode(1);
            state->setColor(&pressed);
        }
    }
}

void Launcher::buildLists()
{
    using namespace VelViewFlags;
    // Without a current theme both lists get a null background style.
    VelUITheme* theme = VelUITheme::current();
    for (VelRef<VelUIScrollView>* field : {&screenModeList_, &windowSizeList_}) {
        *field = VelRef<VelUIScrollView>::adopt(new (std::nothrow) VelUIScrollView());
        VelUIScrollView* list = field->get();
        if (!list)
            continue;
        VelUIView* content = new (std::nothrow)
            VelUIView(needsLayout | clipsChildren | wrapHeight | fillWidth | arrangeColumn | childrenLeft);
        // The list retains the content view, so the creation reference is released at once, the
        // same convention as attach.
        list->setContentView(content);
        velRelease(content);
        list->setHorizontalScrollBarVisible(false);
        list->setVerticalScrollBarVisible(true);
        list->setClipsChildren(true);
        list->applyCurrentTheme(true);
        // Both lists start hidden.
        list->setHidden(1);
        list->setBackgroundStyle(theme ? theme->style(VelUITheme::MainBackground) : nullptr);
        list->setMargins(VelInsets4F(12, 12, 2, 4));
        if (VelUIView* inner = list->contentView())
            inner->setBackgroundStyle(nullptr);
    }

    if (VelUIView* panel = settingsPanel_.get()) {
        // Children are added in this order, with the two lists last.
        for (VelUIView* child : std::initializer_list<VelUIView*>{
                 resolutionButton_.get(), displayModeButton_.get(), soundModeButton_.get(), fpsCounterCheckBox_.get(),
                 reportCheckBox_.get(), loopedEndScrollerCheckBox_.get(), saveSettingsCheckBox_.get(),
                 startButton_.get(), quitButton_.get(), screenModeList_.get(), windowSizeList_.get()})
            if (child)
                panel->addChild(child);
    }
}

void Launcher::setUpScene()
{
    // If the scene cannot be taken the launcher runs with no 3D camera, no wings and no flapping.
    scene_ = ProcessorButterfly::takeScene("camera_1", "camera_2", "the launcher");
    if (!scene_)
        return;
    if (VelCamera3D* camera = scene_->cameraByName("camera_1")) {
        // The scene's camera_1 replaces the application camera as current once its frustum
        // features are disabled.
        camera->disableFeatures(VelCamera::FlagProjectionFrustum | VelCamera::FlagViewFrustum);
        camera->setAutoFit(true);
        camera->makeCurrent();
    }
    ProcessorButterfly::mount(scene_.get(), &leftWing_, &rightWing_, 30.0f);
    // Starts the endless wing cycle; each pause's finish callback schedules the next stroke.
    flapWings(0);
}
