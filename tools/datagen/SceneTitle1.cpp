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

void buildHand(Mesh& m)
{
    m.colorComponents = 3;
    Color glove = rgb(0.97, 0.97, 0.95), pencil = rgb(0.95, 0.75, 0.15), tip = rgb(0.2, 0.15, 0.1);
    m.addSphere({0, 0.6, 0}, {0.45, 0.55, 0.22}, 14, 10, glove);
    for (int f = 0; f < 3; ++f) {
        int from = m.vertexCount();
        m.addCylinder(0, 0.55, 0.1, 0.09, 8, glove);
        m.transform(from, Mat3::rotZ(-25.0 + f * 15.0), {-0.25 + f * 0.2, 1.05, 0.05});
    }
    int thumb = m.vertexCount();
    m.addCylinder(0, 0.45, 0.1, 0.09, 8, glove);
    m.transform(thumb, Mat3::rotZ(60), {-0.35, 0.55, 0.1});
    // The cuff.
    m.addCylinder(-0.5, 0.15, 0.33, 0.38, 12, rgb(0.9, 0.9, 0.88));
    // A pencil held down to the paper: its tip at the origin.
    int p = m.vertexCount();
    m.addCylinder(0.25, 1.9, 0.07, 0.07, 6, pencil);
    m.addCylinder(0.0, 0.25, 0.0, 0.07, 6, tip, false);
    m.transform(p, Mat3::rotZ(30), {0, 0, 0.2});
    m.bakeLight({0.3, 0.6, 1.0}, 0.55);
}

// The hand scribbles near the cloud through the whole scene.
Vec3 handPath(double t)
{
    double wobble = std::sin(t * 9.0) * 0.25;
    return {3.2 + 0.8 * std::sin(t * 0.7) + wobble, 1.9 + 0.4 * std::sin(t * 1.3) + 0.15 * std::cos(t * 11.0), 1.2};
}

Vec3 butterflyPath(int k, double t, double wake)
{
    if (k == 1) // the lead loops over the page from the start
        return {4.5 * std::sin(t * 0.45), 1.5 * std::sin(t * 0.9) - 0.5, 1.5 + 0.2 * std::sin(t * 0.6)};
    // The others sit on the flower and the sun until they wake up.
    Vec3 rest = k == 2 ? Vec3{-5.0, -1.4, 0.8} : k == 3 ? Vec3{-4.4, -1.9, 0.8}
              : k == 4 ? Vec3{5.6, 3.0, 0.8} : Vec3{4.6, 3.6, 0.8};
    double since = std::max(0.0, t - wake);
    double k1 = 1.0 - std::exp(-since * 0.6);
    Vec3 roam{(k % 2 ? 1 : -1) * 3.5 * std::sin(since * 0.5 + k), 2.0 * std::sin(since * 0.8 + k * 0.7), 1.3};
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

    s.object("paper", "t1_paper").prop("blending", "none");
    s.object("sun", "t1_sun").at({5.2, 3.3, 0.3});
    s.object("flower", "t1_flower").at({-4.8, -1.6, 0.3});
    s.object("cloud_outline", "t1_cloud_strokes").at({1.5, 2.3, 0.2});
    s.object("cloud", "t1_cloud").at({1.5, 2.3, 0.2});
    s.object("butterfly_1_trunk", "t1_butterfly_trunk").at({-8, -5, 0.5});
    s.object("butterfly_1_wing_left", "t1_butterfly_wing_left").at({-8, -5, 0.5});
    s.object("butterfly_1_wing_right", "t1_butterfly_wing_right").at({-8, -5, 0.5});
    for (int k = 1; k <= 5; ++k) {
        Object& b = s.object("butterfly_" + std::to_string(k)).at(butterflyPath(k, 0, wake));
        if (k > 1)
            b.hidden();
    }
    s.object("hand_left", "t1_hand").at(handPath(0));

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
