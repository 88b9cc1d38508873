// Scene 4: a processor with a butterfly perched on it, for the launcher
// (camera_1) and the end part (camera_2). No time line: the code spins it.
#include "Butterfly.h"
#include "Paint.h"
#include "Scenes.h"

namespace datagen {

namespace {

void buildProcessorMesh(Mesh& m)
{
    m.colorComponents = 3;
    m.withUVs = true;
    m.textures = {"die"};
    const Vec2 plain{2.0 / 256, 1.0 - 2.0 / 256}; // the texture's white corner
    int from = m.vertexCount();
    m.addBox({0, 0.09, 0}, {2.0, 0.16, 2.0}, rgb(0.16, 0.17, 0.19));
    m.addBox({0, 0.19, 0}, {1.7, 0.04, 1.7}, rgb(0.1, 0.35, 0.2));
    // Gold pins along the four sides.
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i < 16; ++i) {
            double t = -0.9 + 1.8 * (i + 0.5) / 16;
            Vec3 c = side == 0 ? Vec3{t, 0.05, 1.06} : side == 1 ? Vec3{t, 0.05, -1.06}
                   : side == 2 ? Vec3{1.06, 0.05, t} : Vec3{-1.06, 0.05, t};
            Vec3 s = side < 2 ? Vec3{0.05, 0.04, 0.14} : Vec3{0.14, 0.04, 0.05};
            m.addBox(c, s, rgb(0.95, 0.75, 0.3));
        }
    m.addBox({0, 0.225, 0}, {1.1, 0.03, 1.1}, rgb(0.35, 0.37, 0.4));
    for (int i = from; i < m.vertexCount(); ++i)
        m.uv[i] = plain;
    // The printed top of the die.
    int top = m.vertexCount();
    const double h = 0.241, d = 0.55;
    m.addQuad({-d, h, d}, {d, h, d}, {d, h, -d}, {-d, h, -d}, rgb(1, 1, 1),
              {Vec2{32.0 / 256, 1 - 248.0 / 256}, Vec2{248.0 / 256, 1 - 248.0 / 256},
               Vec2{248.0 / 256, 1 - 32.0 / 256}, Vec2{32.0 / 256, 1 - 32.0 / 256}});
    m.bakeLight({0.4, 0.9, 0.5}, 0.45);
    for (int i = top; i < m.vertexCount(); ++i)
        m.col[i] = rgb(1, 1, 1);
}

void writeProcessor(const Context&, FileSet& out)
{
    Scene s("processor");
    // Launcher: the chip in the middle of the left half, in the open
    // between the ticker and the version line, where no control covers it;
    // whole and inside that half from 4:3 to 21:9 (16 degrees left of the
    // view's centre, 10 degrees half wide).
    Vec3 eye{0, 4.2, 7.6};
    Vec3 aim = aimAt(eye, {0, 0.35, 0});
    s.camera("camera_1", eye, {aim.x, aim.y - 16.0, 0}, 40, 0.1, 60);
    // End part: centred, low and close, a third of the width, behind the
    // text.
    Vec3 eye2{0, 3.0, 5.2};
    s.camera("camera_2", eye2, aimAt(eye2, {0, 0.85, 0}), 40, 0.1, 80);

    buildProcessorMesh(s.mesh("processor"));
    s.object("processor", "processor");
    const Vec3 perch{0.15, 0.27, 0.1}, pose{-90, 35, 0}, size{2, 2, 2};
    s.object("butterfly_3_torso", "butterfly_body").at(perch).turned(pose).scaled(size);
    s.object("butterfly_3_legs", "butterfly_legs").at(perch).turned(pose).scaled(size);
    // In the torso's frame; the code places and opens them.
    s.object("butterfly_3_left_wing", "butterfly_wing_left").at({-0.01, 0, 0});
    s.object("butterfly_3_right_wing", "butterfly_wing_right").at({0.01, 0, 0});
    s.write(out);
}

} // namespace

void addProcessorSceneJob(std::vector<Job>& jobs)
{
    jobs.push_back({"scenes", "processor", writeProcessor});
}

} // namespace datagen
