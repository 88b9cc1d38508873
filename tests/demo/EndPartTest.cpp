/*
 * Drives EndPart frame by frame at a fixed 1/30 s step in a 640 x 360 GL fixture with generated
 * data, inside an Application whose requested activity id shows whether the show has ended. Each
 * test first calls start, which sets the looped-scroller and launcher preferences and only then
 * constructs Application and EndPart and makes the part current. The tests check the row styles
 * and texts, the butterfly counter, the 2 s wait before scrolling, the pass length of 9 × (360 +
 * content height) / 360 seconds, pause, looping, fades, sizing from the display diagonal, missing
 * data and resizing. TearDown clears the current activity and releases both objects.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "anim/VelPointUpdaters.h"
#include "app/VelDevice.h"
#include "app/VelKey.h"
#include "DemoTestResources.h"
#include "GeneratedDataGLTest.h"
#include "demo/AppPreferences.h"
#include "demo/Application.h"
#include "demo/EndPart.h"
#include "io/VelResourceManager.h"
#include "graphics/VelDrawTextStyle.h"
#include "math/VelColor4F.h"
#include "text/VelFont.h"
#include "ui/VelUIBitmapImage.h"
#include "ui/VelUILabel.h"
#include "ui/VelUIScrollView.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;

// Returns an empty string for a view that is not a label or a label with no text, so callers can
// compare it without checking.
std::string textOf(const VelUIView* view)
{
    auto* label = dynamic_cast<const VelUILabel*>(view);
    return label && label->text() ? label->text()->toStdString(0) : std::string();
}

// The end part current in a 640 x 360 display, rendered frame by frame at
// 30 frames a second under an application that records the end of the show.
class EndPartTest : public demotest::GeneratedDataGLTest {
protected:
    EndPartTest() : GeneratedDataGLTest(640, 360) {}
    void TearDown() override
    {
        VelActivity::setCurrent(nullptr);
        velRelease(part);
        velRelease(app);
        GeneratedDataGLTest::TearDown();
    }

    // Resets the simulated time too, so each test's timestamps count from the part's activation.
    void start(bool looped, bool launcher)
    {
        AppPreferences::instance()->setLoopedEndScroller(looped);
        AppPreferences::instance()->setLauncherEnabled(launcher);
        app = new Application();
        part = new EndPart();
        part->makeCurrent();
        time = 0.0;
    }

    // One frame; the first one after activation draws nothing.
    void frame()
    {
        part->render(kFrame);
        time += kFrame;
    }
    // The 1e-9 slack absorbs rounding in the summed steps: runUntil(1.9) stops after 57 frames
    // even if adding 1/30 fifty-seven times lands a hair below 1.9.
    void runUntil(double seconds)
    {
        while (time < seconds - 1e-9)
            frame();
    }
    // Any nonzero requested activity id counts as the end of the show.
    bool showEnded() const { return app->requestedActivityId() != 0; }

    // The content starts with its top at the view's height, just below the visible area, and its Y
    // falls as it scrolls up.
    float contentY() const { return part->contentView()->outerY(); }
    float viewH() const { return part->scrollView()->outerHeight(); }

    Application* app = nullptr;
    EndPart* part = nullptr;
    double time = 0.0;
};

TEST_F(EndPartTest, RowsHaveTheirStylesAlignmentsAndTexts)
{
    start(true, true);
    using S = EndPart::TextStyle;
    struct Case {
        S style;
        uint8_t alignment;
        const char* text;  // null: the wording is ours
    };
    const char* const sep1 = "\n\n\n-   -  - - -- --- ------------ --- -- - -  -   -";
    const char* const sep2 = "\n\n-   -  - - -- --- ------------ --- -- - -  -   -";
    // A null text leaves only the style, the alignment and the printable-character check for that
    // row.
    const Case rows[EndPart::kRowCount] = {
        {S::StyleWhite, 12, "You have been watching 0 butterflies\nin demo called\n"},
        {S::StyleTitle, 12, "W I N G D R I F T"},
        {S::StyleWhite, 12, "\nShown in the demo competition at"},
        {S::StyleWhite, 12, nullptr},
        {S::StyleWhite, 12, "Port Alder, Westreach\nSeptember 15-17, 2023"},
        {S::StyleWhite, 12, "\n\n\ncode, engine, design, gfx 2D, gfx 3D, anim"},
        {S::StyleLargeYellow, 12, "Sorvel"},
        {S::StyleWhite, 12, "\n\nmusic, support"},
        {S::StyleLargeYellow, 12, "Sorvel"},
        {S::StyleLargeWhite, 12, "\n\n2020-2023 Sorvel"},
        {S::StyleWhite, 12, sep1},
        {S::StyleYellow, 9, "\n\n\nA few words from Sorvel:"},
        {S::StyleWhite, 9, nullptr}, {S::StyleWhite, 9, nullptr}, {S::StyleWhite, 9, nullptr},
        {S::StyleWhite, 9, nullptr}, {S::StyleWhite, 9, nullptr}, {S::StyleWhite, 9, nullptr},
        {S::StyleWhite, 9, nullptr}, {S::StyleWhite, 9, nullptr},
        {S::StyleWhite, 12, sep2},
        {S::StyleYellow, 9, "\n\nA few words from the music's maker, Sorvel:"},
        {S::StyleWhite, 9, nullptr}, {S::StyleWhite, 9, nullptr}, {S::StyleWhite, 9, nullptr},
        {S::StyleLightBlue, 9, "https://example.org/sorvel/music"},
        {S::StyleWhite, 9, nullptr},
        {S::StyleWhite, 12, sep1},
        {S::StyleGrey, 9, "\n\n\nA few (un)interesting facts about the Wingdrift..."},
        {S::StyleGrey, 9,
         "\n80 butterflies were involved in the creation of this production.\nNo butterflies were harmed in the "
         "making of this demo."},
        {S::StyleGrey, 9, nullptr}, {S::StyleGrey, 9, nullptr}, {S::StyleGrey, 9, nullptr},
        {S::StyleGrey, 9, nullptr}, {S::StyleGrey, 9, nullptr},
        {S::StyleWhite, 12, sep2},
        {S::StyleWhite, 12, "\n\n\ncontact:\nsorvel@example.org\n@sorvel@social.example.net"},
        {S::StyleWhite, 12,
         "\n\n\nSee you in our next productions...\n\n\n-   -  - - -- --- ------------ --- -- - -  -   -"},
        {S::StyleGrey, 10, "\n\n\nver. 1.3.0 (Sep 14 2023) "},
    };
    VelUIView* content = part->contentView();
    ASSERT_EQ(content->childCount(), int32_t(EndPart::kRowCount));
    for (uint32_t i = 0; i < EndPart::kRowCount; ++i) {
        VelUIView* child = content->childAt(i);
        // Index 3 holds the picture instead of a label: a container whose single child is the
        // part's picture view.
        if (i == 3) {
            ASSERT_EQ(child->childCount(), 1);
            EXPECT_EQ(child->childAt(0), static_cast<VelUIView*>(part->picture()));
            continue;
        }
        auto* label = dynamic_cast<VelUILabel*>(child);
        ASSERT_NE(label, nullptr) << "row " << i + 1;
        EXPECT_EQ(label->textStyle(), part->textStyle(rows[i].style)) << "row " << i + 1;
        EXPECT_EQ(label->alignment(), rows[i].alignment) << "row " << i + 1;
        const std::string text = textOf(label);
        if (rows[i].text) {
            EXPECT_EQ(text, rows[i].text) << "row " << i + 1;
        }
        // Only newlines and printable ASCII, codes 32 to 126, may appear in any row.
        for (char c : text)
            EXPECT_TRUE(c == '\n' || (c >= 32 && c <= 126)) << "row " << i + 1;
    }
    EXPECT_NE(textOf(content->childAt(34)).find("Sorvel Engine 4.7.0"), std::string::npos);
    EXPECT_EQ(textOf(part->hintLabel()),
              "LMB/SPACE - pause/resume scroll    F11/RSUPER+F - toggle fullscreen    ESC/RETURN - exit");
}

TEST_F(EndPartTest, TheTotalFollowsTheLauncherPreference)
{
    start(true, false);
    // With the launcher disabled the total is 79 rather than the 80 seen when it is enabled, and
    // the fact row must begin with that number; rfind at position 0 tests for a prefix.
    EXPECT_EQ(part->butterflyTotal(), 79);
    EXPECT_EQ(textOf(part->contentView()->childAt(29)).rfind("\n79 butterflies", 0), 0u);
}

TEST_F(EndPartTest, FirstFrameCountsNothingAndKeepsAFiniteDuration)
{
    start(false, true);
    // Two frames, because the first one after activation draws nothing; the checks confirm that
    // this start still leaves the scroll speed and the position finite.
    frame();
    frame();
    EXPECT_EQ(part->shownCount(), 0);
    ASSERT_NE(part->scrollUpdater(), nullptr);
    EXPECT_TRUE(std::isfinite(part->scrollUpdater()->speed()));
    EXPECT_TRUE(std::isfinite(contentY()));
}

TEST_F(EndPartTest, ScrollWaitsTwoSecondsThenFollowsTheLine)
{
    start(false, true);
    runUntil(1.9);
    EXPECT_FLOAT_EQ(contentY(), viewH());
    const float contentH = part->contentView()->outerHeight();
    const float rootH = 360.0f;
    // Worked example: a content height of 3240 gives 9 × (360 + 3240) / 360 = 90 s for one pass.
    const double duration = 9.0 * (rootH + contentH) / rootH;
    for (double at : {4.0, 10.0, 2.0 + duration / 2}) {
        runUntil(at);
        // One frame is subtracted because the first frame does not advance; the tolerance is half
        // a pixel plus one frame's worth of travel.
        const double expected = viewH() - (viewH() + contentH) * (time - 2.0 - kFrame) / duration;
        EXPECT_NEAR(contentY(), expected, 0.5 + (viewH() + contentH) * kFrame / duration) << at;
    }
    // The end request must come within three frames either side of 2 s plus one pass, and not
    // earlier.
    runUntil(2.0 + duration - 3 * kFrame);
    EXPECT_FALSE(showEnded());
    runUntil(2.0 + duration + 3 * kFrame);
    EXPECT_TRUE(showEnded());
}

TEST_F(EndPartTest, CounterReachesTheTotalAndStays)
{
    start(true, true);
    runUntil(2.0);
    EXPECT_EQ(part->shownCount(), 0);
    int32_t last = 0;
    // The counter may only rise from frame to frame; with the launcher enabled it settles at 80
    // within the first 60 s.
    while (time < 60.0) {
        frame();
        EXPECT_GE(part->shownCount(), last);
        last = part->shownCount();
    }
    EXPECT_EQ(last, 80);
    EXPECT_NE(textOf(part->counterLabel()).find(" 80 butterflies"), std::string::npos);
}

TEST_F(EndPartTest, PauseHoldsTheScroll)
{
    start(false, true);
    runUntil(0.5);
    VelKey space(VelKey::KeySpace, 0, ' ', 0);
    // Space at 0.5 s pauses before scrolling would begin, so at 5 s the content is still at its
    // start.
    EXPECT_EQ(part->keyDown(&space), 0);
    runUntil(5.0);
    EXPECT_FLOAT_EQ(contentY(), viewH());
    // Pointer 1 is reported as handled but does not resume the scroll; pointer 0 does, and by 6.5
    // s the content has moved up.
    EXPECT_EQ(part->pointerDown(1, nullptr), 1);
    runUntil(6.0);
    EXPECT_FLOAT_EQ(contentY(), viewH());
    EXPECT_EQ(part->pointerDown(0, nullptr), 1);
    runUntil(6.5);
    EXPECT_LT(contentY(), viewH());
}

TEST_F(EndPartTest, LoopedScrollRestartsAndNeverEnds)
{
    start(true, true);
    runUntil(3.0);
    const float contentH = part->contentView()->outerHeight();
    const double duration = 9.0 * (360.0 + contentH) / 360.0;
    bool restarted = false;
    float previous = contentY();
    while (time < 2.0 + 3 * duration + 1.0) {
        frame();
        // A rise of more than one pixel in Y can only come from a jump back to the start, since a
        // pass only moves the content up.
        restarted = restarted || contentY() > previous + 1.0f;
        previous = contentY();
    }
    EXPECT_TRUE(restarted);
    EXPECT_FALSE(showEnded());
}

TEST_F(EndPartTest, HintAndBackdropFade)
{
    start(true, true);
    VelDrawTextStyle* grey = part->textStyle(EndPart::StyleGrey);
    VelUIView* root = part->scrollView()->parent();
    runUntil(7.9);
    // The grey style's alpha is full at 7.9 s, near half at 9.25 s and full again at 10.6 s, when
    // the hint is hidden; meanwhile the backdrop's alpha reaches 0.8 at 10 s and 0.6 at 20.1 s.
    EXPECT_FLOAT_EQ(grey->colorAt(255)->alpha(), 1.0f);
    runUntil(9.25);
    EXPECT_NEAR(grey->colorAt(255)->alpha(), 0.5f, 0.03f);
    runUntil(10.0);
    EXPECT_NEAR(root->backgroundStyle()->colorAt(255)->alpha(), 0.8f, 0.01f);
    runUntil(10.6);
    EXPECT_TRUE(part->hintLabel()->isHidden());
    EXPECT_FLOAT_EQ(grey->colorAt(255)->alpha(), 1.0f);
    runUntil(20.1);
    EXPECT_NEAR(root->backgroundStyle()->colorAt(255)->alpha(), 0.6f, 0.001f);
}

TEST_F(EndPartTest, OnePassLastsAsLongAsTheMusicsLastSection)
{
    start(false, true);
    runUntil(0.5);
    const float contentH = part->contentView()->outerHeight();
    const double duration = 9.0 * (360.0 + contentH) / 360.0;
    // One pass with its 2 s wait must last between 85 and 94 s, and the updater's duration divided
    // by its speed must give the same seconds as the formula.
    EXPECT_GE(2.0 + duration, 85.0);
    EXPECT_LE(2.0 + duration, 94.0);
    VelPoint1FUpdater* scroll = part->scrollUpdater();
    EXPECT_NEAR(scroll->transition()->progress()->duration() / scroll->speed(), duration, 0.01);
}

TEST_F(EndPartTest, LayoutFollowsTheDiagonal)
{
    VelDevice::instance()->setDisplaySize(1280, 720);
    start(true, true);
    runUntil(0.2);
    // The diagonal of 1280 x 720: the square root of 1638400 + 518400 = 2156800 is 1468.605.
    const float diagonal = 1468.605f;
    VelUIView* root = part->scrollView()->parent();
    EXPECT_NEAR(std::hypot(root->frame().width(), root->frame().height()), diagonal, 0.01f);
    const struct {
        EndPart::TextStyle style;
        float fraction;
    } scales[] = {{EndPart::StyleGrey, 0.022f},      {EndPart::StyleWhite, 0.03f},      {EndPart::StyleYellow, 0.03f},
                  {EndPart::StyleLightBlue, 0.03f},  {EndPart::StyleLargeWhite, 0.04f}, {EndPart::StyleLargeYellow, 0.04f},
                  {EndPart::StyleTitle, 0.055f}};
    const float fontLine = part->counterLabel()->font()->lineHeight();
    // Each style's vertical scale is a fraction of the diagonal divided by the font's line height;
    // for white, 1468.605 × 0.03 ≈ 44.06 px per line.
    for (const auto& s : scales)
        EXPECT_NEAR(part->textStyle(s.style)->scaleY(), diagonal * s.fraction / fontLine, 1e-3f) << int(s.style);
    // These expected sizes are consistent with 435.2 = 0.34 × 1280, 102.4 = 0.08 × 1280 and 17.408
    // = 0.04 × 435.2.
    EXPECT_NEAR(part->picture()->frame().width(), 435.2f, 0.01f);
    EXPECT_NEAR(part->picture()->frame().height(), 321.009f, 0.01f);
    EXPECT_NEAR(part->picture()->paddingTop(), 17.408f, 0.001f);
    EXPECT_NEAR(part->contentView()->paddingLeft(), 102.4f, 0.001f);
    EXPECT_NEAR(part->contentView()->paddingRight(), 102.4f, 0.001f);
    EXPECT_NEAR(part->hintLabel()->marginTop(), 8.077f, 0.001f);
    // The key hint stays on one line inside the screen.
    const VelRectF& hint = part->hintLabel()->frame();
    EXPECT_GE(hint.x(), 0.0f);
    EXPECT_LE(hint.x() + hint.width(), root->frame().width());
    // A height under 1.5 grey lines (about 48.5 px here) means the hint did not wrap.
    EXPECT_LT(hint.height(), 1.5f * diagonal * 0.022f);
}

TEST_F(EndPartTest, MissingDataIsNamedOnceAndTheTextStillScrolls)
{
    struct Case {
        uint32_t withheld;
        const char* stripped;
        const char* named;
    };
    const Case cases[] = {
        {4, "", "resource 4"},
        {7, "", "resource 7"},
        {8, "", "resource 8"},
        {demotest::DemoTestResources::kNone, "camera_2", "camera_2"},
    };
    for (const Case& c : cases) {
        // The shared pointer is cleared before the old manager is deleted, so nothing refers to a
        // freed manager while it is replaced.
        sharedResourceManager = nullptr;
        delete resources;
        resources = new demotest::DemoTestResources(c.withheld, c.stripped);
        ASSERT_EQ(resources->loadResourceList(), 0);
        sharedResourceManager = resources;
        // Pending GL errors are drained first, so the check after the run sees only this case's
        // errors.
        while (glGetError() != GL_NO_ERROR) {
        }
        testing::internal::CaptureStderr();
        start(false, true);
        for (int i = 0; i < 300; ++i)
            frame();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.named;
        // The missing item must be reported on exactly one stderr line, whichever frame it is
        // first needed in.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
        // 300 frames are 10 s, enough for the scroll to have moved more than 100 px despite the
        // missing data.
        EXPECT_LT(contentY(), viewH() - 100.0f) << c.named;
        // The scene is absent only when resource 4 is withheld or a named item is stripped.
        EXPECT_EQ(part->scene() == nullptr, c.withheld == 4 || *c.stripped) << c.named;
        VelActivity::setCurrent(nullptr);
        velRelease(part);
        // Nulling the pointers keeps TearDown from releasing the same objects again after the
        // loop.
        part = nullptr;
        velRelease(app);
        app = nullptr;
    }
}

TEST_F(EndPartTest, ResizeKeepsTheFractionAndRescales)
{
    start(true, true);
    VelPoint1FUpdater* scroll = nullptr;
    runUntil(2.5);
    scroll = part->scrollUpdater();
    const float seconds360 = scroll->transition()->progress()->duration() / scroll->speed();
    // Resizes at 30% of a pass, after the 2 s wait.
    runUntil(2.0 + 0.3 * seconds360);
    const float fraction = scroll->transition()->progress()->fraction();
    const float scale = part->textStyle(EndPart::StyleWhite)->scaleY();

    // The device size is set before the part is told of the change, and one frame runs so the new
    // layout applies.
    VelDevice::instance()->setDisplaySize(1280, 720);
    part->displaySizeChanged(640, 360, 1, 1280, 720, 1);
    frame();
    const float seconds720 = scroll->transition()->progress()->duration() / scroll->speed();
    // The pass fraction may drift by at most two frames' worth, the text scale must double with
    // the doubled diagonal, and the pass length is recomputed with 720 in place of 360.
    EXPECT_NEAR(scroll->transition()->progress()->fraction(), fraction, 2.0f * float(kFrame) / seconds360);
    EXPECT_NEAR(part->textStyle(EndPart::StyleWhite)->scaleY(), 2.0f * scale, 1e-4f);
    const float contentH = part->contentView()->outerHeight();
    EXPECT_NEAR(seconds720, 9.0f * (720.0f + contentH) / 720.0f, 0.01f);
    EXPECT_NEAR(contentY(), viewH() - (viewH() + contentH) * scroll->transition()->progress()->fraction(), 0.5f);
}

}  // namespace
