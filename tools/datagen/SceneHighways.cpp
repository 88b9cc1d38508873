// Scene 28: a night drive. The road streams towards the camera (the part
// scrolls its v), cars keep pace with lane changes and overtakes, two rows of
// lights stream past, a skyline far away under a night sky, two butterflies
// ahead.
#include <cmath>
#include <iterator>

#include "Paint.h"
#include "Rng.h"
#include "Scenes.h"

namespace datagen {

namespace {

constexpr double kUnitsPerV = 32.75; // road units per texture v
constexpr double kLightSpacing = 6.0;
constexpr double kWheelRadius = 0.34;
// The true rate at road speed (about 5500 deg/s) is beyond what 60 fps can
// show of a spoke that repeats every half turn, so it strobes. 1500 deg/s
// steps 25 deg a frame at 60 fps and 50 at 30: both read as rolling forward.
constexpr double kWheelDegreesPerSecond = 1500.0;
constexpr double kButterfliesShownAt = 0.5;
const Vec3 kEye{0, 1.6, 30};

std::vector<double> xyz(const Vec3& v) { return {v.x, v.y, v.z}; }

void buildRoad(Mesh& m)
{
    m.colorComponents = 3;
    m.withUVs = true;
    m.textures = {"asphalt"};
    // Strips of 10 units so the far end can fade into the night.
    for (double z = 40; z > -100; z -= 10) {
        double z1 = z - 10;
        auto shade = [](double zz) {
            double k = 0.15 + 0.85 * std::clamp((zz + 100.0) / 120.0, 0.0, 1.0);
            return rgb(k * 0.95, k * 0.95, k);
        };
        int a = m.vertex({-6, 0, z}, {0, 1, 0}, {0, -z / kUnitsPerV}, shade(z));
        int b = m.vertex({6, 0, z}, {0, 1, 0}, {1, -z / kUnitsPerV}, shade(z));
        int c = m.vertex({6, 0, z1}, {0, 1, 0}, {1, -z1 / kUnitsPerV}, shade(z1));
        int d = m.vertex({-6, 0, z1}, {0, 1, 0}, {0, -z1 / kUnitsPerV}, shade(z1));
        m.quad(a, b, c, d);
    }
}

void buildGround(Mesh& m)
{
    m.colorComponents = 3;
    for (int side = -1; side <= 1; side += 2) {
        double x0 = side < 0 ? -60 : 6, x1 = side < 0 ? -6 : 60;
        int a = m.vertex({x0, -0.02, 40}, {0, 1, 0}, {}, rgb(0.05, 0.06, 0.05));
        int b = m.vertex({x1, -0.02, 40}, {0, 1, 0}, {}, rgb(0.05, 0.06, 0.05));
        int c = m.vertex({x1, -0.02, -140}, {0, 1, 0}, {}, rgb(0.0, 0.0, 0.0));
        int d = m.vertex({x0, -0.02, -140}, {0, 1, 0}, {}, rgb(0.0, 0.0, 0.0));
        m.quad(a, b, c, d);
    }
}

void buildCar(Mesh& m, const Color& paint)
{
    m.colorComponents = 3;
    // Front at -z: the cars drive away from the camera.
    m.addBox({0, 0.55, 0}, {1.8, 0.55, 4.4}, paint);
    m.addBox({0, 1.05, 0.35}, {1.5, 0.5, 2.1}, mix(paint, rgb(0.1, 0.1, 0.12), 0.3));
    m.addBox({0, 1.05, 0.35}, {1.52, 0.36, 1.9}, rgb(0.08, 0.1, 0.14)); // windows
    m.addBox({0, 0.45, 2.21}, {1.7, 0.18, 0.04}, rgb(0.15, 0.15, 0.15)); // bumper
    m.bakeLight({0.3, 1.0, 0.6}, 0.35);
}

void buildWheels(Mesh& m)
{
    m.colorComponents = 3;
    for (int side = -1; side <= 1; side += 2) {
        int from = m.vertexCount();
        m.addCylinder(-0.12, 0.12, kWheelRadius, kWheelRadius, 14, rgb(0.08, 0.08, 0.08));
        m.transform(from, Mat3::rotZ(-90), {side * 0.82, 0, 0});
        from = m.vertexCount();
        m.addBox({0, 0, 0}, {0.26, 0.08, kWheelRadius * 1.3}, rgb(0.7, 0.7, 0.72)); // a spoke to show the turn
        m.transform(from, Mat3(), {side * 0.82, 0, 0});
    }
    m.bakeLight({0.3, 1.0, 0.6}, 0.4);
}

void buildCarLights(Mesh& m)
{
    m.colorComponents = 3;
    m.withUVs = true;
    m.textures = {"glow"};
    auto glow = [&](double x, double y, double z, double r, const Color& c) {
        m.addQuad({x - r, y - r, z}, {x + r, y - r, z}, {x + r, y + r, z}, {x - r, y + r, z}, c);
    };
    for (int side = -1; side <= 1; side += 2) {
        glow(side * 0.7, 0.62, 2.25, 0.45, rgb(1.0, 0.15, 0.1));  // tail lights
        glow(side * 0.7, 0.62, -2.25, 0.6, rgb(0.9, 0.9, 0.75)); // head lights
    }
    // Beams on the road ahead.
    int a = m.vertex({-1.2, 0.03, -2.3}, {0, 1, 0}, {0.2, 0.5}, rgb(0.35, 0.35, 0.3));
    int b = m.vertex({1.2, 0.03, -2.3}, {0, 1, 0}, {0.8, 0.5}, rgb(0.35, 0.35, 0.3));
    int c = m.vertex({2.5, 0.03, -14}, {0, 1, 0}, {1.0, 0.9}, rgb(0, 0, 0));
    int d = m.vertex({-2.5, 0.03, -14}, {0, 1, 0}, {0.0, 0.9}, rgb(0, 0, 0));
    m.quad(a, b, c, d);
}

void buildShadow(Mesh& m)
{
    m.withUVs = true;
    m.textures = {"car_shadow"};
    m.addQuad({-1.2, 0, 2.6}, {1.2, 0, 2.6}, {1.2, 0, -2.6}, {-1.2, 0, -2.6}, {1, 1, 1, 1});
}

constexpr double kLampX = 7.5;
constexpr double kLampY = 2.8;

void buildFlareRow(Mesh& m, double x)
{
    m.withNormals = false;
    for (double z = 30; z >= -110; z -= kLightSpacing)
        m.vertex({x, kLampY, z});
}

// A post under every flare of both rows, so the glows stand on something.
void buildLampPosts(Mesh& m)
{
    m.colorComponents = 3;
    for (int side = -1; side <= 1; side += 2)
        for (double z = 30; z >= -110; z -= kLightSpacing) {
            m.addBox({side * kLampX, kLampY * 0.5, z}, {0.1, kLampY, 0.1}, rgb(0.2, 0.2, 0.22));
            m.addBox({side * kLampX, kLampY, z}, {0.34, 0.3, 0.14}, rgb(0.12, 0.12, 0.13));
        }
    m.bakeLight({0.3, 1.0, 0.6}, 0.35);
}

// The bulbs: small discs facing the camera's way, white at the centre and
// fading to nothing, drawn additively. The flares alone add at most a
// quarter of their colour: a haze round each bulb, no core.
void buildLampBulbs(Mesh& m)
{
    m.colorComponents = 3;
    m.withNormals = false;
    const int n = 12;
    const double core = 0.2, rim = 0.5;
    const Color hot = rgb(1.0, 0.96, 0.85), warm = rgb(1.0, 0.72, 0.35), none = rgb(0, 0, 0);
    for (int side = -1; side <= 1; side += 2)
        for (double z = 30; z >= -110; z -= kLightSpacing) {
            const Vec3 c{side * kLampX, kLampY, z + 0.08};
            int centre = m.vertex(c, {0, 0, 1}, {}, hot);
            int first = m.vertexCount();
            for (int i = 0; i < n; ++i) {
                double a = 2 * kPi * i / n;
                m.vertex(c + Vec3{core * std::cos(a), core * std::sin(a), 0}, {0, 0, 1}, {}, warm);
                m.vertex(c + Vec3{rim * std::cos(a), rim * std::sin(a), 0}, {0, 0, 1}, {}, none);
            }
            for (int i = 0; i < n; ++i) {
                int a0 = first + 2 * i, a1 = first + 2 * ((i + 1) % n);
                m.triangle(centre, a0, a1);
                m.quad(a0, a0 + 1, a1 + 1, a1);
            }
        }
}

// The board hangs over the right lane from two posts beside the road; the
// posts reach up behind it, so it stands on them and does not float.
void buildSign(Mesh& m)
{
    m.withUVs = true;
    m.colorComponents = 3;
    m.textures = {"road_board"};
    // A texel of the board's white frame: the posts take their colour from
    // the vertices.
    const Vec2 white{8.5 / 1024, 0.5};
    for (double x : {0.4, 2.8})
        m.addBox({x, 2.55, -0.04}, {0.16, 5.1, 0.16}, rgb(0.5, 0.5, 0.54));
    m.addBox({1.6, 4.575, -0.04}, {2.56, 0.1, 0.1}, rgb(0.5, 0.5, 0.54));
    m.bakeLight({0.3, 1.0, 0.6}, 0.4);
    for (Vec2& uv : m.uv)
        uv = white;
    int board = m.vertexCount();
    int boardTri = m.triangleCount();
    m.addQuad({-3, 4.2, 0.1}, {3, 4.2, 0.1}, {3, 4.95, 0.1}, {-3, 4.95, 0.1}, rgb(1, 1, 1));
    m.addBackSide(board, boardTri);
}

void buildBackdrop(Mesh& fill, Mesh& rim)
{
    // A 12 x 8 plane facing +z with a round hole, fanned from the hole's
    // edge out to the frame (with the frame's corners added). Black by its
    // texture: the part fades the object's grey from white, which would
    // replace vertex colours, but only tints a texture, so the cut from the
    // title's paper does not flash white.
    const Vec2 hole{-0.16, -0.1};
    const double r = 0.4, w = 6, h = 4;
    const int n = 64;
    auto boundary = [&](double a) {
        double dx = std::cos(a), dy = std::sin(a);
        double tx = dx > 0 ? (w - hole.x) / dx : dx < 0 ? (-w - hole.x) / dx : 1e9;
        double ty = dy > 0 ? (h - hole.y) / dy : dy < 0 ? (-h - hole.y) / dy : 1e9;
        double t = std::min(tx, ty);
        return Vec2{hole.x + dx * t, hole.y + dy * t};
    };
    fill.withNormals = true;
    fill.withUVs = true;
    fill.textures = {"backdrop"};
    for (int i = 0; i < n; ++i) {
        double a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        Vec2 c0{hole.x + r * std::cos(a0), hole.y + r * std::sin(a0)};
        Vec2 c1{hole.x + r * std::cos(a1), hole.y + r * std::sin(a1)};
        Vec2 b0 = boundary(a0), b1 = boundary(a1);
        int i0 = fill.vertex({c0.x, c0.y, 0}), i1 = fill.vertex({c1.x, c1.y, 0});
        int j0 = fill.vertex({b0.x, b0.y, 0}), j1 = fill.vertex({b1.x, b1.y, 0});
        fill.quad(i0, j0, j1, i1);
        // A frame corner between the two rays.
        for (double cx : {-w, w})
            for (double cy : {-h, h}) {
                double ac = std::atan2(cy - hole.y, cx - hole.x);
                if (ac < 0)
                    ac += 2 * kPi;
                if (ac > a0 && ac < a1) {
                    int k = fill.vertex({cx, cy, 0});
                    fill.triangle(j0, k, j1);
                }
            }
    }
    for (int i = 0; i < n; ++i) {
        double a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        int p = rim.vertex({hole.x + r * std::cos(a0), hole.y + r * std::sin(a0), 0.004});
        int q = rim.vertex({hole.x + (r + 0.05) * std::cos(a0), hole.y + (r + 0.05) * std::sin(a0), 0.004});
        int p1 = rim.vertex({hole.x + r * std::cos(a1), hole.y + r * std::sin(a1), 0.004});
        int q1 = rim.vertex({hole.x + (r + 0.05) * std::cos(a1), hole.y + (r + 0.05) * std::sin(a1), 0.004});
        rim.quad(p, q, q1, p1);
    }
    rim.hasMaterial = true;
    rim.material = rgb(0.9, 0.85, 0.6);
}

void buildSkyline(Mesh& m)
{
    m.withUVs = true;
    m.textures = {"skyline"};
    // Inside the camera's far plane (160 units from z = 30). The top edge
    // stops 16 texels short of the picture's top: the texture repeats, and
    // a filtered edge at v = 1 would mix in the bottom row's buildings as a
    // faint line across the sky. The rows left out are clear.
    const double top = 1.0 - 16.0 / 256.0, height = 42.0 * top;
    m.addQuad({-150, -2, -125}, {150, -2, -125}, {150, -2 + height, -125}, {-150, -2 + height, -125}, {1, 1, 1, 1},
              {Vec2{0, 0}, Vec2{3, 0}, Vec2{3, top}, Vec2{0, top}});
}

// The night sky behind everything: the glow of the city low over the
// horizon darkening upwards, with faint stars. It fills the whole view, so
// no pixel is left undrawn; the skyline is blended over it.
constexpr double kSkyZ = -100;

Color skyAt(double y)
{
    // By elevation seen from the camera's height.
    const double e = deg(std::atan2(y - kEye.y, kEye.z - kSkyZ));
    const struct {
        double elevation;
        Color colour;
    } keys[] = {{0, rgb(0.12, 0.1, 0.17)},
                {4, rgb(0.085, 0.078, 0.15)},
                {10, rgb(0.045, 0.05, 0.11)},
                {20, rgb(0.018, 0.027, 0.072)},
                {32, rgb(0.008, 0.015, 0.047)}};
    if (e <= keys[0].elevation)
        return keys[0].colour;
    for (size_t i = 1; i < std::size(keys); ++i)
        if (e < keys[i].elevation)
            return mix(keys[i - 1].colour, keys[i].colour,
                       (e - keys[i - 1].elevation) / (keys[i].elevation - keys[i - 1].elevation));
    return keys[std::size(keys) - 1].colour;
}

void buildNightSky(Mesh& m)
{
    m.colorComponents = 3;
    m.withNormals = false;
    const double w = 320;
    const double rows[] = {-200, 1.6, 5, 10, 15, 21, 28, 36, 46, 58, 72, 90, 120, 160};
    for (size_t i = 0; i + 1 < std::size(rows); ++i) {
        const double y0 = rows[i], y1 = rows[i + 1];
        int a = m.vertex({-w, y0, kSkyZ}, {0, 0, 1}, {}, skyAt(y0));
        int b = m.vertex({w, y0, kSkyZ}, {0, 0, 1}, {}, skyAt(y0));
        int c = m.vertex({w, y1, kSkyZ}, {0, 0, 1}, {}, skyAt(y1));
        int d = m.vertex({-w, y1, kSkyZ}, {0, 0, 1}, {}, skyAt(y1));
        m.quad(a, b, c, d);
    }
    // Stars: small diamonds, bright at the centre, the sky's colour at the
    // tips; most faint, few in the glow near the horizon.
    Rng rng = Rng::forName(m.fileName());
    for (int i = 0; i < 160; ++i) {
        const double x = rng.range(-170, 170), y = 4 + 110 * std::pow(rng.unit(), 0.8);
        const double k = 0.16 + 0.26 * std::pow(rng.unit(), 2.5);
        const double r = 0.22 + 0.5 * k;
        const Color tip = skyAt(y);
        const Color star = mix(tip, rgb(k * 0.95, k * 0.97, k), std::min(1.0, (y - 4) / 8));
        const int c = m.vertex({x, y, kSkyZ + 0.1}, {0, 0, 1}, {}, star);
        const int first = m.vertexCount();
        for (int corner = 0; corner < 4; ++corner) {
            const double a = kPi / 2 * corner;
            m.vertex({x + r * std::cos(a), y + r * std::sin(a), kSkyZ + 0.1}, {0, 0, 1}, {}, tip);
        }
        for (int corner = 0; corner < 4; ++corner)
            m.triangle(c, first + corner, first + (corner + 1) % 4);
    }
}

struct Car {
    const char* mesh;
    double lane;  // x
    double z;
    double laneChangeAt; // scene time of a lane change, < 0 none
    double newLane;
    double drift; // units per second towards -z (overtaking)
};

const Car kCars[] = {
    {"hw_car_red", -4, 14, 6.2, 0, 0.0},     {"hw_car_white", 4, 6, -1, 0, 0.6},
    {"hw_car_blue", 0, -6, 11.3, -4, 0.3},   {"hw_car_white", -4, -20, -1, 0, -0.2},
    {"hw_car_yellow", 4, -34, 15.0, 0, 0.5}, {"hw_car_red", 0, -52, -1, 0, 0.2},
};

Vec3 carPosition(const Car& c, double t)
{
    double x = c.lane;
    if (c.laneChangeAt >= 0) {
        double k = std::clamp((t - c.laneChangeAt) / 2.0, 0.0, 1.0);
        x = c.lane + (c.newLane - c.lane) * (k * k * (3 - 2 * k));
    }
    double z = c.z - c.drift * t + 0.6 * std::sin(t * 0.7 + c.z);
    return {x, 0, z};
}

Vec3 butterflyPath(int k, double t)
{
    return k == 1 ? Vec3{-0.7 + 0.15 * std::sin(t * 0.9), 1.35 + 0.1 * std::sin(t * 1.7), 26.0}
                  : Vec3{0.8 + 0.12 * std::sin(t * 1.1 + 1), 1.55 + 0.1 * std::sin(t * 1.4 + 2), 25.4};
}

void writeHighways(const Context&, FileSet& out)
{
    const double duration = sceneLength(parts::kTunnel - parts::kHighways);
    Scene s("highways");
    s.camera("camera_1", kEye, {-4, 0, 0}, 50, 0.1, 160);

    buildNightSky(s.mesh("hw_night_sky"));
    buildSkyline(s.mesh("hw_skyline"));
    buildGround(s.mesh("hw_ground"));
    buildRoad(s.mesh("hw_road"));
    buildCar(s.mesh("hw_car_red"), rgb(0.75, 0.1, 0.08));
    buildCar(s.mesh("hw_car_white"), rgb(0.85, 0.85, 0.85));
    buildCar(s.mesh("hw_car_blue"), rgb(0.15, 0.3, 0.8));
    buildCar(s.mesh("hw_car_yellow"), rgb(0.9, 0.7, 0.1));
    buildWheels(s.mesh("hw_wheels"));
    buildCarLights(s.mesh("hw_car_lights"));
    buildShadow(s.mesh("hw_car_shadow"));
    buildFlareRow(s.mesh("hw_flares_left"), -kLampX);
    buildFlareRow(s.mesh("hw_flares_right"), kLampX);
    buildLampPosts(s.mesh("hw_lamp_posts"));
    buildLampBulbs(s.mesh("hw_lamp_bulbs"));
    buildSign(s.mesh("hw_sign"));
    buildBackdrop(s.mesh("hw_backdrop"), s.mesh("hw_backdrop_rim"));

    // The backdrops first, outside the depth buffer, then the opaque.
    s.object("night_sky", "hw_night_sky").prop("blending", "none").flag("depth_test", false).flag("depth_mask", false);
    s.object("skyline", "hw_skyline").prop("blending", "alpha").flag("depth_test", false).flag("depth_mask", false);
    s.object("ground", "hw_ground");
    s.object("highway_1", "hw_road").prop("blending", "none");
    s.object("road_sign", "hw_sign").at({6.2, 0, -60});
    s.object("roadside_lamp_posts", "hw_lamp_posts");
    int n = 0;
    for (const Car& c : kCars)
        s.object("dodge_" + std::to_string(++n), c.mesh).at(carPosition(c, 0));
    const Vec3 car1 = carPosition(kCars[0], 0);
    s.object("dodge_1_wheels_front", "hw_wheels").at(car1 + Vec3{0, kWheelRadius, -1.4});
    s.object("dodge_1_wheels_back", "hw_wheels").at(car1 + Vec3{0, kWheelRadius, 1.4});
    // Hidden at first: the part starts them only when an action shows them.
    s.object("butterfly_1").at(butterflyPath(1, 0)).turned({-70, 10, 0}).hidden();
    s.object("butterfly_2").at(butterflyPath(2, 0)).turned({-70, -10, 0}).hidden();
    // Then blended.
    s.object("dodge_1_shadow", "hw_car_shadow").at(car1 + Vec3{0, 0.02, 0}).flag("depth_mask", false);
    s.object("dodge_1_light", "hw_car_lights").at(car1).prop("blending", "additive");
    s.object("roadside_lamp_bulbs", "hw_lamp_bulbs")
        .prop("blending", "additive")
        .prop("face_visibility", "front_back")
        .flag("depth_mask", false);
    s.object("background_flares_1", "hw_flares_left");
    s.object("background_flares_2", "hw_flares_right");
    // The code flies these past its intro camera.
    s.object("backdrop_fill", "hw_backdrop").at({-1.8, -0.21, 0.42});
    s.object("backdrop_hole", "hw_backdrop_rim").at({-1.8, -0.21, 0.42});

    s.timeLine(duration);
    n = 0;
    for (const Car& c : kCars) {
        std::string name = "dodge_" + std::to_string(++n);
        s.action("position_xyz", name + "_drive", {name},
                 sampled(0, duration, [c](double t) { return xyz(carPosition(c, t)); }));
    }
    for (int k = 1; k <= 2; ++k)
        s.action("position_xyz", "butterfly_" + std::to_string(k) + "_hover", {"butterfly_" + std::to_string(k)},
                 sampled(0, duration, [k](double t) { return xyz(butterflyPath(k, t)); }));
    s.action("hide", "butterflies_show", {"butterfly_1", "butterfly_2"},
             steps(FrameAnim::Uint8, {{0.0, {1}}, {kButterfliesShownAt, {0}}}));
    // The lights stream with the road: one spacing per spacing / road speed.
    FrameAnim stream;
    stream.durations = {ms(kLightSpacing / kUnitsPerV), 1};
    stream.values = {{0.0}, {kLightSpacing}};
    s.action("position_z", "flares_stream_1", {"background_flares_1", "roadside_lamp_posts", "roadside_lamp_bulbs"},
             stream, 0, true);
    s.action("position_z", "flares_stream_2", {"background_flares_2"}, stream, 0, true);
    s.action("property_float", "wheels_speed_factor", {"highways"},
             steps(FrameAnim::Float, {{0.0, {kWheelDegreesPerSecond / 1000.0}}}));
    s.action("property_float", "highway_1_uv_speed", {"highways"}, steps(FrameAnim::Float, {{0.0, {1.0}}}));
    s.write(out);
}

} // namespace

void addHighwaysSceneJob(std::vector<Job>& jobs)
{
    jobs.push_back({"scenes", "highways", writeHighways});
}

} // namespace datagen
