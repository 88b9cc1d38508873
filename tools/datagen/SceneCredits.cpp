// Scene 22: two strips slide credits through two fixed cards before a dark patterned ground
// while three clouds of glowing points turn round them, sharp only near a
// moving focus plane.
#include <cmath>

#include "Paint.h"
#include "Rng.h"
#include "RoleCards.h"
#include "Scenes.h"

namespace datagen {

namespace {

void buildCloud(Mesh& m, int count, double radius, const std::string& seed)
{
    m.withNormals = false;
    Rng rng = Rng::forName(seed);
    for (int i = 0; i < count; ++i) {
        Vec3 p{rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1)};
        m.vertex(p.normalized() * (radius * rng.unit()));
    }
}

// Two pairs of wings drawn in points, with a body line.
void buildButterflyCloud(Mesh& m)
{
    m.withNormals = false;
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 110; ++i) {
            double t = 4.0 + 172.0 * i / 109.0;
            double upper = 2.6 * std::exp(-std::pow((t - 55.0) / 40.0, 2));
            double lower = 1.9 * std::exp(-std::pow((t - 138.0) / 28.0, 2));
            double r = std::max({upper, lower, 0.35});
            double a = rad(90.0 + t);
            m.vertex({-side * r * std::cos(a), r * std::sin(a), 0.15 * std::sin(t * 0.2)});
        }
    }
    for (int i = 0; i < 30; ++i)
        m.vertex({0, -1.1 + 2.4 * i / 29.0, 0});
}

// A cell of the card textures spans the quad's 3.4 units.
constexpr double kCardSide = 3.4;

double cardUnits(double texel) { return kCardSide * (texel / kRoleCell - 0.5); }

// The card that stays in place: its texture holds one blank card.
void buildCard(Mesh& m)
{
    m.withUVs = true;
    m.textures = {"role_card"};
    const double h = kCardSide / 2;
    m.addQuad({-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {1, 1, 1, 1},
              {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});
}

// The lettering slides through a window the size of the card, so a name
// leaving or entering is cut at the card's edge; the sheet holds four
// cards' lettering side by side.
void buildCardStrip(Mesh& m, int sheet)
{
    m.withUVs = true;
    m.textures = {"roles_" + std::to_string(sheet)};
    const double x0 = cardUnits(kRoleCardX0), x1 = cardUnits(kRoleCardX1);
    const double y0 = -cardUnits(kRoleCardY1), y1 = -cardUnits(kRoleCardY0);
    const double sheetTexels = double(kRoleCell) * kRoleCardsPerSheet;
    const double u0 = kRoleCardX0 / sheetTexels, u1 = kRoleCardX1 / sheetTexels;
    const double v0 = 1.0 - double(kRoleCardY1) / kRoleCell, v1 = 1.0 - double(kRoleCardY0) / kRoleCell;
    m.addQuad({x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {1, 1, 1, 1},
              {Vec2{u0, v0}, Vec2{u1, v0}, Vec2{u1, v1}, Vec2{u0, v1}});
}

void buildBackground(Mesh& m)
{
    m.withUVs = true;
    m.textures = {"role_background"};
    // Taller than the view at its depth (13 units from the camera, fov 45).
    m.addQuad({-16, -6.5, 0}, {16, -6.5, 0}, {16, 6.5, 0}, {-16, 6.5, 0}, {1, 1, 1, 1},
              {Vec2{0, 0}, Vec2{8, 0}, Vec2{8, 1}, Vec2{0, 1}});
}

void writeCredits(const Context&, FileSet& out)
{
    Scene s("credits");
    s.camera("camera_1", {0, 0, 9}, {0, 0, 0}, 45, 0.1, 40);
    const Section& c = TempoMap::named("credits");
    auto at = [&](double bar) { return sceneTime(parts::kCredits, c.bar(bar)); };
    double end = sceneLength(c.end - c.start);

    buildBackground(s.mesh("cr_background"));
    buildCard(s.mesh("cr_card"));
    buildCardStrip(s.mesh("cr_role_1"), 1);
    buildCardStrip(s.mesh("cr_role_2"), 2);
    buildCloud(s.mesh("cr_cloud_1"), 6, 1.5, "cr_cloud_1");
    buildCloud(s.mesh("cr_cloud_2"), 6, 1.0, "cr_cloud_2");
    buildButterflyCloud(s.mesh("cr_cloud_3"));

    // Nothing here tests depth: the clouds come before the cards, so they
    // pass behind the names. Each turning cloud circles its own card; the
    // still one, the butterfly, hangs further back in the middle, and the
    // cards keep to the lower corners so that it shows whole.
    const Vec3 card1{-4.1, -1.7, 1.0}, card2{3.95, -1.3, 1.2};
    s.object("role_background", "cr_background").at({0, 0, -4}).prop("blending", "none").flag("depth_test", false).flag("depth_mask", false);
    s.object("radial_object_1", "cr_cloud_1").at(card1 + Vec3{0, 0, -0.6}).prop("blending", "additive");
    s.object("radial_object_2", "cr_cloud_2").at(card2 + Vec3{0, 0, -0.6}).prop("blending", "additive");
    // Spread wide and far back, its points overlap less: a shape of light,
    // not one white blob between the cards.
    s.object("radial_object_3", "cr_cloud_3").at({0, 0.2, -2.5}).scaled({1.5, 1.5, 1.5}).prop("blending", "additive");
    // The cards never move; only the lettering in front of them slides.
    s.object("role_1_card", "cr_card").at(card1).flag("depth_test", false).flag("depth_mask", false);
    s.object("role_2_card", "cr_card").at(card2).flag("depth_test", false).flag("depth_mask", false);
    s.object("role_1", "cr_role_1").at(card1);
    s.object("role_2", "cr_role_2").at(card2);

    s.timeLine(end);
    // The focus plane sweeps through the clouds, a full swing every 4 bars.
    auto focus = [&](double t) { return std::vector<double>{3.0 * std::sin(2 * kPi * t / (4 * c.barLength()) - kPi / 2)}; };
    auto blur = [&](double t) { return std::vector<double>{2.6 + 1.2 * std::sin(2 * kPi * t / (8 * c.barLength()))}; };
    FrameAnim focusKeys = sampled(0, end, focus);
    FrameAnim blurKeys = sampled(0, end, blur);
    s.property("focus_pos_z", focusKeys.values.front()[0]);
    s.property("max_blur_distance", blurKeys.values.front()[0]);
    s.property("radial_object_shake", 0.0);
    s.action("property_float", "focus_pos_z", {"credits"}, focusKeys);
    s.action("property_float", "max_blur_distance", {"credits"}, blurKeys);
    // A shake on the first beat of every second bar.
    std::vector<std::pair<double, std::vector<double>>> shake{{0.0, {0.0}}};
    for (int bar = 2; bar < 8; bar += 2) {
        shake.push_back({at(bar), {0.06}});
        shake.push_back({at(bar) + 0.18, {0.0}});
    }
    s.action("property_float", "radial_object_shake", {"credits"}, steps(FrameAnim::Float, shake));
    // Cards held two bars each, 0.5 s slides; the second strip a beat later.
    for (int k = 1; k <= 2; ++k) {
        double lag = (k - 1) * c.beatLength();
        auto scroll = [&, lag](double t) {
            double u = 0;
            for (int card = 1; card < 4; ++card) {
                double change = at(2.0 * card) + lag - 0.5;
                u += 0.25 * smoothstep(change, change + 0.5, t);
            }
            return std::vector<double>{u};
        };
        s.action("property_float", "role_" + std::to_string(k) + "_scroll", {"credits"}, sampled(0, end, scroll, 0.125));
    }
    s.write(out);
}

} // namespace

void addCreditsSceneJob(std::vector<Job>& jobs)
{
    jobs.push_back({"scenes", "credits", writeCredits});
}

} // namespace datagen
