/*
 * Tests the input records. VelKey names come from the shared VelKeyNames table, which must be
 * created before any name is found and yields null once destroyed. VelPointerState and
 * VelMultiPointerState reject button indices outside their records and track press, move and
 * release per record. They differ in whether a second press moves the last position.
 */
#include <gtest/gtest.h>

#include "app/VelKey.h"
#include "app/VelKeyNames.h"
#include "app/VelMultiPointerState.h"
#include "app/VelPointerState.h"

namespace {

TEST(VelKey, NamesComeFromTheTableOnceBuilt)
{
    // Destroying first makes the null result independent of whatever earlier tests left in the
    // shared table.
    VelKeyNames::destroy();
    EXPECT_EQ(VelKey(97, 0, 'a', 0).name(), nullptr);  // no table yet

    VelKeyNames::create();
    VelKeyNames::create();  // rebuilding keeps one table
    const struct {
        uint32_t code;
        const char* name;
    } cases[] = {
        {54, "6"},       {97, "A"},        {122, "Z"},           {32, " "},       {39, "'"},
        {96, "`"},       {8, "Backspace"}, {27, "Esc"},          {266, "."},      {256, "Keypad 0"},
        {271, "Keypad Enter"}, {273, "Up"}, {281, "PageDown"},   {282, "F1"},     {296, "F15"},
        {301, "Caps Lock"}, {310, "Left Meta"}, {322, "Undo"},
    };
    // Letter codes map to upper-case names, so 97 gives "A", and codes from 256 upward name keys
    // such as the keypad and function keys.
    for (const auto& c : cases) {
        const char* name = VelKey(c.code, 0, 0, 0).name();
        ASSERT_NE(name, nullptr) << c.code;
        EXPECT_STREQ(name, c.name) << c.code;
    }
    // Gaps between named codes and codes past the named range all give null.
    for (uint32_t unnamed : {19u, 60u, 65u, 302u, 311u, 315u, 316u, 323u, 65535u})
        EXPECT_EQ(VelKey(unnamed, 0, 0, 0).name(), nullptr) << unnamed;
    EXPECT_EQ(VelKeyNames::instance()->name(-1), nullptr);
    VelKeyNames::destroy();
    EXPECT_EQ(VelKeyNames::instance(), nullptr);
}

TEST(VelKey, DefaultsAndSet)
{
    VelKey key;
    EXPECT_EQ(key.code(), VelKey::kNone);
    // The arguments are code, modifiers, character and repeat count, the order the getters read
    // them back in.
    key.set(13, VelKey::ModLeftShift, 13, 1);
    EXPECT_EQ(key.code(), 13u);
    EXPECT_EQ(key.modifiers(), VelKey::ModLeftShift);
    EXPECT_EQ(key.repeat(), 1);
    key.clear();
    EXPECT_EQ(key.code(), VelKey::kNone);
    EXPECT_EQ(key.character(), 0);
}

TEST(VelPointerState, CountTakesTheLowByteAndNeverZero)
{
    // The count is the argument's low byte, with zero raised to one: 256 has low byte 0 and gives
    // 1, 258 has low byte 2 and gives 2.
    EXPECT_EQ(VelPointerState(0).count(), 1);
    EXPECT_EQ(VelPointerState(2).count(), 2);
    EXPECT_EQ(VelPointerState(256).count(), 1);
    EXPECT_EQ(VelPointerState(258).count(), 2);
}

TEST(VelPointerState, RejectsButtonsOutsideTheRecords)
{
    // Two records exist, so only indices 0 and 1 are valid. Each rejected call, including a press
    // with a null position, returns -1 and leaves the last position at 5,6.
    VelPointerState state(2);
    const VelPoint2I start(5, 6), elsewhere(50, 60);
    ASSERT_EQ(state.setLastPosition(&start), 0);
    EXPECT_EQ(state.press(2, &elsewhere), -1);
    EXPECT_EQ(state.press(-1, &elsewhere), -1);
    EXPECT_EQ(state.move(7, &elsewhere), -1);
    EXPECT_EQ(state.release(2, &elsewhere), -1);
    EXPECT_EQ(state.press(0, nullptr), -1);
    EXPECT_EQ(state.lastX(), 5);
    EXPECT_EQ(state.lastY(), 6);
    EXPECT_EQ(state.record(2), nullptr);
    EXPECT_EQ(state.isPressed(5), 0);
}

TEST(VelPointerState, PressMoveReleaseTrackDeltaAndOffset)
{
    VelPointerState state(2);
    const VelPoint2I down(10, 10), second(99, 99), moved(13, 6), up(20, 20);
    ASSERT_EQ(state.press(1, &down), 0);
    VelPointerRecord* r = state.record(1);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->justPressed());
    EXPECT_EQ(state.pressedCount(), 1);

    EXPECT_EQ(state.press(1, &second), 0);  // keeps the first press, moves the last position
    EXPECT_EQ(state.lastX(), 99);

    ASSERT_EQ(state.move(1, &moved), 0);
    // Delta and offset are measured from the record's own press at 10,10, not from the last
    // position the second press moved to 99: 13-10 gives 3 and 6-10 gives -4.
    EXPECT_EQ(r->deltaX(), 3);
    EXPECT_EQ(r->deltaY(), -4);
    EXPECT_EQ(r->offsetX(), 3);
    EXPECT_EQ(r->offsetY(), -4);
    EXPECT_TRUE(r->movedAtLeast(3, 100));
    EXPECT_FALSE(r->movedAtLeast(4, 5));
    EXPECT_FALSE(r->justPressed());

    // Release zeroes the delta and the offset, so the next move measures from 0,0 and 13-0 gives a
    // delta of 13.
    ASSERT_EQ(state.release(1, &up), 0);
    EXPECT_TRUE(r->justReleased());
    EXPECT_EQ(state.lastX(), 20);
    EXPECT_TRUE(r->delta()->isZero());
    EXPECT_TRUE(r->offsetFromStart()->isZero());
    EXPECT_EQ(state.pressedCount(), 0);

    ASSERT_EQ(state.move(1, &moved), 0);
    EXPECT_FALSE(r->justReleased());
    EXPECT_EQ(r->deltaX(), 13);  // from the zeroed position

    state.press(0, &down);
    // clearPressed drops the pressed state without marking the record as just released.
    state.clearPressed();
    EXPECT_EQ(state.isPressed(0), 0);
    EXPECT_FALSE(state.record(0)->justReleased());
}

TEST(VelMultiPointerState, EachRecordKeepsItsOwnLastPosition)
{
    VelMultiPointerState state(2);
    const VelPoint2I a(1, 2), b(30, 40), c(5, 5);
    // Each record keeps its own last position, unlike VelPointerState, where a second press moved
    // the shared one.
    ASSERT_EQ(state.press(0, &a), 0);
    ASSERT_EQ(state.move(1, &b), 0);
    EXPECT_EQ(state.record(0)->lastX(), 1);
    EXPECT_EQ(state.record(1)->lastX(), 30);

    EXPECT_EQ(state.press(0, &c), 0);  // already pressed: its last position stays
    EXPECT_EQ(state.record(0)->lastX(), 1);
    // Release still updates the record's last position, here to 5,5.
    ASSERT_EQ(state.release(0, &c), 0);
    EXPECT_EQ(state.record(0)->lastY(), 5);
    EXPECT_TRUE(state.record(0)->justReleased());

    EXPECT_EQ(state.press(2, &a), -1);
    EXPECT_EQ(state.record(2), nullptr);
    EXPECT_EQ(state.pressedCount(), 0);
}

}  // namespace
