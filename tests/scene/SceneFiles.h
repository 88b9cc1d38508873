// A temporary data directory for the scene suites: data/meshes/box.vms (a
// quad with a shape "bend") and data/anims/wave.vms and wave3.vms (one and
// three floats), set as the data directory while the object lives.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "io/VelFilePath.h"
#include "support/GLTestContext.h"

namespace veltest {

// Creates parent directories, then writes the text; if the file cannot be opened, nothing is
// written and no error is reported.
inline void writeText(const std::string& path, const char* text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs(text, f);
        std::fclose(f);
    }
}

class SceneDataDir {
public:
    // saved_ keeps the data directory as it was before this object, so the destructor can put it
    // back. dir_ is declared first and so is constructed first, giving the files below an existing
    // TempDir to land in.
    SceneDataDir() : saved_(dataDirectory)
    {
        writeText(dir_.file("data/meshes/box.vms"),
                  R"({"name": "box", "vertices_xyz": [-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0],
                      "triangles": [0, 1, 2, 0, 2, 3],
                      "vertex_normals_xyz": [0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1],
                      "shapes": [{"name": "bend", "vertices_xyz": [-1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1]}]})");
        // The keys are listed with time 1000 before time 0, and only the first key names an
        // interpolation.
        writeText(dir_.file("data/anims/wave.vms"),
                  R"({"frame_anim_keys": [{"time": 1000, "float_values": 0, "interpolation": "linear"},
                                          {"time": 0, "float_values": 10}]})");
        writeText(dir_.file("data/anims/wave3.vms"),
                  R"({"frame_anim_keys": [{"time": 1000, "float_values": [0, 0, 0], "interpolation": "linear"},
                                          {"time": 0, "float_values": [1, 2, 3]}]})");
        // The data directory is switched only after all three files exist.
        setDataDirectory(dir_.path().c_str());
    }
    // The destructor body runs before dir_ is destroyed, so the saved directory is back in place
    // before the temporary one goes away.
    ~SceneDataDir() { setDataDirectory(saved_.c_str()); }
    std::string file(const std::string& name) const { return dir_.file(name); }

private:
    TempDir dir_;
    std::string saved_;
};

inline std::string fixtureScene(const char* name)
{
    // Builds paths into the scene fixtures under VEL_FIXTURES_DIR; for example, name "a.json"
    // gives a path ending in "/scenes/a.json".
    return std::string(VEL_FIXTURES_DIR) + "/scenes/" + name;
}

}  // namespace veltest
