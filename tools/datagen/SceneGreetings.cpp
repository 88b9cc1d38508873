// Scene 13: a small room with a mirror wall; a framed picture (the torn
// greeting cards) and its reflection, four butterflies, a quick zoom in.
#include <cmath>

#include "Paint.h"
#include "Scenes.h"

namespace datagen {

namespace {

std::vector<double> xyz(const Vec3& v) { return {v.x, v.y, v.z}; }

const Vec3 kPicture{-1.55, 1.5, 1.7};
const double kGlassW = 3.0, kGlassH = 2.0, kGlassY = 1.6;

// 17 rows of 4: u -0.1, 0, 1, 1.1 (the outer columns show the clamped
// border), v = row / 16.
void buildPicture(Mesh& m)
{
    m.withUVs = true;
    m.textures = {"greet_1"};
    const double xs[4] = {-0.78, -0.7, 0.7, 0.78};
    const double us[4] = {-0.1, 0, 1, 1.1};
    for (int r = 0; r <= 16; ++r)
        for (int c = 0; c < 4; ++c)
            m.vertex({xs[c], -0.7 + 1.4 * r / 16.0, 0}, {0, 0, 1}, {us[c], r / 16.0});
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 3; ++c) {
            int a = r * 4 + c;
            m.quad(a, a + 1, a + 5, a + 4);
        }
}

void buildFrame(Mesh& m)
{
    m.colorComponents = 3;
    Color wood = rgb(0.45, 0.28, 0.12);
    m.addBox({0, 0.8, -0.03}, {1.76, 0.1, 0.08}, wood);
    m.addBox({0, -0.8, -0.03}, {1.76, 0.1, 0.08}, wood);
    m.addBox({0.83, 0, -0.03}, {0.1, 1.5, 0.08}, wood);
    m.addBox({-0.83, 0, -0.03}, {0.1, 1.5, 0.08}, wood);
    m.addBox({0, 0, -0.06}, {1.6, 1.5, 0.02}, rgb(0.05, 0.05, 0.05));
    // An easel behind the board, from above the frame to the floor, and a
    // ledge under the frame: nothing of it crosses the picture.
    const double floorY = -kPicture.y;
    for (int side = -1; side <= 1; side += 2) {
        int from = m.vertexCount();
        m.addCylinder(0, 1.05 - floorY, 0.025, 0.025, 6, wood);
        m.transform(from, Mat3::rotZ(side * 8.0) * Mat3::rotX(180), {side * 0.5, 1.05, -0.12});
    }
    int back = m.vertexCount();
    m.addCylinder(0, 1.1 - floorY, 0.025, 0.025, 6, wood);
    m.transform(back, Mat3::rotX(200), {0, 1.0, -0.14});
    m.addBox({0, -0.9, 0.0}, {1.9, 0.05, 0.16}, wood);
    m.bakeLight({0.4, 0.8, 1.0}, 0.45);
}

// Right of the mirror, between it and the frame's right edge at the
// resting camera: the graffiti high on the wall, a small cabinet with a lamp
// below it, both whole in view.
const Vec3 kGraffiti{2.08, 2.2, 0.01};
const Vec3 kCabinet{2.1, 0.35, 0.35}, kCabinetSize{0.7, 0.7, 0.5};

void buildRoom(Mesh& m)
{
    m.colorComponents = 3;
    const double w = 4.2, h = 3.2, d = 9.0;
    m.addQuad({-w, 0, d}, {w, 0, d}, {w, 0, 0}, {-w, 0, 0}, rgb(0.35, 0.22, 0.14)); // floor, seen from above
    m.addQuad({-w, h, 0}, {w, h, 0}, {w, h, d}, {-w, h, d}, rgb(0.75, 0.72, 0.68));   // ceiling, seen from below
    m.addQuad({-w, 0, d}, {-w, 0, 0}, {-w, h, 0}, {-w, h, d}, rgb(0.55, 0.62, 0.58));   // left wall
    m.addQuad({w, 0, 0}, {w, 0, d}, {w, h, d}, {w, h, 0}, rgb(0.55, 0.62, 0.58));       // right wall
    // Behind the camera: only the mirror shows it, at the far end of the
    // reflected room.
    m.addQuad({w, 0, d}, {-w, 0, d}, {-w, h, d}, {w, h, d}, rgb(0.62, 0.58, 0.52));
    // Skirting and a rug.
    m.addBox({-w + 0.02, 0.08, d / 2}, {0.04, 0.16, d}, rgb(0.9, 0.9, 0.85));
    m.addBox({w - 0.02, 0.08, d / 2}, {0.04, 0.16, d}, rgb(0.9, 0.9, 0.85));
    m.addBox({0.3, 0.005, 3.0}, {3.0, 0.01, 2.2}, rgb(0.6, 0.15, 0.15));
    // A cabinet with a lamp, and a potted plant left of the view.
    m.addBox(kCabinet, kCabinetSize, rgb(0.4, 0.25, 0.12));
    const double top = kCabinet.y + kCabinetSize.y / 2;
    int from = m.vertexCount();
    m.addCylinder(0, 0.5, 0.03, 0.03, 8, rgb(0.2, 0.2, 0.2));
    m.addCylinder(0.38, 0.66, 0.22, 0.12, 14, rgb(1.0, 0.9, 0.6));
    m.transform(from, Mat3(), {kCabinet.x, top, kCabinet.z});
    from = m.vertexCount();
    m.addCylinder(0, 0.45, 0.22, 0.28, 10, rgb(0.7, 0.35, 0.2));
    m.transform(from, Mat3(), {-3.3, 0, 2.2});
    m.addSphere({-3.3, 0.85, 2.2}, {0.45, 0.45, 0.45}, 10, 8, rgb(0.2, 0.55, 0.2));
    m.bakeLight({0.2, 1.0, 0.7}, 0.5);
}

void buildWall(Mesh& m)
{
    m.colorComponents = 3;
    const double w = 4.2, h = 3.2, gx = kGlassW / 2, y0 = kGlassY - kGlassH / 2, y1 = kGlassY + kGlassH / 2;
    Color wall = rgb(0.62, 0.58, 0.52);
    m.addQuad({-w, 0, 0}, {w, 0, 0}, {w, y0, 0}, {-w, y0, 0}, wall);
    m.addQuad({-w, y1, 0}, {w, y1, 0}, {w, h, 0}, {-w, h, 0}, wall);
    m.addQuad({-w, y0, 0}, {-gx, y0, 0}, {-gx, y1, 0}, {-w, y1, 0}, wall);
    m.addQuad({gx, y0, 0}, {w, y0, 0}, {w, y1, 0}, {gx, y1, 0}, wall);
    // The mirror's frame.
    Color frame = rgb(0.8, 0.7, 0.4);
    m.addBox({0, y1 + 0.04, 0.02}, {kGlassW + 0.16, 0.08, 0.04}, frame);
    m.addBox({0, y0 - 0.04, 0.02}, {kGlassW + 0.16, 0.08, 0.04}, frame);
    m.addBox({gx + 0.04, kGlassY, 0.02}, {0.08, kGlassH, 0.04}, frame);
    m.addBox({-gx - 0.04, kGlassY, 0.02}, {0.08, kGlassH, 0.04}, frame);
    m.bakeLight({0.2, 0.8, 1.0}, 0.55);
}

void buildGlass(Mesh& m)
{
    m.hasMaterial = true;
    m.material = {0.75, 0.85, 0.95, 0.3};
    const double gx = kGlassW / 2, y0 = kGlassY - kGlassH / 2, y1 = kGlassY + kGlassH / 2;
    m.addQuad({-gx, y0, 0}, {gx, y0, 0}, {gx, y1, 0}, {-gx, y1, 0}, {1, 1, 1, 1});
}

void buildDecal(Mesh& m, const char* texture, double size)
{
    m.withUVs = true;
    m.textures = {texture};
    m.addQuad({-size, -size, 0}, {size, -size, 0}, {size, size, 0}, {-size, size, 0}, {1, 1, 1, 1});
}

// Round the picture, a little behind its board: a wing that swings
// towards the room still stays behind the picture, which hides it. The
// picture stands near the frame's left edge: the loop's left end keeps a
// hovering butterfly in the frame, though the part updates its objects
// twice a frame and so adds the hover twice.
Vec3 butterflyPath(int k, double t)
{
    double a = t * (0.55 + 0.07 * k) + k * kPi / 2;
    return kPicture + Vec3{0.05 + 1.3 * std::cos(a), 1.25 * std::sin(a) + 0.05 * std::sin(a * 3.1),
                           -0.8 + 0.12 * std::sin(a * 0.7)};
}

void writeGreetings(const Context&, FileSet& out)
{
    Scene s("greetings");
    const Section& sec = TempoMap::named("greetings");
    auto at = [&](double bar) { return sceneTime(parts::kGreetings, sec.bar(bar)); };
    double end = sceneLength(sec.end - sec.start);
    Vec3 eye{1.5, 1.7, 8.5};
    s.camera("camera_1", eye, aimAt(eye, {-0.4, 1.5, 0}), 24, 0.1, 40);

    buildRoom(s.mesh("gr_room"));
    buildWall(s.mesh("gr_wall"));
    buildFrame(s.mesh("gr_frame"));
    buildPicture(s.mesh("gr_picture"));
    buildGlass(s.mesh("gr_glass"));
    buildDecal(s.mesh("gr_graffiti"), "graffiti", 0.5);
    buildDecal(s.mesh("gr_doodle"), "doodle", 0.35);

    s.object("room", "gr_room");
    s.object("picture_frame", "gr_frame").at(kPicture);
    s.object("mirror_wall", "gr_wall");
    s.object("image", "gr_picture").at(kPicture);
    // The picture's face towards the mirror, just behind the board: only
    // the mirrored pass shows it, reversed as a mirror shows a picture.
    s.object("image_ref", "gr_picture").at(kPicture + Vec3{0, 0, -0.09}).turned({0, 180, 0});
    for (int k = 1; k <= 4; ++k)
        s.object("butterfly_" + std::to_string(k)).at(butterflyPath(k, 0)).scaled({0.7, 0.7, 0.7});
    // Blended last: the decals, then the glass.
    s.object("graffiti_1", "gr_graffiti").at(kGraffiti);
    // Its clear texels must not write depth, or the glass drawn next skips them.
    s.object("drawing_on_mirror", "gr_doodle").at({0.9, 2.1, 0.01}).flag("depth_mask", false);
    s.object("mirror", "gr_glass").prop("blending", "alpha");

    s.timeLine(end);
    for (int k = 1; k <= 4; ++k)
        s.action("position_xyz", "butterfly_" + std::to_string(k) + "_hover", {"butterfly_" + std::to_string(k)},
                 sampled(0, end, [k](double t) { return xyz(butterflyPath(k, t)); }));
    // Seven greetings from bar 2, one a bar: s + i T / 7 on bar lines.
    double start = at(2);
    std::vector<std::pair<double, std::vector<double>>> keys;
    for (int i = 0; i <= 7; ++i)
        keys.push_back({at(2 + i) - start, {static_cast<double>(i)}});
    s.action("property_int32", "greetz_time", {"greetings"}, steps(FrameAnim::Int32, keys), start);
    s.write(out);
}

} // namespace

void addGreetingsSceneJob(std::vector<Job>& jobs)
{
    jobs.push_back({"scenes", "greetings", writeGreetings});
}

} // namespace datagen
