// Scene 30: the tunnel's rings, the camera flying along their centres, the
// flying object with its ball swarm drifting into the wall on the bar
// lines, vents, lightning and two escorting butterflies.
#include <cmath>

#include "Paint.h"
#include "Rng.h"
#include "Scenes.h"

namespace datagen {

namespace {

constexpr int kRings = 400;
constexpr double kSpacing = 0.5;
constexpr double kRingsPerSecond = 10.0; // 5 units/s
const double kDuration = sceneLength(parts::kCredits - parts::kTunnel);
// Rings: 2.75 units, where its swarm spans a sixth of the view or more.
constexpr double kFlyAhead = 5.5;
// How close the flying object's centre comes to the wall at a drift's
// peak: the swarm's shell (0.5) reaches past it, so a few balls crash on
// each drift and the swarm lasts the part.
constexpr double kDriftGap = 0.32;
// The part draws 34 units (68 rings) of tunnel ahead of the camera, the
// last ring at 67 to 68 rings ahead: a light stands in the tube just short
// of its open end, wider than the tube so the wall clips it.
constexpr double kEndLightRings = 66.0;
constexpr double kEndLightRadius = 2.8;

Vec3 centre(double s)
{
    return {2.2 * std::sin(0.011 * s) + 0.6 * std::sin(0.031 * s + 1.0),
            1.5 * std::sin(0.008 * s + 0.5) + 0.5 * std::sin(0.027 * s), -kSpacing * s};
}

double radius(double s) { return 1.7 + 0.25 * std::sin(0.017 * s + 0.3); }

Vec3 tangent(double s) { return (centre(s + 1.0) - centre(s - 1.0)).normalized(); }

double cameraRing(double t) { return 1.0 + kRingsPerSecond * t; }

// Drifts of the flying object towards the wall, peaking on bar lines.
// Sideways only, within 30 degrees of level: the view is wide enough to
// hold the wall left and right where the object touches it, while above
// and below the wall runs out of the frame, and so would the object.
struct Drift {
    double peak;  // scene time
    double angle; // degrees around the tunnel axis
};

std::vector<Drift> drifts()
{
    const Section& s = TempoMap::named("tunnel");
    std::vector<Drift> out;
    const double angles[] = {30, 150, 210, 330, 0, 180, 0};
    int k = 0;
    for (int bar = 3; bar <= 15; bar += 2)
        out.push_back({sceneTime(parts::kTunnel, s.bar(bar)), angles[k++]});
    return out;
}

Vec3 flyingOffset(double t, double s)
{
    Vec3 off;
    for (const Drift& d : drifts()) {
        double x = (t - d.peak) / 0.8;
        if (std::fabs(x) >= 1.0)
            continue;
        double bump = 0.5 + 0.5 * std::cos(x * kPi);
        double depth = (radius(s) - kDriftGap) * bump;
        off = off + Vec3{std::cos(rad(d.angle)), std::sin(rad(d.angle)), 0} * depth;
    }
    return off;
}

Vec3 flyingPosition(double t)
{
    double s = cameraRing(t) + kFlyAhead;
    return centre(s) + flyingOffset(t, s);
}

std::vector<double> xyz(const Vec3& v) { return {v.x, v.y, v.z}; }

// The butterflies keep just ahead of the camera, weaving a little, out to
// the sides of the flying object beyond them.
Vec3 escort(int k, double t)
{
    double side = k == 1 ? -0.75 : 0.75;
    return centre(cameraRing(t) + 4) + Vec3{side + 0.1 * std::sin(t * 1.3 + k), 0.4 + 0.08 * std::sin(t * 2.1 + k), 0};
}

void buildVent(Mesh& m)
{
    m.colorComponents = 3;
    // The hole dark grey, not black: tinted by a dim ring far down the
    // tunnel, black would read as a hole in the picture.
    Color frame = rgb(0.55, 0.57, 0.6), slat = rgb(0.35, 0.37, 0.42), hole = rgb(0.16, 0.16, 0.18);
    m.addBox({0, 0, -0.02}, {0.9, 0.9, 0.04}, hole);
    m.addBox({0, 0.42, 0}, {0.9, 0.06, 0.08}, frame);
    m.addBox({0, -0.42, 0}, {0.9, 0.06, 0.08}, frame);
    m.addBox({0.42, 0, 0}, {0.06, 0.9, 0.08}, frame);
    m.addBox({-0.42, 0, 0}, {0.06, 0.9, 0.08}, frame);
    for (int i = 0; i < 6; ++i) {
        int from = m.vertexCount();
        m.addBox({0, 0, 0}, {0.8, 0.035, 0.1}, slat);
        m.transform(from, Mat3::rotX(35), {0, -0.33 + i * 0.13, 0.01});
    }
    m.bakeLight({0.2, 0.5, 1.0}, 0.5);
}

void buildBolt(Mesh& m, int k)
{
    m.colorComponents = 3;
    Rng rng = Rng::forName(m.fileName());
    std::vector<Vec2> pts{{0, 0}};
    for (int i = 1; i <= 7; ++i)
        pts.push_back({pts.back().x + rng.range(-0.07, 0.07), pts.back().y - 0.09});
    m.addStroke(pts, 0.035, 0, rgb(0.6, 0.75, 1.0));
    // A fork.
    std::vector<Vec2> fork{pts[3]};
    for (int i = 0; i < 3; ++i)
        fork.push_back({fork.back().x + (k % 2 ? 0.06 : -0.06), fork.back().y - 0.07});
    m.addStroke(fork, 0.022, 0, rgb(0.5, 0.6, 1.0));
    m.withNormals = false;
}

// The light at the tunnel's end: a warm white core fading out to the
// walls' mean colour at the rim, so the tube runs into a glow and not into
// nothing.
void buildEndLight(Mesh& m)
{
    m.colorComponents = 3;
    m.withNormals = false;
    const struct {
        double radius;
        Color colour;
    } rings[] = {{0.3, rgb(0.96, 0.9, 0.78)},
                 {0.8, rgb(0.78, 0.7, 0.62)},
                 {1.4, rgb(0.5, 0.46, 0.46)},
                 {kEndLightRadius, rgb(0.4, 0.38, 0.4)}};
    const int n = 32;
    const int centre = m.vertex({0, 0, 0}, {0, 0, 1}, {}, rgb(1.0, 0.96, 0.88));
    for (const auto& r : rings)
        for (int i = 0; i < n; ++i) {
            const double a = 2 * kPi * i / n;
            m.vertex({r.radius * std::cos(a), r.radius * std::sin(a), 0}, {0, 0, 1}, {}, r.colour);
        }
    for (int i = 0; i < n; ++i)
        m.triangle(centre, centre + 1 + i, centre + 1 + (i + 1) % n);
    for (int k = 1; k < 4; ++k) {
        const int inner = centre + 1 + (k - 1) * n, outer = centre + 1 + k * n;
        for (int i = 0; i < n; ++i)
            m.quad(inner + i, outer + i, outer + (i + 1) % n, inner + (i + 1) % n);
    }
}

void writeTunnel(const Context&, FileSet& out)
{
    Scene s("tunnel");
    Vec3 eye = centre(cameraRing(0));
    s.camera("camera_1", eye, aimAlong(tangent(cameraRing(0))), 60, 0.05, 45);
    s.object("tunnel_object").prop("blending", "none");
    buildEndLight(s.mesh("tunnel_end_light"));
    s.object("tunnel_end", "tunnel_end_light")
        .at(centre(cameraRing(0) + kEndLightRings))
        .prop("blending", "none")
        .prop("look_at", "camera")
        .prop("face_visibility", "front_back");

    // Meshes.
    Mesh& big = s.mesh("tunnel_ball");
    big.withUVs = true;
    big.withNormals = true;
    big.textures = {"ball"};
    big.addSphere({0, 0, 0}, {0.18, 0.18, 0.18}, 16, 10, {1, 1, 1, 1});
    Mesh& small = s.mesh("tunnel_ball_small");
    small.withUVs = true;
    small.textures = {"ball"};
    small.addSphere({0, 0, 0}, {0.05, 0.05, 0.05}, 8, 6, {1, 1, 1, 1});
    buildVent(s.mesh("tunnel_vent"));
    for (int k = 1; k <= 3; ++k)
        buildBolt(s.mesh("tunnel_bolt_" + std::to_string(k)), k);
    Mesh& glow = s.mesh("tunnel_glow");
    glow.withUVs = true;
    glow.textures = {"glow"};
    glow.addQuad({-0.6, -0.6, 0}, {0.6, -0.6, 0}, {0.6, 0.6, 0}, {-0.6, 0.6, 0}, {1, 1, 1, 1});

    // Vents on the wall at decreasing depth, facing the centre.
    const double ventZ[4] = {-25, -55, -85, -115};
    const double ventAngle[4] = {200, 340, 160, 20};
    for (int k = 0; k < 4; ++k) {
        double ring = -ventZ[k] / kSpacing;
        Vec3 dir{std::cos(rad(ventAngle[k])), std::sin(rad(ventAngle[k])), 0};
        Vec3 p = centre(ring) + dir * (radius(ring) - 0.12);
        p.z = ventZ[k];
        s.object("ventilation_" + std::to_string(k + 1), "tunnel_vent").at(p).turned(aimAlong(dir));
    }

    Vec3 fly0 = flyingPosition(0);
    s.object("flying_object_1").at(fly0);
    s.object("ball", "tunnel_ball").at({0, 0, 0});
    // 80 balls spread evenly over a shell round the big ball.
    for (int i = 1; i <= 20; ++i)
        for (int k = 1; k <= 4; ++k) {
            int n = (i - 1) * 4 + (k - 1);
            double y = 1.0 - 2.0 * (n + 0.5) / 80.0;
            double r = std::sqrt(1.0 - y * y);
            double a = n * 2.399963229728653; // golden angle
            Vec3 p{r * std::cos(a) * 0.5, y * 0.5, r * std::sin(a) * 0.5};
            s.object("ball_" + std::to_string(i) + "_" + std::to_string(k), "tunnel_ball_small").at(p);
        }
    // Tilted to fly into the tunnel, their backs to the camera.
    s.object("butterfly_1").at(escort(1, 0)).turned({-70, 0, 0});
    s.object("butterfly_2").at(escort(2, 0)).turned({-70, 0, 0});
    for (int k = 1; k <= 3; ++k)
        s.object("lightning_" + std::to_string(k), "tunnel_bolt_" + std::to_string(k))
            .at({-0.3 + 0.3 * (k - 1), 0.45, 0.05 * k})
            .prop("blending", "additive")
            .prop("face_visibility", "front_back");
    for (int k = 1; k <= 2; ++k)
        s.object("spike_ball_billboard_" + std::to_string(k), "tunnel_glow")
            .at(fly0 + Vec3{k == 1 ? -0.2 : 0.2, 0, 0})
            .prop("blending", "additive")
            .prop("look_at", "camera")
            .prop("face_visibility", "front_back");
    // The rings: no gaps, constant spacing.
    for (int i = 0; i < kRings; ++i) {
        double r = radius(i);
        s.object("circle." + std::to_string(i)).at(centre(i)).scaled({r, r, r});
    }

    s.timeLine(kDuration);
    s.action("position_xyz", "camera_path", {"camera_1"},
             sampled(0, kDuration, [](double t) { return xyz(centre(cameraRing(t))); }));
    s.action("rotation_xyz", "camera_turn", {"camera_1"},
             sampled(0, kDuration, [](double t) { return xyz(aimAlong(tangent(cameraRing(t)))); }));
    s.action("position_xyz", "end_light_path", {"tunnel_end"},
             sampled(0, kDuration, [](double t) { return xyz(centre(cameraRing(t) + kEndLightRings)); }, 0.2));
    s.action("position_xyz", "flying_path", {"flying_object_1"},
             sampled(0, kDuration, [](double t) { return xyz(flyingPosition(t)); }, 0.2));
    s.action("rotation_xyz", "swarm_spin", {"ball"},
             sampled(0, kDuration, [](double t) { return std::vector<double>{25 * t, 70 * t, 40 * t}; }));
    for (int k = 1; k <= 2; ++k) {
        double side = k == 1 ? -0.2 : 0.2;
        s.action("position_xyz", "glow_path_" + std::to_string(k), {"spike_ball_billboard_" + std::to_string(k)},
                 sampled(0, kDuration, [side](double t) { return xyz(flyingPosition(t) + Vec3{side, 0, 0}); }, 0.2));
    }
    for (int k = 1; k <= 2; ++k)
        s.action("position_xyz", "escort_" + std::to_string(k), {"butterfly_" + std::to_string(k)},
                 sampled(0, kDuration, [k](double t) { return xyz(escort(k, t)); }));
    s.intProperty("num_circuit_vertices", 24);
    s.write(out);
}

} // namespace

void addTunnelSceneJob(std::vector<Job>& jobs)
{
    jobs.push_back({"scenes", "tunnel", writeTunnel});
}

} // namespace datagen
