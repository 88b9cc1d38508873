#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/VelRef.h"
#include "demo/AppPreferences.h"
#include "demo/DataFileWarnings.h"
#include "demo/RegisterResourceTypes.h"
#include "demo/ResourcesManager.h"
#include "demo/SetupReport.h"
#include "io/VelLoadFailures.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "support/ResourceTestSupport.h"
#include "support/SoundFileSupport.h"
#include "support/TempConfigHome.h"

namespace {

int32_t fixedDesktop(VelScreenMode* out)
{
    out->set(1920, 1080, 24, 7);
    return 0;
}

size_t linesIn(const std::string& text)
{
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

// A data folder whose resource list names broken files, read by the demo's
// resources manager with the warnings installed.
class DataFileWarningsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppPreferences::setDesktopModeReader(fixedDesktop);
        AppPreferences::create();
        registerResourceTypes();
        DataFileWarnings::reset();
        DataFileWarnings::install();
    }
    void TearDown() override
    {
        DataFileWarnings::uninstall();
        DataFileWarnings::reset();
        AppPreferences::destroy();
        AppPreferences::setDesktopModeReader(nullptr);
    }

    void writeList(const std::vector<std::pair<uint32_t, std::string>>& changed)
    {
        std::vector<std::string> entries = veltest::namedEntries(36, "time_line");
        for (const auto& [index, entry] : changed)
            entries[index] = entry;
        data.writeList(veltest::resourceListText(entries));
        ASSERT_EQ(manager.loadResourceList(), 0);
    }

    // What loading the resource (and dropping it) printed.
    std::string loading(uint32_t index)
    {
        testing::internal::CaptureStderr();
        velRelease(manager.get(index));
        return testing::internal::GetCapturedStderr();
    }

    veltest::TempConfigHome config;
    veltest::TempDataDirectory data;
    ResourcesManager manager;
};

// Each failing file gives one line naming it from the data folder's parent
// and why; a part's scene and the music say what goes without them.
TEST_F(DataFileWarningsTest, OneLineNamesTheFileAndWhy)
{
    data.write("scenes/tunnel.vsc", "{\"objects\": [");
    data.write("scenes/title_2.vsc", "");
    data.write("particles/ventilation.vpr", "not json");
    data.write("scenes/processor.vsc", R"({"objects": [{"name": "a", "mesh_name": "broken"}]})");
    data.write("meshes/broken.vms", "{]");
    data.write("sounds/effect.wav", "");  // the folder is there, the music is not
    std::filesystem::create_directories(data.root() + "data/meshes/folder.vms");
    writeList({
        {30, R"({"file_name": "tunnel", "type": "scene"})"},
        {9, R"({"file_name": "title_1", "type": "scene"})"},
        {10, R"({"file_name": "title_2", "type": "scene"})"},
        {32, R"({"file_name": "ventilation", "type": "particles"})"},
        {6, R"({"file_name": "music.ogg", "type": "sound"})"},
        {24, R"({"file_name": "folder", "type": "mesh"})"},
        {4, R"({"file_name": "processor", "type": "scene"})"},
    });
    struct Case {
        uint32_t index;
        std::string line;
    } cases[] = {
        {30, "data/scenes/tunnel.vsc: not JSON; the tunnel runs without its scene"},
        {9, "data/scenes/title_1.vsc: missing; the title runs without its first scene"},
        {10, "data/scenes/title_2.vsc: empty; the title runs without its second scene"},
        {32, "data/particles/ventilation.vpr: not JSON"},
        {6, "data/sounds/music.ogg: missing; the show runs without music"},
        {24, "data/meshes/folder.vms: a folder, not a file"},
        {4, "data/meshes/broken.vms: not JSON"},  // named by the scene, which loads
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(loading(c.index), "wingdrift: " + c.line + "\n");
        EXPECT_EQ(loading(c.index), "") << "told twice";
    }
    // Files outside the data folder (the settings) are not data files.
    testing::internal::CaptureStderr();
    noteLoadFailure((config.path() + "/notes.vpf").c_str(), VelLoadFailure::NotJSON);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Music that cannot play is named at load, read into memory or streamed
// alike, with what the show does without it; music that ends before the
// show is named with both lengths, and still plays.
TEST_F(DataFileWarningsTest, MusicThatFailsOrEndsEarlyIsNamedAtLoad)
{
    data.write("sounds/empty.ogg", "");
    data.write("sounds/text.ogg", "not a sound at all");
    ASSERT_TRUE(veltest::writeOggHeadersOnly(data.root() + "data/sounds/headers.ogg"));
    data.write("sounds/short.wav", veltest::wavBytes(20000));  // 2.5 s at 8000 Hz
    struct Case {
        const char* file;
        std::string line;
        bool loads;
    };
    const Case cases[] = {
        {"missing.ogg", "data/sounds/missing.ogg: missing; the show runs without music", false},
        {"empty.ogg", "data/sounds/empty.ogg: empty; the show runs without music", false},
        {"text.ogg", "data/sounds/text.ogg: not a sound this program can decode; the show runs without music", false},
        {"headers.ogg", "data/sounds/headers.ogg: no sound in it; the show runs without music", false},
        {"short.wav", "data/sounds/short.wav: 2.5 s of music for a 219 s show", true},
    };
    registerResourceTypes();
    for (int32_t mode : {1, 2}) {
        AppPreferences::instance()->setSoundMode(mode);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + (mode == 1 ? " in memory" : " streamed"));
            DataFileWarnings::reset();
            writeList({{6, std::string(R"({"file_name": ")") + c.file + R"(", "type": "music"})"}});
            testing::internal::CaptureStderr();
            VelObject* music = manager.get(6);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "wingdrift: " + c.line + "\n");
            EXPECT_EQ(music != nullptr, c.loads);
            EXPECT_EQ(DataFileWarnings::toldAbout(data.root() + "data/sounds/" + c.file),
                      c.line.substr(0, c.line.find(';')));
            velRelease(music);
        }
    }
}

// A folder that cannot be read is one line, not one per file in it, and
// the objects left without a mesh are summed up once per part.
TEST_F(DataFileWarningsTest, AFolderThatCannotBeReadIsOneLine)
{
    std::string objects;
    for (int i = 0; i < 12; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "o)" + std::to_string(i) + R"(", "mesh_name": "m)" +
                   std::to_string(i) + "\"}";
    data.write("scenes/processor.vsc", "{\"objects\": [" + objects + "]}");
    writeList({{4, R"({"file_name": "processor", "type": "scene"})"}});
    struct Case {
        const char* name;
        bool asRoot;  // whether the case holds when running as root
        std::function<void()> breakFolder;
        std::string line;
    };
    const std::string meshes = data.root() + "data/meshes";
    const std::vector<Case> cases = {
        {"missing", true, [] {}, "data/meshes/: missing (no file in it can be read)"},
        {"locked", false,
         [&] {
             std::filesystem::create_directories(meshes);
             chmod(meshes.c_str(), 0);
         },
         "data/meshes/: permission denied (no file in it can be read)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.asRoot && geteuid() == 0)
            continue;  // root reads whatever the mode says
        DataFileWarnings::reset();
        c.breakFolder();
        testing::internal::CaptureStderr();
        VelScene3D* scene = dynamic_cast<VelScene3D*>(manager.get(4));
        SetupReport report("tunnel");
        for (uint32_t i = 0; scene && i < scene->objectCount(); ++i)
            report.meshOf(scene->objectAt(i));
        const std::string err = testing::internal::GetCapturedStderr();
        velRelease(scene);
        chmod(meshes.c_str(), 0755);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(err, "wingdrift: " + c.line +
                           "\nwingdrift: tunnel: objects without a mesh, from the mesh files above\n");
        EXPECT_EQ(report.misses(), 12u);
    }
}

// Once the scene's file was named, the part does not repeat the cause: no
// line for the resource number, none for each lookup in the absent scene.
TEST_F(DataFileWarningsTest, PartsDoNotRepeatAToldFile)
{
    data.write("scenes/tunnel.vsc", "{\"objects\": [");
    writeList({{30, R"({"file_name": "tunnel", "type": "scene"})"}});
    VelResourceManager* saved = VelResourceManager::shared();
    sharedResourceManager = &manager;
    testing::internal::CaptureStderr();
    SetupReport report("tunnel");
    VelRef<VelScene3D> scene = report.resource<VelScene3D>(30);
    for (const char* name : {"ventilation_1", "ventilation_2", "ventilation_3"})
        report.object(scene.get(), name);
    report.camera(scene.get(), "camera");
    const std::string err = testing::internal::GetCapturedStderr();
    sharedResourceManager = saved;
    EXPECT_EQ(err, "wingdrift: data/scenes/tunnel.vsc: not JSON; the tunnel runs without its scene\n");
    EXPECT_EQ(report.misses(), 5u);
    EXPECT_EQ(linesIn(err), 1u);
}

}  // namespace
