// Draws one scene file of the data set through one of its cameras at a
// few scene times into TGA pictures, with the butterfly meshes put on
// every butterfly placeholder so their paths show.
#pragma once

#include <string>
#include <vector>

class ScenePreview {
public:
    // dataRoot: the folder holding data/; the pictures are width x height.
    ScenePreview(std::string dataRoot, int width, int height);

    // Loads scenes/<scene>.vsc, draws it through the camera at scene times
    // 0, half and end (0 only without a time line) and writes
    // <outDir>/<scene>[_<camera>]_<ms>.tga; the camera suffix is left out
    // for camera_1. 0, or -1 with *error set.
    int render(const std::string& scene, const std::string& camera, const std::string& outDir,
               std::vector<std::string>* written, std::string* error);

private:
    std::string dataRoot_;
    int width_;
    int height_;
};
