// The data set read back by the engine's own readers: the music (in memory
// and streamed), the scenes' inline frame animations, and every file of
// each type through the reader the demo uses for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "DataFiles.h"
#include "DataNames.h"
#include "anim/VelAnimResources.h"
#include "anim/VelFrameAnim.h"
#include "anim/VelFrameAnimKey.h"
#include "app/VelUpdater.h"
#include "audio/VelAudioResources.h"
#include "audio/VelAudioSource.h"
#include "audio/VelSound.h"
#include "graphics/VelDrawStyle.h"
#include "graphics/VelDrawTextStyle.h"
#include "graphics/VelGraphicsResources.h"
#include "graphics/VelMesh.h"
#include "graphics/VelTexture.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelFilePath.h"
#include "io/VelResourceManager.h"
#include "scene/VelObject3D.h"
#include "scene/VelParticlesPool.h"
#include "scene/VelScene3D.h"
#include "scene/VelScene3DAction.h"
#include "scene/VelSceneResources.h"
#include "text/VelFont.h"
#include "text/VelFontInfoSet.h"
#include "text/VelLocales.h"
#include "text/VelStringManager.h"
#include "text/VelTextResources.h"
#include "ui/VelUITheme.h"

namespace fs = std::filesystem;

namespace {

// Builds the music file's path from the build data directory that the datatest helpers report, so
// both music tests read the same file.
std::string musicPath() { return datatest::buildDataDir() + "/sounds/wingdrift_music.ogg"; }

// Decodes the whole source and returns the number of stereo frames read. The buffer holds 8192
// interleaved left/right pairs, so it has 16384 floats. The loop ends on the first call that
// returns 0, so callers must check failed() to tell a clean end from a decode error.
size_t decodeAll(VelAudioSource& source)
{
    std::vector<float> buf(2 * 8192);
    size_t total = 0;
    while (size_t n = source.readStereo(buf.data(), 8192))
        total += n;
    return total;
}

// Without FlagStream the sound holds its data in memory, so a source is opened over that buffer
// rather than the file. At 44100 Hz the frame bounds 224*44100 = 9878400 and 226*44100 = 9966600
// pin the length between 224 and 226 seconds.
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
    // Drops the reference that loadShared handed out through the out-pointer.
    velRelease(sound);
}

// Adding FlagStream makes the sound keep only its path. Decoding therefore goes through openFile
// on that path, and only the lower length bound is checked.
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

// Parses each action's inline frame_anim object in every scene with VelFrameAnim and compares the
// result with the JSON. The key count must match, and every key's type and component count must
// follow from the action type. The total time must equal the sum of the keys' "time" values, which
// the JSON gives in milliseconds.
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
            // A "hide" action expects uint8 keys and "property_int32" expects int32 keys. Any
            // other action type expects float keys.
            uint8_t want = type == "hide" ? VelFrameAnimKey::TypeUint8
                           : type == "property_int32" ? VelFrameAnimKey::TypeInt32
                                                      : VelFrameAnimKey::TypeFloat;
            // An action type ending in "_xyz" expects three values per key, so "position_xyz"
            // gives 3 and "hide" gives 1. The length test keeps size() - 4 from wrapping around
            // when the name is shorter than four characters.
            int components = type.size() > 4 && type.compare(type.size() - 4, 4, "_xyz") == 0 ? 3 : 1;
            double total = 0;
            for (uint32_t i = 0; i < anim->keyCount(); ++i) {
                VelFrameAnimKey* k = anim->keyAt(i);
                ASSERT_NE(k, nullptr) << i;
                EXPECT_EQ(k->keyType(), want) << i;
                EXPECT_EQ(k->valueCount(), components) << i;
                // Key times are summed in seconds, so keys of 250 ms and 750 ms must give a
                // totalTime() of 1.0 within 0.001.
                total += datatest::number(cJSON_GetArrayItem(keys, static_cast<int>(i)), "time") / 1000.0;
            }
            EXPECT_NEAR(anim->totalTime(), total, 0.001);
            velRelease(anim);
            ++actions;
        }
    }
    // A floor across all scenes, so a data set whose scenes have no "actions" arrays cannot pass
    // just because the loops never ran.
    EXPECT_GT(actions, 40);
}

// Reading the data set the way the demo's preload does: textures keep
// their pixels and are not uploaded; names resolve below the build's data/.
class EngineReadersTable : public ::testing::Test {
protected:
    // Points the engine's global data directory at the parent of the build data directory, so
    // names that start with data/ resolve into the build. Textures are loaded shareable so they go
    // through the shared texture container.
    void SetUp() override
    {
        // Saves both globals first, because TearDown must put them back for the other tests in the
        // binary.
        savedDirectory_ = dataDirectory;
        savedShareMode_ = defaultTextureShareMode;
        setDataDirectory(fs::path(datatest::buildDataDir()).parent_path().c_str());
        defaultTextureShareMode = VelShareShareable;
    }
    void TearDown() override
    {
        dataDirectory = savedDirectory_;
        defaultTextureShareMode = savedShareMode_;
    }

private:
    std::string savedDirectory_;
    uint8_t savedShareMode_ = 0;
};

// Returns false for a null texture, and also for one that dropped its pixels or has zero width.
bool hasPixels(const VelTexture* texture) { return texture && texture->hasPixels() && texture->width() > 0; }

// A missing key counts as an empty array, because cJSON reports a size of 0 for a null item.
int arraySize(const cJSON* doc, const char* key)
{
    return cJSON_GetArraySize(cJSON_GetObjectItemCaseSensitive(doc, key));
}

void checkMesh(const fs::path& path)
{
    VelMesh* mesh = nullptr;
    ASSERT_EQ(VelMesh::createFromFile(path.c_str(), &mesh), 0);
    EXPECT_EQ(mesh->checkInvariants(), 0);
    EXPECT_GT(mesh->vertexCount(), 0u);
    for (uint16_t i = 0; i < mesh->textureCount(); ++i)
        EXPECT_TRUE(hasPixels(mesh->texture(i))) << "texture slot " << i;
    velRelease(mesh);
}

// Loads the file with the same share mode, flags and format the demo uses. Either result 0 or 1 is
// accepted. The loaded size must match the width and height stored in the file's own TGA header.
void checkTexture(const fs::path& path)
{
    VelTexture* texture = nullptr;
    int32_t result = loadTextureWithMode(path.c_str(), &texture, VelShareShareable, defaultTextureFlags,
                                         defaultTextureFormat);
    EXPECT_TRUE(result == 0 || result == 1) << result;
    ASSERT_NE(texture, nullptr);
    datatest::TgaInfo tga = datatest::readTgaHeader(path);
    EXPECT_TRUE(hasPixels(texture));
    EXPECT_EQ(static_cast<int>(texture->width()), tga.width);
    EXPECT_EQ(static_cast<int>(texture->height()), tga.height);
    velRelease(texture);
}

// Compares the object, camera and action counts that VelScene3D reads with the array sizes in the
// raw JSON of the same file. Every action must have an updater, and every mesh texture reached
// through the scene must still hold its pixels.
void checkScene(const fs::path& path)
{
    datatest::JSONPtr doc = datatest::readJSON(path);
    ASSERT_TRUE(doc);
    VelScene3D* scene = nullptr;
    ASSERT_EQ(VelScene3D::createFromFile(path.c_str(), &scene), 0);
    EXPECT_EQ(static_cast<int>(scene->objectCount()), arraySize(doc.get(), "objects"));
    EXPECT_EQ(static_cast<int>(scene->cameraCount()), arraySize(doc.get(), "cameras"));
    EXPECT_EQ(static_cast<int>(scene->actionCount()), arraySize(doc.get(), "actions"));
    for (VelScene3DAction* action : scene->actions())
        EXPECT_NE(action->updater(), nullptr) << action->name();
    for (VelObject3D* object : scene->objects()) {
        if (VelMesh* mesh = object->mesh()) {
            for (uint16_t i = 0; i < mesh->textureCount(); ++i)
                EXPECT_TRUE(hasPixels(mesh->texture(i))) << object->name() << " slot " << i;
        }
    }
    // A scene with actions runs to an end.
    if (scene->actionCount() > 0) {
        ASSERT_NE(scene->timeLine(), nullptr);
    }
    velRelease(scene);
}

void checkParticles(const fs::path& path)
{
    // A pool that loaded must also have found its texture with pixels kept.
    VelParticlesPool* pool = new VelParticlesPool();
    EXPECT_EQ(pool->loadFile(path.c_str()), 0);
    EXPECT_TRUE(hasPixels(pool->texture()));
    velRelease(pool);
}

void checkFont(const fs::path& path)
{
    VelFont* font = nullptr;
    ASSERT_EQ(VelFont::acquire(path.c_str(), &font), 0);
    EXPECT_TRUE(hasPixels(font->texture()));
    velRelease(font);
}

void checkFontSet(const fs::path& path)
{
    VelFontInfoSet* set = new VelFontInfoSet();
    EXPECT_EQ(set->loadFromFile(path.c_str()), 0);
    // Each font set file must list exactly three fonts.
    EXPECT_EQ(set->count(), 3u);
    velRelease(set);
}

void checkStyle(const fs::path& path)
{
    // The theme reads its text entries as text styles.
    bool text = path.stem().string().find("text") != std::string::npos;
    // The stem decides the reader, so a file named like "label_text" is read as a VelDrawTextStyle
    // and any other as a plain VelDrawStyle.
    VelDrawStyle* style = text ? new VelDrawTextStyle() : new VelDrawStyle();
    EXPECT_EQ(style->loadFromFile(path.c_str()), 0);
    EXPECT_NE(style->fillMode(), VelDrawStyle::FillNone);
    // Looks up a color at index 255 and requires a result, beyond the fill mode not being
    // FillNone.
    EXPECT_NE(style->colorAt(255), nullptr);
    velRelease(style);
}

void checkTheme(const fs::path& path)
{
    VelUITheme* theme = new VelUITheme();
    EXPECT_EQ(theme->loadFromFile(path.c_str()), 0);
    // Fonts are loaded in a separate step after the file, and only then are the font set and the
    // font slots checked below.
    EXPECT_EQ(theme->loadFonts(false), 0);
    const VelUITheme::Style listed[] = {
        VelUITheme::MainBackground,        VelUITheme::LabelText,        VelUITheme::Image,
        VelUITheme::ButtonBackground,      VelUITheme::ButtonText,       VelUITheme::SliderBackground,
        VelUITheme::SliderHandler,         VelUITheme::ScrollViewBackground, VelUITheme::CycleButtonBackground,
        VelUITheme::CycleButtonText,       VelUITheme::CycleButtonImage,
    };
    for (VelUITheme::Style s : listed)
        EXPECT_NE(theme->style(s), nullptr) << int(s);
    // Labels stay unboxed.
    EXPECT_EQ(theme->style(VelUITheme::LabelBackground), nullptr);
    for (bool checked : {false, true}) {
        EXPECT_NE(theme->checkBoxTextStyle(checked), nullptr) << checked;
        EXPECT_NE(theme->checkBoxImageStyle(checked), nullptr) << checked;
        EXPECT_NE(theme->checkBoxImage(checked), nullptr) << checked;
    }
    EXPECT_NE(theme->cycleButtonImage(), nullptr);
    ASSERT_NE(theme->fontSet(), nullptr);
    // Walks every font slot from ProportionalSmall through ProportionalBig inclusive.
    for (uint8_t i = VelUITheme::ProportionalSmall; i <= VelUITheme::ProportionalBig; ++i)
        EXPECT_NE(theme->font(i), nullptr) << int(i);
    // Clears the theme's current-theme state before the theme itself is released.
    VelUITheme::releaseCurrent();
    velRelease(theme);
}

void checkLocales(const fs::path&)
{
    // Ignores the path: the locale list is found by the engine's own lookup under the data
    // directory, and exactly one locale, "en", is expected.
    VelLocales* locales = new VelLocales();
    EXPECT_EQ(locales->load(), 0);
    ASSERT_EQ(locales->count(), 1u);
    EXPECT_EQ(locales->localeAt(0)->languageCode, "en");
    velRelease(locales);
}

void checkStrings(const fs::path&)
{
    // Builds the string-manager singleton for "en" and destroys it again, so each row's check
    // starts without one.
    EXPECT_EQ(VelStringManager::create("en"), 0);
    ASSERT_NE(VelStringManager::instance(), nullptr);
    EXPECT_EQ(VelStringManager::instance()->languageName(), "English");
    VelStringManager::destroy();
}

// One reader check. folder is relative to the build data directory, only files whose extension
// matches are passed to check, and at least minFiles of them must exist.
struct ReaderRow {
    const char* folder; // under data/
    const char* extension;
    int minFiles;
    void (*check)(const fs::path&);
};

// A folder can appear in several rows with different extensions, so particles' .tga images go
// through the texture reader and their .vpr pools through the particle reader.
const ReaderRow kReaders[] = {
    {"meshes", ".vms", 20, checkMesh},
    {"textures", ".tga", 30, checkTexture},
    {"particles", ".tga", 3, checkTexture},
    {"scenes", ".vsc", 8, checkScene},
    {"particles", ".vpr", 3, checkParticles},
    {"fonts", ".vft", 5, checkFont},
    {"fonts", ".vfs", 1, checkFontSet},
    {"styles", ".vds", 10, checkStyle},
    {"themes", ".vth", 1, checkTheme},
    {"locale", ".vlo", 1, checkLocales},
    {"locale/en", ".vst", 1, checkStrings},
};

TEST_F(EngineReadersTable, EveryFileLoadsThroughItsReader)
{
    for (const ReaderRow& row : kReaders) {
        int files = 0;
        std::vector<fs::path> paths;
        for (const auto& e : fs::directory_iterator(fs::path(datatest::buildDataDir()) / row.folder))
            if (e.path().extension() == row.extension)
                paths.push_back(e.path());
        // directory_iterator gives no fixed order, so the paths are sorted to make the run and its
        // failure traces repeat.
        std::sort(paths.begin(), paths.end());
        for (const fs::path& path : paths) {
            SCOPED_TRACE(path.string());
            row.check(path);
            ++files;
        }
        EXPECT_GE(files, row.minFiles) << row.folder << " " << row.extension;
    }
    // Nothing the checks loaded stays behind.
    EXPECT_TRUE(textureContainer().empty());
}
// Loads every entry of the demo's resource list through the loaders registered at start-up. Each
// entry's resolved path and loaded object are compared with datatest::kResources.
TEST_F(EngineReadersTable, TheResourceManagerReadsTheListAndLoadsEveryEntry)
{
    // The loaders the demo registers at start-up.
    registerGraphicsResourceTypes();
    registerAnimResourceTypes();
    registerSceneResourceTypes();
    registerTextResourceTypes();
    registerAudioResourceTypes();
    // The loaders are registered before the manager reads the list.
    VelResourceManager manager;
    ASSERT_EQ(manager.loadResourceList(), 0);
    for (const datatest::ResourceRow& row : datatest::kResources) {
        SCOPED_TRACE(row.index);
        VelResourceEntry* entry = manager.entry(static_cast<uint32_t>(row.index));
        ASSERT_NE(entry, nullptr);
        // The entry's path must be the fixture's data directory followed by data/ and the row's
        // relative path.
        EXPECT_EQ(VelResourceManager::pathOf(entry), dataDirectory + "data/" + row.path);
        // get() hands back a reference that velRelease below gives up, so the manager's own hold
        // ends only at unloadResourceList.
        VelObject* object = manager.get(static_cast<uint32_t>(row.index));
        EXPECT_NE(object, nullptr) << row.path;
        velRelease(object);
    }
    manager.unloadResourceList();
    // Textures are left in the container only while a loaded object still holds them.
    EXPECT_TRUE(textureContainer().empty());
}

} // namespace
