// VELMFR reading on arbitrary text against a data folder holding one tiny
// mesh (data/meshes/m.vms), then a write. Nothing may stay in the mesh
// container afterwards.
#include <cjson/cJSON.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "graphics/VelMeshAnimFramer.h"
#include "graphics/VelMeshContainer.h"
#include "io/VelFile.h"
#include "io/VelFilePath.h"

namespace {

void prepareDataDirectory()
{
    // The static lambda runs once per process, so the folder and the mesh file are made on the
    // first input only and reused by all later ones.
    static const bool ready = [] {
        char pattern[] = "/tmp/fuzz_mesh_frames-XXXXXX";
        // If mkdtemp fails, the data root falls back to /tmp itself.
        const std::string dir = mkdtemp(pattern) ? std::string(pattern) : std::string("/tmp");
        const std::string meshes = dir + "/data/meshes";
        createDirectories(meshes.c_str());
        if (FILE* f = std::fopen((meshes + "/m.vms").c_str(), "w")) {
            std::fputs(R"({"name": "m", "vertices_xyz": [0, 0, 0, 1, 0, 0, 0, 1, 0], "triangles": [0, 1, 2]})", f);
            std::fclose(f);
        }
        // The data root is set only after the mesh file is written, so the first framer already
        // finds it.
        setDataDirectory(dir.c_str());
        return true;
    }();
    (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepareDataDirectory();
    const std::string text(reinterpret_cast<const char*>(data), size);
    cJSON* json = cJSON_Parse(text.c_str());
    if (!json)
        return 0;
    auto* framer = new VelMeshAnimFramer;
    framer->fromJSON(json);
    // At most 16 frames are built, so a huge frame count in the input does not slow every run.
    for (uint32_t i = 0; i < framer->frameCount() && i < 16; ++i)
        framer->frameMesh(i);
    cJSON* out = framer->toJSON();
    cJSON_Delete(out);
    velRelease(framer);
    cJSON_Delete(json);
    // This check comes after the framer is released and the tree deleted, so any mesh still in the
    // container was kept past its owner.
    if (!meshContainer().empty())
        std::abort();
    return 0;
}
