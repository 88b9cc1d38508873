// The scene reader on arbitrary text against a data directory holding one
// mesh and one animation, so names resolve. A document that parses is read
// into a scene, written, read back into a second scene, and both run their
// time lines for a few fixed steps so the actions deliver their values to
// objects and cameras. No GL: textures are never uploaded.
#include <cjson/cJSON.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "anim/VelProgress.h"
#include "graphics/VelMeshContainer.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelFilePath.h"
#include "scene/VelScene3D.h"

namespace {

constexpr double kSteps[] = {0.016, 0.25, 0.0, 3.0, 0.1, 7.5};

void writeFile(const std::string& path, const char* text)
{
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs(text, f);
        std::fclose(f);
    }
}

// data/meshes/box.vms and data/anims/wave.vms, made once.
void prepareDataDirectory()
{
    static const bool done = [] {
        defaultTextureShareMode = VelShareShareable;
        char pattern[] = "/tmp/fuzz_scene-XXXXXX";
        const std::string root = mkdtemp(pattern) ? std::string(pattern) + "/" : std::string("/tmp/");
        std::string meshes = root + "data/";
        mkdir(meshes.c_str(), 0700);
        mkdir((meshes + "meshes").c_str(), 0700);
        mkdir((meshes + "anims").c_str(), 0700);
        writeFile(root + "data/meshes/box.vms",
                  R"({"name": "box", "vertices_xyz": [-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0],
                      "triangles": [0, 1, 2, 0, 2, 3], "vertex_normals_xyz": [0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1],
                      "shapes": [{"name": "bend", "vertices_xyz": [-1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1]}]})");
        writeFile(root + "data/anims/wave.vms",
                  R"({"frame_anim_keys": [{"time": 500, "float_values": [0, 1, 2], "interpolation": "linear"},
                                          {"time": 0, "float_values": [3, 4, 5]}]})");
        setDataDirectory(root.c_str());
        return true;
    }();
    (void)done;
}

void run(VelScene3D* scene)
{
    if (VelProgress* line = scene->timeLine())
        line->resume();
    for (double dt : kSteps)
        scene->update(nullptr, dt);
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepareDataDirectory();
    cJSON* json = cJSON_ParseWithLength(reinterpret_cast<const char*>(data), size);
    if (!json)
        return 0;
    auto* scene = new VelScene3D;
    check(scene->fromJSON(json) == 0);
    cJSON_Delete(json);

    cJSON* written = scene->toJSON();
    check(written != nullptr);
    auto* again = new VelScene3D;
    check(again->fromJSON(written) == 0);
    cJSON_Delete(written);
    check(again->objectCount() == scene->objectCount() && again->cameraCount() == scene->cameraCount() &&
          again->actionCount() == scene->actionCount() &&
          (again->timeLine() != nullptr) == (scene->timeLine() != nullptr));

    run(scene);
    run(again);
    velRelease(again);
    velRelease(scene);
    check(meshContainer().empty() && textureContainer().empty());
    return 0;
}
