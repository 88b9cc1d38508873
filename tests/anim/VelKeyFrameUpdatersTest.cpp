/*
 * Checks the key-frame updaters, which take values from a frame animation's float or int32 keys
 * through their controller and deliver them to targets. Played sets the animation and one
 * RecordingTarget, and each update(dt) advances the controller and interpolates between the
 * current key and the next key in the play direction. The interpolation is step, linear or Bezier,
 * with Bezier control blocks stored after a key's values. Updating records what reaches the
 * target, so tests check both the updater's value and the delivery log.
 */
#include <gtest/gtest.h>

#include <vector>

#include "anim/VelCubicBezier.h"
#include "anim/VelKeyFrameUpdaters.h"
#include "AnimTestSupport.h"

namespace {

using animtest::RecordingTarget;

struct KeyDef {
    float time;
    std::vector<float> values;
    // Keys are linear unless a case says otherwise.
    uint8_t interpolation = VelFrameAnimKey::InterpolationLinear;
};

VelRef<VelFrameAnim> floatAnim(const std::vector<KeyDef>& keys)
{
    auto anim = VelRef<VelFrameAnim>::adopt(new VelFrameAnim(static_cast<uint32_t>(keys.size())));
    for (uint32_t i = 0; i < keys.size(); ++i) {
        const auto& k = keys[i];
        // The key's value count is the vector size, so a key for n components can hold extra
        // control values after the first n.
        auto* key = new VelFrameAnimKeyFloat(k.values.data(), static_cast<uint16_t>(k.values.size()), k.time);
        key->setInterpolation(k.interpolation);
        anim->setKeyAt(i, key);
    }
    return anim;
}

float floatOf(const VelUpdater& u)
{
    // value() is read as raw memory, so the caller must know how many components the updater
    // holds.
    return *static_cast<const float*>(u.value());
}

std::vector<float> floatsOf(const VelUpdater& u, int n)
{
    const auto* v = static_cast<const float*>(u.value());
    return {v, v + n};
}

// Starts the updater on the animation with one recording target.
template <typename U>
struct Played {
    // The reader defaults to one float, matching the single-component updaters.
    explicit Played(VelFrameAnim* anim, animtest::ValueReader reader = animtest::floats(1)) : target(std::move(reader))
    {
        // The animation is set before the target is added.
        updater.setFrameAnim(anim);
        updater.addTarget(&target);
    }
    int update(double dt) { return updater.update(nullptr, dt); }
    U updater;
    RecordingTarget target;
};

TEST(VelKeyFrameUpdaters, LinearKeysOnTheOneValueMembers)
{
    auto anim = floatAnim({{2.0f, {0.0f}}, {1.0f, {10.0f}}});
    Played<VelColor1FFrameAnimUpdater> colour(anim.get());
    // 0.5 s of a 2 s key is a quarter of the way from 0 to 10, which gives 2.5.
    colour.update(0.5);
    EXPECT_EQ(floatOf(colour.updater), 2.5f);

    // The point member takes the first key as the animation starts.
    Played<VelPoint1FFrameAnimUpdater> point(anim.get());
    point.update(0.5);
    // The point's first update only reports the start and shows key 0's value. The second update,
    // at 1.0 s of 2 s, gives halfway, 5.
    EXPECT_EQ(floatOf(point.updater), 0.0f);
    point.update(0.5);
    EXPECT_EQ(floatOf(point.updater), 5.0f);
}

TEST(VelKeyFrameUpdaters, LinearStepIsFused)
{
    auto anim = floatAnim({{1.0f, {0.1f}}, {1.0f, {0.7f}}});
    Played<VelColor1FFrameAnimUpdater> colour(anim.get());
    colour.update(0.6);
    // 0.1 + 0.6 × (0.7 - 0.1) rounded once is 0.460000008. Rounding the product first gives
    // 0.459999979, and the second check confirms these two floats differ.
    EXPECT_EQ(floatOf(colour.updater), 0.460000008f);
    EXPECT_NE(0.460000008f, 0.459999979f);
}

TEST(VelKeyFrameUpdaters, BezierKeys)
{
    struct Case {
        std::vector<float> a, b;
        int n;
        std::vector<float> expected;
    } cases[] = {
        {{0, 0, 1}, {1, 1, 1}, 1, {0.875f}},
        {{0}, {1}, 1, {0.5f}},  // no control blocks: they stand for the ends
        // B's incoming block is partial: it counts as missing, not read past.
        {{0, 0, 0, 0, 0, 0, 1, 1, 1}, {2, 2, 2, 5}, 3, {1.375f, 1.375f, 1.375f}},
    };
    for (const auto& c : cases) {
        auto anim = floatAnim({{1.0f, c.a, VelFrameAnimKey::InterpolationBezier},
                               {1.0f, c.b, VelFrameAnimKey::InterpolationBezier}});
        if (c.n == 1) {
            Played<VelColor1FFrameAnimUpdater> u(anim.get());
            u.update(0.5);
            EXPECT_EQ(floatOf(u.updater), c.expected[0]);
        } else {
            Played<VelPoint3FFrameAnimUpdater> u(anim.get(), animtest::floats(3));
            u.update(0.5);
            EXPECT_EQ(floatsOf(u.updater, 3), c.expected);
        }
    }
}

TEST(VelKeyFrameUpdaters, StepKeysDeliverAtKeyChanges)
{
    // Interpolation 0 is the step kind: the value jumps at key changes and stays constant inside a
    // key.
    auto anim = floatAnim({{1.0f, {1.0f}, 0}, {1.0f, {2.0f}, 0}});
    Played<VelColor1FFrameAnimUpdater> u(anim.get());
    u.update(0.25);  // started: the first key
    u.update(0.25);  // inside the key: nothing
    u.update(0.75);  // the next key
    ASSERT_EQ(u.target.log.size(), 2u);
    EXPECT_EQ(u.target.log[0].values[0], 1.0f);
    EXPECT_EQ(u.target.log[1].values[0], 2.0f);
    // 2.25 s passes the end of the 2 s animation. The finish code is returned and key 1's value is
    // delivered once more.
    EXPECT_EQ(u.update(1.0), 2);  // finished, delivering the last key
    EXPECT_EQ(u.target.lastValues(), std::vector<float>{2.0f});
}

TEST(VelKeyFrameUpdaters, IntegerKeysChangeOnlyWithTheKey)
{
    auto anim = VelRef<VelFrameAnim>::adopt(new VelFrameAnim(2));
    for (uint32_t i = 0; i < 2; ++i) {
        const int32_t v = int32_t(i * 10 + 5);
        auto* key = new VelFrameAnimKeyInt32(&v, 1, 1.0f);
        // Although marked linear, the int32 keys should not blend: the value changes only when the
        // key does.
        key->setInterpolation(VelFrameAnimKey::InterpolationLinear);
        anim->setKeyAt(i, key);
    }
    Played<VelPoint1IFrameAnimUpdater> u(anim.get());
    // 0.25 starts the animation in key 0, 0.75 stays inside it, and 1.25 enters key 1, so two
    // deliveries are logged.
    u.update(0.25);
    u.update(0.5);
    u.update(0.5);
    ASSERT_EQ(u.target.log.size(), 2u);
    EXPECT_EQ(*static_cast<const int32_t*>(u.target.log[0].value), 15);
    EXPECT_EQ(*static_cast<const int32_t*>(u.updater.value()), 15);
}

TEST(VelKeyFrameUpdaters, StartedCodeOnTheTwoAndThreeComponentPoints)
{
    auto anim = floatAnim({{1.0f, {0.0f, 0.0f, 0.0f}}, {1.0f, {4.0f, 8.0f, 2.0f}}});
    Played<VelPoint2FFrameAnimUpdater> two(anim.get(), animtest::floats(2));
    two.update(0.5);
    // On the start event the two-component point shows key 0's value.
    EXPECT_EQ(floatsOf(two.updater, 2), (std::vector<float>{0.0f, 0.0f}));
    Played<VelPoint3FFrameAnimUpdater> three(anim.get(), animtest::floats(3));
    three.update(0.5);
    // The three-component point interpolates at the start as well, halfway from zero to {4, 8, 2}.
    EXPECT_EQ(floatsOf(three.updater, 3), (std::vector<float>{2.0f, 4.0f, 1.0f}));
}

TEST(VelKeyFrameUpdaters, ResetDeliversTheFirstKey)
{
    auto anim = floatAnim({{1.0f, {0.2f, 0.4f, 0.6f}}, {1.0f, {1.0f, 1.0f, 1.0f}}});
    Played<VelColor3FFrameAnimUpdater> u(anim.get(), animtest::colorComponents<VelColor3F>());
    u.update(1.5);
    // reset() delivers key 0's values again, here after playing into key 1.
    u.updater.reset();
    ASSERT_FALSE(u.target.log.empty());
    EXPECT_EQ(u.target.lastValues(), (std::vector<float>{0.2f, 0.4f, 0.6f}));
    EXPECT_EQ(u.target.log.back().code, 10u);
}

TEST(VelKeyFrameUpdaters, WithoutControllerOnlyTheFourColourDelivers)
{
    auto anim = floatAnim({{1.0f, {0.5f, 0.5f, 0.5f, 0.5f}}, {1.0f, {1, 1, 1, 1}}});
    Played<VelColor4FFrameAnimUpdater> colour(anim.get(), animtest::colorComponents<VelColor4F>());
    Played<VelColor3FFrameAnimUpdater> other(anim.get(), animtest::colorComponents<VelColor3F>());
    // With the controllers released, the four-component colour still delivers on each update. The
    // value it delivers is key 0's, and the three-component colour delivers nothing.
    colour.updater.releaseController();
    other.updater.releaseController();
    colour.update(0.5);
    colour.update(0.5);
    other.update(0.5);
    EXPECT_EQ(colour.target.log.size(), 2u);
    EXPECT_EQ(colour.target.lastValues(), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(other.target.log.empty());
}

TEST(VelKeyFrameUpdaters, MissingOrForeignKeysLeaveTheValue)
{
    // An id key, an empty entry, and a shorter key as the next key.
    auto anim = floatAnim({{1.0f, {1.0f, 2.0f, 3.0f}}, {1.0f, {4.0f}}, {1.0f, {5.0f, 5.0f, 5.0f}}});
    // Key 2 is replaced by an id key, which holds no float values for the updater.
    anim->setKeyAt(2, new VelFrameAnimKeyId(1.0f, 0));
    auto empty = floatAnim({{1.0f, {1.0f, 2.0f, 3.0f}}, {1.0f, {}}});
    empty->setKeyAt(1, nullptr);

    Played<VelPoint3FFrameAnimUpdater> idNext(anim.get(), animtest::floats(3));
    // Setting the animation showed key 0's {1, 2, 3}. The value stays there because the next key
    // holds no float values.
    idNext.update(1.5);  // in key 1, whose next key is the id key
    EXPECT_EQ(floatsOf(idNext.updater, 3), (std::vector<float>{1.0f, 2.0f, 3.0f}));

    Played<VelPoint3FFrameAnimUpdater> shorter(anim.get(), animtest::floats(3));
    // Only the first component can blend: 1 + 0.5 × (4 - 1) = 2.5. The missing components keep A's
    // 2 and 3.
    shorter.update(0.5);  // B holds one component: the others hold A
    EXPECT_EQ(floatsOf(shorter.updater, 3), (std::vector<float>{2.5f, 2.0f, 3.0f}));

    Played<VelPoint3FFrameAnimUpdater> emptyNext(empty.get(), animtest::floats(3));
    emptyNext.update(0.5);
    EXPECT_EQ(floatsOf(emptyNext.updater, 3), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    // 1.5 s is inside the empty key 1. Neither an empty current key nor an empty next key changes
    // the value.
    emptyNext.update(1.0);  // the empty entry is the current key
    EXPECT_EQ(floatsOf(emptyNext.updater, 3), (std::vector<float>{1.0f, 2.0f, 3.0f}));
}

TEST(VelKeyFrameUpdaters, PausingStopsTheController)
{
    auto anim = floatAnim({{1.0f, {0.0f}}, {1.0f, {1.0f}}});
    Played<VelColor1FFrameAnimUpdater> u(anim.get());
    EXPECT_EQ(u.updater.setPaused(true), 0);
    // setPaused returns 0 when the state changes and 1 when it is already in that state.
    EXPECT_EQ(u.updater.setPaused(true), 1);
    EXPECT_TRUE(u.updater.isPaused());
    u.update(0.5);
    EXPECT_TRUE(u.target.log.empty());
    EXPECT_EQ(u.updater.setPaused(false), 0);
    u.update(0.5);
    // After unpausing, a single 0.5 s step delivers once: the start event.
    EXPECT_EQ(u.target.log.size(), 1u);
}

TEST(VelKeyFrameUpdaters, BackwardPlayInterpolatesTowardsThePreviousKey)
{
    auto anim = floatAnim({{1.0f, {0.0f}}, {1.0f, {10.0f}}, {1.0f, {20.0f}}});
    Played<VelColor1FFrameAnimUpdater> u(anim.get());
    u.updater.controller()->playBackward();
    u.updater.controller()->setFrameAnim(anim.get());  // to the backward start: key 2, its time spent
    u.update(0.25);  // into key 1, heading for key 0
    EXPECT_EQ(u.updater.controller()->currentKeyIndex(), 1u);
    // Backward, key 1 blends towards key 0: 10 + 0.25 × (0 - 10) = 7.5.
    EXPECT_EQ(floatOf(u.updater), 7.5f);

    // Forward, the last key heads for the first.
    Played<VelColor1FFrameAnimUpdater> f(anim.get());
    f.updater.controller()->setEndless();
    // 2.5 s is halfway through key 2. In endless forward play its next key is key 0, so 20 + 0.5 ×
    // (0 - 20) = 10.
    f.update(2.5);
    EXPECT_EQ(floatOf(f.updater), 10.0f);
}

TEST(VelFrameAnimUpdater, ControllerHandling)
{
    auto anim = floatAnim({{1.0f, {3.0f}}, {1.0f, {4.0f}}});
    VelColor1FFrameAnimUpdater u;
    VelFrameAnimController* first = u.controller();
    ASSERT_NE(first, nullptr);
    // A default updater makes its own controller, which reports progress 0 rather than -1.
    EXPECT_EQ(first->progress(), 0.0f);  // created tracking its progress
    // Passing the controller it already holds returns 1.
    EXPECT_EQ(u.setController(first), 1);
    u.releaseController();
    EXPECT_EQ(u.frameAnim(), nullptr);
    // With no animation, setFrameAnim(nullptr) leaves no controller.
    u.setFrameAnim(nullptr);
    EXPECT_EQ(u.controller(), nullptr);
    u.setFrameAnim(anim.get());  // a controller is made for it
    ASSERT_NE(u.controller(), nullptr);
    EXPECT_EQ(u.frameAnim(), anim.get());
    EXPECT_EQ(floatOf(u), 3.0f);  // the first key shows at once
    EXPECT_EQ(u.setController(nullptr), 0);
    // update returns 1 (running) while no controller exists, and nothing is delivered.
    EXPECT_EQ(u.update(nullptr, 0.5), 1);  // without a controller: running, nothing delivered
}

TEST(VelCubicBezier, NullRules)
{
    const float p0[] = {0.0f, 2.0f}, p1[] = {1.0f, 4.0f}, c[] = {1.0f, 1.0f};
    float out[2] = {-1.0f, -1.0f};
    // Two null controls make the curve a straight line: (0 + 1) / 2 = 0.5 and (2 + 4) / 2 = 3.
    EXPECT_EQ(evaluateCubicBezier(2, p0, nullptr, nullptr, p1, out, 0.5f), 0);
    EXPECT_EQ(out[0], 0.5f);
    EXPECT_EQ(out[1], 3.0f);
    // A null end point returns 1 and copies p0 into the output, so out[1] is 2.
    EXPECT_EQ(evaluateCubicBezier(2, p0, c, c, nullptr, out, 0.5f), 1);
    EXPECT_EQ(out[1], 2.0f);
    out[0] = -1.0f;
    // A null start, zero components or a null output is refused with -1, and the output is not
    // touched.
    EXPECT_EQ(evaluateCubicBezier(2, nullptr, c, c, p1, out, 0.5f), -1);
    EXPECT_EQ(evaluateCubicBezier(0, p0, c, c, p1, out, 0.5f), -1);
    EXPECT_EQ(evaluateCubicBezier(2, p0, c, c, p1, nullptr, 0.5f), -1);
    EXPECT_EQ(out[0], -1.0f);
    EXPECT_EQ(evaluateCubicBezier1D(0.0f, 1.0f, 1.0f, 1.0f, 0.5f), 0.875f);
    const float q0[] = {1, 2, 3};
    float q[3] = {};
    // With only the start given, the three-component form copies it and returns 1.
    EXPECT_EQ(evaluateCubicBezier3D(q0, nullptr, nullptr, nullptr, q, 0.5f), 1);
    EXPECT_EQ(q[2], 3.0f);
}

}  // namespace
