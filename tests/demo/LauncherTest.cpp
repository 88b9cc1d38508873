/*
 * Drives a LauncherApp through its launcher screen with a fixed 1/30 s clock, clicks at view
 * centres and key presses, then checks the resulting preferences, lists, layout, animation and
 * saved file. SetUp swaps in readers that report a fixed desktop mode and the modes in
 * displayModes, points the data directory at the test data and sizes the display to 600 x 320.
 * TearDown stops the app, destroys the preferences and restores all of these. Any change to
 * displayModes or the preferences file must come before startApp, which creates the preferences
 * before the app.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "DemoTestResources.h"
#include "app/VelDevice.h"
#include "app/VelFrameClock.h"
#include "app/VelKey.h"
#include "demo/AppPreferences.h"
#include "demo/DemoTexts.h"
#include "demo/Launcher.h"
#include "demo/LauncherApp.h"
#include "demo/RegisterResourceTypes.h"
#include "io/VelFilePath.h"
#include "io/VelResourceManager.h"
#include "math/VelRandomizer.h"
#include "platform/VelDisplayModes.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "scene/VelSprite2D.h"
#include "support/TempConfigHome.h"
#include "ui/VelUIButton.h"
#include "ui/VelUICheckBox.h"
#include "ui/VelUICycleButton.h"
#include "ui/VelUILabel.h"
#include "ui/VelUIScrollView.h"

namespace {

// Modes the installed screen mode reader returns; SetUp fills it with fixtureModes and a test may
// replace it before startApp.
std::vector<VelScreenMode> displayModes;

// Installed as the launcher's screen mode reader: copies displayModes into out and returns their
// count.
int32_t readDisplayModes(std::vector<VelScreenMode>* out)
{
    *out = displayModes;
    return int32_t(out->size());
}

VelScreenMode modeOf(uint16_t width, uint16_t height, uint8_t depth)
{
    // The id comes from screenModeIdForSize, so modes built here match the launcher's listed modes
    // by id too.
    return VelScreenMode(width, height, depth, screenModeIdForSize(width, height));
}

// The seven modes of the fixture display, in the order it lists them.
std::vector<VelScreenMode> fixtureModes()
{
    return {modeOf(1920, 1080, 32), modeOf(640, 480, 8),     modeOf(1600, 900, 32), modeOf(3840, 1080, 32),
            modeOf(1280, 720, 32),  modeOf(1280, 1024, 32), modeOf(1024, 768, 16)};
}

// Installed as the desktop mode reader; it reports 1920 x 1080 x 32 and returns 0, and a first run
// takes that as its screen mode.
int32_t readDesktop(VelScreenMode* out)
{
    *out = modeOf(1920, 1080, 32);
    return 0;
}

std::string textOf(const VelUILabel* label)
{
    // A null label, or a label without text, gives an empty string, so a missing label fails the
    // comparison instead of crashing.
    return label && label->text() ? label->text()->toStdString(0) : std::string();
}

std::string readText(const std::string& path)
{
    // Read in binary so the bytes compare exactly; a missing file reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A launcher application stepped at 30 frames a second in a 600 x 320
// window, on a first run (no preferences file).
class LauncherTest : public veltest::GLTest {
protected:
    void SetUp() override
    {
        veltest::GLTest::SetUp();
        displayModes = fixtureModes();
        AppPreferences::setDesktopModeReader(readDesktop);
        Launcher::setScreenModeReader(readDisplayModes);
        // Saved so TearDown can restore the data directory for later tests.
        savedData_ = dataDirectory;
        setDataDirectory(WINGDRIFT_DATA_PARENT);
        VelDevice::instance()->setDisplaySize(600, 320);
        // The preferences file that tests write before startApp and read after the app ends; its
        // directory is created so a write before the first start succeeds.
        prefsPath_ = buildFilePath("vpf", {preferencesDirectory, AppPreferences::BaseName});
        std::filesystem::create_directories(preferencesDirectory);
    }

    void TearDown() override
    {
        // The app stops first, while the preferences and readers are still installed; only then
        // are they destroyed and reset.
        stopApp();
        AppPreferences::destroy();
        AppPreferences::setDesktopModeReader(nullptr);
        Launcher::setScreenModeReader(nullptr);
        setDataDirectory(savedData_.c_str());
    }

    void startApp()
    {
        // Preferences must exist before LauncherApp starts; three steps let the app bring up the
        // launcher as the current activity.
        AppPreferences::create();
        app_ = new LauncherApp();
        ASSERT_EQ(app_->start(nullptr), 0);
        for (int i = 0; i < 3; ++i)
            step();
        ASSERT_NE(launcher(), nullptr);
        ASSERT_EQ(VelActivity::current(), launcher());
    }

    void stopApp()
    {
        if (!app_)
            return;
        app_->stop();
        velRelease(app_);
        app_ = nullptr;
    }

    int8_t step()
    {
        // Each step advances the shared frame clock by exactly one 30 fps frame before the app
        // runs.
        clock_ += 1.0 / 30.0;
        VelFrameClock::setSeconds(clock_);
        return app_->step();
    }

    // Presses and releases the left button at the view's centre.
    void click(VelUIView* view)
    {
        ASSERT_NE(view, nullptr);
        const VelPoint2F origin = view->absoluteOrigin();
        // The view's centre in absolute coordinates, truncated to whole pixels.
        const VelPoint2I at(int32_t(origin.x() + view->frame().width() / 2),
                            int32_t(origin.y() + view->frame().height() / 2));
        app_->pointerDown(0, &at);
        app_->pointerUp(0, &at);
        // One step lets the app act on the click before the test inspects any state.
        step();
    }

    int8_t pressKey(uint32_t code, uint16_t character)
    {
        VelKey key(code, 0, character, 0);
        // The keyDown answer is returned: 1 for Return and Escape, 0 for a key the launcher
        // ignores.
        const int8_t answer = app_->keyDown(&key);
        app_->keyUp(&key);
        return answer;
    }

    Launcher* launcher() const { return app_ ? app_->launcher() : nullptr; }
    AppPreferences* prefs() const { return AppPreferences::instance(); }
    std::string buttonText() const { return textOf(launcher()->resolutionButton()->titleLabel()); }

    std::vector<std::string> listTexts(VelUIScrollView* list) const
    {
        std::vector<std::string> texts;
        VelUIView* content = list->contentView();
        for (int32_t i = 0; i < content->childCount(); ++i)
            texts.push_back(textOf(static_cast<VelUIButton*>(content->childAt(uint32_t(i)))->titleLabel()));
        return texts;
    }

    VelUIView* listEntry(VelUIScrollView* list, uint32_t index) const
    {
        return list->contentView()->childAt(index);
    }

    // Steps until the application reports the end; the id it ended on.
    int32_t runToEnd()
    {
        // Five steps are enough for a requested end; -1 means the app never reported StepFinished.
        for (int i = 0; i < 5; ++i)
            if (step() == VelApplication::StepFinished)
                return app_->currentActivityId();
        return -1;
    }

    veltest::TempConfigHome config_;
    LauncherApp* app_ = nullptr;
    double clock_ = 0.0;
    std::string savedData_;
    std::string prefsPath_;
};

TEST_F(LauncherTest, ListsTheModesDeepAndWideEnoughInTheDisplaysOrder)
{
    startApp();
    // Of the seven fixture modes, 640 x 480 x 8 and 3840 x 1080 x 32 are left out; the other five
    // keep the display's order and their ids.
    const std::vector<VelScreenMode> expected = {modeOf(1920, 1080, 32), modeOf(1600, 900, 32), modeOf(1280, 720, 32),
                                                 modeOf(1280, 1024, 32), modeOf(1024, 768, 16)};
    const std::vector<VelScreenMode>& modes = launcher()->screenModes();
    ASSERT_EQ(modes.size(), expected.size());
    for (size_t i = 0; i < modes.size(); ++i) {
        EXPECT_EQ(modes[i].toString("x"), expected[i].toString("x")) << i;
        EXPECT_EQ(modes[i].modeId(), expected[i].modeId()) << i;
    }
}

TEST_F(LauncherTest, StartShowsThePreferencesOfAFirstRun)
{
    startApp();
    Launcher* l = launcher();
    // With no preferences file the screen mode is the desktop mode from readDesktop.
    EXPECT_EQ(buttonText(), "1920 x 1080 x 32");
    EXPECT_EQ(l->displayModeButton()->selectedIndex(), 0);
    EXPECT_EQ(l->soundModeButton()->selectedIndex(), 1);
    EXPECT_FALSE(l->fpsCounterCheckBox()->isChecked());
    EXPECT_TRUE(l->reportCheckBox()->isChecked());
    EXPECT_TRUE(l->loopedEndScrollerCheckBox()->isChecked());
    EXPECT_FALSE(l->saveSettingsCheckBox()->isChecked());

    const std::string ticker = textOf(l->tickerLabel());
    // The length check counts 326 characters ahead of DemoTexts::kTickerTail.
    EXPECT_EQ(ticker.size(), 326u + std::string(DemoTexts::kTickerTail).size());
    EXPECT_EQ(ticker, std::string(DemoTexts::kTicker) + "F11/RSUPER+F - toggle fullscreen    ESC/RETURN - quit the demo");
    EXPECT_EQ(textOf(l->titleLabel()), "W I N G D R I F T");
    // rfind from position 0 can only match at the start, so the label need only begin with the
    // expected text.
    EXPECT_EQ(textOf(l->versionLabel()).rfind("ver. 1.3.0 (Sep 14 2023)", 0), 0u);
}

TEST_F(LauncherTest, WindowSizesFollowTheWidestMode)
{
    struct Case {
        std::vector<VelScreenMode> modes;
        size_t count;
        std::vector<std::string> head;
        std::string last;
    };
    // Entries step down by 80 pixels of width from the widest listed mode and keep its aspect,
    // with height and percentage truncated: 1840 x 1035 is 95.8%, shown as 95, and the list ends
    // at 320, 21 entries; 1366 gives 1286 x 723 down to 326 x 183, 14 entries. The unlisted 3840 x
    // 1080 mode does not set the start.
    const Case cases[] = {
        {fixtureModes(), 21, {"1920 x 1080 (100%)", "1840 x 1035 (95%)", "1760 x 990 (91%)"}, "320 x 180 (16%)"},
        {{modeOf(1366, 768, 32), modeOf(1024, 768, 32)}, 14, {"1366 x 768 (100%)", "1286 x 723 (94%)"},
         "326 x 183 (23%)"},
    };
    for (const Case& c : cases) {
        displayModes = c.modes;
        startApp();
        const std::vector<std::string> texts = listTexts(launcher()->windowSizeList());
        ASSERT_EQ(texts.size(), c.count);
        for (size_t i = 0; i < c.head.size(); ++i)
            EXPECT_EQ(texts[i], c.head[i]);
        EXPECT_EQ(texts.back(), c.last);
        // Stopping and destroying the preferences lets the next case begin as a first run with its
        // own modes.
        stopApp();
        AppPreferences::destroy();
    }
}

TEST_F(LauncherTest, NoModesLeaveThePreferencesAndOpenAnEmptyList)
{
    displayModes.clear();
    startApp();
    EXPECT_TRUE(launcher()->screenModes().empty());
    EXPECT_TRUE(launcher()->windowSizes().empty());
    // With no modes the preferences keep the desktop screen width and a 960 window, half of it.
    EXPECT_EQ(prefs()->screenSize().width(), 1920);
    EXPECT_EQ(prefs()->windowSize().width(), 960);
    click(launcher()->resolutionButton());
    EXPECT_FALSE(launcher()->screenModeList()->isHidden());
    EXPECT_EQ(launcher()->screenModeList()->contentView()->childCount(), 0);
}

TEST_F(LauncherTest, PreferencesSnapToTheListedSizes)
{
    struct Case {
        const char* members;
        std::string screen;
        std::string window;
    };
    // 1000 x 560 = 560,000 lies 41,600 from 960 x 540 (518,400) and 48,400 from 1040 x 585
    // (608,400). With a mode id, the unlisted 1290 x 1000 goes to 1280 x 1024, the nearest listed
    // mode by area; without one it falls back to the desktop mode.
    const Case cases[] = {
        // The nearest window size by area.
        {"\"window_size\": [1000, 560]", "1920x1080x32", "960x540"},
        // A mode id beats a size, and a size beats the nearest area.
        {"\"screen_size\": [1280, 720], \"screen_mode_id\": 0", "1280x720x32", "960x540"},
        {"\"screen_size\": [1290, 1000], \"screen_mode_id\": 0", "1280x1024x32", "960x540"},
        {"\"screen_size\": [1290, 1000]", "1920x1080x32", "960x540"},
    };
    for (const Case& c : cases) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before startApp reads it.
        std::ofstream(prefsPath_) << "{\"vel_info\": {\"data_type\": \"VELPRF\", \"version\": \"2.0\"}, "
                                     "\"preferences\": {"
                                  << c.members << "}}";
        startApp();
        EXPECT_EQ(prefs()->screenMode().toString("x"), c.screen) << c.members;
        EXPECT_EQ(std::to_string(prefs()->windowSize().width()) + "x" +
                      std::to_string(prefs()->windowSize().height()),
                  c.window)
            << c.members;
        stopApp();
        AppPreferences::destroy();
    }
}

TEST_F(LauncherTest, ChoosingAWindowSizeThroughTheList)
{
    startApp();
    Launcher* l = launcher();
    // One click switches the display mode from fullscreen to window, and the resolution button
    // then shows the window size.
    click(l->displayModeButton());
    EXPECT_EQ(textOf(l->displayModeButton()->label()), "window");
    EXPECT_FALSE(prefs()->isFullscreen());
    EXPECT_EQ(buttonText(), "960 x 540");

    click(l->resolutionButton());
    EXPECT_FALSE(l->windowSizeList()->isHidden());
    EXPECT_TRUE(l->screenModeList()->isHidden());
    // While a list is open the other controls take no input.
    for (VelUIView* other : {static_cast<VelUIView*>(l->displayModeButton()), static_cast<VelUIView*>(l->startButton()),
                             static_cast<VelUIView*>(l->saveSettingsCheckBox())})
        EXPECT_FALSE(other->isInputEnabled());

    // Entry 2 is 1760 x 990, two 80-pixel steps below 1920 x 1080; choosing it closes the list and
    // gives the controls their input back.
    click(listEntry(l->windowSizeList(), 2));
    EXPECT_EQ(buttonText(), "1760 x 990");
    EXPECT_EQ(prefs()->windowSize().width(), 1760);
    EXPECT_EQ(prefs()->windowSize().height(), 990);
    EXPECT_TRUE(l->windowSizeList()->isHidden());
    EXPECT_TRUE(l->startButton()->isInputEnabled());
}

TEST_F(LauncherTest, ClickingTheButtonTwiceClosesTheListUnchanged)
{
    startApp();
    const std::string before = buttonText();
    click(launcher()->resolutionButton());
    EXPECT_FALSE(launcher()->screenModeList()->isHidden());
    // A second click closes the list without choosing, so the button text and the screen mode stay
    // as they were.
    click(launcher()->resolutionButton());
    EXPECT_TRUE(launcher()->screenModeList()->isHidden());
    EXPECT_EQ(buttonText(), before);
    EXPECT_EQ(prefs()->screenMode().toString("x"), "1920x1080x32");
}

TEST_F(LauncherTest, AChosenScreenModeKeepsThePreferredDepth)
{
    startApp();
    click(launcher()->resolutionButton());
    // Entry 4 is 1024 x 768 x 16; the size and id change, but the button still shows depth 32.
    click(listEntry(launcher()->screenModeList(), 4));
    EXPECT_EQ(prefs()->screenSize().width(), 1024);
    EXPECT_EQ(prefs()->screenModeId(), screenModeIdForSize(1024, 768));
    EXPECT_EQ(buttonText(), "1024 x 768 x 32");
}

TEST_F(LauncherTest, ControlsChangeTheirPreferences)
{
    startApp();
    Launcher* l = launcher();
    // Sound mode starts at 1, cycles to 2 and then wraps to 0.
    click(l->soundModeButton());
    EXPECT_EQ(prefs()->soundMode(), 2);
    click(l->soundModeButton());
    EXPECT_EQ(prefs()->soundMode(), 0);

    click(l->fpsCounterCheckBox());
    click(l->reportCheckBox());
    click(l->loopedEndScrollerCheckBox());
    // The save box starts unticked, which leaves the preferences read-only; ticking it clears
    // that.
    click(l->saveSettingsCheckBox());
    EXPECT_TRUE(prefs()->isFpsCounterEnabled());
    EXPECT_FALSE(prefs()->isReportEnabled());
    EXPECT_FALSE(prefs()->isLoopedEndScroller());
    EXPECT_FALSE(prefs()->isReadOnly());
}

TEST_F(LauncherTest, StartAndQuitEndTheApplication)
{
    startApp();
    click(launcher()->startButton());
    EXPECT_EQ(runToEnd(), LauncherApp::ActivityStartDemo);
    stopApp();

    // Quit saves a writable document and destroys it.
    startApp();
    // Ticking the save box makes the document writable, so quitting writes the file.
    click(launcher()->saveSettingsCheckBox());
    click(launcher()->quitButton());
    EXPECT_EQ(runToEnd(), LauncherApp::ActivityQuit);
    EXPECT_TRUE(std::ifstream(prefsPath_).good());
}

TEST_F(LauncherTest, KeysEndTheApplication)
{
    struct Case {
        uint32_t code;
        uint16_t character;
        int8_t answer;
        int32_t endsOn;
    };
    // Return starts the demo and Escape quits, both answered 1; any other key is answered 0 and
    // the app keeps running, so runToEnd gives -1.
    const Case cases[] = {
        {VelKey::KeyReturn, 13, 1, LauncherApp::ActivityStartDemo},
        {VelKey::KeyEscape, 27, 1, LauncherApp::ActivityQuit},
        {'a', 'a', 0, -1},
    };
    for (const Case& c : cases) {
        startApp();
        EXPECT_EQ(pressKey(c.code, c.character), c.answer) << c.code;
        EXPECT_EQ(runToEnd(), c.endsOn) << c.code;
        stopApp();
        AppPreferences::destroy();
    }
}

TEST_F(LauncherTest, AClickedControlDoesNotSwallowReturn)
{
    startApp();
    // Clicking a control first must not change how Return is handled.
    click(launcher()->soundModeButton());
    EXPECT_EQ(pressKey(VelKey::KeyReturn, 13), 1);
    EXPECT_EQ(runToEnd(), LauncherApp::ActivityStartDemo);
}

TEST_F(LauncherTest, SavingFollowsTheSaveSettingsBox)
{
    // A saved document with the first-run values and the desktop mode's id, written for the cases
    // that start with a file.
    const std::string existing = "{\"vel_info\": {\"data_type\": \"VELPRF\", \"version\": \"2.0\"}, \"preferences\": "
                                 "{\"sound\": 1, \"window_size\": [960, 540], \"screen_size\": [1920, 1080], "
                                 "\"screen_depth\": 32, \"screen_mode_id\": " +
                                 std::to_string(screenModeIdForSize(1920, 1080)) + "}}";
    enum Action { TickSave, SoundTo2, SoundTo0, WindowEntry2 };
    enum Ending { Start, Escape, Quit };
    struct Case {
        bool withFile;
        std::vector<Action> actions;
        Ending ending;
        const char* expectIn;  // null: no file; "": the file unchanged
    };
    // With no file, nothing is written unless the box is ticked. With a file, saving is on from
    // the start: a tick turns it off, so case four leaves the file unchanged even though sound
    // goes 1 → 2 → 0. Escape and Quit save as Start does, and the saved values follow a colon and
    // a tab.
    const Case cases[] = {
        {false, {}, Start, nullptr},
        {false, {TickSave}, Start, "\"fps_counter\":\tfalse"},
        {true, {SoundTo2}, Start, "\"sound\":\t2"},
        {true, {TickSave, SoundTo0}, Start, ""},
        {true, {SoundTo2}, Escape, "\"sound\":\t2"},
        {true, {WindowEntry2}, Quit, "\"window_size\":\t[1760, 990]"},
    };
    for (const Case& c : cases) {
        // Each case begins without a file; the result of the remove is ignored.
        std::remove(prefsPath_.c_str());
        if (c.withFile)
            std::ofstream(prefsPath_) << existing;
        // readText gives an empty string when there is no file, so before is empty in the no-file
        // cases.
        const std::string before = readText(prefsPath_);
        startApp();
        Launcher* l = launcher();
        for (Action a : c.actions) {
            switch (a) {
            case TickSave:
                click(l->saveSettingsCheckBox());
                break;
            case SoundTo2:
                click(l->soundModeButton());
                break;
            case SoundTo0:
                click(l->soundModeButton());
                click(l->soundModeButton());
                break;
            case WindowEntry2:
                click(l->displayModeButton());
                click(l->resolutionButton());
                click(listEntry(l->windowSizeList(), 2));
                break;
            }
        }
        if (c.ending == Start)
            click(l->startButton());
        else if (c.ending == Quit)
            click(l->quitButton());
        else
            pressKey(VelKey::KeyEscape, 27);
        // The app has ended, and any save is done, before the file is read back.
        runToEnd();
        const std::string after = readText(prefsPath_);
        if (!c.expectIn)
            EXPECT_FALSE(std::ifstream(prefsPath_).good());
        else if (*c.expectIn == 0)
            EXPECT_EQ(after, before);
        else
            EXPECT_NE(after.find(c.expectIn), std::string::npos) << c.expectIn << "\n" << after;
        stopApp();
        AppPreferences::destroy();
    }
}

TEST_F(LauncherTest, PanelRowsAreEvenlySpaced)
{
    startApp();
    // One more step after startApp before the layout is measured.
    step();
    Launcher* l = launcher();
    // The info view and the settings panel each take half of the 600-pixel width.
    EXPECT_FLOAT_EQ(l->infoView()->frame().width(), 300.0f);
    EXPECT_FLOAT_EQ(l->settingsPanel()->frame().width(), 300.0f);
    const float content = l->settingsPanel()->contentWidth();
    EXPECT_FLOAT_EQ(l->startButton()->frame().width(), 0.47f * content);
    EXPECT_FLOAT_EQ(l->quitButton()->frame().width(), 0.47f * content);

    VelUIView* const rows[] = {l->resolutionButton(),  l->displayModeButton(),         l->soundModeButton(),
                               l->fpsCounterCheckBox(), l->reportCheckBox(),           l->loopedEndScrollerCheckBox(),
                               l->saveSettingsCheckBox(), l->startButton()};
    float widest = 0.0f;
    float total = 0.0f;
    for (VelUIView* row : rows) {
        if (row != l->startButton())
            widest = std::max(widest, row->outerWidth());
        total += row->outerHeight();
    }
    // Eight rows leave seven gaps; floor makes the gap a whole number of pixels.
    const float gap = std::floor((l->settingsPanel()->contentHeight() - total) / 7.0f);
    EXPECT_GT(gap, 0.0f);
    // i + 1 < 7 checks rows 0 to 5 for centring on the widest row; the save box counts toward the
    // widest but its x is not checked, and start is left out of both.
    for (size_t i = 0; i + 1 < std::size(rows) - 1; ++i)
        EXPECT_FLOAT_EQ(rows[i]->outerX(), (content - widest) / 2.0f) << i;
    for (size_t i = 1; i < std::size(rows); ++i)
        EXPECT_FLOAT_EQ(rows[i]->outerY(), rows[i - 1]->outerBottom() + gap) << i;
    EXPECT_FLOAT_EQ(l->quitButton()->outerY(), l->startButton()->outerY());

    VelUIScrollView* list = l->windowSizeList();
    EXPECT_FLOAT_EQ(list->outerY(), l->resolutionButton()->outerBottom());
    EXPECT_FLOAT_EQ(list->outerWidth(), content);
    // The window-size list hangs from the resolution button down to the panel's content bottom.
    EXPECT_FLOAT_EQ(list->outerBottom(), l->settingsPanel()->contentHeight());
    EXPECT_FLOAT_EQ(l->tickerLabel()->outerY(), l->titleLabel()->outerBottom());
}

TEST_F(LauncherTest, LightSpritesAndWingsOverAMinute)
{
    startApp();
    // Seeded after the app starts, so the sprites created from here on are repeatable.
    VelRandomizer::initShared(true, 1234);
    Launcher* l = launcher();
    ASSERT_NE(l->scene(), nullptr);
    // The 600 x 320 diagonal is 680, so each sprite side must lie between 102 and 170 pixels, with
    // 0.01 slack.
    const float diagonal = std::hypot(600.0f, 320.0f);
    VelObject3D* processor = l->scene()->objectByName("processor");
    ASSERT_NE(processor, nullptr);
    const double begin = clock_;
    const float startAngle = processor->rotationY();
    // Keyed by address and side: a new sprite may reuse a released one's memory.
    std::map<std::pair<const VelSprite2D*, float>, float> lastY;
    while (clock_ - begin < 60.0) {
        step();
        const double t = clock_ - begin;
        for (uint32_t layer = 0; layer < 2; ++layer) {
            const std::vector<VelSprite2D*>& sprites = l->glowSprites(layer);
            // One sprite at the start plus one every 0.45 s, capped at 10: at t = 1.0 that is 1 +
            // 2 = 3. The count may be two below or one above that.
            const size_t expected = std::min<size_t>(10, 1 + size_t(std::floor(t / 0.45)));
            EXPECT_LE(sprites.size(), 10u);
            EXPECT_GE(sprites.size() + 2, expected) << t;
            EXPECT_LE(sprites.size(), expected + 1) << t;
            for (const VelSprite2D* s : sprites) {
                // A layer 1 sprite's width is half its side, so it is doubled before the bounds
                // check.
                const float side = s->size().width() * (layer == 0 ? 1.0f : 2.0f);
                EXPECT_GE(side, 0.15f * diagonal - 0.01f);
                EXPECT_LE(side, 0.25f * diagonal + 0.01f);
                const auto key = std::make_pair(s, s->size().width());
                auto seen = lastY.find(key);
                if (seen != lastY.end()) {
                    // Between frames a layer 0 sprite never moves up in y and a layer 1 sprite
                    // never moves down.
                    if (layer == 0) {
                        EXPECT_GE(s->positionY(), seen->second);
                    } else {
                        EXPECT_LE(s->positionY(), seen->second);
                    }
                }
                lastY[key] = s->positionY();
                // Sprites stay within half a side, plus a pixel, outside the 320-pixel height.
                EXPECT_GE(s->positionY(), -side / 2 - 1.0f);
                EXPECT_LE(s->positionY(), 320.0f + side / 2 + 1.0f);
            }
        }
        const float left = l->leftWing()->rotationY();
        EXPECT_GE(left, 15.0f - 1e-3f);
        EXPECT_LE(left, 75.0f + 1e-3f);
        // The right wing mirrors the left, which swings between 15 and 75 degrees.
        EXPECT_FLOAT_EQ(l->rightWing()->rotationY(), -left);
    }
    // 30 s a turn: 12 degrees a second.
    const float turned = std::fmod(processor->rotationY() - startAngle + 720.0f, 360.0f);
    EXPECT_NEAR(turned, std::fmod(12.0f * float(clock_ - begin), 360.0f), 1.0f);
}

TEST_F(LauncherTest, MissingDataIsNamedOnceAndTheScreenStillRuns)
{
    struct Case {
        uint32_t withheld;
        const char* stripped;
        const char* named;
    };
    // The first five cases withhold a resource by number; the last two keep all resources but
    // strip one named object.
    const Case cases[] = {
        {1, "", "resource 1"},           {2, "", "resource 2"},
        {3, "", "resource 3"},           {4, "", "resource 4"},
        {5, "", "resource 5"},           {99, "butterfly_3_torso", "butterfly_3_torso"},
        {99, "camera_1", "camera_1"},
    };
    for (const Case& c : cases) {
        // Resource types are registered again in each case before the test resources load their
        // list.
        registerResourceTypes();
        auto* resources = new demotest::DemoTestResources(c.withheld, c.stripped);
        ASSERT_EQ(resources->loadResourceList(), 0);
        sharedResourceManager = resources;
        // Pending GL errors are drained so the later check sees only errors from this run.
        while (glGetError() != GL_NO_ERROR) {
        }
        testing::internal::CaptureStderr();
        startApp();
        // 300 steps are ten seconds at 30 fps; stderr must then hold exactly one line, naming what
        // was missing.
        for (int i = 0; i < 300; ++i)
            step();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.named;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
        if (c.withheld == 5) {
            EXPECT_TRUE(launcher()->glowSprites(0).empty());
            EXPECT_TRUE(launcher()->glowSprites(1).empty());
        }
        // Withholding resource 4 or stripping an object leaves the launcher without a scene;
        // withholding 5 leaves both glow layers empty.
        if (c.withheld == 4 || *c.stripped) {
            EXPECT_EQ(launcher()->scene(), nullptr);
        }
        // The app stops while sharedResourceManager still points at the resources; the pointer is
        // cleared and the resources deleted only after that.
        stopApp();
        AppPreferences::destroy();
        sharedResourceManager = nullptr;
        delete resources;
    }
}

}  // namespace
