/*
 * Tests VelUIControl's press machine and its action dispatch against a recording Receiver. The
 * fixture gives each test a 20 x 20 control at (10, 10) whose click events go to a fresh Receiver.
 * Tests that need other events call setAction again, which replaces that mask. Presses, drags and
 * releases reach the control either directly through pressAt, dragAt and releaseAt or through a
 * parent view's pointer handlers. Each check reads back the returned answer, the control's state
 * and the calls the receiver recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "app/VelKey.h"
#include "ui/VelUIControl.h"

using uitest::Receiver;

namespace {

class VelUIControlTest : public uitest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        control = VelRef<VelUIControl>::adopt(new VelUIControl(VelRectF(10, 10, 20, 20)));
        target = VelRef<Receiver>::adopt(new Receiver());
        // Only EventClick is routed at first, so press and drag return 0 until a test widens the
        // mask.
        control->setAction(target.get(), &Receiver::act, VelUIControl::EventClick);
    }

    VelRef<VelUIControl> control;
    VelRef<Receiver> target;
};

// Base and Derived check that an action stored as a pointer to a virtual member still reaches the
// override, as calls through C++ member-function pointers dispatch virtually.
class Base : public VelObject {
public:
    virtual int32_t act(VelUIControl*, uint32_t, uintptr_t) { return 1; }
};

class Derived : public Base {
public:
    int32_t act(VelUIControl*, uint32_t, uintptr_t) override
    {
        ++overrides;
        return 7;
    }
    // Counts the calls that reached the override instead of Base::act.
    int overrides = 0;
};

}  // namespace

TEST_F(VelUIControlTest, PressMachineSequences)
{
    enum Kind { Press, Drag, Release };
    struct Step {
        Kind kind;
        bool inside;
        int answer;
    };
    struct Case {
        const char* name;
        bool disabled;
        std::vector<Step> steps;
        uint8_t state;
        int clicks;
    };
    // Each case lists calls with the answer each must return, then the state and click count
    // expected at the end. For example, "drag out and back" still clicks because the release lands
    // inside, while "press outside" never arms the control, so its inside release sends nothing.
    const std::vector<Case> cases = {
        {"click", false, {{Press, true, 0}, {Release, true, 1}}, 255, 1},
        {"release outside", false, {{Press, true, 0}, {Release, false, 0}}, 255, 0},
        {"drag outside stays pressed", false, {{Press, true, 0}, {Drag, false, 0}}, 1, 0},
        {"drag out and back", false, {{Press, true, 0}, {Drag, false, 0}, {Release, true, 1}}, 255, 1},
        {"second press ignored", false, {{Press, true, 0}, {Press, true, 0}}, 1, 0},
        {"press outside", false, {{Press, false, 0}, {Release, true, 0}}, 255, 0},
        {"disabled", true, {{Press, true, 0}, {Release, true, 0}}, 0, 0},
    };
    for (const Case& c : cases) {
        // All cases share one control, so its state and the recorded calls are reset before each
        // case.
        control->setState(255);
        target->calls.clear();
        if (c.disabled)
            control->disable();
        for (const Step& s : c.steps) {
            // Inside on the far corner: edges count as inside.
            const float x = s.inside ? 30.0f : 31.0f;
            // Outside is one unit past the right edge on the top row, so only x decides which side
            // a step is on.
            const float y = s.inside ? 30.0f : 10.0f;
            int answer = 0;
            if (s.kind == Press)
                answer = control->pressAt(x, y);
            else if (s.kind == Drag)
                answer = control->dragAt(x, y);
            else
                answer = control->releaseAt(x, y);
            EXPECT_EQ(answer, s.answer) << c.name;
        }
        EXPECT_EQ(control->state(), c.state) << c.name;
        EXPECT_EQ(target->count(VelUIControl::EventClick), c.clicks) << c.name;
    }
    // The last case leaves the control disabled with state 0; enabling it restores 255.
    control->enable();
    EXPECT_EQ(control->state(), 255);
    control->setState(VelUIView::StatePressed);
    control->enable();  // only a disabled control changes
    EXPECT_EQ(control->state(), VelUIView::StatePressed);
}

TEST_F(VelUIControlTest, SendsMaskedEventsWithTheSender)
{
    // Replaces the click-only mask from SetUp, so release no longer reports anything.
    control->setAction(target.get(), &Receiver::act, VelUIControl::EventPress | VelUIControl::EventDrag);
    target->answer = 5;
    EXPECT_EQ(control->pressAt(15, 15), 5);
    // A drag is still sent while pressed, even far outside the frame.
    EXPECT_EQ(control->dragAt(99, 99), 5);
    EXPECT_EQ(control->releaseAt(15, 15), 0);  // no click in the mask
    ASSERT_EQ(target->calls.size(), 2u);
    EXPECT_EQ(target->calls[0].sender, control.get());
    EXPECT_EQ(target->calls[0].event, VelUIControl::EventPress);
    EXPECT_EQ(target->calls[1].event, VelUIControl::EventDrag);
    // With no action left, sending any event returns 0.
    control->clearAction();
    EXPECT_EQ(control->sendAction(VelUIControl::EventClick, 0), 0);
}

TEST_F(VelUIControlTest, DeadTargetChangesStateButCallsNothing)
{
    // Drops the fixture's reference to the receiver; the control's press and release states must
    // still change, but every answer is 0.
    target.reset();
    EXPECT_EQ(control->pressAt(15, 15), 0);
    EXPECT_EQ(control->state(), VelUIView::StatePressed);
    EXPECT_EQ(control->releaseAt(15, 15), 0);
    EXPECT_EQ(control->state(), 255);
}

TEST_F(VelUIControlTest, VirtualActionReachesTheOverride)
{
    VelRef<Derived> derived = VelRef<Derived>::adopt(new Derived());
    // The stored pointer is to Base::act, yet the call lands in Derived::act and returns its 7.
    control->setAction(static_cast<Base*>(derived.get()), &Base::act, VelUIControl::EventClick);
    control->pressAt(15, 15);
    EXPECT_EQ(control->releaseAt(15, 15), 7);
    EXPECT_EQ(derived->overrides, 1);
}

TEST_F(VelUIControlTest, KeysCarryTheKeyPointer)
{
    VelKey key;
    EXPECT_EQ(control->keyDown(&key), 0);  // not in the mask
    control->setAction(target.get(), &Receiver::act, VelUIControl::EventKeyDown | VelUIControl::EventKeyUp);
    EXPECT_EQ(control->keyDown(&key), 1);
    EXPECT_EQ(control->keyUp(&key), 1);
    ASSERT_EQ(target->calls.size(), 2u);
    // The key event passes the VelKey pointer through the uintptr_t argument.
    EXPECT_EQ(reinterpret_cast<VelKey*>(target->calls[0].argument), &key);
    EXPECT_EQ(target->calls[1].event, VelUIControl::EventKeyUp);
}

TEST_F(VelUIControlTest, PointerEventsDriveTheMachineThroughTheTree)
{
    VelRef<VelUIView> root = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(0, 0, 100, 100)));
    root->addChild(control.get());
    EXPECT_EQ(root->pointerDown(0, press(12, 12)), 0);  // no press event: the press goes on below
    EXPECT_EQ(control->state(), VelUIView::StatePressed);
    // Dragging out of the control returns 0 because drag is not in the mask, and the press stays
    // armed.
    EXPECT_EQ(root->pointerDragged(0, move(50, 50)), 0);
    // The release at (20, 20) is back inside the control, so the click is sent and its answer 1
    // comes back through the tree.
    EXPECT_EQ(root->pointerUp(0, release(20, 20)), 1);
    EXPECT_EQ(target->count(VelUIControl::EventClick), 1);
    // Detaches the control before the fixture's reference to it goes away.
    root->removeAllChildren();
}

TEST_F(VelUIControlTest, AnActionMayReleaseItsControl)
{
    VelUIControl* loose = new VelUIControl(VelRectF(0, 0, 10, 10));
    // The action drops the creation reference the test holds on the loose control, so the control
    // must stay usable until releaseAt returns.
    target->onAct = [](VelUIControl* sender) { velRelease(sender); };
    loose->setAction(target.get(), &Receiver::act, VelUIControl::EventClick);
    loose->pressAt(5, 5);
    EXPECT_EQ(loose->releaseAt(5, 5), 1);  // still alive through the call
    EXPECT_EQ(target->count(VelUIControl::EventClick), 1);
}
