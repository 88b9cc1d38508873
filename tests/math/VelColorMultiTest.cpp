/*
 * Tests VelColorMulti4F and VelColorMulti1F. Each holds its own colour plus an indexed array of
 * optional sub-colours, and index 255 addresses the own colour instead of a slot. Setters grow the
 * array to index + 1 and store clones, never the caller's object. set copies the own colour and
 * only as many sub-colours as the target already has. Copies, clones and assignment are deep. In
 * the 1F form, sub-colours are plain greys, so a multi grey stored there keeps only its own value.
 */
#include <gtest/gtest.h>

#include <memory>

#include "math/VelColorMulti.h"

namespace {

void expectRGBA(const VelColor4F* c, float r, float g, float b, float a)
{
    // This ASSERT returns only from the helper, so a null colour skips the remaining checks for
    // that call alone.
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->red(), r);
    EXPECT_FLOAT_EQ(c->green(), g);
    EXPECT_FLOAT_EQ(c->blue(), b);
    EXPECT_FLOAT_EQ(c->alpha(), a);
}

TEST(VelColorMulti4F, IndexSettersGrowTheArray)
{
    VelColorMulti4F m;
    EXPECT_TRUE(m.isMulti());
    EXPECT_EQ(m.colorCount(), 0);
    EXPECT_EQ(m.colorAt(0), nullptr);

    // A new slot created by setting its alpha starts white. Slots below it stay empty.
    m.setAlphaAt(3, 0.5f);
    EXPECT_EQ(m.colorCount(), 4);
    for (uint8_t i = 0; i < 3; ++i)
        EXPECT_EQ(m.colorAt(i), nullptr);
    expectRGBA(m.colorAt(3), 1, 1, 1, 0.5f);
    EXPECT_EQ(m.colorAt(4), nullptr);

    m.setGreyAt(1, 0.25f);
    expectRGBA(m.colorAt(1), 0.25f, 0.25f, 0.25f, 1);
    // An existing slot is changed in place, so its alpha of 0.5 survives.
    m.setGreyAt(3, 0.75f);  // in place: alpha stays
    expectRGBA(m.colorAt(3), 0.75f, 0.75f, 0.75f, 0.5f);
    VelColor4F* asPlain = &m;  // reached through the plain colour's interface
    asPlain->setColorAt(0, 0.1f, 0.2f, 0.3f, 0.4f);
    expectRGBA(m.colorAt(0), 0.1f, 0.2f, 0.3f, 0.4f);

    // 255 acts on the own colour only.
    m.setColorAt(255, 0.0f, 0.0f, 1.0f, 1.0f);
    m.setAlphaAt(255, 0.2f);
    expectRGBA(&m, 0, 0, 1, 0.2f);
    EXPECT_EQ(m.colorAt(255), &m);
    EXPECT_EQ(m.colorCount(), 4);

    m.setAlphaAll(0.9f);
    // Only sub-colours count here. After setAlphaAll the largest sub-colour component is 0.9, and
    // the own blue of 1.0 is ignored. With no sub-colours the result is 0.
    EXPECT_FLOAT_EQ(m.maxAbsComponentOfColors(), 0.9f);  // own blue 1.0 not counted
    EXPECT_FLOAT_EQ(m.alpha(), 0.9f);
    EXPECT_FLOAT_EQ(m.colorAt(0)->alpha(), 0.9f);
    EXPECT_FLOAT_EQ(m.colorAt(3)->alpha(), 0.9f);
    EXPECT_EQ(m.colorAt(2), nullptr);
    EXPECT_EQ(VelColorMulti4F().maxAbsComponentOfColors(), 0.0f);
}

TEST(VelColorMulti4F, SetColorAtStoresClones)
{
    VelColorMulti4F inner;
    inner.setColorAt(0, 0.5f, 0.5f, 0.5f, 0.5f);
    VelColorMulti4F m;
    // The stored sub-colour is a clone that keeps its own sub-colours, because the inner colour is
    // itself multi.
    m.setColorAt(2, &inner);
    ASSERT_EQ(m.colorCount(), 3);
    ASSERT_NE(m.colorAt(2), &inner);
    ASSERT_TRUE(m.colorAt(2)->isMulti());  // a multi sub-colour keeps its own
    expectRGBA(m.colorAt(2)->colorAt(0), 0.5f, 0.5f, 0.5f, 0.5f);

    // Storing a slot's own colour again must not read freed memory.
    m.setColorAt(2, m.colorAt(2));
    expectRGBA(m.colorAt(2)->colorAt(0), 0.5f, 0.5f, 0.5f, 0.5f);

    // A null clears the slot without shrinking the array, and a null beyond the count does not
    // grow it.
    m.setColorAt(2, static_cast<const VelColor4F*>(nullptr));
    EXPECT_EQ(m.colorAt(2), nullptr);
    EXPECT_EQ(m.colorCount(), 3);
    m.setColorAt(9, static_cast<const VelColor4F*>(nullptr));
    EXPECT_EQ(m.colorCount(), 3);

    const VelColor4F red(1, 0, 0, 1);
    m.setColorAt(255, &red);
    expectRGBA(&m, 1, 0, 0, 1);
    m.clearColorAt(255);  // no effect on a multi-colour
    expectRGBA(&m, 1, 0, 0, 1);
}

TEST(VelColorMulti4F, SetCopiesOnlyUpToTheOwnCount)
{
    VelColorMulti4F source;
    source.setColorAt(255, 0.1f, 0.2f, 0.3f, 0.4f);
    source.setColorAt(0, 0.5f, 0.5f, 0.5f, 1.0f);
    source.setColorAt(2, 0.6f, 0.6f, 0.6f, 1.0f);

    // The target has 2 slots, so source slot 2 is not copied. Slot 1 is empty in the source, so it
    // becomes empty in the target too.
    VelColorMulti4F target(2);
    target.setColorAt(1, 0.9f, 0.9f, 0.9f, 0.9f);
    target.set(&source);
    expectRGBA(&target, 0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(target.colorCount(), 2);
    expectRGBA(target.colorAt(0), 0.5f, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(target.colorAt(1), nullptr);  // source has none there

    target.setColorAt(1, 0.3f, 0.3f, 0.3f, 0.3f);
    // set(nullptr) empties every slot but keeps the count and the own colour.
    target.set(nullptr);
    EXPECT_EQ(target.colorCount(), 2);
    EXPECT_EQ(target.colorAt(0), nullptr);
    EXPECT_EQ(target.colorAt(1), nullptr);
    expectRGBA(&target, 0.1f, 0.2f, 0.3f, 0.4f);

    // Setting from one of its own sub-colours.
    target.setColorAt(0, &source);
    target.set(target.colorAt(0));
    expectRGBA(&target, 0.1f, 0.2f, 0.3f, 0.4f);
    expectRGBA(target.colorAt(0), 0.5f, 0.5f, 0.5f, 1.0f);

    // Through the virtual set: a lerp end copies sub-colours too.
    VelColor4F* asPlain = &target;
    const VelColor4F plain(0, 1, 0, 1);
    target.setColorAt(0, &plain);
    target.setColorAt(1, &plain);
    // At factor 1 the lerp gives the end colour. Through the virtual set, it also copies the end's
    // sub-colours, including the empty slot 1.
    asPlain->setLerp(&plain, &source, 1.0f);
    expectRGBA(&target, 0.1f, 0.2f, 0.3f, 0.4f);
    expectRGBA(target.colorAt(0), 0.5f, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(target.colorAt(1), nullptr);  // nothing at 1 in source
}

TEST(VelColorMulti4F, CopiesAreDeep)
{
    VelColorMulti4F m;
    m.setColorAt(255, 0.1f, 0.2f, 0.3f, 0.4f);
    m.setColorAt(1, 0.5f, 0.6f, 0.7f, 0.8f);

    std::unique_ptr<VelColor4F> clone(static_cast<const VelColor4F&>(m).clone());
    ASSERT_TRUE(clone);
    ASSERT_TRUE(clone->isMulti());
    EXPECT_EQ(clone->colorCount(), 2);
    ASSERT_NE(clone->colorAt(1), m.colorAt(1));
    expectRGBA(clone->colorAt(1), 0.5f, 0.6f, 0.7f, 0.8f);
    expectRGBA(clone.get(), 0.1f, 0.2f, 0.3f, 0.4f);

    const VelColorMulti4F fromPointer(&m);
    expectRGBA(fromPointer.colorAt(1), 0.5f, 0.6f, 0.7f, 0.8f);
    const VelColor4F plain(0.3f, 0.3f, 0.3f, 0.3f);
    // Building from a plain colour copies its components and creates no slots.
    const VelColorMulti4F fromPlain(&plain);
    EXPECT_EQ(fromPlain.colorCount(), 0);
    expectRGBA(&fromPlain, 0.3f, 0.3f, 0.3f, 0.3f);

    VelColorMulti4F copy = m;
    VelColorMulti4F assigned;
    assigned = copy;
    // Clearing the original must leave the copy and the assigned colour intact, which shows both
    // are deep.
    m.clearColors();
    expectRGBA(copy.colorAt(1), 0.5f, 0.6f, 0.7f, 0.8f);
    expectRGBA(assigned.colorAt(1), 0.5f, 0.6f, 0.7f, 0.8f);
}

TEST(VelColorMulti4F, CountManagement)
{
    VelColorMulti4F m(3);
    EXPECT_EQ(m.colorCount(), 3);
    m.setColorAt(0, 0.1f, 0.1f, 0.1f, 0.1f);
    m.setColorAt(2, 0.2f, 0.2f, 0.2f, 0.2f);

    // As expected here, an unchanged count returns 1, a change returns 0 and a change to zero
    // returns 2. Shrinking drops the higher slots, while growing keeps the existing ones.
    EXPECT_EQ(m.setColorCount(3), 1);
    EXPECT_EQ(m.setColorCount(1), 0);  // drops sub-colour 2
    EXPECT_EQ(m.colorCount(), 1);
    expectRGBA(m.colorAt(0), 0.1f, 0.1f, 0.1f, 0.1f);
    EXPECT_EQ(m.resizeColors(4), 0);
    expectRGBA(m.colorAt(0), 0.1f, 0.1f, 0.1f, 0.1f);
    EXPECT_EQ(m.colorAt(2), nullptr);
    EXPECT_EQ(m.setColorCount(0), 2);
    EXPECT_EQ(m.colorCount(), 0);

    // Index 254 is the highest slot, because 255 is the own colour, so the count reaches 255.
    // initColors then resets to 2 empty slots.
    m.setColorAt(254, 0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(m.colorCount(), 255);
    m.initColors(2);
    EXPECT_EQ(m.colorCount(), 2);
    EXPECT_EQ(m.colorAt(1), nullptr);
}

TEST(VelColorMulti1F, StoresPlainGreys)
{
    VelColorMulti1F inner;
    inner.setValueAt(0, 0.3f);
    inner.set(0.6f);

    VelColorMulti1F m;
    // Only the inner colour's own value of 0.6 is stored, as a plain grey, and its sub-colour is
    // dropped.
    m.setColorAt(1, &inner);
    ASSERT_EQ(m.colorCount(), 2);
    ASSERT_NE(m.colorAt(1), nullptr);
    EXPECT_FALSE(m.colorAt(1)->isMulti());
    EXPECT_FLOAT_EQ(m.colorAt(1)->value(), 0.6f);

    m.setValueAt(0, 0.25f);
    m.setValueAt(255, 0.75f);
    EXPECT_FLOAT_EQ(m.colorAt(0)->value(), 0.25f);
    EXPECT_FLOAT_EQ(m.value(), 0.75f);

    std::unique_ptr<VelColorMulti1F> copy(m.clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->colorCount(), 2);
    EXPECT_FLOAT_EQ(copy->colorAt(0)->value(), 0.25f);

    VelColorMulti1F target(1);
    // With one slot in the target, set copies the own value and sub-colour 0 only.
    target.set(&inner);
    EXPECT_FLOAT_EQ(target.value(), 0.6f);
    EXPECT_FLOAT_EQ(target.colorAt(0)->value(), 0.3f);
}

}  // namespace
