/*
 * The credits part. On first activation, activated builds the butterfly scene, the text styles,
 * the scroll content from kRows and the scroll updater. render draws the 3D scene, then the UI
 * with depth off. Updaters report back through handleMessage, which sets the wing angle and the
 * content offset, and through finish callbacks for wing pauses, the hint fade and the scroll's
 * end. The layout callbacks rescale the styles to the view and retime the scroll once sizes exist.
 * updateCounter derives the shown count from the counter label's position.
 */
#include "demo/EndPart.h"

#include <GL/gl.h>

#include <cmath>

#include "anim/VelColorUpdaters.h"
#include "anim/VelPointUpdaters.h"
#include "anim/VelProgress.h"
#include "anim/VelTimeUpdater.h"
#include "app/VelApplication.h"
#include "app/VelKey.h"
#include "demo/AppPreferences.h"
#include "demo/Application.h"
#include "demo/DemoResource.h"
#include "demo/ProcessorButterfly.h"
#include "graphics/VelDrawTextStyle.h"
#include "graphics/VelTexture.h"
#include "math/VelColor4F.h"
#include "scene/VelCamera3D.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "text/VelFont.h"
#include "ui/VelUIBitmapImage.h"
#include "ui/VelUILabel.h"
#include "ui/VelUIScrollView.h"
#include "util/VelVersion.h"

namespace {

constexpr uint32_t kEndFont = 7;
constexpr uint32_t kEventPicture = 8;
constexpr uint16_t kAlpha = 14;
constexpr uint16_t kOuterY = 18;
constexpr uint32_t kEscapeEntities = 16;
constexpr float kPictureWidth = 0.34f;
constexpr float kPictureRatio = 0.7376126f;

// Main colour and line height (a fraction of the view's diagonal) per style.
struct StyleLook {
    float r, g, b;
    float lineHeight;
};
// Indexed by TextStyle, so the order must match the enum. StyleTitle's 0.055 on a 1920x1080 view
// (diagonal about 2203) gives lines about 121 px high.
constexpr StyleLook kLooks[EndPart::StyleCount] = {
    {0.9f, 0.9f, 0.9f, 0.022f}, {1, 1, 1, 0.03f},    {1, 1, 0.3f, 0.03f}, {0.6f, 0.6f, 1, 0.03f},
    {1, 1, 1, 0.04f},           {1, 1, 0.3f, 0.04f}, {1, 1, 1, 0.055f},
};

constexpr const char* kHint =
    "LMB/SPACE - pause/resume scroll    F11/RSUPER+F - toggle fullscreen    ESC/RETURN - exit";

}  // namespace

EndPart::EndPart()
{
    setUpScreen();
}

EndPart::~EndPart() = default;

VelUIView* EndPart::contentView() const
{
    return scrollView_ ? scrollView_->contentView() : nullptr;
}

void EndPart::handleMessage(VelObject*, uint32_t code, uint32_t index, const void* value)
{
    if (!value)
        return;
    // For both indices the value is read as a float.
    const float v = *static_cast<const float*>(value);
    if (index == uint32_t(kWingStrokeIndex)) {
        // The angle runs from 15 to 75 degrees: v = 0 gives 75, v = pi gives 15. The right wing
        // gets the mirrored angle.
        const float angle = std::fma((std::cos(v) + 1.0f) * 0.5f, 60.0f, 15.0f);
        if (leftWing_)
            leftWing_->setRotationY(angle);
        if (rightWing_)
            rightWing_->setRotationY(-angle);
    } else if (index == uint32_t(kScrollIndex) && code == kOuterY) {
        if (VelUIView* content = contentView())
            content->setOuterY(v);
    }
}

int8_t EndPart::render(double dt)
{
    // A base result of 1 returns before anything is drawn.
    const int8_t result = VelActivity::render(dt);
    if (result == 1)
        return result;
    updateCounter();

    // The scene is drawn only with both a scene and a current camera; the UI is drawn either way.
    VelCamera* camera = VelCamera::currentCamera();
    if (scene_ && camera) {
        scene_->update(this, dt);
        camera->applyProjection();
        scene_->updateObjects(this, nullptr, nullptr, float(dt));
        camera->applyViewMatrix();
        scene_->renderObjects();
    }
    if (camera)
        camera->applyPixelOrtho();
    // Without depth testing or writes the UI overlays the scene. Both are turned back on for the
    // next frame's 3D.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    drawUI();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    return result;
}

void EndPart::updateCounter()
{
    VelUIView* content = contentView();
    // Once the count reaches the total, nothing is recomputed.
    if (shownCount_ >= butterflyTotal_ || !scrollView_ || !content || !counterLabel_)
        return;
    const float h = scrollView_->frame().height();
    // Before the first layout every size is 0.
    if (!(h > 0.0f))
        return;
    // n = total * risen / (0.55 * h). With h = 1000, total 79 and risen 275: 79 * 275 / 550 =
    // 39.5, clamped to 0..79 and truncated to 39.
    const float risen = h - content->frame().y() + counterLabel_->frame().y();
    float n = float(butterflyTotal_) * risen / (h - 0.45f * h);
    n = std::fmin(std::fmax(n, 0.0f), float(butterflyTotal_));
    // The label already shows the count it was built or last set with: a
    // new text only when the count moves.
    if (int32_t(n) == shownCount_)
        return;
    shownCount_ = int32_t(n);
    counterLabel_->setText(counterText(shownCount_).c_str(), 0);
}

void EndPart::didLayoutView()
{
    VelActivity::didLayoutView();
    layoutTexts();
}

void EndPart::didRelayoutView()
{
    VelActivity::didRelayoutView();
    VelUIView* content = contentView();
    if (!scrollUpdater_ || !scrollView_ || !content)
        return;
    // With the content height now known, the travel is reset from one view height below to the
    // full content height above. The duration is recomputed, and refreshValue followed by
    // setOuterY places the content where the updater's progress puts it.
    const float contentH = content->outerHeight();
    const float duration = scrollDuration(contentH);
    if (!(duration > 0.0f))
        return;
    VelPoint1FTrans* transition = scrollUpdater_->transition();
    transition->setRange(scrollView_->outerHeight(), -contentH);
    scrollUpdater_->setDuration(duration);
    scrollUpdater_->refreshValue();
    content->setOuterY(transition->value());
}

float EndPart::scrollDuration(float contentHeight) const
{
    auto* root = static_cast<VelUIView*>(rootView());
    const float rootH = root ? root->frame().height() : 0.0f;
    // 9 s per root height of travel: a content height of twice the root height gives 9 * 3 = 27 s.
    return rootH > 0.0f ? 9.0f * (rootH + contentHeight) / rootH : 0.0f;
}

int8_t EndPart::pointerDown(int32_t button, VelPointerState*)
{
    // Only button 0 toggles, but every button is reported as handled.
    if (button == 0)
        toggleScroll();
    return 1;
}

int EndPart::keyDown(VelKey* key)
{
    if (key && key->code() == VelKey::KeySpace)
        toggleScroll();
    return 0;
}

int EndPart::activated(bool firstTime)
{
    if (VelActivity::activated(firstTime) > 0)
        return 1;
    // A later activation rebuilds nothing.
    if (!firstTime)
        return 0;
    AppPreferences* prefs = AppPreferences::instance();
    // 79 butterflies, plus one when the launcher is enabled, giving 80.
    butterflyTotal_ = 79 + (prefs && prefs->isLauncherEnabled() ? 1 : 0);
    setUpScene();
    font_ = takeDemoResource<VelFont>(kEndFont, "the end part's font", "the end part");
    for (int i = 0; i < StyleCount; ++i) {
        styles_[i] = VelRef<VelDrawTextStyle>::adopt(new (std::nothrow) VelDrawTextStyle(1, nullptr, 1));
        // A failed style allocation leaves that slot null, and later users check for it.
        if (!styles_[i])
            continue;
        const VelColor4F main(kLooks[i].r, kLooks[i].g, kLooks[i].b, 1.0f);
        const VelColor4F shadow(0, 0, 0, 0.6f);
        styles_[i]->setColorAt(255, &main);
        styles_[i]->setColorAt(1, &shadow);
    }
    // startScroll needs the scroll view and content that buildContent makes.
    buildContent();
    startScroll();
    return 0;
}

void EndPart::setUpScene()
{
    // Without a scene the part still shows the scrolling text.
    scene_ = ProcessorButterfly::takeScene("camera_2", "camera_1", "the end part");
    if (!scene_)
        return;
    if (VelCamera3D* camera = scene_->cameraByName("camera_2")) {
        prepareSceneCamera(camera);
        camera->fitToDisplay();
        camera->makeCurrent();
    }
    ProcessorButterfly::mount(scene_.get(), &leftWing_, &rightWing_, 12.0f);
    // The wing cycle begins with the opening phase.
    startWingPhase(false);
}

void EndPart::buildContent()
{
    using namespace VelViewFlags;
    auto* root = static_cast<VelUIView*>(rootView());
    // Created here with our reference, handed to the scroll view, and released once the rows are
    // added.
    VelUIView* content =
        new (std::nothrow) VelUIView(needsLayout | wrapHeight | fillWidth | arrangeColumn | childrenCenterY);
    scrollView_ = VelRef<VelUIScrollView>::adopt(new (std::nothrow) VelUIScrollView(clipsChildren | fillWidth |
                                                                                     fillHeight));
    if (scrollView_) {
        scrollView_->setContentView(content);
        scrollView_->setHorizontalScrollBarVisible(false);
        scrollView_->setVerticalScrollBarVisible(false);
    }
    // A missing picture texture still leaves the picture's place in the column.
    VelRef<VelTexture> pictureTexture = takeDemoResource<VelTexture>(kEventPicture, "the event picture", "the end part");
    const std::string version = applicationVersion(false);
    const std::string engine = engineVersion(false);
    for (const Row& row : kRows) {
        if (row.kind == RowPicture) {
            picture_ = VelRef<VelUIBitmapImage>::adopt(new (std::nothrow) VelUIBitmapImage(0, matchWidth));
            VelUIView* holder = new (std::nothrow) VelUIView(wrapWidth | wrapHeight | alignTop | alignCenterX);
            if (picture_ && holder) {
                picture_->setTexture(pictureTexture.get());
                holder->addChild(picture_.get());
                if (content)
                    content->addChild(holder);
            }
            // The content view holds the holder now; picture_ keeps its own reference to the
            // image.
            velRelease(holder);
            continue;
        }
        char text[1024];
        // Counter, total, engine and version rows fill their row.text or counter text with the
        // value; other rows copy the text as it is.
        switch (row.kind) {
        case RowCounter:
            std::snprintf(text, 256, "%s", counterText(shownCount_).c_str());
            break;
        case RowTotal:
            std::snprintf(text, sizeof text, row.text, butterflyTotal_);
            break;
        case RowEngine:
            std::snprintf(text, sizeof text, row.text, engine.c_str());
            break;
        case RowVersion:
            std::snprintf(text, sizeof text, row.text, version.c_str());
            break;
        default:
            std::snprintf(text, sizeof text, "%s", row.text);
            break;
        }
        VelUILabel* label = makeLabel(text, styles_[row.style].get(), font_.get(), row.alignment);
        // makeLabel can return null, which leaves counterLabel_ empty and updateCounter idle.
        if (row.kind == RowCounter)
            counterLabel_.set(label);
    }
    velRelease(content);
    // The content starts one view height down, just below the visible area.
    if (scrollView_ && contentView())
        contentView()->setContentY(scrollView_->outerHeight());

    hintLabel_ = VelRef<VelUILabel>::adopt(new (std::nothrow)
                                               VelUILabel(0, wrapHeight | fillWidth | alignTop | alignLeft));
    if (VelUILabel* hint = hintLabel_.get()) {
        hint->setMaxLines(0);
        if (font_ && styles_[StyleGrey])
            hint->setMargins(VelInsets4F(0, 0, font_->lineHeightScaled(styles_[StyleGrey].get(), false) * 0.25f, 0));
        hint->applyCurrentTheme(true);
        hint->setAlignment(4);
        hint->setClipsChildren(false);
        hint->setTextStyle(styles_[StyleGrey].get());
        hint->setFont(font_.get());
        hint->setText(kHint, kEscapeEntities);
    }
    if (root) {
        const VelColor4F black(0, 0, 0, 1);
        root->setBackgroundColor(&black);
        VelColor1FUpdater::start(kAlpha, 255, root->backgroundStyle(), 20.0f, 1.0f, 0.6f);
        root->addChild(hintLabel_.get());
        root->addChild(scrollView_.get());
    }

    // The hint stays for 8 s, then the chained fade lowers the grey style's alpha and hintFaded
    // runs.
    VelTimeUpdater* wait = VelTimeUpdater::start(nullptr, 8.0f);
    VelColor1FUpdater* fade = new (std::nothrow) VelColor1FUpdater(kAlpha, 255, 2.5f, 1.0f, 0.0f);
    if (fade) {
        fade->addTarget(styles_[StyleGrey].get());
        fade->setFinishCallback(this, &EndPart::hintFaded);
        if (wait)
            wait->addNextUpdater(fade);
        // The wait's chain holds the fade now; without a wait the fade is dropped here.
        velRelease(fade);
    }
}

VelUILabel* EndPart::makeLabel(const char* text, VelDrawTextStyle* style, VelFont* font, uint8_t alignment)
{
    using namespace VelViewFlags;
    VelUILabel* label = new (std::nothrow) VelUILabel(VelUILabel::cacheGeometry | VelUILabel::scrollDisabled,
                                                      wrapHeight | fillWidth | alignTop | alignLeft);
    if (!label)
        return nullptr;
    label->setMaxLines(0);
    label->setWordWrap(true);
    label->setClipsChildren(false);
    label->setTextStyle(style);
    label->setFont(font);
    label->setText(text, kEscapeEntities);
    label->setAlignment(alignment);
    if (VelUIView* content = contentView())
        content->addChild(label);
    // The content view holds the label now (or nothing does).
    return velRelease(label) > 0 ? label : nullptr;
}

std::string EndPart::counterText(int32_t n)
{
    char text[256];
    // The trailing newline puts the next row on its own line below the counter.
    std::snprintf(text, sizeof text, "You have been watching %d butterflies\nin demo called\n", n);
    return text;
}

void EndPart::layoutTexts()
{
    auto* root = static_cast<VelUIView*>(rootView());
    if (!root)
        return;
    const float width = root->frame().width();
    const float diagonal = std::hypot(root->frame().width(), root->frame().height());
    // scale = diagonal * fraction / font line height: diagonal 2203 with grey's 0.022 gives 48.5
    // px; over a 32 px font line that is a scale of about 1.51.
    const float lineHeight = font_ ? font_->lineHeight() : 0.0f;
    // Without a usable font the scales stay unset and the labels draw nothing.
    if (lineHeight > 0.0f)
        for (int i = 0; i < StyleCount; ++i)
            if (styles_[i])
                styles_[i]->setScale(diagonal * kLooks[i].lineHeight / lineHeight);
    if (picture_) {
        // The picture is 34% of the root width wide, with its height from kPictureRatio and a
        // padding of 4% of its width.
        const float pictureWidth = width * kPictureWidth;
        picture_->setPadding(VelInsets4F(0, 0, pictureWidth * 0.04f, 0));
        picture_->setFrame(VelRectF(0, 0, pictureWidth, pictureWidth * kPictureRatio));
    }
    if (hintLabel_ && font_ && styles_[StyleGrey])
        hintLabel_->setMargins(VelInsets4F(0, 0, font_->lineHeightScaled(styles_[StyleGrey].get(), false) * 0.25f, 0));
    if (VelUIView* content = contentView())
        content->setPadding(VelInsets4F(width * 0.08f, width * 0.08f, 0, 0));
    // Forces a new layout so the new scales and sizes take effect.
    root->setNeedsLayoutRecursive(true);
}

void EndPart::startWingPhase(bool closing)
{
    ProcessorButterfly::startWingPhase(this, closing,
                                       static_cast<VelUpdater::FinishCallback>(&EndPart::wingPauseEnded));
}

void EndPart::wingPauseEnded(int32_t, VelUpdater* timer)
{
    // After the opening pause the closing phase starts; after any other timer, or with none, the
    // opening phase starts, so the two alternate.
    startWingPhase(timer && timer->index() == kOpeningPauseIndex);
}

void EndPart::startScroll()
{
    VelUIView* content = contentView();
    // Runs once; later calls return while scrollUpdater_ exists.
    if (scrollUpdater_ || !scrollView_ || !content)
        return;
    const float viewH = scrollView_->outerHeight();
    const float contentH = content->outerHeight();
    float duration = scrollDuration(contentH);
    // Before the root has a height the placeholder is used; didRelayoutView replaces it once sizes
    // exist.
    if (!(duration > 0.0f))
        duration = kPlaceholderDuration;
    AppPreferences* prefs = AppPreferences::instance();
    // A looped scroll never finishes; otherwise scrollFinished ends the show.
    const uint8_t flags = prefs && prefs->isLoopedEndScroller() ? VelProgress::FlagInfinite : 0;
    scrollUpdater_ = VelRef<VelPoint1FUpdater>::adopt(new (std::nothrow)
                                                          VelPoint1FUpdater(0, flags, duration, viewH, -contentH));
    if (!scrollUpdater_)
        return;
    // Each step reaches handleMessage as kOuterY at kScrollIndex, which moves the content.
    scrollUpdater_->setPropertyId(kOuterY);
    scrollUpdater_->addTarget(this);
    scrollUpdater_->setIndex(kScrollIndex);
    scrollUpdater_->setFinishCallback(this, &EndPart::scrollFinished);
    content->setOuterY(viewH);
    if (VelTimeUpdater* wait = VelTimeUpdater::start(nullptr, 2.0f))
        wait->addNextUpdater(scrollUpdater_.get());
}

void EndPart::toggleScroll()
{
    if (!scrollUpdater_)
        return;
    // Pausing the progress freezes the content where it is; resuming continues from there.
    VelProgress* progress = scrollUpdater_->transition()->progress();
    if (progress->isPaused())
        progress->resume();
    else
        progress->pause();
}

void EndPart::hintFaded(int32_t, VelUpdater*)
{
    if (hintLabel_)
        hintLabel_->setHidden(1);
    // The fade acted on the style, not the label, so full alpha is restored after the label is
    // hidden.
    if (styles_[StyleGrey])
        styles_[StyleGrey]->setAlphaAt(255, 1.0f);
}

void EndPart::scrollFinished(int32_t, VelUpdater*)
{
    // Only an Application is told to skip to the end.
    if (auto* app = dynamic_cast<Application*>(VelApplication::shared()))
        app->skipToEnd();
}
