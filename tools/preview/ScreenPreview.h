// Draws the demo's three 2-D screens in-process on a simulated 30 Hz
// clock into TGA pictures: the launcher 5 s in, the report page once its
// columns have typed (over a fixed machine record, so the picture does not
// depend on the host), and the end scroller 8 s in.
#pragma once

#include <string>
#include <vector>

class ScreenPreview {
public:
    // dataRoot: the folder holding data/. A size of 0 x 0 draws each
    // screen at its own size (launcher 600 x 320, the others 1280 x 720).
    ScreenPreview(std::string dataRoot, int width, int height);

    // Writes <outDir>/launcher.tga, report.tga and endpart.tga; 0, or -1
    // with *error naming the first screen that failed (the others are
    // still drawn).
    int render(const std::string& outDir, std::vector<std::string>* written, std::string* error);

private:
    int launcher(const std::string& file, std::string* error);
    int report(const std::string& file, std::string* error);
    int endPart(const std::string& file, std::string* error);

    std::string dataRoot_;
    int width_;
    int height_;
};
