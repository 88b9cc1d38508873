// Scene 10: rows of flapping butterfly silhouettes appear on paper row by
// row while three lettered strips race across.
#include <cmath>

#include "Butterfly.h"
#include "Paint.h"
#include "Scenes.h"

namespace datagen {

void buildPaper(Mesh& m);

namespace {

// Silhouettes flap about x: bodies along x, left wings y >= 0.
Mesh sideways(Mesh m, double scale)
{
    m.transform(0, Mat3::rotZ(-90) * Mat3::scale(scale, scale, scale), Mat3::rotZ(-90), {});
    m.hasMaterial = true;
    m.material = rgb(1, 1, 1);
    return m;
}

void buildStrip(Mesh& m, int k)
{
    m.withUVs = true;
    m.textures = {"strip_" + std::to_string(k)};
    // u from -7 at the left edge to 0 at the right: the part scrolls it in.
    m.addQuad({-9, -0.8, 0}, {9, -0.8, 0}, {9, 0.8, 0}, {-9, 0.8, 0}, {1, 1, 1, 1},
              {Vec2{-7, 0}, Vec2{0, 0}, Vec2{0, 1}, Vec2{-7, 1}});
}

void writeTitle2(const Context&, FileSet& out)
{
    Scene s("title_2");
    s.camera("camera_1", {0, 0, 12}, {0, 0, 0}, 45, 0.5, 40);
    const Section& b = TempoMap::named("title_b");
    // This scene starts when the first one ends, on title B's first bar.
    auto at = [&](double bar) { return b.bar(bar) - b.start; };
    double end = sceneLength(b.end - b.start);

    buildPaper(s.mesh("t2_paper"));
    Mesh& trunk = s.mesh("t2_butterfly_trunk");
    trunk = sideways(butterflyBody("t2_butterfly_trunk", false), 2.6);
    Mesh& left = s.mesh("t2_butterfly_wing_left");
    left = sideways(butterflyWing("t2_butterfly_wing_left", true, false), 2.6);
    Mesh& right = s.mesh("t2_butterfly_wing_right");
    right = sideways(butterflyWing("t2_butterfly_wing_right", false, false), 2.6);
    for (int k = 1; k <= 3; ++k)
        buildStrip(s.mesh("t2_strip_" + std::to_string(k)), k);

    s.object("paper", "t2_paper").prop("blending", "none");
    s.object("butterfly_2_trunk", "t2_butterfly_trunk").at({-9, -6, 0.4});
    s.object("butterfly_2_wing_left", "t2_butterfly_wing_left").at({-9, -6, 0.4});
    s.object("butterfly_2_wing_right", "t2_butterfly_wing_right").at({-9, -6, 0.4});
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 13; ++col) {
            double x = -8.4 + (col - 1) * 1.4 + (row == 2 ? 0.35 : 0.0);
            double y = 2.9 - (row - 1) * 2.9;
            s.object("bfly_" + std::to_string(row) + "_" + std::to_string(col))
                .at({x, y, 0.5})
                .turned({0, 0, row % 2 ? 8.0 : -8.0})
                .hidden();
        }
    const double stripY[3] = {1.45, -1.45, -4.0};
    for (int k = 1; k <= 3; ++k)
        s.object("scroll_" + std::to_string(k), "t2_strip_" + std::to_string(k)).at({0, stripY[k - 1], 1.0}).hidden();

    s.timeLine(end);
    for (int row = 1; row <= 3; ++row) {
        std::vector<std::string> names;
        for (int col = 1; col <= 13; ++col)
            names.push_back("bfly_" + std::to_string(row) + "_" + std::to_string(col));
        s.action("hide", "row_" + std::to_string(row), names,
                 steps(FrameAnim::Uint8, {{0.0, {1}}, {at(row), {0}}}));
    }
    // Each strip shown once on a beat and hidden two seconds later.
    const double shows[3] = {4.0, 6.0, 8.0};
    for (int k = 1; k <= 3; ++k) {
        double on = at(shows[k - 1]);
        s.action("hide", "scroll_" + std::to_string(k) + "_action", {"scroll_" + std::to_string(k)},
                 steps(FrameAnim::Uint8, {{0.0, {1}}, {on, {0}}, {on + 2 * b.beatLength() * 2, {1}}}));
    }
    s.write(out);
}

} // namespace

void addTitle2SceneJob(std::vector<Job>& jobs)
{
    jobs.push_back({"scenes", "title_2", writeTitle2});
}

} // namespace datagen
