/*
 * Tests a message manager that shows posted messages as labels in a container view. Two factories
 * feed it: one whose messages fade in, hold and fade out, and one whose messages scroll sideways.
 * Messages wait in a queue until one of the visible slots frees. The fixture pins the display,
 * makes a fresh activity current so fades run on its update manager, and frame ticks the manager
 * before that update manager. The cases cover the settings, slot and queue limits, fade timing,
 * scroll pauses, removal, dropped messages, running without an activity, and attaching to a view
 * tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/VelActivity.h"
#include "app/VelApplication.h"
#include "app/VelDevice.h"
#include "app/VelObjectUpdateManager.h"
#include "core/VelRef.h"
#include "math/VelColor4F.h"
#include "ui/VelMessageFactoryFadeInOut.h"
#include "ui/VelMessageFactoryHScroll.h"
#include "ui/VelMessageFadeInOut.h"
#include "ui/VelMessageHScroll.h"
#include "ui/VelMessageManager.h"
#include "ui/VelUILabel.h"
#include "UITestSupport.h"

namespace {

// One tick at 60 frames per second, about 16.7 ms.
constexpr double kFrame = 1.0 / 60.0;

// A current activity whose update manager runs the fades, and a manager
// whose container is 300 points wide.
class MessageTest : public uitest::WidgetTest {
protected:
    void SetUp() override
    {
        uitest::WidgetTest::SetUp();
        // Pins the device's pixel scale and display size before any view or factory is built.
        VelDevice::instance()->setPixelScale(1.0f);
        VelDevice::instance()->setDisplaySize(640, 480);
        activity = VelRef<VelActivity>::adopt(new VelActivity());
        VelActivity::setCurrent(activity.get());
        font = plainFont();
        const VelColor4F red(1, 0, 0, 1);
        style = VelRef<VelDrawTextStyle>::adopt(new VelDrawTextStyle(VelDrawStyle::FillFlat, &red));
        // Both factories share the plain fixture font and the same red flat style.
        fades = VelRef<VelMessageFactoryFadeInOut>::adopt(new VelMessageFactoryFadeInOut(font, style.get()));
        scrolls = VelRef<VelMessageFactoryHScroll>::adopt(new VelMessageFactoryHScroll(font, style.get()));
        manager = VelRef<VelMessageManager>::adopt(new VelMessageManager());
        manager->containerView()->setFrame(VelRectF(0, 0, 300, 100));
    }
    // Releases the manager and factories before clearing the current activity. The base TearDown
    // runs last, so its font and texture leak check sees everything from this test already
    // released.
    void TearDown() override
    {
        manager.reset();
        fades.reset();
        scrolls.reset();
        VelActivity::setCurrent(nullptr);
        activity.reset();
        uitest::WidgetTest::TearDown();
    }
    // One frame as an owner drives it: the messages, then the fades.
    void frame(double dt = kFrame)
    {
        manager->update(nullptr, dt);
        // current() is looked up on each call, so a test that clears the activity can still call
        // frame.
        if (VelActivity* current = VelActivity::current())
            current->updateManager(true)->update(nullptr, dt);
    }
    // Strips the references so message lists can be compared by pointer.
    static std::vector<VelMessage*> raw(const std::vector<VelRef<VelMessage>>& list)
    {
        std::vector<VelMessage*> out;
        for (const auto& m : list)
            out.push_back(m.get());
        return out;
    }

    VelRef<VelActivity> activity;
    VelFont* font = nullptr;
    VelRef<VelDrawTextStyle> style;
    VelRef<VelMessageFactoryFadeInOut> fades;
    VelRef<VelMessageFactoryHScroll> scrolls;
    VelRef<VelMessageManager> manager;
};

}  // namespace

// setScrollSpeedInLines(2) sets both speeds to 40, that is 2 lines times the plain font's height
// of 20. The default-constructed factory has no font to measure with and returns -1.
TEST_F(MessageTest, FactoriesCarryTheirKindsSettings)
{
    EXPECT_EQ(fades->labelFlags(), 5);
    EXPECT_EQ(fades->viewFlags(), 0x400030u);
    EXPECT_EQ(fades->alignment(), 12);
    EXPECT_EQ(fades->maxLines(), 5u);
    EXPECT_EQ(fades->maxVisible(), 3);
    EXPECT_FLOAT_EQ(fades->defaultDuration(), 2.0f);
    EXPECT_EQ(scrolls->labelFlags(), 0x79);
    EXPECT_EQ(scrolls->viewFlags(), 0x200030u);
    EXPECT_EQ(scrolls->maxLines(), 1u);
    EXPECT_FLOAT_EQ(scrolls->scrollSpeed(), 0.05f * 800.0f);
    EXPECT_FLOAT_EQ(scrolls->pauseScrollSpeed(), 0.1f * 800.0f);
    EXPECT_EQ(scrolls->setScrollSpeedInLines(2.0f), 0);
    EXPECT_FLOAT_EQ(scrolls->scrollSpeed(), 40.0f);
    EXPECT_FLOAT_EQ(scrolls->pauseScrollSpeed(), 40.0f);
    VelMessageFactoryHScroll bare;
    EXPECT_EQ(bare.setScrollSpeedInLines(2.0f), -1);
}

// At most three messages are visible, so the fourth waits in the queue.
TEST_F(MessageTest, AFourthMessageWaitsForOneOfThreeToFinish)
{
    fades->post("a", 0, manager.get(), 0.1f);
    fades->post("b", 0, manager.get(), 5.0f);
    fades->post("c", 0, manager.get(), 5.0f);
    fades->post("d", 0, manager.get(), 5.0f);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(manager->visibleCount(), 3u);
    EXPECT_EQ(manager->queuedCount(), 1u);
    EXPECT_EQ(manager->containerView()->childCount(), 3);
    // "a" ends after 0.5 + 0.1 + 0.5 seconds; then "d" shows.
    for (int i = 0; i < 80; ++i)
        frame();
    // After 90 frames (1.5 s), "a" is gone and "d" fills its slot last, so the visible order
    // follows the posting order.
    EXPECT_EQ(manager->visibleCount(), 3u);
    EXPECT_EQ(manager->queuedCount(), 0u);
    std::vector<std::string> shown;
    for (uint32_t i = 0; VelUIView* v = manager->containerView()->childAt(i); ++i)
        shown.push_back(static_cast<VelUILabel*>(v)->text()->toStdString(0));
    EXPECT_EQ(shown, (std::vector<std::string>{"b", "c", "d"}));
}

// The queue holds 256 messages; the next post returns -1 and leaves the count at 256. Posting to a
// null manager, or posting a null message, also returns -1.
TEST_F(MessageTest, TheQueueRefusesThe257thPost)
{
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(fades->post("x", 0, manager.get()), 0);
    EXPECT_EQ(fades->post("one too many", 0, 7, manager.get()), -1);
    EXPECT_EQ(manager->queuedCount(), 256u);
    EXPECT_EQ(fades->post("x", 0, nullptr), -1);
    EXPECT_EQ(manager->post(nullptr), -1);
}

// With a 1 s hold, the label is gone at about 2 s, consistent with 0.5 s each of fade in and out.
// The 3 s bound only stops the loop if the message never leaves, and the window of 1.95 to 2.1 s
// allows a few frames of slack.
TEST_F(MessageTest, AFadeOfOneSecondIsGoneAfterAboutTwoSeconds)
{
    fades->post("hello", 0, manager.get(), 1.0f);
    double elapsed = 0;
    frame();
    elapsed += kFrame;
    ASSERT_EQ(manager->visibleCount(), 1u);
    auto* label = static_cast<VelUILabel*>(manager->containerView()->childAt(0));
    // The label starts transparent on its own copy of the style.
    EXPECT_NE(label->textStyle(), style.get());
    EXPECT_LT(label->textStyle()->colorAt(VelDrawStyle::ColorMain)->alpha(), 0.1f);
    EXPECT_FLOAT_EQ(style->colorAt(VelDrawStyle::ColorMain)->alpha(), 1.0f);
    while (manager->visibleCount() == 1 && elapsed < 3.0) {
        frame();
        elapsed += kFrame;
    }
    EXPECT_GT(elapsed, 1.95);
    EXPECT_LT(elapsed, 2.1);
    EXPECT_EQ(manager->containerView()->childCount(), 0);
}

TEST_F(MessageTest, ScrollingMessagesPauseInTheMiddleOnlyWhenTheyFit)
{
    // Speed 100, pause speed 50. "hi" fits the 300-point container, so it scrolls eased at 50 and
    // pauses for its 1.5 s duration. The long line does not fit, so it scrolls at 100 with no
    // easing.
    scrolls->init(VelMessageHScroll::PauseWhenFits, 100.0f, 50.0f);
    scrolls->post("hi", 0, manager.get(), 1.5f);
    scrolls->post("a very long line that is far wider than the box", 0, manager.get(), 1.5f);
    frame();
    frame();
    ASSERT_EQ(manager->visibleCount(), 2u);
    auto* narrow = static_cast<VelUILabel*>(manager->containerView()->childAt(0));
    auto* wide = static_cast<VelUILabel*>(manager->containerView()->childAt(1));
    EXPECT_TRUE(narrow->labelFlags() & VelUILabel::scrollEased);
    EXPECT_FALSE(wide->labelFlags() & VelUILabel::scrollEased);
    EXPECT_FLOAT_EQ(narrow->marqueeState()->speed, 50.0f);
    EXPECT_FLOAT_EQ(narrow->marqueeState()->pause, 1.5f);
    EXPECT_FLOAT_EQ(wide->marqueeState()->speed, 100.0f);
    // A scrolling message shares the factory's style.
    EXPECT_EQ(narrow->textStyle(), style.get());

    // Changing the speeds afterwards reaches the label's speed only.
    auto shown = manager->messages(true, false);
    // shown lists the visible messages in posting order: [0] is "hi" and [1] the long line. The
    // narrow label runs at the pause speed, so changing that speed moves it from 50 to 60.
    static_cast<VelMessageHScroll*>(shown[1].get())->setScrollSpeed(120.0f);
    static_cast<VelMessageHScroll*>(shown[0].get())->setPauseScrollSpeed(60.0f);
    EXPECT_FLOAT_EQ(wide->marqueeState()->speed, 120.0f);
    EXPECT_FLOAT_EQ(narrow->marqueeState()->speed, 60.0f);
}

// Five messages of types 1, 2, 1, 2, 1. After two frames the first two are visible and the other
// three are queued.
TEST_F(MessageTest, RemoveListAndRemoveType)
{
    for (uint32_t type : {1u, 2u, 1u, 2u, 1u})
        fades->post("m", 0, type, manager.get(), 5.0f);
    frame();
    frame();
    auto all = manager->messages(true, true);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(raw(manager->messages(true, false)), (std::vector<VelMessage*>{all[0].get(), all[1].get()}));
    EXPECT_EQ(raw(manager->messages(false, true)),
              (std::vector<VelMessage*>{all[2].get(), all[3].get(), all[4].get()}));

    // remove reports where it found the message: 1 for visible, 2 for queued, and 0 for a stranger
    // or a message already removed.
    VelMessageFadeInOut stranger;
    EXPECT_EQ(manager->remove(&stranger), 0);
    EXPECT_EQ(manager->remove(all[1].get()), 1);
    EXPECT_EQ(manager->remove(all[3].get()), 2);
    EXPECT_EQ(manager->remove(all[3].get()), 0);

    // Labels leave the container with the last reference to their message.
    all.clear();
    // Left are all[0] visible and all[2], all[4] queued, all of type 1, so one label remains.
    // removeType(1) then empties both lists.
    EXPECT_EQ(manager->containerView()->childCount(), 1);
    manager->removeType(1);
    EXPECT_EQ(manager->visibleCount(), 0u);
    EXPECT_EQ(manager->queuedCount(), 0u);
    EXPECT_EQ(manager->containerView()->childCount(), 0);
    // The dropped messages' fades run on and finish without reaching them.
    for (int i = 0; i < 400; ++i)
        frame();
    // 400 frames is about 6.7 s, longer than a 5 s message plus its fades, so every updater has
    // ended and been removed.
    EXPECT_TRUE(activity->updateManager(true)->updaters().empty());
}

// Messages from a released factory and from a font-less factory are dropped instead of blocking
// the queue. The loop is bounded at 20 frames, and one further frame lets the last message taken
// from the queue appear.
TEST_F(MessageTest, MessagesThatCannotShowAreDroppedAndTheNextOnesShow)
{
    // Three whose factory dies and three from a factory without a font.
    auto doomed = VelRef<VelMessageFactoryFadeInOut>::adopt(new VelMessageFactoryFadeInOut(font, style.get()));
    for (int i = 0; i < 3; ++i)
        doomed->post("gone", 0, manager.get(), 5.0f);
    doomed.reset();
    auto fontless = VelRef<VelMessageFactoryFadeInOut>::adopt(new VelMessageFactoryFadeInOut());
    for (int i = 0; i < 3; ++i)
        fontless->post("plain", 0, manager.get(), 5.0f);
    fades->post("shown", 0, manager.get(), 5.0f);
    for (int i = 0; i < 20 && manager->queuedCount() > 0; ++i)
        frame();
    frame();
    ASSERT_EQ(manager->visibleCount(), 1u);
    EXPECT_EQ(manager->messages(true, false)[0]->text()->toStdString(0), "shown");
    EXPECT_NE(manager->messages(true, false)[0]->view(), nullptr);
}

TEST_F(MessageTest, WithoutAnActivityTheFadeRunsOnTheApplicationsManager)
{
    // With no current activity, the fade runs on the application's update manager. init(0.1, 0.1)
    // shortens the fades, so the message lasts about 0.3 s, well within the 40 frames (about 0.67
    // s).
    VelActivity::setCurrent(nullptr);
    VelApplication app;
    fades->init(0.1f, 0.1f);
    fades->post("app", 0, manager.get(), 0.1f);
    for (int i = 0; i < 40; ++i) {
        manager->update(nullptr, kFrame);
        app.updateManager(true)->update(nullptr, kFrame);
    }
    EXPECT_EQ(manager->visibleCount(), 0u);
    EXPECT_EQ(manager->containerView()->childCount(), 0);
}

TEST_F(MessageTest, AttachingPutsTheContainerInTheTree)
{
    auto root = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(0, 0, 100, 100)));
    // attachTo refuses null with -1. The flag check masks out needsLayout so the result does not
    // depend on whether attaching or detaching set it.
    EXPECT_EQ(manager->attachTo(nullptr), -1);
    EXPECT_EQ(manager->attachTo(root.get()), 0);
    EXPECT_EQ(manager->containerView()->parent(), root.get());
    manager->detach();
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_EQ(manager->containerView()->flags() & ~VelViewFlags::needsLayout, 0x9430u);
}
