// Runs the whole program in-process on a simulated clock, as a user
// starts it: the launcher, Return after 1 s, the seven parts and the report
// page. It saves the launcher, each part at 10, 35, 60 and 85 % of its span
// and the report once typed, as <frame>_<name>.tga, with an index.
#pragma once

#include <string>
#include <vector>

class ShowPreview {
public:
    // dataRoot: the folder holding data/; the program's window is
    // width x height on a display of rate Hz.
    ShowPreview(std::string dataRoot, int width, int height, int rate = 30);

    // 0, or -1 with *error (the program failed, a picture could not be
    // saved, or the run never reached the report).
    int render(const std::string& outDir, std::vector<std::string>* written, std::string* index,
               std::string* error);

private:
    std::string dataRoot_;
    int width_;
    int height_;
    int rate_;
};
