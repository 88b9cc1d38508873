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

#include "DisplayRates.h"
#include "GeneratedPartView.h"
#include "ViewFrame.h"
#include "OffscreenFramebuffer.h"
#include "PartRun.h"
#include "TitleRedraw.h"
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
#include "math/VelPoint.h"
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

using namespace viewframe;

// Besides prefixing every frame saved below, this folder is handed to the base fixture's
// constructor, so both write their shots to one place.
const char* const kShots = "/tmp/wingdrift-title-launcher";

// The box of a texture's pixels at least half opaque, top row first.
Box inkOf(const std::string& path, int* width, int* height)
{
    Box box;
    VelImage* image = new VelImage();
    // A load that returns nonzero leaves the box empty and *width and *height as the caller set
    // them; the strip test asserts the box is not empty to catch that case.
    if (image->loadTGA(path.c_str(), 0) == 0) {
        *width = int(image->width());
        *height = int(image->height());
        for (uint32_t y = 0; y < image->height(); ++y)
            for (uint32_t x = 0; x < image->width(); ++x) {
                VelColor4F c;
                // A pixel counts only when the lookup succeeds (returns 0) and its alpha is at
                // least 0.5, so faint edge pixels at, say, 0.4 stay out and the box follows the
                // solid lettering.
                if (image->colorAtPixel(x, y, &c) == 0 && c.alpha() >= 0.5f)
                    box.add(int(x), int(y));
            }
    }
    // The image is created before the load check, so it is released whether or not the load
    // worked.
    velRelease(image);
    return box;
}

// Adds a framebuffer save and a seeded title redraw to the generated-data fixture; the launcher
// fixture below builds on this one.
class TitleLauncherView : public demotest::GeneratedPartView {
protected:
    TitleLauncherView() : GeneratedPartView(kShots, false) {}

    static void saveFramebuffer(const std::string& path)
    {
        // Grabs the whole kWidth by kHeight frame from the origin; a null grab saves nothing.
        if (VelImage* image = grabFramebuffer(0, 0, kWidth, kHeight)) {
            image->saveTGA(path.c_str());
            velRelease(image);
        }
    }

    // Both drawings of a moment pass the same seed, so the overlays' random draws repeat and only
    // what the test changed in between differs.
    static Frame redraw(PartRun& runner, uint32_t seed) { return titleview::redraw(runner, seed); }
};

TEST_F(TitleLauncherView, TitleStripsReadAtTheirOwnShapeInsideTheBrightMiddle)
{
    const std::string data = PartRun::generatedDataRoot() + "data/textures/";
    // Darkening the vignette lays over each pixel of the screen.
    VelImage* vignette = new VelImage();
    ASSERT_EQ(vignette->loadTGA((data + "vignette.tga").c_str(), 0), 0);
    // Maps a screen pixel to the vignette texel at the same fraction of the frame. If the vignette
    // were 256 wide, x 640 of 1280 would read texel 640 * 256 / 1280 = 128. Only the texel's alpha
    // is returned.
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
    // Each strip is waited for in turn, and the run goes on from where the previous strip left it,
    // so strip 2 is looked for after strip 1's moment.
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE("strip " + std::to_string(k));
        VelObject3D* strip = nullptr;
        // The 60 s bound turns a strip that never appears into a failed assertion instead of an
        // endless loop.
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
        // Both drawings use seed 77. Only the mesh is switched off for the second, and it is
        // switched back on before the next strip is waited for.
        const Frame with = redraw(runner, 77);
        runner.save(std::string(kShots) + "/title_strip_" + std::to_string(k) + ".tga");
        strip->mesh()->setVisible(false);
        const Frame without = redraw(runner, 77);
        strip->mesh()->setVisible(true);

        // The result holds indices into the luma buffer, row by row, so i % kWidth is x and i /
        // kWidth is y, as the vignette loop below reads them.
        const std::vector<int> ink = changed(with, without, 0.5f, 0.1f);
        ASSERT_FALSE(ink.empty()) << "nothing of the strip on screen";
        const Box seen = boxOf(ink);
        int tw = 0, th = 0;
        const Box drawn = inkOf(data + "strip_" + std::to_string(k) + ".tga", &tw, &th);
        ASSERT_FALSE(drawn.empty());
        // The strip must keep its texture's proportions within 10 %. For example, ink drawn 400 x
        // 50 (aspect 8) and seen 200 x 24 (aspect 8.33) gives a ratio of 1.04, which passes.
        const double aspectSeen = double(seen.width()) / seen.height();
        const double aspectDrawn = double(drawn.width()) / drawn.height();
        EXPECT_NEAR(aspectSeen / aspectDrawn, 1.0, 0.1) << "on screen " << seen.text();
        EXPECT_GE(seen.height(), 24) << "capital height";
        // All four bounds are strict: ink on the first or last row or column counts as cut off by
        // the frame.
        EXPECT_GT(seen.left, 0);
        EXPECT_LT(seen.right, kWidth - 1);
        EXPECT_GT(seen.top, 0);
        EXPECT_LT(seen.bottom, kHeight - 1);
        // Any ink pixel where the vignette's alpha is 0.3 or more counts as lying in the dark
        // edge; the test allows none.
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
    // Steps until the second scene exists and is the current one; the 40 s bound keeps a missing
    // cut from hanging the test.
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
    // A pixel counts as moved when its luma changes by 0.2 or more between the two drawings.
    for (size_t i = 0; i < early.luma.size(); ++i)
        if (std::fabs(early.luma[i] - late.luma[i]) >= 0.2f)
            ++moved;
    std::printf("cut at %.2f s: %zu pixels changed in the next 0.5 s\n", cut, moved);
    // The threshold is half a percent of the frame: 1280 * 720 / 200 = 4608 pixels.
    EXPECT_GE(moved, size_t(kWidth) * kHeight / 200);
}

// Where an object of the title's flat first scene lies on the page: its
// mesh's extent round its position, or a reach round it.
struct PageBox {
    // Scene units on the flat page, with x0 <= x1 and y0 <= y1.
    float x0, y0, x1, y1;
    // Both comparisons are inclusive, so boxes that only touch at an edge count as overlapping.
    bool overlaps(const PageBox& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

// With a reach above 0 the mesh is ignored and the box is a square of side 2 * reach round the
// position; for example, position (2, 1) with reach 1 gives (1, 0)-(3, 2). With reach 0 the box
// starts as the point and grows over the mesh's vertices, offset by the position but not rotated
// or scaled.
PageBox pageBoxOf(VelObject3D* object, float reach)
{
    const float x = object->positionX(), y = object->positionY();
    PageBox box{x - reach, y - reach, x + reach, y + reach};
    VelMesh* mesh = reach > 0.0f ? nullptr : object->mesh();
    for (uint32_t i = 0; mesh && i < mesh->vertexCount(); ++i) {
        const VelPoint3F& v = mesh->vertices()[i];
        box.x0 = std::min(box.x0, x + v.x());
        box.y0 = std::min(box.y0, y + v.y());
        box.x1 = std::max(box.x1, x + v.x());
        box.y1 = std::max(box.y1, y + v.y());
    }
    return box;
}

size_t overlapOf(const std::vector<int>& a, const std::vector<int>& b)
{
    std::vector<int> both;
    // std::set_intersection needs both lists in ascending order. The count is right only while
    // changed() returns indices that way; an index repeated in both lists counts as often as it
    // appears in the list with fewer copies.
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    return both.size();
}

class TitleLauncherViewAtRate : public TitleLauncherView,
                                public ::testing::WithParamInterface<demotest::DisplayRate> {};

TEST_P(TitleLauncherViewAtRate, FirstSceneButterfliesStayInSightAndApart)
{
    // The rate's clock sets the frame steps runTo takes, so the same moments are reached through
    // different frame timings at each rate.
    FrameClock clock = GetParam().clock();
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    auto* title = static_cast<Title*>(runner.start(Application::ActivityTitle));
    ASSERT_NE(title, nullptr);
    VelScene3D* scene = title->firstScene();
    ASSERT_NE(scene, nullptr);
    VelObject3D* hand = scene->objectByName("hand_left");
    ASSERT_NE(hand, nullptr);
    std::vector<VelObject3D*> butterflies;
    // Tags 500 to 504 are the five butterflies; the first, tag 500, is the lead measured against
    // the hand.
    for (int32_t tag = 500; tag <= 504; ++tag) {
        butterflies.push_back(scene->objectByTag(tag));
        ASSERT_NE(butterflies.back(), nullptr) << "tag " << tag;
    }
    // The moment drawn again: without time passing the scene's actions do
    // not place the butterflies, and each update adds their hover offset, so
    // they go back to where the moment had them first.
    std::vector<VelPoint3F> places(butterflies.size());
    // Puts each butterfly back where the moment had it before every redraw, so each drawing inside
    // one moment shows the same layout.
    auto again = [&]() {
        for (size_t i = 0; i < butterflies.size(); ++i)
            butterflies[i]->setPositionValue(places[i]);
        return redraw(runner, 11);
    };
    // Pixels of a butterfly: the moment drawn with and without it. Switched
    // off, not hidden: hiding stops its flight.
    auto seen = [&](VelObject3D* object) {
        const Frame with = again();
        object->disable();
        const Frame without = again();
        object->enable();
        return changed(with, without, 0.0f, 0.05f);
    };
    // A wing reaches about 0.8 from the body; only moments where two come
    // near each other are drawn again and measured.
    constexpr float kReach = 1.0f;
    double worstCover = 0.0, worstCoverAt = 0.0, worstOverlap = 0.0, worstOverlapAt = 0.0;
    int worstPair[2] = {0, 0}, measured = 0;
    // Samples every half second while the first scene is current; the check after runTo catches a
    // cut that falls inside a step.
    for (double t = 0.5; title->currentScene() == scene; t += 0.5) {
        runner.runTo(t, clock);
        if (title->currentScene() != scene)
            break;
        // A butterfly with no position is stored as the origin.
        for (size_t i = 0; i < butterflies.size(); ++i)
            places[i] = butterflies[i]->position() ? *butterflies[i]->position() : VelPoint3F();
        // The hand's box comes from its mesh (reach 0), and the lead's from the 1.0 reach; only
        // moments where these meet are drawn.
        if (pageBoxOf(butterflies[0], kReach).overlaps(pageBoxOf(hand, 0.0f))) {
            ++measured;
            const std::vector<int> shown = seen(butterflies[0]);
            hand->disable();
            const std::vector<int> whole = seen(butterflies[0]);
            hand->enable();
            // The share of the lead that the hand hides. For example, 1000 pixels with the hand
            // off and 700 with it on give 0.3. Under 200 pixels counts as 0, too little to judge,
            // and the min keeps the share from going below 0.
            const double cover =
                whole.size() < 200 ? 0.0 : 1.0 - double(std::min(shown.size(), whole.size())) / double(whole.size());
            if (cover > worstCover) {
                worstCover = cover, worstCoverAt = t;
                // Redrawn whole, with the hand back on, so the saved frame shows the moment as
                // played.
                again();
                runner.save(std::string(kShots) + "/title_lead_by_the_hand.tga");
            }
        }
        for (size_t i = 0; i < butterflies.size(); ++i)
            for (size_t j = i + 1; j < butterflies.size(); ++j) {
                // Each pair i < j is looked at once, only when both are shown and their reach
                // boxes meet.
                if (butterflies[i]->isHidden() || butterflies[j]->isHidden() ||
                    !pageBoxOf(butterflies[i], kReach).overlaps(pageBoxOf(butterflies[j], kReach)))
                    continue;
                ++measured;
                // Each butterfly is measured with the other switched off, so neither pixel set
                // holds the other's wings. The overlap is the shared pixels over the smaller set:
                // 800 and 500 pixels sharing 150 give 0.3.
                butterflies[j]->disable();
                const std::vector<int> first = seen(butterflies[i]);
                butterflies[j]->enable();
                butterflies[i]->disable();
                const std::vector<int> second = seen(butterflies[j]);
                butterflies[i]->enable();
                if (first.size() < 200 || second.size() < 200)
                    continue;
                const double overlap = double(overlapOf(first, second)) / double(std::min(first.size(), second.size()));
                if (overlap > worstOverlap) {
                    worstOverlap = overlap, worstOverlapAt = t;
                    worstPair[0] = int(i) + 1, worstPair[1] = int(j) + 1;
                    again();
                    runner.save(std::string(kShots) + "/title_closest_pair.tga");
                }
            }
    }
    std::printf("%d close moments measured; lead under the hand: at most %.0f %% (%.2f s); two butterflies over "
                "each other: at most %.0f %% (%d and %d, %.2f s)\n",
                measured, worstCover * 100, worstCoverAt, worstOverlap * 100, worstPair[0], worstPair[1],
                worstOverlapAt);
    // Makes sure the two limits below were actually put to the test at least once.
    EXPECT_GT(measured, 0);
    EXPECT_LE(worstCover, 0.25) << "share of the lead butterfly the hand covers";
    EXPECT_LE(worstOverlap, 0.25) << "share of a butterfly another one covers";
}

INSTANTIATE_TEST_SUITE_P(Rates, TitleLauncherViewAtRate, ::testing::ValuesIn(demotest::displayRates()),
                         demotest::displayRateName);

// The launcher at 1280 x 720 on a first run, drawing into a framebuffer of
// that size.
class LauncherView : public TitleLauncherView {
protected:
    // Stands in for the screen query with two modes, 1920 x 1080 and 1280 x 720, and returns their
    // count.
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

    // The mode readers are installed before the preferences are created and the app is started, so
    // whatever those read of screen modes comes from the two fakes. The data directory in use is
    // kept in savedData_ for TearDown.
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
        // Three frames of 1/30 s before the launcher is required to exist.
        for (int i = 0; i < 3; ++i)
            step(1.0 / 30);
        ASSERT_NE(app_->launcher(), nullptr);
    }

    void TearDown() override
    {
        // app_ stays null when SetUp was skipped or failed before creating it.
        if (app_) {
            app_->stop();
            velRelease(app_);
        }
        AppPreferences::destroy();
        AppPreferences::setDesktopModeReader(nullptr);
        Launcher::setScreenModeReader(nullptr);
        // The data directory is put back only if SetUp got as far as saving it.
        if (!savedData_.empty())
            setDataDirectory(savedData_.c_str());
        framebuffer_.reset();
    }

    void step(double dt)
    {
        // Time adds up across calls: after SetUp it stands at 0.1 s, and after the processor
        // test's twelve 2.5 s steps at 30.1 s.
        clock_ += dt;
        VelFrameClock::setSeconds(clock_);
        app_->step();
    }

    // The launcher's frame drawn again at once, without stepping time.
    Frame redraw()
    {
        app_->launcher()->render(0.0);
        // Waits for the GPU to finish drawing before the grab reads the framebuffer.
        glFinish();
        return Frame::grab();
    }

    // A member, so it exists before SetUp runs and lasts until after TearDown.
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
    // Inclusive pixel bounds: the origin is floored and the far edge ceiled minus one. An origin
    // of (10.5, 20) with a 100 x 30 frame gives left 10, top 20, right ceil(110.5) - 1 = 110,
    // bottom 49.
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
        // Only the first of the twelve moments is saved. The processor is hidden for the second
        // drawing, and the union of each moment's changed box becomes the extent.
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
        // Every label and control box must stay clear of the whole extent swept over the twelve
        // moments.
        EXPECT_FALSE(extent.overlaps(box)) << "covered by the view at " << box.text();
    }
}

}  // namespace
