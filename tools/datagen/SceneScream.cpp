// Scene 27: one big butterfly before a dark hill line under a drifting
// stormy sky; the camera pushes in and shakes on the big hits.
#include <cmath>

#include "Paint.h"
#include "Scenes.h"

namespace datagen {

namespace {

std::vector<double> xyz(const Vec3& v) { return {v.x, v.y, v.z}; }

double hill(double x)
{
    return 1.2 + 0.9 * std::sin(x * 0.21 + 0.5) + 0.5 * std::sin(x * 0.53 + 2.0) + 0.25 * std::sin(x * 1.3);
}

void buildHills(Mesh& m)
{
    m.withUVs = true;
    m.textures = {"hills"};
    const int n = 80;
    for (int i = 0; i < n; ++i) {
        double x0 = -40 + 80.0 * i / n, x1 = -40 + 80.0 * (i + 1) / n;
        double u0 = x0 / 12.0, u1 = x1 / 12.0;
        int a = m.vertex({x0, -8, 0}, {0, 0, 1}, {u0, 0});
        int b = m.vertex({x1, -8, 0}, {0, 0, 1}, {u1, 0});
        int c = m.vertex({x1, hill(x1), 0}, {0, 0, 1}, {u1, 1});
        int d = m.vertex({x0, hill(x0), 0}, {0, 0, 1}, {u0, 1});
        m.quad(a, b, c, d);
    }
}

// The sky texture spans 82 units across, so the 45 units the camera sees
// take in over half its width, sharp, and its drift over the part never
// brings a cloud round again. Its 512 rows span 28 units upwards from -6;
// below that the quad reaches on to -13, well under the lowest point the
// camera sees between the hills (about -8 at the dips, more while it
// shakes), showing the texture's plain last row.
void buildSky(Mesh& m)
{
    m.withUVs = true;
    m.textures = {"sky"};
    const double u = 60.0 / 82.0, v = -7.0 / 28.0;
    m.addQuad({-30, -13, 0}, {30, -13, 0}, {30, 22, 0}, {-30, 22, 0}, {1, 1, 1, 1},
              {Vec2{0, v}, Vec2{u, v}, Vec2{u, 1}, Vec2{0, 1}});
}

void writeScream(const Context&, FileSet& out)
{
    Scene s("scream");
    const Section& sec = TempoMap::named("scream");
    auto at = [&](double bar) { return sceneTime(parts::kScream, sec.bar(bar)); };
    double end = sceneLength(sec.end - sec.start);
    const double hits[2] = {at(2), at(4)};

    auto eye = [&](double t) {
        double k = smoothstep(0, end, t);
        Vec3 p{0.15 * std::sin(t * 0.5), 1.6 + 0.1 * k, 4.6 - 1.2 * k};
        for (double h : hits) {
            double since = t - h;
            if (since >= 0 && since < 1.0) {
                double a = 0.25 * std::exp(-since * 5.0);
                p = p + Vec3{a * std::sin(since * 71.0), a * std::cos(since * 53.0), 0};
            }
        }
        return p;
    };
    auto look = [&](double t) { return aimAt(eye(t), {0, 1.95, 0}); };
    s.camera("camera_1", eye(0), look(0), 32, 0.1, 120);

    buildSky(s.mesh("sc_sky"));
    buildHills(s.mesh("sc_hills"));
    s.object("sky", "sc_sky").at({0, 0, -40}).prop("blending", "none").flag("depth_test", false).flag("depth_mask", false);
    s.object("background", "sc_hills").at({0, -1.5, -12}).prop("blending", "none");
    // Near the camera: as it pushes in, the open wings span over half the
    // frame.
    auto flight = [&](double t) { return Vec3{0.12 * std::sin(t * 0.8), 1.8 + 0.08 * std::sin(t * 1.6), 1.8}; };
    s.object("butterfly_1").at(flight(0)).turned({-55, 0, 0});

    s.timeLine(end);
    s.action("position_xyz", "camera_push", {"camera_1"}, sampled(0, end, [&](double t) { return xyz(eye(t)); }, 0.05));
    s.action("rotation_xyz", "camera_aim", {"camera_1"}, sampled(0, end, [&](double t) { return xyz(look(t)); }, 0.05));
    s.action("position_xyz", "butterfly_hover", {"butterfly_1"},
             sampled(0, end, [&](double t) { return xyz(flight(t)); }));
    s.write(out);
}

} // namespace

void addScreamSceneJob(std::vector<Job>& jobs)
{
    jobs.push_back({"scenes", "scream", writeScream});
}

} // namespace datagen
