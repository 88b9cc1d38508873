// Scene 9: an old cartoon on paper. Sketched objects with boiling black
// outlines, a hand drawing with a pencil, five butterflies: the lead flies
// from the start, the other four wake up on a bar line.
#include <cmath>

#include "Butterfly.h"
#include "Paint.h"
#include "Scenes.h"

namespace datagen {

void buildPaper(Mesh& m)
{
    m.withUVs = true;
    m.textures = {"paper"};
    m.addQuad({-10, -6, 0}, {10, -6, 0}, {10, 6, 0}, {-10, 6, 0}, {1, 1, 1, 1},
              {Vec2{0, 0}, Vec2{4, 0}, Vec2{4, 2.4}, Vec2{0, 2.4}});
}

namespace {

constexpr double kTitleScale = 3.0;

std::vector<double> xyz(const Vec3& v) { return {v.x, v.y, v.z}; }

void scaleMesh(Mesh& m, double k)
{
    m.transform(0, Mat3::scale(k, k, k), Mat3(), {});
}

// A flat wing's normals lean outwards at its rim, so the outline hull the
// part grows along them shows round the silhouette.
void rimNormals(Mesh& m)
{
    for (int i = 0; i < m.vertexCount(); ++i) {
        Vec3 p = m.pos[i];
        double r = std::hypot(p.x, p.y);
        if (r > 1e-6)
            m.nrm[i] = Vec3{p.x / r, p.y / r, m.nrm[i].z > 0 ? 0.5 : -0.5}.normalized();
    }
}

void outlined(Mesh& m, const Color& c, double outline)
{
    m.hasMaterial = true;
    m.material = c;
    m.numberProperties.emplace_back("outline_size", outline);
}

void buildSun(Mesh& m)
{
    m.addSphere({0, 0, 0}, {1.1, 1.1, 0.35}, 20, 12, {1, 1, 1, 1});
    for (int i = 0; i < 10; ++i) {
        int from = m.vertexCount();
        m.addSphere({0, 1.55, 0}, {0.12, 0.32, 0.08}, 8, 6, {1, 1, 1, 1});
        m.transform(from, Mat3::rotZ(36.0 * i), {});
    }
    outlined(m, rgb(1.0, 0.82, 0.2), 0.035);
}

void buildFlower(Mesh& m)
{
    m.addCylinder(-2.2, 0, 0.07, 0.07, 8, {1, 1, 1, 1});
    for (int i = 0; i < 6; ++i) {
        int from = m.vertexCount();
        m.addSphere({0, 0.42, 0}, {0.2, 0.36, 0.1}, 10, 6, {1, 1, 1, 1});
        m.transform(from, Mat3::rotZ(60.0 * i), {});
    }
    m.addSphere({0, 0, 0.05}, {0.22, 0.22, 0.12}, 10, 6, {1, 1, 1, 1});
    outlined(m, rgb(0.95, 0.45, 0.6), 0.03);
}

std::vector<Vec2> cloudOutline()
{
    std::vector<Vec2> pts{{0, 0}};
    for (int i = 0; i <= 60; ++i) {
        double a = 2 * kPi * i / 60;
        double r = 1.0 + 0.22 * std::fabs(std::sin(a * 3.5));
        pts.push_back({1.6 * r * std::cos(a), 0.8 * r * std::sin(a)});
    }
    return pts;
}

void buildCloud(Mesh& fill, Mesh& strokes)
{
    fill.addFan(cloudOutline(), 0, {1, 1, 1, 1});
    fill.hasMaterial = true;
    fill.material = rgb(0.93, 0.95, 1.0);
    fill.textProperties.emplace_back("use_outline_object", "cloud_outline");
    std::vector<Vec2> ring = cloudOutline();
    ring.erase(ring.begin());
    strokes.addStroke(ring, 0.07, 0.01, {1, 1, 1, 1});
    // A few hatch lines inside.
    strokes.addStroke({{-0.8, -0.2}, {-0.3, 0.3}}, 0.04, 0.01, {1, 1, 1, 1});
    strokes.addStroke({{0.2, -0.3}, {0.7, 0.2}}, 0.04, 0.01, {1, 1, 1, 1});
    strokes.hasMaterial = true;
    strokes.material = rgb(0.02, 0.02, 0.02);
}

// Points of an ellipse round c, radii rx and ry, turned by a degrees; the
// centre first, for a fan.
std::vector<Vec2> blob(const Vec2& c, double rx, double ry, double a, int n = 28)
{
    const double ca = std::cos(a * kPi / 180), sa = std::sin(a * kPi / 180);
    std::vector<Vec2> pts{c};
    for (int i = 0; i <= n; ++i) {
        double t = 2 * kPi * i / n, x = rx * std::cos(t), y = ry * std::sin(t);
        pts.push_back({c.x + x * ca - y * sa, c.y + x * sa + y * ca});
    }
    return pts;
}

// The same outline grown by d along its rays from the first point.
std::vector<Vec2> grown(std::vector<Vec2> pts, double d)
{
    const Vec2 c = pts[0];
    for (size_t i = 1; i < pts.size(); ++i) {
        Vec2 r{pts[i].x - c.x, pts[i].y - c.y};
        double len = std::hypot(r.x, r.y);
        if (len > 1e-9)
            pts[i] = {pts[i].x + r.x / len * d, pts[i].y + r.y / len * d};
    }
    return pts;
}

// A flat cartoon shape with a black rim, drawn in order: the hand is drawn
// without the depth test, so later shapes cover earlier ones.
void inked(Mesh& m, const std::vector<Vec2>& pts, const Color& fill)
{
    m.addFan(grown(pts, 0.055), 0, rgb(0.04, 0.03, 0.03));
    m.addFan(pts, 0, fill);
}

// A white cartoon glove gripping a pencil whose tip, at the origin, touches
// the paper; drawn flat towards the camera like the rest of the page.
void buildHand(Mesh& m)
{
    m.colorComponents = 3;
    const Color glove = rgb(0.98, 0.98, 0.96), shade = rgb(0.8, 0.8, 0.82), ink = rgb(0.04, 0.03, 0.03);
    // The pencil leans up and to the right from its tip.
    const double a = 58.0, ca = std::cos(a * kPi / 180), sa = std::sin(a * kPi / 180);
    auto along = [&](double s, double side) { return Vec2{s * ca + side * sa, s * sa - side * ca}; };
    const double half = 0.13;
    auto band = [&](double s0, double s1, double w0, double w1) {
        return std::vector<Vec2>{along((s0 + s1) / 2, 0), along(s0, -w0), along(s0, w0), along(s1, w1), along(s1, -w1),
                                 along(s0, -w0)};
    };
    m.addFan(band(-0.05, 3.0, 0.05, half + 0.05), 0, ink);
    m.addFan(band(0.04, 0.42, 0.03, half), 0, rgb(0.93, 0.78, 0.58));        // sharpened wood
    m.addFan(band(0.0, 0.14, 0.01, 0.05), 0, rgb(0.12, 0.12, 0.14));          // graphite
    m.addFan(band(0.42, 2.55, half, half), 0, rgb(0.99, 0.78, 0.12));         // the painted body
    m.addStroke({along(0.45, 0.02), along(2.5, 0.02)}, 0.03, 0, rgb(0.85, 0.6, 0.05));
    m.addFan(band(2.55, 2.72, half + 0.01, half + 0.01), 0, rgb(0.72, 0.72, 0.76)); // ferrule
    m.addFan(band(2.72, 2.95, half, half - 0.02), 0, rgb(0.95, 0.5, 0.58));        // eraser
    // The fist round the pencil, right of it, and the cuff above.
    inked(m, blob(along(1.55, 0.5), 0.62, 0.5, a - 90), glove);
    for (int k = 0; k < 3; ++k)  // the fingers curled round under the pencil
        inked(m, blob(along(1.2 + 0.3 * k, 0.3), 0.2, 0.15, a - 20), glove);
    inked(m, blob(along(2.1, 1.1), 0.42, 0.5, a - 90), rgb(0.93, 0.93, 0.9));   // cuff
    m.addStroke({along(1.75, 0.78), along(2.25, 1.45)}, 0.05, 0, shade);
    // The thumb over the pencil, in front of it.
    inked(m, blob(along(1.15, 0.05), 0.42, 0.17, a + 15), glove);
    // The index finger along the pencil's top, pressing it down.
    inked(m, blob(along(1.0, -0.16), 0.5, 0.15, a), glove);
    m.addStroke({along(0.62, -0.2), along(0.72, -0.05)}, 0.04, 0, ink); // its nail
    m.transform(0, Mat3::scale(1.15, 1.15, 1.15), {});
}

// The hand scribbles below the cloud, in the open right of the page,
// through the whole scene.
Vec3 handPath(double t)
{
    double wobble = std::sin(t * 9.0) * 0.25;
    return {2.4 + 0.7 * std::sin(t * 0.7) + wobble, -2.2 + 0.35 * std::sin(t * 1.3) + 0.15 * std::cos(t * 11.0), 1.2};
}

Vec3 butterflyPath(int k, double t, double wake)
{
    if (k == 1) // the lead loops over the page from the start
        return {4.5 * std::sin(t * 0.45), 1.5 * std::sin(t * 0.9) - 0.5, 1.5 + 0.2 * std::sin(t * 0.6)};
    // The others sit by the flower and the sun, on the left of the page,
    // until they wake up, then circle the page round the lead's loop a
    // quarter turn apart, so no two ever meet.
    Vec3 rest = k == 2 ? Vec3{-5.7, -1.0, 0.8} : k == 3 ? Vec3{-3.9, -2.1, 0.8}
              : k == 4 ? Vec3{-2.2, 3.3, 0.8} : Vec3{-7.0, 3.3, 0.8};
    double since = std::max(0.0, t - wake);
    double k1 = 1.0 - std::exp(-since * 0.6);
    double a = 4.9 - 0.4 * since + (k - 2) * kPi / 2;
    Vec3 roam{6.6 * std::cos(a), -0.5 + 3.3 * std::sin(a), 1.3};
    return lerp(rest, roam, k1);
}

void writeTitle1(const Context&, FileSet& out)
{
    Scene s("title_1");
    s.camera("camera_1", {0, 0, 12}, {0, 0, 0}, 45, 0.5, 40);
    const Section& a = TempoMap::named("title_a");
    double end = sceneTime(0, a.end);
    double wake = sceneTime(0, a.bar(4));

    buildPaper(s.mesh("t1_paper"));
    Mesh& trunk = s.mesh("t1_butterfly_trunk");
    trunk = butterflyBody("t1_butterfly_trunk", false);
    scaleMesh(trunk, kTitleScale);
    outlined(trunk, rgb(0.3, 0.2, 0.15), 0.03);
    Mesh& left = s.mesh("t1_butterfly_wing_left");
    left = butterflyWing("t1_butterfly_wing_left", true, false);
    scaleMesh(left, kTitleScale);
    rimNormals(left);
    outlined(left, rgb(1.0, 0.6, 0.15), 0.03);
    Mesh& right = s.mesh("t1_butterfly_wing_right");
    right = butterflyWing("t1_butterfly_wing_right", false, false);
    scaleMesh(right, kTitleScale);
    rimNormals(right);
    outlined(right, rgb(1.0, 0.6, 0.15), 0.03);
    buildSun(s.mesh("t1_sun"));
    buildFlower(s.mesh("t1_flower"));
    buildCloud(s.mesh("t1_cloud"), s.mesh("t1_cloud_strokes"));
    buildHand(s.mesh("t1_hand"));

    s.object("paper", "t1_paper").prop("blending", "none").flag("depth_test", false).flag("depth_mask", false);
    // The sun above the flower on the left, its rays inside the frame; the
    // cloud balances it on the right, above the hand.
    s.object("sun", "t1_sun").at({-5.0, 2.5, 0.3});
    s.object("flower", "t1_flower").at({-4.8, -1.6, 0.3});
    s.object("cloud_outline", "t1_cloud_strokes").at({4.6, 2.7, 0.2});
    s.object("cloud", "t1_cloud").at({4.6, 2.7, 0.2});
    // The hand draws without the depth test over what came before it: the
    // butterflies, nearer the camera, come after it.
    s.object("hand_left", "t1_hand").at(handPath(0));
    s.object("butterfly_1_trunk", "t1_butterfly_trunk").at({-8, -5, 0.5});
    s.object("butterfly_1_wing_left", "t1_butterfly_wing_left").at({-8, -5, 0.5});
    s.object("butterfly_1_wing_right", "t1_butterfly_wing_right").at({-8, -5, 0.5});
    for (int k = 1; k <= 5; ++k) {
        Object& b = s.object("butterfly_" + std::to_string(k)).at(butterflyPath(k, 0, wake));
        if (k > 1)
            b.hidden();
    }

    s.timeLine(end);
    for (int k = 1; k <= 5; ++k)
        s.action("position_xyz", "butterfly_" + std::to_string(k) + "_flight", {"butterfly_" + std::to_string(k)},
                 sampled(0, end, [k, wake](double t) { return xyz(butterflyPath(k, t, wake)); }));
    s.action("hide", "wake_up", {"butterfly_2", "butterfly_3", "butterfly_4", "butterfly_5"},
             steps(FrameAnim::Uint8, {{0.0, {1}}, {wake, {0}}}));
    s.action("property_int32", "start_butterflies", {"title_1"},
             steps(FrameAnim::Int32, {{0.0, {0}}, {wake, {1}}, {sceneTime(0, a.bar(8)), {2}}}));
    s.action("position_xyz", "hand_drawing", {"hand_left"},
             sampled(0, end, [](double t) { return xyz(handPath(t)); }, 0.1));
    s.write(out);
}

} // namespace

void addTitle1SceneJob(std::vector<Job>& jobs)
{
    jobs.push_back({"scenes", "title_1", writeTitle1});
}

} // namespace datagen
