// Surface textures of the scenes' meshes: tunnel panels, paper, road,
// hills, sky, wings, balls, decals and the processor's die.
#include <cmath>

#include "Face.h"
#include "Jobs.h"
#include "Noise.h"
#include "Paint.h"
#include "Vec.h"
#include "Rng.h"
#include "Textures.h"

namespace datagen {

namespace {

void paintTunnel(const Context&, FileSet& out)
{
    // u runs once round the tunnel, so a joint across u would run along
    // the whole tunnel as one dark line: panels are joined only along v,
    // in rings, with rivets spread evenly round them.
    const char* path = "textures/tunnel.tga";
    Rng rng = Rng::forName(path);
    Noise noise(rng, 16);
    Image img(256, 256, 3);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            double u = x / 256.0, v = y / 256.0;
            double base = 0.72 + 0.18 * noise.fractal(u, v, 4);
            int py = y % 128;
            double seam = std::min(py, 127 - py);
            double k = seam < 2 ? 0.3 : (seam < 4 ? 0.55 : 1.0);
            double bevel = py < 6 ? 1.08 : 1.0;
            double g = base * k * bevel;
            img.set(x, y, rgb(g, g, g * 1.02));
        }
    for (int row = 0; row < 2; ++row)
        for (int edge = 0; edge < 2; ++edge)
            for (int i = 0; i < 8; ++i) {
                double x = (i + 0.5) * 32, y = row * 128 + (edge ? 116 : 12);
                img.fillCircle(x + 0.7, y + 0.7, 3.2, rgb(0.2, 0.2, 0.2));
                img.fillCircle(x, y, 2.6, rgb(0.85, 0.85, 0.88));
            }
    out.addImage(path, img);
}

void paintPaper(const Context&, FileSet& out)
{
    const char* path = "textures/paper.tga";
    Rng rng = Rng::forName(path);
    Noise grain(rng, 64), blotch(rng, 6);
    Image img(256, 256, 3);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            double u = x / 256.0, v = y / 256.0;
            double g = 0.86 + 0.06 * grain.fractal(u, v, 2) - 0.06 * blotch.fractal(u, v, 3);
            img.set(x, y, rgb(g * 1.0, g * 0.95, g * 0.82));
        }
    for (int i = 0; i < 40; ++i) {
        double x = rng.range(0, 256), y = rng.range(0, 256), a = rng.range(0, kPi);
        double l = rng.range(4, 14);
        img.line(x, y, x + l * std::cos(a), y + l * std::sin(a), 0.8, rgb(0.7, 0.66, 0.55), 0.35);
    }
    out.addImage(path, img);
}

void paintAsphalt(const Context&, FileSet& out)
{
    const char* path = "textures/asphalt.tga";
    Rng rng = Rng::forName(path);
    Noise grit(rng, 64);
    Image img(256, 256, 3);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            double g = 0.13 + 0.09 * grit.fractal(x / 256.0, y / 256.0, 3);
            img.set(x, y, rgb(g, g, g * 1.05));
        }
    // Edge lines (u across the road) and two dashed lane lines; 4 dashes per
    // tile so the dashes repeat with the texture.
    img.fillRect(10, 0, 16, 256, rgb(0.85, 0.85, 0.8));
    img.fillRect(240, 0, 246, 256, rgb(0.85, 0.85, 0.8));
    for (int lane = 1; lane <= 2; ++lane) {
        double x = 256.0 * lane / 3.0;
        for (int d = 0; d < 4; ++d)
            img.fillRect(x - 3, d * 64 + 8, x + 3, d * 64 + 36, rgb(0.95, 0.92, 0.75));
    }
    out.addImage(path, img);
}

void paintHills(const Context&, FileSet& out)
{
    const char* path = "textures/hills.tga";
    Rng rng = Rng::forName(path);
    Noise n(rng, 12);
    Image img(512, 128, 3);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 512; ++x) {
            double u = x / 512.0, v = y / 128.0;
            double g = 0.05 + 0.05 * n.fractal(u, v * 0.25, 4) * (1.0 - v);
            img.set(x, y, rgb(g * 0.8, g * 0.85, g * 1.3));
        }
    // A faint rim light along the top.
    img.fillRect(0, 0, 512, 3, rgb(0.25, 0.25, 0.4), 0.6);
    out.addImage(path, img);
}

void paintSky(const Context&, FileSet& out)
{
    // Wide enough that the camera's view takes in over 1024 texels across
    // and, with the sky's drift over the part, never sees a cloud twice;
    // it repeats only across u. Its last rows thin the clouds out to the
    // plain dark sky: the texture is clamped along v and the sky reaches
    // on below it, behind the dips of the hills.
    const char* path = "textures/sky.tga";
    Rng rng = Rng::forName(path);
    Noise clouds(rng, 8);
    const int w = 2048, h = 512;
    Image img(w, h, 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double u = double(x) / w, v = double(y) / h;
            // Part of the noise's period up the sky: flat clouds, none
            // repeated upwards, with crisp edges.
            double c = clouds.fractal(u, v * 0.6, 8);
            double storm = smoothstep(0.4, 0.66, c);
            Color low = rgb(0.10, 0.08, 0.18), high = rgb(0.55, 0.45, 0.62);
            double horizon = smoothstep(1.0, 0.9, v);
            Color k = mix(low, high, storm * horizon * (0.4 + 0.6 * v));
            img.set(x, y, k);
        }
    out.addImage(path, img);
}

void paintWing(const Context&, FileSet& out)
{
    // u runs from the hinge (0) to the wing tip (1), v from bottom to top.
    const char* path = "textures/wing.tga";
    Image img(256, 256, 3);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            double u = (x + 0.5) / 256.0, v = 1.0 - (y + 0.5) / 256.0;
            double dy = v - 0.5;
            double r = std::hypot(u, dy * 1.2);
            Color base = mix(rgb(1.0, 0.55, 0.1), rgb(0.95, 0.25, 0.05), smoothstep(0.2, 0.9, r));
            double angle = std::atan2(dy, u);
            double vein = std::fabs(std::sin(angle * 7.0));
            if (vein < 0.06 + 0.02 * r)
                base = mix(base, rgb(0.05, 0.03, 0.02), 0.85);
            if (r > 0.78)
                base = rgb(0.06, 0.04, 0.03);
            if (r > 0.8 && std::fabs(std::sin(angle * 11.0)) > 0.8 && r < 0.95)
                base = rgb(0.95, 0.95, 0.9);
            img.set(x, y, base);
        }
    out.addImage(path, img);
}

void paintBall(const Context&, FileSet& out)
{
    Image img(256, 128, 3);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            double u = x / 256.0, v = y / 128.0;
            bool band = static_cast<int>(v * 8) % 2 == 0;
            bool check = (static_cast<int>(u * 16) + static_cast<int>(v * 8)) % 2 == 0;
            Color c = band ? (check ? rgb(0.95, 0.85, 0.3) : rgb(0.8, 0.3, 0.1)) : rgb(0.2, 0.25, 0.35);
            double shine = std::pow(std::max(0.0, std::sin(v * kPi)), 3.0) * 0.25;
            img.set(x, y, rgb(c.r + shine, c.g + shine, c.b + shine));
        }
    out.addImage("textures/ball.tga", img);
}

void paintCarShadow(const Context&, FileSet& out)
{
    Image img(64, 64, 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            double dx = std::fabs(x + 0.5 - 32) / 32.0, dy = std::fabs(y + 0.5 - 32) / 32.0;
            double a = 0.85 * (1.0 - smoothstep(0.55, 1.0, dx)) * (1.0 - smoothstep(0.7, 1.0, dy));
            img.set(x, y, {0, 0, 0, a});
        }
    out.addImage("textures/car_shadow.tga", img);
}

void paintRoleBackground(const Context&, FileSet& out)
{
    Image img(512, 128, 3);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 512; ++x) {
            // Diagonal stripes that repeat every 64 pixels in s.
            double s = std::fmod(x + y, 64.0) / 64.0;
            double g = 0.05 + 0.04 * smoothstep(0.4, 0.5, s) * (1.0 - smoothstep(0.9, 1.0, s));
            img.set(x, y, rgb(g * 0.7, g * 0.9, g * 1.6));
        }
    out.addImage("textures/role_background.tga", img);
}

void paintGraffiti(const Context& ctx, FileSet& out)
{
    const char* path = "textures/graffiti.tga";
    Rng rng = Rng::forName(path);
    Image img(256, 256, 4);
    img.fill({0.9, 0.2, 0.6, 0});
    Face face;
    std::string error = face.open(ctx.fonts.sansBold);
    if (!error.empty()) {
        out.fail(ctx.fonts.sansBold, error);
        return;
    }
    face.setPixelSize(96);
    face.drawCentered(img, "wd", 128, 110, {0.95, 0.25, 0.6, 1});
    for (int i = 0; i < 9; ++i) {
        double x = rng.range(60, 196), y = rng.range(140, 160);
        img.line(x, y, x, y + rng.range(15, 70), 3, {0.95, 0.25, 0.6, 0.9});
    }
    img.line(30, 200, 226, 185, 5, {0.2, 0.8, 1.0, 0.9});
    out.addImage(path, img);
}

void paintDoodle(const Context&, FileSet& out)
{
    Image img(256, 256, 4);
    img.fill({1, 0.35, 0.4, 0});
    Color ink{1, 0.35, 0.4, 0.85};
    // A heart of two arcs and a smile.
    for (int t = 0; t < 64; ++t) {
        double a0 = kPi * t / 64, a1 = kPi * (t + 1) / 64;
        img.line(100 + 30 * std::cos(a0 + kPi), 100 - 30 * std::sin(a0 + kPi) - 0, 100 + 30 * std::cos(a1 + kPi),
                 100 - 30 * std::sin(a1 + kPi), 4, ink);
        img.line(100 - 30 * std::cos(a0), 100 - 30 * std::sin(a0), 100 - 30 * std::cos(a1), 100 - 30 * std::sin(a1), 4,
                 ink);
        img.line(156 + 30 * std::cos(a0), 100 - 30 * std::sin(a0), 156 + 30 * std::cos(a1), 100 - 30 * std::sin(a1), 4,
                 ink);
    }
    img.line(70, 100, 128, 170, 4, ink);
    img.line(186, 100, 128, 170, 4, ink);
    for (int t = 0; t < 32; ++t) {
        double a0 = kPi * (0.15 + 0.7 * t / 32), a1 = kPi * (0.15 + 0.7 * (t + 1) / 32);
        img.line(128 + 60 * std::cos(a0), 180 + 30 * std::sin(a0), 128 + 60 * std::cos(a1), 180 + 30 * std::sin(a1), 3,
                 ink);
    }
    out.addImage("textures/doodle.tga", img);
}

void paintDie(const Context& ctx, FileSet& out)
{
    const char* path = "textures/die.tga";
    Rng rng = Rng::forName(path);
    Image img(256, 256, 3);
    img.fill(rgb(0.08, 0.1, 0.14));
    // White corner: the processor's plain faces map here and keep their
    // vertex colours.
    img.fillRect(0, 0, 24, 24, rgb(1, 1, 1));
    for (int i = 0; i < 140; ++i) {
        double x = rng.range(40, 220), y = rng.range(40, 220);
        bool horizontal = rng.below(2) == 0;
        double l = rng.range(10, 60);
        img.line(x, y, horizontal ? x + l : x, horizontal ? y : y + l, 1.2, rgb(0.75, 0.6, 0.25), 0.6);
    }
    for (int i = 0; i < 6; ++i)
        img.fillRect(46 + i * 28, 46, 66 + i * 28, 80, rgb(0.2, 0.3, 0.45));
    img.fillRect(32, 32, 248, 35, rgb(0.85, 0.7, 0.3));
    img.fillRect(32, 245, 248, 248, rgb(0.85, 0.7, 0.3));
    img.fillRect(32, 32, 35, 248, rgb(0.85, 0.7, 0.3));
    img.fillRect(245, 32, 248, 248, rgb(0.85, 0.7, 0.3));
    Face face;
    if (face.open(ctx.fonts.monoBold).empty()) {
        face.setPixelSize(28);
        face.drawCentered(img, "WD-2026", 140, 150, rgb(0.92, 0.92, 0.95));
        face.setPixelSize(14);
        face.drawCentered(img, "butterfly core", 140, 185, rgb(0.7, 0.75, 0.8));
    }
    out.addImage(path, img);
}

void paintSkyline(const Context&, FileSet& out)
{
    const char* path = "textures/skyline.tga";
    Rng rng = Rng::forName(path);
    // Clear between the buildings, where the sky behind shows; the clear
    // texels have the buildings' colour so filtered edges do not darken.
    // Darker than the glow of the sky low behind them.
    const Color body = rgb(0.018, 0.022, 0.04);
    Image img(1024, 256, 4);
    img.fill({body.r, body.g, body.b, 0});
    double x = 0;
    while (x < 1024) {
        double w = rng.range(30, 90), h = rng.range(50, 220);
        img.fillRect(x, 256 - h, x + w - 4, 256, body);
        for (double wy = 256 - h + 8; wy < 250; wy += 12)
            for (double wx = x + 5; wx < x + w - 10; wx += 9)
                if (rng.unit() < 0.35)
                    img.fillRect(wx, wy, wx + 4, wy + 5, rgb(0.9, 0.75, 0.35), rng.range(0.4, 1.0));
        x += w;
    }
    out.addImage(path, img);
}

// The highways' intro backdrop: plain black.
void paintBackdrop(const Context&, FileSet& out)
{
    Image img(8, 8, 3);
    img.fill(rgb(0, 0, 0));
    out.addImage("textures/backdrop.tga", img);
}

} // namespace

void addSurfaceTextureJobs(std::vector<Job>& jobs)
{
    jobs.push_back({"textures", "tunnel", paintTunnel});
    jobs.push_back({"textures", "paper", paintPaper});
    jobs.push_back({"textures", "asphalt", paintAsphalt});
    jobs.push_back({"textures", "hills", paintHills});
    jobs.push_back({"textures", "sky", paintSky});
    jobs.push_back({"textures", "wing", paintWing});
    jobs.push_back({"textures", "ball", paintBall});
    jobs.push_back({"textures", "car_shadow", paintCarShadow});
    jobs.push_back({"textures", "role_background", paintRoleBackground});
    jobs.push_back({"textures", "graffiti", paintGraffiti});
    jobs.push_back({"textures", "doodle", paintDoodle});
    jobs.push_back({"textures", "die", paintDie});
    jobs.push_back({"textures", "skyline", paintSkyline});
    jobs.push_back({"textures", "backdrop", paintBackdrop});
}

} // namespace datagen
