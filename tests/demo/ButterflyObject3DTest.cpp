// The butterfly on the CPU: wing angles, hover legs, messages, hide and
// show, meshes and clone, driven through a current activity's manager.

#include <gtest/gtest.h>

#include <cmath>

#include "anim/VelPointUpdaters.h"
#include "app/VelActivity.h"
#include "app/VelObjectUpdateManager.h"
#include "core/VelRef.h"
#include "demo/ButterflyObject3D.h"
#include "graphics/VelMesh.h"
#include "graphics/VelTexture.h"
#include "math/VelRandomizer.h"
#include "PartFixture.h"

namespace {

using Prop = VelObject3D::Property;

// Each call returns a separate mesh with three vertices, so body and wings can be told apart by
// pointer.
VelRef<VelMesh> plainMesh()
{
    auto mesh = VelRef<VelMesh>::adopt(new VelMesh);
    mesh->allocVertices(3);
    return mesh;
}

class Butterfly : public ::testing::Test {
protected:
    // Each test gets its own activity, set current, whose update manager runs every updater
    // counted here. The shared randomizer is seeded with 7, so hover draws repeat from run to run.
    void SetUp() override
    {
        activity_ = VelRef<VelActivity>::adopt(new VelActivity);
        VelActivity::setCurrent(activity_.get());
        VelRandomizer::initShared(true, 7);
        body_ = plainMesh();
        left_ = plainMesh();
        right_ = plainMesh();
    }
    void TearDown() override
    {
        // Current activity cleared before the reference is dropped, so nothing is left pointing at
        // a freed activity.
        VelActivity::setCurrent(nullptr);
        activity_.reset();
        VelRandomizer::releaseShared();
    }
    VelObjectUpdateManager* manager() { return activity_->updateManager(true); }

    // flags, wings, flap (23, 0.25, -75, 75), optional radius.
    VelRef<ButterflyObject3D> make(uint8_t flags, float radius = 0.5f)
    {
        // With the default radius of 0.5, hover settings are made. A negative radius skips
        // setFlightRadius entirely, while 0 still sets a zero radius.
        auto b = VelRef<ButterflyObject3D>::adopt(new ButterflyObject3D(flags));
        b->setMeshes(body_.get(), left_.get(), right_.get());
        // Rotation about Y for 0.25 s between -75 and 75 degrees; the angle checks below depend on
        // these values.
        b->setFlapParameters(Prop::PropertyRotationY, 0.25f, -75, 75);
        if (radius >= 0)
            b->setFlightRadius(radius);
        return b;
    }
    // One frame as a part runs it: the manager, then the object.
    void frame(ButterflyObject3D* b, double dt)
    {
        // The manager runs first, so updaters write this frame's wing angles and hover offset
        // before the object's own update adds the offset to its position.
        manager()->update(nullptr, dt);
        b->update(nullptr, dt);
    }
    static VelObject3D* wing(ButterflyObject3D* b, int32_t tag) { return b->childByTag(tag); }

    // Updaters driving the target: the active ones plus a held one that
    // is still pending.
    int driving(VelObject* target, uint16_t code, int32_t index, VelUpdater* held)
    {
        // Counts the manager's updaters whose property code, index and target all match. The held
        // updater is added only while it is not in the manager yet, so a pending one is not missed
        // and an active one is not counted twice.
        int n = 0;
        for (VelObject* o : manager()->updaters()) {
            auto* u = static_cast<VelUpdater*>(o);
            if (u->propertyId() == code && u->index() == index && u->indexOfTarget(target) >= 0)
                ++n;
        }
        if (held && manager()->indexOfUpdater(held) < 0 && held->indexOfTarget(target) >= 0)
            ++n;
        return n;
    }
    int flapCount(ButterflyObject3D* b, int side)
    {
        // Side 0 means the left wing tag; any other value means the right.
        const int32_t tag = side == 0 ? ButterflyObject3D::kLeftWingTag : ButterflyObject3D::kRightWingTag;
        VelObject3D* w = wing(b, tag);
        return w ? driving(w, Prop::PropertyRotationY, 0, b->wingUpdater(side)) : 0;
    }
    int legCount(ButterflyObject3D* b)
    {
        // Hover legs are counted as position updaters at kFlightIndex that target the butterfly
        // itself.
        return driving(b, Prop::PropertyPosition, ButterflyObject3D::kFlightIndex, b->flightLeg());
    }
    void send(ButterflyObject3D* b, uint32_t code, uint32_t index, const void* value)
    {
        b->handleMessage(nullptr, code, index, value);
    }
    void setHidden(ButterflyObject3D* b, bool hide)
    {
        // The hide message carries an int8_t of 1 or 0.
        const int8_t v = hide ? 1 : 0;
        send(b, Prop::PropertyHide, 0, &v);
    }

    VelRef<VelActivity> activity_;
    VelRef<VelMesh> body_, left_, right_;
};

TEST_F(Butterfly, LeftWingRotationFollowsThePingPongExactly)
{
    // A radius of -1 gives no hover, so only flapping runs.
    auto b = make(0, -1);
    ASSERT_EQ(b->startFlapping(), 0);
    const struct {
        int frame;
        float angle;
    } cases[] = {{4, 37.5f}, {8, 0.0f}, {16, -75.0f}, {20, -37.5f}, {24, 0.0f}, {32, 75.0f}};
    int done = 0;
    for (const auto& c : cases) {
        while (done < c.frame) {
            frame(b.get(), 1.0 / 64);
            ++done;
        }
        EXPECT_EQ(wing(b.get(), 11)->rotationY(), c.angle) << "frame " << c.frame;
    }
    // Endless: two passes through 0 in every later period too.
    int crossings = 0;
    float last = wing(b.get(), 11)->rotationY();
    // 64 frames make one second, two full 0.5 s periods, each of which crosses 0 twice.
    for (int i = 0; i < 64; ++i) {
        frame(b.get(), 1.0 / 64);
        const float now = wing(b.get(), 11)->rotationY();
        if ((last > 0) != (now > 0) || now == 0)
            ++crossings;
        last = now;
    }
    EXPECT_GE(crossings, 4);
}

TEST_F(Butterfly, RightWingIsTheExactNegativeOfTheLeft)
{
    const struct {
        uint16_t code;
        float seconds;
    } cases[] = {{Prop::PropertyRotationY, 0.25f}, {Prop::PropertyRotationX, 0.25f}, {Prop::PropertyRotationX, 0.15f}};
    // Uneven steps, including 0.0173 s, keep frames from landing on period boundaries.
    const double steps[] = {1.0 / 64, 1.0 / 32, 0.1, 0.0173};
    for (const auto& c : cases) {
        auto b = make(0, -1);
        b->setFlapParameters(c.code, c.seconds, -75, 75);
        ASSERT_EQ(b->startFlapping(), 0);
        for (int i = 0; i < 300; ++i) {
            frame(b.get(), steps[i % 4]);
            auto angle = [&](int32_t tag) {
                VelObject3D* w = wing(b.get(), tag);
                return c.code == Prop::PropertyRotationY ? w->rotationY() : w->rotationX();
            };
            // Exact negation is required, not near equality.
            ASSERT_EQ(angle(12), -angle(11)) << "code " << c.code << " frame " << i;
            ASSERT_LE(std::fabs(angle(11)), 75.0f + 1e-3f);
        }
        b->stopAnimations();
    }
}

TEST_F(Butterfly, StartFlappingResultsAndRestarts)
{
    auto none = VelRef<ButterflyObject3D>::adopt(new ButterflyObject3D(0));
    none->setMeshes(body_.get(), left_.get(), right_.get());
    EXPECT_EQ(none->startFlapping(), -1);

    auto b = make(0, -1);
    ASSERT_EQ(b->startFlapping(), 0);
    frame(b.get(), 1.0 / 64);
    ASSERT_EQ(flapCount(b.get(), 0), 1);

    // Called twice without a frame between: still one per wing.
    ASSERT_EQ(b->startFlapping(), 0);
    ASSERT_EQ(b->startFlapping(), 0);
    frame(b.get(), 1.0 / 64);
    EXPECT_EQ(flapCount(b.get(), 0), 1);
    EXPECT_EQ(flapCount(b.get(), 1), 1);

    // A removed wing: -2, and the earlier updaters are gone.
    VelRef<VelObject3D> right(wing(b.get(), 12));
    VelObject3D* left = wing(b.get(), 11);
    // The right wing is held in a VelRef so it survives removal and can still be checked.
    b->removeChild(right.get());
    // With a wing missing the call returns -2, and after the next frame neither wing has an
    // updater left.
    EXPECT_EQ(b->startFlapping(), -2);
    frame(b.get(), 1.0 / 64);
    EXPECT_EQ(driving(left, Prop::PropertyRotationY, 0, nullptr), 0);
    EXPECT_EQ(driving(right.get(), Prop::PropertyRotationY, 0, nullptr), 0);
}

TEST_F(Butterfly, FirstLegComesFromTheFirstFourDraws)
{
    auto b = make(0, 0.5f);
    // Reseeded so the butterfly's next draws line up with those of reference, which uses the same
    // seed.
    VelRandomizer::initShared(true, 7);
    ASSERT_EQ(b->startFlightLeg(), 0);
    auto* leg = static_cast<VelPoint3FUpdater*>(b->flightLeg());
    ASSERT_NE(leg, nullptr);
    EXPECT_EQ(leg->propertyId(), 3);
    EXPECT_EQ(leg->index(), 31);
    VelRandomizer reference(7);
    // Draw order: x, y and z within plus or minus the radius, then the leg's time between 0.04 and
    // 0.16 s.
    const float x = reference.nextFloatBetween(-0.5f, 0.5f);
    const float y = reference.nextFloatBetween(-0.5f, 0.5f);
    const float z = reference.nextFloatBetween(-0.5f, 0.5f);
    const float seconds = reference.nextFloatBetween(0.04f, 0.16f);
    EXPECT_EQ(leg->transition()->to()->x(), x);
    EXPECT_EQ(leg->transition()->to()->y(), y);
    EXPECT_EQ(leg->transition()->to()->z(), z);
    EXPECT_TRUE(leg->transition()->from()->isZero());
    // Duration divided by speed gives the leg's time in seconds.
    EXPECT_NEAR(leg->transition()->duration() / leg->speed(), seconds, 1e-6);
}

TEST_F(Butterfly, HoverStaysInRadiusWithOneLegAndSumsOffsets)
{
    auto b = make(0, 0.5f);
    b->startAnimations();
    VelPoint3F expected;
    // 3000 frames of 1/60 s cover 50 s, many legs in a row.
    for (int i = 0; i < 3000; ++i) {
        if (i == 1500)
            b->hide();  // hidden or not, the offset is added
        manager()->update(nullptr, 1.0 / 60);
        // The offset is read after the manager has set it and before the object's update adds it.
        const VelPoint3F offset = b->flightBlock()->offset;
        for (float c : {offset.x(), offset.y(), offset.z()})
            ASSERT_TRUE(c >= -0.5f && c <= 0.5f) << "frame " << i;
        b->update(nullptr, 1.0 / 60);
        // Mirrors update: starting from the default point, each frame's offset is added once.
        expected.set(expected.x() + offset.x(), expected.y() + offset.y(), expected.z() + offset.z());
        // Exactly one leg every frame: a finished leg is replaced without overlap or gap.
        ASSERT_EQ(legCount(b.get()), 1) << "frame " << i;
    }
    ASSERT_NE(b->position(), nullptr);
    EXPECT_EQ(b->positionX(), expected.x());
    EXPECT_EQ(b->positionY(), expected.y());
    EXPECT_EQ(b->positionZ(), expected.z());
}

TEST_F(Butterfly, UnderAPositionActionTheOffsetTrembles)
{
    auto b = make(0, 0.5f);
    b->startAnimations();
    // A 100 s move from (1,2,3) to (2,2,4), far longer than the 50 frames, so the action is still
    // running throughout.
    VelRef<VelPoint3FUpdater> action(
        VelPoint3FUpdater::start(Prop::PropertyPosition, VelPoint3F(1, 2, 3), VelPoint3F(2, 2, 4), b.get(), 100.0f));
    ASSERT_TRUE(action);
    for (int i = 0; i < 50; ++i) {
        manager()->update(nullptr, 1.0 / 60);
        const VelPoint3F offset = b->flightBlock()->offset;
        const VelPoint3F* v = action->transition();
        b->update(nullptr, 1.0 / 60);
        // The action writes the base position, and update adds the frame's offset on top.
        ASSERT_EQ(b->positionX(), v->x() + offset.x());
        ASSERT_EQ(b->positionZ(), v->z() + offset.z());
    }
    EXPECT_GT(action->transition()->x(), 1.0f);
}

TEST_F(Butterfly, NoHoverWithoutRadius)
{
    for (float radius : {0.0f, -1.0f}) {
        auto b = make(0, radius);
        b->setPositionXYZ(1, 2, 3);
        // Without a positive radius no leg can start, so the call returns -1 and the position
        // stays put.
        EXPECT_EQ(b->startFlightLeg(), -1);
        b->startAnimations();
        for (int i = 0; i < 10; ++i)
            frame(b.get(), 1.0 / 60);
        EXPECT_EQ(b->flightLeg(), nullptr);
        EXPECT_EQ(legCount(b.get()), 0);
        EXPECT_EQ(b->positionX(), 1.0f);
        EXPECT_EQ(b->positionZ(), 3.0f);
        // Flapping still starts without hover.
        EXPECT_EQ(flapCount(b.get(), 0), 1);
        b->stopAnimations();
    }
}

TEST_F(Butterfly, Messages)
{
    const VelPoint3F value(0.25f, -0.5f, 1.0f);
    struct Case {
        bool block;
        uint32_t code, index;
        bool offset, moves;
    } cases[] = {
        {true, 3, 31, true, false},
        {false, 3, 31, false, false},
        {true, 3, 0, false, true},
        {true, 21, 31, false, true},
    };
    // Rows: with a hover block, code 3 at index 31 goes into the hover offset without moving the
    // butterfly. Without a block it does neither. Code 3 at index 0, or code 21 at 31, sets the
    // position instead.
    for (const Case& c : cases) {
        auto b = make(0, c.block ? 0.1f : -1);
        send(b.get(), c.code, c.index, &value);
        if (c.block) {
            EXPECT_EQ(b->flightBlock()->offset.equals(value), c.offset) << c.code << "/" << c.index;
        }
        EXPECT_EQ(b->position() != nullptr && b->position()->equals(value), c.moves) << c.code << "/" << c.index;
    }
}

TEST_F(Butterfly, HideAndShow)
{
    enum Before { Hidden, Visible, Started, HiddenStarted };
    enum Messages { Show, Hide, HideShowFive, HideShow, StartAgain, StartTwiceFlapTwice };
    struct Case {
        uint8_t flags;
        Before before;
        Messages messages;
        int flap, flight;
    } cases[] = {
        {3, Hidden, Show, 1, 1},
        {3, Started, Hide, 0, 0},
        {3, Visible, HideShowFive, 1, 1},
        {3, Visible, Show, 0, 0},
        {3, Hidden, Hide, 0, 0},
        {2, Started, HideShow, 0, 0},
        {0, Started, HideShow, 1, 1},
        {0, Started, StartAgain, 1, 1},
        {3, Started, StartAgain, 1, 1},
        {0, Visible, StartTwiceFlapTwice, 1, 1},
        {3, HiddenStarted, Show, 1, 1},
    };
    // For example, flags 3 hidden then shown ends with one flap updater per wing and one leg.
    // Flags 2 started, hidden and shown ends with none, while flags 0 in the same sequence keeps
    // one of each. Repeated starts never give more than one.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        auto b = make(c.flags, 0.2f);
        if (c.before == Hidden || c.before == HiddenStarted)
            b->hide();
        if (c.before == Started || c.before == HiddenStarted) {
            b->startAnimations();
            // One frame after starting, so pending updaters join the manager before the messages
            // arrive.
            frame(b.get(), 1.0 / 64);
        }
        switch (c.messages) {
        case Show:
            setHidden(b.get(), false);
            break;
        case Hide:
            setHidden(b.get(), true);
            break;
        case HideShowFive:
            for (int i = 0; i < 5; ++i) {
                setHidden(b.get(), true);
                frame(b.get(), 1.0 / 64);
                setHidden(b.get(), false);
            }
            break;
        case HideShow:
            setHidden(b.get(), true);
            setHidden(b.get(), false);
            break;
        case StartAgain:
            b->startAnimations();
            break;
        case StartTwiceFlapTwice:
            b->startAnimations();
            b->startAnimations();
            b->startFlapping();
            b->startFlapping();
            break;
        }
        // Counts must hold on each of the 20 frames, not only once they settle.
        for (int i = 0; i < 20; ++i) {
            frame(b.get(), 1.0 / 64);
            ASSERT_EQ(flapCount(b.get(), 0), c.flap);
            ASSERT_EQ(flapCount(b.get(), 1), c.flap);
            ASSERT_EQ(legCount(b.get()), c.flight);
        }
        b->stopAnimations();
    }
}

TEST_F(Butterfly, StopAnimationsLeavesNoUpdater)
{
    auto b = make(3, 0.2f);
    b->startAnimations();
    frame(b.get(), 1.0 / 64);
    b->startAnimations();  // pending ones too
    b->stopAnimations();
    // Two frames after the stop let anything pending pass through the manager before the list must
    // be empty.
    frame(b.get(), 1.0 / 64);
    frame(b.get(), 1.0 / 64);
    EXPECT_TRUE(manager()->updaters().empty());
}

TEST_F(Butterfly, SetMeshesReusesWingsAndNullDetaches)
{
    auto b = make(0);
    VelObject3D* left = wing(b.get(), 11);
    VelObject3D* right = wing(b.get(), 12);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->mesh(), left_.get());
    EXPECT_EQ(right->mesh(), right_.get());
    // Null body and right meshes detach. The right mesh moves onto wing 11, and both wing objects
    // stay the same.
    b->setMeshes(nullptr, right_.get(), nullptr);
    EXPECT_EQ(b->childCount(), 2u);
    EXPECT_EQ(wing(b.get(), 11), left);
    EXPECT_EQ(b->mesh(), nullptr);
    EXPECT_EQ(left->mesh(), right_.get());
    EXPECT_EQ(right->mesh(), nullptr);
    // Only the object holds what it attached.
    EXPECT_EQ(body_->retainCount(), 1);
}

TEST_F(Butterfly, CloneKeepsSettingsWithZeroOffsetAndCopiedWings)
{
    auto b = make(3, 0.3f);
    b->setName("butterfly_4");
    b->startAnimations();
    for (int i = 0; i < 20; ++i)
        frame(b.get(), 1.0 / 64);
    // A non-zero offset here shows that the copy's zero offset is reset, not copied.
    ASSERT_FALSE(b->flightBlock()->offset.isZero());
    auto copy = VelRef<ButterflyObject3D>::adopt(b->clone());
    ASSERT_TRUE(copy);
    EXPECT_STREQ(copy->name(), "butterfly_4");
    EXPECT_EQ(copy->butterflyFlags(), 3);
    ASSERT_NE(copy->flapBlock(), nullptr);
    EXPECT_EQ(copy->flapBlock()->propertyCode, Prop::PropertyRotationY);
    EXPECT_EQ(copy->flapBlock()->duration, 0.25f);
    // setFlapParameters stores its third argument as toValue and its fourth as fromValue.
    EXPECT_EQ(copy->flapBlock()->toValue, -75.0f);
    EXPECT_EQ(copy->flapBlock()->fromValue, 75.0f);
    EXPECT_EQ(copy->flightBlock()->radius, 0.3f);
    EXPECT_TRUE(copy->flightBlock()->offset.isZero());
    for (int32_t tag : {11, 12}) {
        VelObject3D* w = copy->childByTag(tag);
        ASSERT_NE(w, nullptr);
        // The copy's wings are new objects that share the original wings' meshes.
        EXPECT_NE(w, b->childByTag(tag));
        EXPECT_EQ(w->mesh(), b->childByTag(tag)->mesh());
    }
    b->stopAnimations();
}

}  // namespace

namespace {

TEST(ButterflyResources, MeshesFromResourcesTakeMeshesOnly)
{
    // Ids 24 and 25 hold meshes and 29 a texture.
    parttest::FixtureResources resources;
    auto body = VelRef<VelMesh>::adopt(new VelMesh);
    auto wing = VelRef<VelMesh>::adopt(new VelMesh);
    auto texture = VelRef<VelTexture>::adopt(new VelTexture);
    resources.put(24, body.get());
    resources.put(25, wing.get());
    resources.put(29, texture.get());
    ButterflyObject3D b;
    // Body from 24, wing 11 from 25, wing 12 from 29.
    b.setMeshesFromResources(24, 25, 29);
    EXPECT_EQ(b.mesh(), body.get());
    EXPECT_EQ(b.childByTag(11)->mesh(), wing.get());
    EXPECT_EQ(b.childByTag(12)->mesh(), nullptr);  // a texture is no mesh
    EXPECT_EQ(texture->retainCount(), 2);  // the test and the fixture only
    b.setMeshesFromResources(7, 7, 7);  // nothing there
    // With nothing under the ids, the body mesh is cleared rather than kept.
    EXPECT_EQ(b.mesh(), nullptr);
}

}  // namespace
