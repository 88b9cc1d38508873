// Light and film textures: glow, flare, the blurred points strip, the
// vignette and the scratch frames. Additive ones keep a black ground.
#include <cmath>

#include "Jobs.h"
#include "Paint.h"
#include "Rng.h"
#include "Textures.h"

namespace datagen {

namespace {

// Brightness falls from 1 at the centre to 0 at radius 64 along a 2.2 power curve, so the rim is
// soft. For example, a pixel halfway out has d = 0.5 and gets 0.5^2.2 ≈ 0.22. Corners beyond
// radius 64 clamp to black.
void paintGlow(const Context&, FileSet& out)
{
    Image img(128, 128, 3);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // The +0.5 samples each pixel's centre, so the disc is symmetric about the point
            // between pixels 63 and 64.
            double d = std::hypot(x + 0.5 - 64, y + 0.5 - 64) / 64.0;
            double v = std::pow(clamp01(1.0 - d), 2.2);
            img.set(x, y, rgb(v, v, v));
        }
    out.addImage("textures/glow.tga", img);
}

void paintFlare(const Context&, FileSet& out)
{
    Image img(128, 128, 3);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            double dx = (x + 0.5 - 64) / 64.0, dy = (y + 0.5 - 64) / 64.0;
            double d = std::hypot(dx, dy);
            double edge = clamp01(1.0 - d);
            double core = std::exp(-d * d * 30.0);
            double halo = std::pow(edge, 4.0) * 0.35;
            // The streak is narrow in dy: 3 px off the axis (dy ≈ 0.05) it is already down to
            // exp(-2.25) ≈ 0.1. It fades along x with |dx|.
            double streak = std::exp(-dy * dy * 900.0) * std::pow(clamp01(1.0 - std::fabs(dx)), 1.5) * 0.35;
            double r = core + halo * 1.0 + streak;
            double g = core + halo * 0.62 + streak * 0.8;
            double b = core * 0.85 + halo * 0.25 + streak * 0.6;
            // Multiplying by edge zeroes every channel for d >= 1, so the square's corners stay
            // black. The 1.2 gain lets the centre saturate: there core = 1 and halo = streak =
            // 0.35, so r = 1.7 × 1.2, clamped to 1.
            img.set(x, y, rgb(clamp01(r * edge * 1.2), clamp01(g * edge * 1.2), clamp01(b * edge * 1.2)));
        }
    out.addImage("textures/flare.tga", img);
}

void paintPoints(const Context&, FileSet& out)
{
    // Sixteen 64×64 cells sit side by side, and cell k starts at x = k × 64.
    Image img(1024, 64, 3);
    for (int k = 0; k < 16; ++k) {
        // The cells run from a sharp bright dot (k = 0: radius 2.2, softness 0.6, peak 1) to a
        // wide dim blur (k = 15: radius 28.45, softness 18.6, peak 0.325).
        double radius = 2.2 + k * 1.75;           // wider
        double softness = 0.6 + k * 1.2;          // softer
        double peak = 1.0 - k * 0.045;            // dimmer
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32);
                double v = peak * (1.0 - smoothstep(radius - softness, radius + softness, d));
                // Without this fade the widest cells would still be lit at distance 32 and bleed
                // into their neighbours.
                v *= 1.0 - smoothstep(26.0, 31.5, d); // nothing reaches the cell's edge
                img.set(k * 64 + x, y, rgb(v, v, v * 0.95));
            }
    }
    out.addImage("textures/points.tga", img);
}

// Only alpha varies here, over black. It is 0 inside the ellipse value 0.62 and reaches 0.9 by
// 1.45. A corner has e ≈ sqrt(1/0.9025 + 1/0.7225) ≈ 1.58, so it is fully darkened.
void paintVignette(const Context&, FileSet& out)
{
    Image img(512, 512, 4);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            double u = (x + 0.5) / 256.0 - 1.0, v = (y + 0.5) / 256.0 - 1.0;
            double e = std::sqrt(u * u / (0.95 * 0.95) + v * v / (0.85 * 0.85));
            double a = 0.9 * smoothstep(0.62, 1.45, e);
            img.set(x, y, {0, 0, 0, a});
        }
    out.addImage("textures/vignette.tga", img);
}

void paintScratches(const Context&, FileSet& out)
{
    // All draws below come from this one sequence in a fixed order, so adding or moving a draw
    // changes every later frame.
    Rng rng = Rng::forName("textures/scratches.tga");
    Image img(1024, 256, 4);
    // The clear texels share the strokes' white, so colour stays white where filtering fades
    // alpha.
    img.fill({1, 1, 1, 0});
    // There are eight frames, each 128 px wide. Stroke x stays 20 to 108 into its frame and
    // wobbles at most 3 px, which keeps it clear of the frame's neighbours.
    for (int f = 0; f < 8; ++f) {
        double x0 = f * 128.0;
        int lines = 1 + rng.below(3);
        for (int l = 0; l < lines; ++l) {
            double x = x0 + rng.range(20, 108);
            double top = rng.range(0, 120), bottom = rng.range(top + 60, 256);
            double width = rng.range(0.8, 2.2);
            double wobble = rng.range(0.5, 3.0), phase = rng.range(0, 6.28);
            double prevX = x, prevY = top;
            // Each scratch is built from 4 px segments, and each segment draws its own alpha, so
            // the scratch flickers in strength along its length.
            for (double y = top + 4; y <= bottom; y += 4) {
                double nx = x + wobble * std::sin(y * 0.02 + phase);
                double alpha = rng.range(0.45, 1.0);
                img.line(prevX, prevY, nx, y, width, {1, 1, 1, alpha});
                prevX = nx;
                prevY = y;
            }
        }
        int specks = 3 + rng.below(6);
        for (int s = 0; s < specks; ++s)
            img.fillCircle(x0 + rng.range(6, 122), rng.range(6, 250), rng.range(0.7, 2.2), {1, 1, 1, rng.range(0.5, 1)});
    }
    out.addImage("textures/scratches.tga", img);
}

} // namespace

void addLightTextureJobs(std::vector<Job>& jobs)
{
    jobs.push_back({"textures", "glow", paintGlow});
    jobs.push_back({"textures", "flare", paintFlare});
    jobs.push_back({"textures", "points", paintPoints});
    jobs.push_back({"textures", "vignette", paintVignette});
    jobs.push_back({"textures", "scratches", paintScratches});
}

} // namespace datagen
