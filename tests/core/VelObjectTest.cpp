/*
 * Checks reference counting on VelObject: release only counts down, velRelease also deletes at
 * zero, a weak block outlives its object while VelWeak holders remain, and VelRef keeps counts
 * balanced through copies and self-assignment. Counted reports each destruction through an int, so
 * every test can see when deletion happens.
 */
#include <gtest/gtest.h>

#include "core/VelObject.h"
#include "core/VelRef.h"
#include "core/VelWeak.h"

namespace {

// Counts its destructions so tests can see exactly when deletion happens.
struct Counted : VelObject {
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() override { ++*deaths_; }
    int* deaths_;
};

TEST(VelObject, ReleaseNeverDeletesAndRetainBalances)
{
    int deaths = 0;
    auto* obj = new Counted(&deaths);
    EXPECT_EQ(obj->retainCount(), 1);
    EXPECT_EQ(obj->retain(), obj);
    // The object starts with one reference, so after retain it takes two releases to reach 0.
    EXPECT_EQ(obj->release(), 1);
    EXPECT_EQ(obj->release(), 0);
    EXPECT_EQ(deaths, 0);  // release itself never deletes
    delete obj;
    EXPECT_EQ(deaths, 1);
}

TEST(VelObject, ReleaseAndDeleteRule)
{
    int deaths = 0;
    auto* obj = new Counted(&deaths);
    obj->retain();
    EXPECT_EQ(velRelease(obj), 1);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(velRelease(obj), 0);
    EXPECT_EQ(deaths, 1);
    // velRelease on null does nothing and returns 0.
    EXPECT_EQ(velRelease(nullptr), 0);
}

TEST(VelObject, WeakBlockOutlivesObjectUntilLastHolder)
{
    int deaths = 0;
    auto* obj = new Counted(&deaths);
    VelWeakRef* block = obj->weakRef();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(obj->weakRef(), block);
    // weakRef creates the block once and returns the same one afterwards; its count of 1 is the
    // object's own hold.
    EXPECT_EQ(block->count, 1);
    {
        VelWeak<Counted> a(obj);
        VelWeak<Counted> b(a);
        EXPECT_EQ(block->count, 3);
        velRelease(obj);
        EXPECT_EQ(deaths, 1);
        // When the object dies it clears block->object and drops its hold, so both VelWeak holders
        // read null.
        EXPECT_EQ(block->count, 2);
        EXPECT_EQ(block->object, nullptr);
        EXPECT_EQ(a.get(), nullptr);
        EXPECT_EQ(b.get(), nullptr);
    }  // the last holder frees the block (checked by the sanitizer build)
}

TEST(VelObject, WeakReplaceTakesNewBlockBeforeDroppingOld)
{
    int deaths = 0;
    auto* first = new Counted(&deaths);
    auto* second = new Counted(&deaths);
    VelWeak<Counted> weak(first);
    weak.set(first);  // same block changes nothing
    EXPECT_EQ(first->weakRef()->count, 2);
    weak.set(second);
    // set moves one count from the old block to the new one.
    EXPECT_EQ(first->weakRef()->count, 1);
    EXPECT_EQ(second->weakRef()->count, 2);
    EXPECT_EQ(weak.get(), second);
    velRelease(first);
    velRelease(second);
    EXPECT_EQ(weak.get(), nullptr);
}

TEST(VelObject, DefaultOperations)
{
    VelObject obj;
    EXPECT_EQ(obj.update(nullptr, 0.016), 1);
    EXPECT_EQ(obj.objectType(), VelObject::TypePlain);
    EXPECT_TRUE(obj.description().empty());
    obj.handleMessage(nullptr, 1, 0, nullptr);  // null value changes nothing
}

TEST(VelRef, KeepsReleaseOrderAndSurvivesSelfAssignment)
{
    int deaths = 0;
    auto ref = VelRef<Counted>::adopt(new Counted(&deaths));
    {
        VelRef<Counted> copy(ref);
        EXPECT_EQ(ref->retainCount(), 2);
        // Self-assignment and set with the held pointer must leave the count at 2; releasing
        // before retaining could free an object whose only hold is the one being reassigned.
        copy = copy;
        copy.set(copy.get());
        EXPECT_EQ(ref->retainCount(), 2);
    }
    EXPECT_EQ(ref->retainCount(), 1);
    ref.reset();
    EXPECT_EQ(deaths, 1);
}

}  // namespace
