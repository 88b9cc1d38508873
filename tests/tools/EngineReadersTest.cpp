// The data set read back by the engine's own readers, for those that exist:
// the music (in memory and streamed), the scenes' inline frame animations
// and the draw styles. The other
// formats are checked structurally until their readers land.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DataFiles.h"
#include "anim/VelFrameAnim.h"
#include "anim/VelFrameAnimKey.h"
#include "audio/VelAudioSource.h"
#include "audio/VelSound.h"
#include "graphics/VelDrawStyle.h"
#include "graphics/VelDrawTextStyle.h"

namespace fs = std::filesystem;

namespace {

std::string musicPath() { return datatest::buildDataDir() + "/sounds/wingdrift_music.ogg"; }

size_t decodeAll(VelAudioSource& source)
{
    std::vector<float> buf(2 * 8192);
    size_t total = 0;
    while (size_t n = source.readStereo(buf.data(), 8192))
        total += n;
    return total;
}

TEST(EngineReaders, MusicLoadsInMemoryAndDecodesWhole)
{
    VelSound* sound = nullptr;
    ASSERT_GE(VelSound::loadShared(musicPath().c_str(), &sound, VelSound::ShareShareable,
                                   VelSound::FlagShareable | VelSound::FlagMusic),
              0);
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->streamsFromFile());
    ASSERT_TRUE(sound->buffer());
    std::unique_ptr<VelAudioSource> source = VelAudioSource::openMemory(sound->buffer());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->rate(), 44100);
    EXPECT_EQ(source->channels(), 2);
    size_t frames = decodeAll(*source);
    EXPECT_FALSE(source->failed());
    EXPECT_GE(frames, 224u * 44100);
    EXPECT_LE(frames, 226u * 44100);
    velRelease(sound);
}

TEST(EngineReaders, MusicStreamsFromTheFile)
{
    VelSound* sound = nullptr;
    ASSERT_GE(VelSound::loadShared(musicPath().c_str(), &sound, VelSound::ShareShareable,
                                   VelSound::FlagShareable | VelSound::FlagMusic | VelSound::FlagStream),
              0);
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->streamsFromFile());
    ASSERT_NE(sound->path(), nullptr);
    std::unique_ptr<VelAudioSource> source = VelAudioSource::openFile(sound->path());
    ASSERT_TRUE(source);
    EXPECT_GE(decodeAll(*source), 224u * 44100);
    EXPECT_FALSE(source->failed());
    velRelease(sound);
}

TEST(EngineReaders, EveryActionsFrameAnimationReadsAsWritten)
{
    int actions = 0;
    for (const auto& e : fs::directory_iterator(fs::path(datatest::buildDataDir()) / "scenes")) {
        datatest::JSONPtr scene = datatest::readJSON(e.path());
        ASSERT_TRUE(scene) << e.path();
        const cJSON* a = nullptr;
        cJSON_ArrayForEach(a, cJSON_GetObjectItemCaseSensitive(scene.get(), "actions"))
        {
            std::string type = datatest::text(a, "type");
            SCOPED_TRACE(e.path().stem().string() + " " + datatest::text(a, "name"));
            const cJSON* animJson = cJSON_GetObjectItemCaseSensitive(a, "frame_anim");
            const cJSON* keys = cJSON_GetObjectItemCaseSensitive(animJson, "frame_anim_keys");
            VelFrameAnim* anim = new VelFrameAnim();
            ASSERT_EQ(anim->fromJSON(animJson), 0);
            ASSERT_EQ(anim->keyCount(), static_cast<uint32_t>(cJSON_GetArraySize(keys)));
            uint8_t want = type == "hide" ? VelFrameAnimKey::TypeUint8
                           : type == "property_int32" ? VelFrameAnimKey::TypeInt32
                                                      : VelFrameAnimKey::TypeFloat;
            int components = type.size() > 4 && type.compare(type.size() - 4, 4, "_xyz") == 0 ? 3 : 1;
            double total = 0;
            for (uint32_t i = 0; i < anim->keyCount(); ++i) {
                VelFrameAnimKey* k = anim->keyAt(i);
                ASSERT_NE(k, nullptr) << i;
                EXPECT_EQ(k->keyType(), want) << i;
                EXPECT_EQ(k->valueCount(), components) << i;
                total += datatest::number(cJSON_GetArrayItem(keys, static_cast<int>(i)), "time") / 1000.0;
            }
            EXPECT_NEAR(anim->totalTime(), total, 0.001);
            velRelease(anim);
            ++actions;
        }
    }
    EXPECT_GT(actions, 40);
}

TEST(EngineReaders, EveryStyleFileLoads)
{
    int files = 0;
    for (const auto& e : fs::directory_iterator(fs::path(datatest::buildDataDir()) / "styles")) {
        SCOPED_TRACE(e.path().string());
        std::string name = e.path().stem().string();
        // The theme reads its text entries as text styles.
        bool text = name.find("text") != std::string::npos;
        VelDrawStyle* style = text ? new VelDrawTextStyle() : new VelDrawStyle();
        EXPECT_EQ(style->loadFromFile(e.path().c_str()), 0);
        EXPECT_NE(style->fillMode(), VelDrawStyle::FillNone);
        EXPECT_NE(style->colorAt(255), nullptr);
        velRelease(style);
        ++files;
    }
    EXPECT_GE(files, 10);
}

} // namespace
