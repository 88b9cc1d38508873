/*
 * Tests the frame list of VelAnimFramer through a subclass that fills empty entries with named
 * frames, so each test can print the list as a string of names. build reserves the entries and
 * then calls ensureFrame on each one, which makes the subclass create the frame; entries turns
 * every slot back into its letter, or '.' when the slot is empty. The cases fix the return codes
 * of inserting, removing and reserving, and show that the base class reports an empty slot and
 * checks a slot pointer without filling it.
 */
#include <gtest/gtest.h>

#include <string>

#include "anim/VelAnimFramer.h"

namespace {

struct NamedFrame : VelAnimFrame {
    explicit NamedFrame(char name) : name(name) {}
    char name;
};

// A framer whose created frames are named '+', or that cannot create any;
// ensureFrame creates the missing frame as the real framers do.
struct CreatingFramer : VelAnimFramer {
    int32_t ensureFrame(uint32_t i) override
    {
        // The base returns 0 for an empty slot in range, 1 for a filled one and -1 past the end.
        // Only the 0 case goes on to create a frame, so filled slots are kept.
        const int32_t r = VelAnimFramer::ensureFrame(i);
        return r == 0 ? createFrame(slotAt(i)) : r;
    }
    int32_t createFrame(VelAnimFrame** slot) override
    {
        // -2 stands in for any creation failure, which lets a test see how insertFrame reports and
        // undoes it.
        if (failCreate)
            return -2;
        const int32_t r = VelAnimFramer::createFrame(slot);
        if (r == 0)
            *slot = new NamedFrame('+');
        return r;
    }
    bool failCreate = false;
};

// The entries as text: a frame by its name, an empty entry as '.'.
std::string entries(VelAnimFramer& framer)
{
    std::string s;
    for (uint32_t i = 0; i < framer.frameCount(); ++i) {
        auto* frame = static_cast<NamedFrame*>(framer.frameAt(i));
        s += frame ? frame->name : '.';
    }
    return s;
}

// Frames named by the letters of names.
void build(CreatingFramer& framer, const std::string& names)
{
    ASSERT_EQ(framer.reserveFrames(uint32_t(names.size())), 0);
    for (uint32_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(framer.ensureFrame(i), 0);
        static_cast<NamedFrame*>(framer.frameAt(i))->name = names[i];
    }
}

TEST(VelAnimFramer, InsertGrowsAndShifts)
{
    VelAnimFramer empty;
    // Inserting past the end of an empty framer still succeeds and leaves only empty entries,
    // seven of them for index 5.
    EXPECT_EQ(empty.insertFrame(5, false), 0);
    EXPECT_EQ(entries(empty), ".......");

    CreatingFramer framer;
    build(framer, "ABC");
    EXPECT_EQ(framer.insertFrame(1, false), 0);
    EXPECT_EQ(entries(framer), "A.BC");
    EXPECT_EQ(framer.insertFrame(6, true), 0);
    EXPECT_EQ(entries(framer), "A.BC..+");
}

TEST(VelAnimFramer, AFailedCreationLeavesTheFramerAsItWas)
{
    CreatingFramer framer;
    build(framer, "AB");
    framer.failCreate = true;
    // The failed creation makes insertFrame return -5 with the two frames and their count
    // unchanged, so no empty entry is left behind.
    EXPECT_EQ(framer.insertFrame(1, true), -5);
    EXPECT_EQ(entries(framer), "AB");
}

TEST(VelAnimFramer, Removals)
{
    CreatingFramer framer;
    build(framer, "AB");
    EXPECT_EQ(framer.removeFrame(2), -1);
    EXPECT_EQ(entries(framer), "AB");
    EXPECT_EQ(framer.removeFrame(0), 0);
    EXPECT_EQ(entries(framer), "B");
    // Removing the last remaining frame returns 2 instead of 0, and removing from an empty framer
    // returns 1.
    EXPECT_EQ(framer.removeFrame(0), 2);
    EXPECT_EQ(framer.frameCount(), 0u);
    EXPECT_EQ(framer.removeFrame(0), 1);
}

TEST(VelAnimFramer, Reserve)
{
    CreatingFramer framer;
    build(framer, "ABCD");
    // A smaller reservation returns 1 and keeps all four frames; a larger one returns 2 and adds
    // empty entries at the end.
    EXPECT_EQ(framer.reserveFrames(2), 1);
    EXPECT_EQ(framer.reserveFrames(6), 2);
    EXPECT_EQ(entries(framer), "ABCD..");
    VelAnimFramer fresh;
    EXPECT_EQ(fresh.reserveFrames(3), 0);
    EXPECT_EQ(entries(fresh), "...");
    EXPECT_EQ(fresh.reserveFrames(1u << 30), -3);  // too large: unchanged
    EXPECT_EQ(fresh.frameCount(), 3u);
}

TEST(VelAnimFramer, TheBaseNeverCreatesAFrame)
{
    CreatingFramer framer;
    build(framer, "A");
    framer.insertFrame(1, false);
    VelAnimFramer& base = framer;
    EXPECT_EQ(base.VelAnimFramer::ensureFrame(0), 1);
    EXPECT_EQ(base.VelAnimFramer::ensureFrame(1), 0);
    // Through the override, index 2 lies past the end, so the base check returns -1 and nothing is
    // created.
    EXPECT_EQ(base.ensureFrame(2), -1);
    VelAnimFrame* held = framer.frameAt(0);
    EXPECT_EQ(base.VelAnimFramer::createFrame(&held), -1);
    EXPECT_EQ(base.VelAnimFramer::createFrame(nullptr), -1);
    VelAnimFrame* none = nullptr;
    EXPECT_EQ(base.VelAnimFramer::createFrame(&none), 0);
    EXPECT_EQ(none, nullptr);
    VelAnimFramer plain;
    EXPECT_EQ(plain.insertFrame(0, true), 0);
    EXPECT_EQ(entries(plain), "..");  // reserved one entry, then inserted one
}

}  // namespace
