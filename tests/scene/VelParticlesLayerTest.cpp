/*
 * Checks a particle layer's key tracks (colour, size and texture frame), each a list of values at
 * ages within the pool's life time, and how they are evaluated, edited and named. The fixture
 * takes layer 0 of a four-record pool. setColorKeys sets the component count first, then the key
 * count, then each key's values and time. expectColor reads colorAt at one age and compares all
 * four channels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/VelRef.h"
#include "math/VelColor4F.h"
#include "scene/VelParticlesLayer.h"
#include "scene/VelParticlesPool.h"

namespace {

class ParticlesLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pool_ = VelRef<VelParticlesPool>::adopt(new VelParticlesPool(4, 1, false));
        layer_ = pool_->layer(0);
        ASSERT_NE(layer_, nullptr);
    }
    void setColorKeys(int8_t components, std::initializer_list<float> values,
                      std::initializer_list<float> times)
    {
        layer_->setColorComponents(components);
        // 0 means the count changed; the default-times test shows that repeating the same count
        // returns 1.
        ASSERT_EQ(layer_->setColorKeyCount(uint16_t(times.size())), 0);
        uint16_t i = 0;
        for (float t : times) {
            // Key i's values start i × components into the flat list, for example at 4 for key 1
            // of an RGBA track.
            layer_->setColorKeyValue(i, values.begin() + i * components);
            layer_->setColorKeyTime(i, t);
            ++i;
        }
    }
    void expectColor(float age, float r, float g, float b, float a)
    {
        VelColor4F c;
        layer_->colorAt(age, &c);
        EXPECT_FLOAT_EQ(c.red(), r);
        EXPECT_FLOAT_EQ(c.green(), g);
        EXPECT_FLOAT_EQ(c.blue(), b);
        EXPECT_FLOAT_EQ(c.alpha(), a);
    }

    VelRef<VelParticlesPool> pool_;
    VelParticlesLayer* layer_ = nullptr;
};

TEST_F(ParticlesLayerTest, NewLayerDefaults)
{
    // With no keys a layer yields white, size 1 and frame -1; blending 3 reads back as additive
    // further down.
    EXPECT_EQ(layer_->blending(), 3);
    EXPECT_TRUE(layer_->depthTest());
    EXPECT_FALSE(layer_->depthMask());
    EXPECT_FALSE(layer_->isDisabled());
    expectColor(1.0f, 1, 1, 1, 1);
    EXPECT_EQ(layer_->sizeAt(1.0f), 1.0f);
    EXPECT_EQ(layer_->textureFrameAt(1.0f), -1);
}

TEST_F(ParticlesLayerTest, ColourKeysInterpolateAndHoldTheEnds)
{
    setColorKeys(4, {0, 0, 0, 0, 1, 1, 1, 1}, {0.0f, 2.0f});
    expectColor(-1.0f, 0, 0, 0, 0);
    // Black at 0 and white at 2: age 0.5 is a quarter of the way, so 0.25 per channel; ages
    // outside the keys hold the end values.
    expectColor(0.5f, 0.25f, 0.25f, 0.25f, 0.25f);
    expectColor(2.5f, 1, 1, 1, 1);
}

TEST_F(ParticlesLayerTest, OneComponentKeysBecomeFullColours)
{
    setColorKeys(1, {0.4f}, {0.0f});
    // One component acts as alpha over white when alpha keys are on, and as a grey level with full
    // alpha otherwise.
    layer_->setAlphaKeys(true);
    expectColor(1.0f, 1, 1, 1, 0.4f);
    layer_->setAlphaKeys(false);
    expectColor(1.0f, 0.4f, 0.4f, 0.4f, 1);
    setColorKeys(3, {0.1f, 0.2f, 0.3f}, {0.0f});
    expectColor(1.0f, 0.1f, 0.2f, 0.3f, 1);
}

TEST_F(ParticlesLayerTest, DefaultTimesAreSpacedOverTheLifeTime)
{
    layer_->setColorComponents(4);
    // With the default life time of 3, colour and size keys are spaced 0, 1.5, 3, while texture
    // keys get 0, 1, 2.
    ASSERT_EQ(layer_->setColorKeyCount(3), 0);
    ASSERT_EQ(layer_->setSizeKeyCount(3), 0);
    ASSERT_EQ(layer_->setTextureKeyCount(3), 0);
    EXPECT_EQ(layer_->setSizeKeyCount(3), 1);
    const float expected[3] = {0.0f, 1.5f, 3.0f};
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(layer_->colorKeyTime(i), expected[i]);
        EXPECT_FLOAT_EQ(layer_->sizeKeyTime(i), expected[i]);
        EXPECT_FLOAT_EQ(layer_->textureKeyTime(i), float(i));
        layer_->setTextureKeyValue(i, i);
    }
    // Texture frames are not interpolated: an age takes the frame of the last key at or before it,
    // so 2.9 gives 2 and 0.99 gives 0.
    EXPECT_EQ(layer_->textureFrameAt(1.5f), 1);
    EXPECT_EQ(layer_->textureFrameAt(2.9f), 2);
    EXPECT_EQ(layer_->textureFrameAt(0.99f), 0);
}

TEST_F(ParticlesLayerTest, TimesOutsideTheLifeKeepTheirDefault)
{
    layer_->setSizeKeyCount(2);
    // A time above the life (3.5), below zero or NaN, and index 2 of a two-key track, are refused
    // with -1, leaving the default 3.
    EXPECT_EQ(layer_->setSizeKeyTime(1, 3.5f), -1);
    EXPECT_EQ(layer_->setSizeKeyTime(1, -0.5f), -1);
    EXPECT_EQ(layer_->setSizeKeyTime(1, std::nanf("")), -1);
    EXPECT_EQ(layer_->setSizeKeyTime(2, 1.0f), -1);
    EXPECT_EQ(layer_->sizeKeyTime(1), 3.0f);
    EXPECT_EQ(layer_->setSizeKeyTime(1, 2.0f), 0);
    EXPECT_EQ(layer_->sizeKeyTime(1), 2.0f);
}

TEST_F(ParticlesLayerTest, InsertingAKeyKeepsTheOthers)
{
    setColorKeys(3, {1, 0, 0, 0, 0, 1}, {0.0f, 2.0f});
    // A second insert at the same time returns 1 and adds nothing; the new key's first two
    // components are expected to be 1, not a blend of red and blue.
    EXPECT_EQ(layer_->insertColorKey(1.0f), 0);
    EXPECT_EQ(layer_->insertColorKey(1.0f), 1);
    ASSERT_EQ(layer_->colorKeyCount(), 3);
    const float* first = layer_->colorKeyValue(0);
    const float* middle = layer_->colorKeyValue(1);
    const float* last = layer_->colorKeyValue(2);
    EXPECT_EQ(first[0], 1.0f);
    EXPECT_EQ(last[2], 1.0f);
    EXPECT_EQ(last[0], 0.0f);
    EXPECT_EQ(middle[0], 1.0f);
    EXPECT_EQ(middle[1], 1.0f);
    EXPECT_EQ(layer_->colorKeyTime(1), 1.0f);
    // findColorKey gives -2 where no key has that time and -1 on an empty track; below and above
    // pick the neighbours of 1.5.
    EXPECT_EQ(layer_->findColorKey(1.0f), 1);
    EXPECT_EQ(layer_->findColorKey(0.5f), -2);
    EXPECT_EQ(layer_->findColorKeyBelow(1.5f), 1);
    EXPECT_EQ(layer_->findColorKeyAbove(1.5f), 2);

    EXPECT_EQ(layer_->removeColorKey(1), 0);
    EXPECT_EQ(layer_->colorKeyCount(), 2);
    EXPECT_EQ(layer_->colorKeyTime(1), 2.0f);
    // Index 5 is out of range (-1); removing the only remaining key returns -2 yet still empties
    // the track.
    EXPECT_EQ(layer_->removeColorKey(5), -1);
    EXPECT_EQ(layer_->removeColorKey(0), 0);
    EXPECT_EQ(layer_->removeColorKey(0), -2);
    EXPECT_EQ(layer_->colorKeyCount(), 0);
    EXPECT_EQ(layer_->findColorKey(0.0f), -1);
}

TEST_F(ParticlesLayerTest, ShorterLifeRemovesLaterKeys)
{
    layer_->setSizeKeyCount(4);  // 0, 1, 2, 3
    layer_->setTextureKeyCount(3);  // 0, 1, 2
    layer_->setColorComponents(4);
    layer_->setColorKeyCount(2);  // 0, 3
    // Shrinking the life to 1 removes keys later than 1: size keeps 0 and 1, texture keeps 0 and
    // 1, colour keeps only 0.
    EXPECT_EQ(pool_->setLifeTime(false, 1.0f), 0);
    EXPECT_EQ(layer_->sizeKeyCount(), 2);
    EXPECT_EQ(layer_->textureKeyCount(), 2);
    EXPECT_EQ(layer_->colorKeyCount(), 1);
    EXPECT_EQ(pool_->setLifeTime(true, 4.0f), 0);
    EXPECT_EQ(layer_->sizeKeyTime(1), 4.0f);
    EXPECT_EQ(layer_->textureKeyTime(1), 2.0f);
    // A zero life is refused; asking for the same life again returns 1.
    EXPECT_EQ(pool_->setLifeTimeChecked(true, 0.0f), -1);
    EXPECT_EQ(pool_->setLifeTimeChecked(true, 4.0f), 1);
}

// Times a file may give in any order: evaluation stays inside the arrays.
TEST_F(ParticlesLayerTest, UnorderedTimesAndNaNAgesStayInsideTheKeys)
{
    layer_->setSizeKeyCount(3);
    const float values[3] = {10.0f, 20.0f, 30.0f};
    // Times run backwards on purpose; each age, NaN included, must still give one of the key
    // values.
    const float times[3] = {2.0f, 1.0f, 0.0f};
    for (uint16_t i = 0; i < 3; ++i) {
        layer_->setSizeKeyValue(i, values[i]);
        layer_->setSizeKeyTime(i, times[i]);
    }
    const struct {
        float age;
        float size;
    } cases[] = {{0.5f, 10.0f}, {2.5f, 30.0f}, {std::nanf(""), 30.0f}, {1.5f, 10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        EXPECT_EQ(layer_->sizeAt(c.age), c.size);
    }
    layer_->setSizeKeyTime(0, 0.0f);
    layer_->setSizeKeyTime(1, 2.0f);
    layer_->setSizeKeyTime(2, 1.0f);
    // Keys now sit at 0 (10), 2 (20) and 1 (30): age 1.5 interpolates key 0 and key 1 in index
    // order, 10 + 0.75 × 10 = 17.5, so the out-of-order key 2 is not used.
    EXPECT_FLOAT_EQ(layer_->sizeAt(1.5f), 17.5f);
}

TEST_F(ParticlesLayerTest, BlendingAndColourKeyNames)
{
    const struct {
        uint8_t mode;
        const char* name;
    } modes[] = {{2, "alpha"}, {3, "additive"}, {4, "multiply"}, {0, "additive"}};
    for (const auto& m : modes) {
        layer_->setBlending(m.mode);
        EXPECT_STREQ(layer_->blendingName(), m.name);
    }
    const struct {
        int8_t components;
        bool alpha;
        const char* name;
    } keys[] = {{1, false, "color_keys_gray"}, {1, true, "color_keys_alpha"}, {3, false, "color_keys_rgb"},
                {4, false, "color_keys_rgba"}};
    for (const auto& k : keys) {
        layer_->setColorComponents(k.components);
        layer_->setAlphaKeys(k.alpha);
        EXPECT_STREQ(layer_->colorKeysName(), k.name);
    }
}

}  // namespace
