// What a viewer sees of the title part and the launcher at 1280 x 720 on
// the generated data: the title's lettered strips, the start of its second
// scene, and the launcher's processor against its labels and controls.
// Elements are found by drawing a moment twice, with and without them, and
// comparing. The frames are saved under /tmp/wingdrift-title-launcher for a look.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GeneratedPartView.h"
#include "OffscreenFramebuffer.h"
#include "PartRun.h"
#include "app/VelDevice.h"
#include "app/VelFrameClock.h"
#include "demo/AppPreferences.h"
#include "demo/Application.h"
#include "demo/Launcher.h"
#include "demo/LauncherApp.h"
#include "demo/SetupReport.h"
#include "demo/Title.h"
#include "graphics/VelFrameGrab.h"
#include "graphics/VelImage.h"
#include "graphics/VelMesh.h"
#include "io/VelFilePath.h"
#include "math/VelColor4F.h"
#include "math/VelRandomizer.h"
#include "platform/VelDisplayModes.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "support/GLTestContext.h"
#include "support/TempConfigHome.h"
#include "ui/VelUIButton.h"
#include "ui/VelUICheckBox.h"
#include "ui/VelUICycleButton.h"
#include "ui/VelUILabel.h"
#include "ui/VelUIView.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
const char* const kShots = "/tmp/wingdrift-title-launcher";

// Pixels on screen, top row first, as luminance 0..1.
struct Frame {
    std::vector<float> luma;

    static Frame grab()
    {
        Frame f;
        f.luma.assign(size_t(kWidth) * kHeight, 0.0f);
        VelImage* image = grabFramebuffer(0, 0, kWidth, kHeight);
        if (!image)
            return f;
        const uint8_t* bgr = image->pixels();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = bgr + (size_t(kHeight - 1 - y) * kWidth + x) * 3;
                f.luma[size_t(y) * kWidth + x] = (0.0722f * p[0] + 0.7152f * p[1] + 0.2126f * p[2]) / 255.0f;
            }
        velRelease(image);
        return f;
    }
};

struct Box {
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool empty() const { return right < left; }
    void add(int x, int y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    void add(const Box& b)
    {
        if (!b.empty()) {
            add(b.left, b.top);
            add(b.right, b.bottom);
        }
    }
    bool overlaps(const Box& b) const
    {
        return !empty() && !b.empty() && left <= b.right && b.left <= right && top <= b.bottom && b.top <= bottom;
    }
    std::string text() const
    {
        return "x " + std::to_string(left) + ".." + std::to_string(right) + ", y " + std::to_string(top) + ".." +
               std::to_string(bottom);
    }
};

// Pixels whose luminance differs by at least the share of the largest
// difference between the frames.
std::vector<int> changed(const Frame& a, const Frame& b, float share, float floor)
{
    float most = 0.0f;
    for (size_t i = 0; i < a.luma.size(); ++i)
        most = std::max(most, std::fabs(a.luma[i] - b.luma[i]));
    std::vector<int> at;
    const float limit = std::max(floor, most * share);
    for (size_t i = 0; i < a.luma.size(); ++i)
        if (most > 0.0f && std::fabs(a.luma[i] - b.luma[i]) >= limit)
            at.push_back(int(i));
    return at;
}

Box boxOf(const std::vector<int>& pixels)
{
    Box box;
    for (int i : pixels)
        box.add(i % kWidth, i / kWidth);
    return box;
}

// The box of a texture's pixels at least half opaque, top row first.
Box inkOf(const std::string& path, int* width, int* height)
{
    Box box;
    VelImage* image = new VelImage();
    if (image->loadTGA(path.c_str(), 0) == 0) {
        *width = int(image->width());
        *height = int(image->height());
        for (uint32_t y = 0; y < image->height(); ++y)
            for (uint32_t x = 0; x < image->width(); ++x) {
                VelColor4F c;
                if (image->colorAtPixel(x, y, &c) == 0 && c.alpha() >= 0.5f)
                    box.add(int(x), int(y));
            }
    }
    velRelease(image);
    return box;
}

class TitleLauncherView : public demotest::GeneratedPartView {
protected:
    TitleLauncherView() : GeneratedPartView(kShots, false) {}

    // Draws the title's frame again without stepping time, the film
    // overlays' random draws repeated, and grabs it.
    static void saveFramebuffer(const std::string& path)
    {
        if (VelImage* image = grabFramebuffer(0, 0, kWidth, kHeight)) {
            image->saveTGA(path.c_str());
            velRelease(image);
        }
    }

    static Frame redraw(PartRun& runner, uint32_t seed)
    {
        // The veil flickers through five steps, one a frame.
        for (int i = 0; i < 4; ++i)
            runner.step(0.0, false);
        VelRandomizer::shared()->setSeed(seed);
        runner.step(0.0, true);
        return Frame::grab();
    }
};

TEST_F(TitleLauncherView, TitleStripsReadAtTheirOwnShapeInsideTheBrightMiddle)
{
    const std::string data = PartRun::generatedDataRoot() + "data/textures/";
    // Darkening the vignette lays over each pixel of the screen.
    VelImage* vignette = new VelImage();
    ASSERT_EQ(vignette->loadTGA((data + "vignette.tga").c_str(), 0), 0);
    auto darkening = [vignette](int x, int y) {
        VelColor4F c;
        vignette->colorAtPixel(uint32_t(x * int(vignette->width()) / kWidth),
                               uint32_t(y * int(vignette->height()) / kHeight), &c);
        return c.alpha();
    };

    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    auto* title = static_cast<Title*>(runner.start(Application::ActivityTitle));
    ASSERT_NE(title, nullptr);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE("strip " + std::to_string(k));
        VelObject3D* strip = nullptr;
        while (runner.time() < 60.0) {
            runner.step(1.0 / 30, false);
            VelScene3D* second = title->secondScene();
            strip = second ? second->objectByName(("scroll_" + std::to_string(k)).c_str()) : nullptr;
            if (strip && !strip->isHidden())
                break;
        }
        ASSERT_TRUE(strip && !strip->isHidden()) << "never shown";
        // A quarter of a second in: still mostly opaque.
        runner.runTo(runner.time() + 0.25, 1.0 / 30);
        const Frame with = redraw(runner, 77);
        runner.save(std::string(kShots) + "/title_strip_" + std::to_string(k) + ".tga");
        strip->mesh()->setVisible(false);
        const Frame without = redraw(runner, 77);
        strip->mesh()->setVisible(true);

        const std::vector<int> ink = changed(with, without, 0.5f, 0.1f);
        ASSERT_FALSE(ink.empty()) << "nothing of the strip on screen";
        const Box seen = boxOf(ink);
        int tw = 0, th = 0;
        const Box drawn = inkOf(data + "strip_" + std::to_string(k) + ".tga", &tw, &th);
        ASSERT_FALSE(drawn.empty());
        const double aspectSeen = double(seen.width()) / seen.height();
        const double aspectDrawn = double(drawn.width()) / drawn.height();
        EXPECT_NEAR(aspectSeen / aspectDrawn, 1.0, 0.1) << "on screen " << seen.text();
        EXPECT_GE(seen.height(), 24) << "capital height";
        EXPECT_GT(seen.left, 0);
        EXPECT_LT(seen.right, kWidth - 1);
        EXPECT_GT(seen.top, 0);
        EXPECT_LT(seen.bottom, kHeight - 1);
        size_t shaded = 0;
        for (int i : ink)
            if (darkening(i % kWidth, i / kWidth) >= 0.3f)
                ++shaded;
        EXPECT_EQ(shaded, 0u) << "of " << ink.size() << " pixels in the vignette's dark edge";
        std::printf("strip %d: on screen %s, %d x %d px, aspect %.2f (texture %.2f), %zu of %zu in the dark edge\n",
                    k, seen.text().c_str(), seen.width(), seen.height(), aspectSeen, aspectDrawn, shaded, ink.size());
    }
    velRelease(vignette);
}

TEST_F(TitleLauncherView, SomethingMovesRightAfterTheCutToTheSecondScene)
{
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    auto* title = static_cast<Title*>(runner.start(Application::ActivityTitle));
    ASSERT_NE(title, nullptr);
    runner.runTo(10.0, 1.0 / 30);
    runner.save(std::string(kShots) + "/title_scene_1.tga");
    while (runner.time() < 40.0 && (!title->secondScene() || title->currentScene() != title->secondScene()))
        runner.step(1.0 / 30, false);
    ASSERT_EQ(title->currentScene(), title->secondScene());
    const double cut = runner.time();
    // Two frames 0.5 s apart, with the same overlays (fifteen frames and
    // five redraws bring the veil's flicker round): only the scene differs.
    const Frame early = redraw(runner, 5);
    runner.save(std::string(kShots) + "/title_cut_early.tga");
    runner.runTo(cut + 0.5, 1.0 / 30);
    const Frame late = redraw(runner, 5);
    runner.save(std::string(kShots) + "/title_cut_late.tga");
    size_t moved = 0;
    for (size_t i = 0; i < early.luma.size(); ++i)
        if (std::fabs(early.luma[i] - late.luma[i]) >= 0.2f)
            ++moved;
    std::printf("cut at %.2f s: %zu pixels changed in the next 0.5 s\n", cut, moved);
    EXPECT_GE(moved, size_t(kWidth) * kHeight / 200);
}

// The launcher at 1280 x 720 on a first run, drawing into a framebuffer of
// that size.
class LauncherView : public TitleLauncherView {
protected:
    static int32_t readModes(std::vector<VelScreenMode>* out)
    {
        *out = {VelScreenMode(1920, 1080, 32, screenModeIdForSize(1920, 1080)),
                VelScreenMode(1280, 720, 32, screenModeIdForSize(1280, 720))};
        return int32_t(out->size());
    }
    static int32_t readDesktop(VelScreenMode* out)
    {
        *out = VelScreenMode(1920, 1080, 32, screenModeIdForSize(1920, 1080));
        return 0;
    }

    void SetUp() override
    {
        TitleLauncherView::SetUp();
        if (IsSkipped())
            return;
        framebuffer_ = std::make_unique<OffscreenFramebuffer>(kWidth, kHeight);
        ASSERT_TRUE(framebuffer_->complete());
        AppPreferences::setDesktopModeReader(readDesktop);
        Launcher::setScreenModeReader(readModes);
        savedData_ = dataDirectory;
        setDataDirectory(PartRun::generatedDataRoot().c_str());
        VelDevice::instance()->setDisplaySize(kWidth, kHeight);
        std::filesystem::create_directories(preferencesDirectory);
        AppPreferences::create();
        app_ = new LauncherApp();
        ASSERT_EQ(app_->start(nullptr), 0);
        for (int i = 0; i < 3; ++i)
            step(1.0 / 30);
        ASSERT_NE(app_->launcher(), nullptr);
    }

    void TearDown() override
    {
        if (app_) {
            app_->stop();
            velRelease(app_);
        }
        AppPreferences::destroy();
        AppPreferences::setDesktopModeReader(nullptr);
        Launcher::setScreenModeReader(nullptr);
        if (!savedData_.empty())
            setDataDirectory(savedData_.c_str());
        framebuffer_.reset();
    }

    void step(double dt)
    {
        clock_ += dt;
        VelFrameClock::setSeconds(clock_);
        app_->step();
    }

    // The launcher's frame drawn again at once, without stepping time.
    Frame redraw()
    {
        app_->launcher()->render(0.0);
        glFinish();
        return Frame::grab();
    }

    veltest::TempConfigHome config_;
    std::unique_ptr<OffscreenFramebuffer> framebuffer_;
    LauncherApp* app_ = nullptr;
    double clock_ = 0.0;
    std::string savedData_;
};

Box boxOfView(VelUIView* view)
{
    Box box;
    if (!view || view->isHidden())
        return box;
    const VelPoint2F at = view->absoluteOrigin();
    box.add(int(std::floor(at.x())), int(std::floor(at.y())));
    box.add(int(std::ceil(at.x() + view->frame().width())) - 1, int(std::ceil(at.y() + view->frame().height())) - 1);
    return box;
}

TEST_F(LauncherView, ProcessorAndButterflyStandClearOfLabelsAndControls)
{
    Launcher* l = app_->launcher();
    ASSERT_NE(l->scene(), nullptr);
    VelObject3D* processor = l->scene()->objectByName("processor");
    ASSERT_NE(processor, nullptr);
    // Over one turn of the processor, the butterfly flapping at random.
    Box extent;
    for (int i = 0; i < 12; ++i) {
        step(2.5);
        const Frame with = redraw();
        if (i == 0)
            saveFramebuffer(std::string(kShots) + "/launcher.tga");
        processor->setHidden(true);
        const Frame without = redraw();
        processor->setHidden(false);
        extent.add(boxOf(changed(with, without, 0.0f, 0.04f)));
    }
    ASSERT_FALSE(extent.empty()) << "no processor on screen";
    VelUIView* const covers[] = {l->titleLabel(),
                                 l->tickerLabel(),
                                 l->versionLabel(),
                                 l->resolutionButton(),
                                 l->displayModeButton(),
                                 l->soundModeButton(),
                                 l->fpsCounterCheckBox(),
                                 l->reportCheckBox(),
                                 l->loopedEndScrollerCheckBox(),
                                 l->saveSettingsCheckBox(),
                                 l->startButton(),
                                 l->quitButton()};
    std::printf("processor and butterfly: %s (%d x %d px)\n", extent.text().c_str(), extent.width(),
                extent.height());
    for (VelUIView* view : covers) {
        const Box box = boxOfView(view);
        EXPECT_FALSE(extent.overlaps(box)) << "covered by the view at " << box.text();
    }
}

}  // namespace
