// Scene 10: rows of flapping butterfly silhouettes appear on paper row by
// row and sway, while three lettered strips take turns racing across on
// the beat.
#include <cmath>

#include "Butterfly.h"
#include "Paint.h"
#include "Scenes.h"
#include "TitleStrips.h"

namespace datagen {

void buildPaper(Mesh& m);

namespace {

std::vector<double> xyz(const Vec3& v) { return {v.x, v.y, v.z}; }

// Silhouettes flap about x: bodies along x, left wings y >= 0.
Mesh sideways(Mesh m, double scale)
{
    m.transform(0, Mat3::rotZ(-90) * Mat3::scale(scale, scale, scale), Mat3::rotZ(-90), {});
    m.hasMaterial = true;
    m.material = rgb(1, 1, 1);
    return m;
}

// One strip: a quad as tall as its lettering should stand, its texture
// shown at the texture's own aspect. The part runs u up at a fixed rate
// while the strip is shown, so the lettering slides left along the quad
// faster than anyone can read; the quad carries it the other way
// (stripPath), leaving a slow drift. A strip shown again goes on from the u
// it had reached, so the quad is long enough to hold the lettering for all
// its shows; the clear columns at the texture's ends extend over the rest.
constexpr double kStripHeight = 0.9;
constexpr double kStripPass = 2.0;

double stripTextureWidth(int k) { return kStripHeight * stripTexturePixels(k).first / stripTexturePixels(k).second; }

// How fast the part runs the lettering along its quad, world units a second.
double stripRun(int k) { return kStripScrollSpeeds[k - 1] * stripTextureWidth(k); }

// shownSeconds: how long the strip is shown over the whole scene.
void buildStrip(Mesh& m, int k, double shownSeconds)
{
    m.withUVs = true;
    m.textures = {"strip_" + std::to_string(k)};
    // Local x 0 holds the texture's middle when the strip is shown.
    const double w = stripTextureWidth(k);
    const double left = -(stripRun(k) * shownSeconds + w / 2 + 1.0), right = w / 2 + 1.0;
    const double u0 = 0.5 + left / w, u1 = 0.5 + right / w, h = kStripHeight / 2;
    m.addQuad({left, -h, 0}, {right, -h, 0}, {right, h, 0}, {left, h, 0}, {1, 1, 1, 1},
              {Vec2{u0, 0}, Vec2{u1, 0}, Vec2{u1, 1}, Vec2{u0, 1}});
}

// Where strip k stands, tau seconds into a show after it was shown for
// shownBefore seconds: its lettering starts at x0 and drifts at drift
// units a second.
Vec3 stripPath(int k, double shownBefore, double tau, double x0, double drift, double y)
{
    return {x0 + stripRun(k) * shownBefore + (stripRun(k) + drift) * tau, y, 1.0};
}

// One show of a strip: when, and how long it was shown before.
struct StripShow {
    int strip;
    double on;
    double shownBefore;
};

// Where the butterfly in row and column stands t seconds into the scene:
// each row sways sideways a third of a turn apart from the next, and a
// slow wave runs along it.
Vec3 rowPlace(int row, int col, double t, double barLength)
{
    const double x = -8.4 + (col - 1) * 1.4 + (row == 2 ? 0.35 : 0.0);
    const double y = 2.9 - (row - 1) * 2.9;
    const double sway = 0.45 * std::sin(2 * kPi * (t / (8 * barLength) + (row - 1) / 3.0));
    const double wave = 0.12 * std::sin(2 * kPi * t / (2 * barLength) - 0.7 * col + row);
    return {x + sway, y + wave, 0.5};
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
    // The strips take turns every other beat from the second beat on, the
    // name first, so one of them is mostly in sight; each fades within a
    // second of its show and is hidden three beats after it, before its
    // next turn.
    const double shownFor = 3 * b.beatLength();
    std::vector<StripShow> shows;
    double shown[3] = {0, 0, 0};
    // The last turn comes a beat before the part ends: the scene runs on a
    // little past it, and a show there would flash for a frame at the cut.
    for (double beat = 2; at(beat / 4) < (b.end - b.start) - b.beatLength(); beat += 2) {
        const int k = int(shows.size()) % 3 + 1;
        const double on = at(beat / 4);
        shows.push_back({k, on, shown[k - 1]});
        // As long as the keys, in whole milliseconds, show it.
        shown[k - 1] += (ms(on + shownFor) - ms(on)) / 1000.0;
    }
    for (int k = 1; k <= 3; ++k)
        buildStrip(s.mesh("t2_strip_" + std::to_string(k)), k, shown[k - 1]);

    s.object("paper", "t2_paper").prop("blending", "none").flag("depth_test", false).flag("depth_mask", false);
    s.object("butterfly_2_trunk", "t2_butterfly_trunk").at({-9, -6, 0.4});
    s.object("butterfly_2_wing_left", "t2_butterfly_wing_left").at({-9, -6, 0.4});
    s.object("butterfly_2_wing_right", "t2_butterfly_wing_right").at({-9, -6, 0.4});
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 13; ++col)
            s.object("bfly_" + std::to_string(row) + "_" + std::to_string(col))
                .at(rowPlace(row, col, 0, b.barLength()))
                .turned({0, 0, row % 2 ? 8.0 : -8.0})
                .hidden();
    // Strips between the rows, inside the vignette's bright middle; each
    // starts right of centre or left of it and drifts across.
    const double stripY[3] = {1.45, -1.45, 1.45};
    const double stripX[3] = {1.6, -1.4, 1.2};
    const double stripDrift[3] = {-2.4, 2.0, -1.8};
    for (int k = 1; k <= 3; ++k)
        s.object("scroll_" + std::to_string(k), "t2_strip_" + std::to_string(k))
            .at(stripPath(k, 0, 0, stripX[k - 1], stripDrift[k - 1], stripY[k - 1]))
            .hidden();

    s.timeLine(end);
    // Row 1 is shown a millisecond after the cut, so it flaps from the
    // start; the others join on the next bar lines.
    for (int row = 1; row <= 3; ++row) {
        std::vector<std::string> names;
        for (int col = 1; col <= 13; ++col) {
            names.push_back("bfly_" + std::to_string(row) + "_" + std::to_string(col));
            const double bar = b.barLength();
            s.action("position_xyz", names.back() + "_sway", {names.back()},
                     sampled(0, end, [row, col, bar](double t) { return xyz(rowPlace(row, col, t, bar)); }, 0.3));
        }
        s.action("hide", "row_" + std::to_string(row), names,
                 steps(FrameAnim::Uint8, {{0.0, {1}}, {row == 1 ? 0.001 : at(row - 1), {0}}}));
    }
    std::vector<std::pair<double, std::vector<double>>> hides[3];
    int turn = 0;
    for (const StripShow& show : shows) {
        const int k = show.strip;
        const std::string name = "scroll_" + std::to_string(k);
        hides[k - 1].push_back({show.on, {0}});
        hides[k - 1].push_back({show.on + shownFor, {1}});
        const double x0 = stripX[k - 1], drift = stripDrift[k - 1], y = stripY[k - 1], before = show.shownBefore;
        s.action("position_xyz", name + "_carry_" + std::to_string(turn++ / 3 + 1), {name},
                 sampled(0, kStripPass,
                         [k, before, x0, drift, y](double t) { return xyz(stripPath(k, before, t, x0, drift, y)); }),
                 show.on);
    }
    for (int k = 1; k <= 3; ++k) {
        hides[k - 1].insert(hides[k - 1].begin(), {0.0, {1}});
        // The last hide lasts to the scene's end: keys played to their end
        // no longer tell the part how far into its frame the hide came.
        hides[k - 1].push_back({end, {1}});
        s.action("hide", "scroll_" + std::to_string(k) + "_action", {"scroll_" + std::to_string(k)},
                 steps(FrameAnim::Uint8, hides[k - 1]));
    }
    s.write(out);
}

} // namespace

void addTitle2SceneJob(std::vector<Job>& jobs)
{
    jobs.push_back({"scenes", "title_2", writeTitle2});
}

} // namespace datagen
