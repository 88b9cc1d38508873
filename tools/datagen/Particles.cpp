// The tunnel's three particle pools (VELPAR) and their textures beside them.
#include <cmath>

#include "Jobs.h"
#include "Json.h"
#include "Paint.h"
#include "Vec.h"

namespace datagen {

namespace {

struct Pool {
    const char* name;
    int maxParticles;
    double life;
    double perSecond;
    double spread;
    const char* texture;
    std::vector<double> colors; // rgb per key
    std::vector<double> colorTimes;
    std::vector<double> sizes;
    std::vector<double> sizeTimes;
};

void writePool(FileSet& out, const Pool& p)
{
    cJSON* root = json::document("VELPAR", "2.0");
    json::addInt(root, "max_num_particles", p.maxParticles);
    json::addInt(root, "num_create_particles", 1);
    json::add(root, "sorting_type", "disabled");
    json::add(root, "shape_type", "plane_billboard");
    json::add(root, "life_time", p.life);
    json::add(root, "particles_per_sec", p.perSecond);
    json::addInt(root, "update_freq", 30);
    json::add(root, "spread", p.spread);
    json::addBool(root, "locked_position_axis", false);
    json::add(root, "texture_frames_matrix", json::ints({1, 1}));
    json::add(root, "texture_file_name", p.texture);
    cJSON* layer = cJSON_CreateObject();
    json::add(layer, "blending", "additive");
    json::addBool(layer, "disabled", false);
    json::addBool(layer, "depth_test", true);
    json::addBool(layer, "depth_mask", false);
    json::add(layer, "color_keys_rgb", json::nums(p.colors, 3));
    json::add(layer, "color_key_times", json::nums(p.colorTimes));
    json::add(layer, "size_keys", json::nums(p.sizes));
    json::add(layer, "size_key_times", json::nums(p.sizeTimes));
    json::add(layer, "texture_keys", json::ints({0}));
    json::add(layer, "texture_key_times", json::nums({0.0}));
    json::add(root, "layer_1", layer);
    out.addJson(std::string("particles/") + p.name + ".vpr", root);
}

// Soft round sprite on black (additive), with an optional four-point star.
// Below 1, reach draws the same glow larger in the square, cut where it has
// faded, so the particle can be that much smaller for the same look and
// fewer covered pixels.
Image sprite(int size, double falloff, double star, double reach = 1.0)
{
    Image img(size, size, 3);
    double c = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double dx = (x + 0.5 - c) / c, dy = (y + 0.5 - c) / c;
            double d = std::hypot(dx, dy);
            double v = std::pow(clamp01(1.0 - d * reach), falloff);
            if (reach < 1.0)
                v *= clamp01((1.0 - d) / 0.15);
            v += star * (std::exp(-dx * dx * 400) + std::exp(-dy * dy * 400)) * clamp01(1.0 - d);
            v = clamp01(v);
            img.set(x, y, rgb(v, v, v));
        }
    return img;
}

void writePools(const Context&, FileSet& out)
{
    // The camera flies through each vent's smoke, so every puff costs up to
    // a screenful of pixels: tighter puffs on a sprite that uses its whole
    // square keep the haze at a cost the frame can carry.
    writePool(out, {"ventilation", 300, 1.5, 60, 0.35, "smoke",
                    {0.45, 0.55, 0.7, 0.3, 0.4, 0.55, 0.12, 0.15, 0.22, 0, 0, 0},
                    {0, 0.4, 1.0, 1.5}, {0.09, 0.27, 0.42}, {0, 0.8, 1.5}});
    writePool(out, {"crash", 600, 0.8, 40, 0.8, "spark",
                    {1, 1, 0.85, 1, 0.8, 0.3, 0.9, 0.35, 0.05, 0, 0, 0},
                    {0, 0.15, 0.5, 0.8}, {0.12, 0.06, 0.03}, {0, 0.4, 0.8}});
    writePool(out, {"trail", 300, 1.0, 40, 0.1, "sparkle",
                    {0.6, 1, 1, 0.2, 0.8, 0.9, 0.05, 0.3, 0.4, 0, 0, 0},
                    {0, 0.3, 0.7, 1.0}, {0.08, 0.14, 0.2}, {0, 0.5, 1.0}});
    out.addImage("particles/smoke.tga", sprite(64, 1.6, 0.0, 0.7));
    out.addImage("particles/spark.tga", sprite(32, 2.5, 0.0));
    out.addImage("particles/sparkle.tga", sprite(64, 3.0, 0.8));
}

} // namespace

void addParticleJobs(std::vector<Job>& jobs)
{
    jobs.push_back({"particles", "pools", writePools});
}

} // namespace datagen
