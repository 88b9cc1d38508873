// Textures that carry words: the end part's emblem, the greeting cards and
// their title, the road sign, the title strips and the credit cards'
// lettering.
#include <cmath>
#include <string>

#include "Face.h"
#include "Jobs.h"
#include "Paint.h"
#include "Vec.h"
#include "Rng.h"
#include "RoleCards.h"
#include "Textures.h"
#include "TitleStrips.h"

namespace datagen {

namespace {

bool openFace(Face& face, const std::string& path, FileSet& out)
{
    std::string error = face.open(path);
    if (!error.empty()) {
        out.fail(path, error);
        return false;
    }
    return true;
}

void paintEventLogo(const Context& ctx, FileSet& out)
{
    // The party's emblem: a sunset over the sea with a log of driftwood on
    // the waves, the party's name above, its town and year below. Painted
    // on a canvas of the picture's aspect, then squeezed to a square:
    // stretched back to height/width 0.6976 (the frame's 0.7376 less its
    // top padding, 0.04 of its width) it looks round again. Clear round the
    // disc, so the end part's scene shows past it; the clear texels take
    // the rim's colour, so its soft edge blends without a dark fringe.
    const int cw = 734, ch = 512;
    Image canvas(cw, ch, 4);
    const double cx = cw / 2.0, cy = ch / 2.0, r = 212, horizon = cy + 18;
    const Color sand = rgb(0.93, 0.8, 0.55), wood = rgb(0.45, 0.3, 0.18);
    canvas.fill({sand.r, sand.g, sand.b, 0});
    canvas.fillCircle(cx, cy, 236, sand);
    canvas.fillCircle(cx, cy, 226, rgb(0.1, 0.07, 0.05));
    // Sky, then the sun on the horizon, then the sea over its lower half.
    auto paintDisc = [&](bool sea) {
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x) {
                double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                if (dx * dx + dy * dy > r * r || (y + 0.5 >= horizon) != sea)
                    continue;
                if (!sea) {
                    double k = clamp01((horizon - y - 0.5) / (horizon - (cy - r)));
                    canvas.set(x, y, mix(rgb(0.98, 0.55, 0.22), rgb(0.22, 0.1, 0.32), std::pow(k, 0.8)));
                } else {
                    double k = clamp01((y + 0.5 - horizon) / (cy + r - horizon));
                    canvas.set(x, y, mix(rgb(0.08, 0.32, 0.42), rgb(0.02, 0.1, 0.18), k));
                }
            }
    };
    paintDisc(false);
    canvas.fillCircle(cx + 40, horizon, 62, rgb(1.0, 0.86, 0.45));
    paintDisc(true);
    for (int i = 0; i < 6; ++i) {
        double y = horizon + 8 + i * 11, half = 150 - i * 12;
        for (double x = cx - half; x < cx + half; x += 34)
            canvas.line(x, y, x + 18, y - 3, 2.5, rgb(0.4, 0.7, 0.78), 0.8);
    }
    // The log and two broken branches.
    canvas.line(cx - 150, horizon + 58, cx + 145, horizon + 40, 22, wood);
    canvas.line(cx - 60, horizon + 50, cx - 95, horizon + 18, 8, wood);
    canvas.line(cx + 70, horizon + 44, cx + 98, horizon + 20, 7, wood);
    canvas.fillCircle(cx - 150, horizon + 58, 11, rgb(0.6, 0.45, 0.3));
    Face face;
    if (!openFace(face, ctx.fonts.sansBold, out))
        return;
    face.setPixelSize(fitTextSize(face, "DRIFTWOOD", 330, 72));
    face.drawCentered(canvas, "DRIFTWOOD", cx, cy - 112, rgb(1, 1, 1));
    // The second line stands on a dark ribbon across the top of the sun:
    // on the sunset's orange and yellow the cream letters hardly showed.
    face.setPixelSize(fitTextSize(face, "DEMO DAYS", 250, 48));
    Glyph cap;
    const double capHeight = face.render('D', cap, false) ? cap.top : 34;
    const double ribbonY = cy - 50, half = face.measure("DEMO DAYS") / 2.0 + 26, rise = capHeight / 2 + 13;
    auto ribbon = [&](double grow) {
        const double l = cx - half - grow, rr = cx + half + grow, t = ribbonY - rise - grow, b = ribbonY + rise + grow;
        const double tail = 22 + grow, notch = 10 - grow;
        return std::vector<std::pair<double, double>>{
            {l, t}, {rr, t}, {rr + tail, t}, {rr + notch, ribbonY}, {rr + tail, b}, {l - tail, b}, {l - notch, ribbonY}, {l - tail, t}};
    };
    canvas.fillPolygon(ribbon(3), sand);
    canvas.fillPolygon(ribbon(0), rgb(0.16, 0.07, 0.17));
    face.draw(canvas, "DEMO DAYS", cx - face.measure("DEMO DAYS") / 2.0, ribbonY + capHeight / 2, rgb(1.0, 0.9, 0.6));
    face.setPixelSize(fitTextSize(face, "PORT ALDER 2023", 230, 30));
    face.drawCentered(canvas, "PORT ALDER 2023", cx, cy + 135, sand);
    out.addImage("textures/event_logo.tga", resampleX(canvas, 512));
}

struct Card {
    const char* line1;
    const char* line2;
    Color top, bottom;
};

const Card kCards[7] = {
    {"greetings to all", "CODERS", rgb(0.10, 0.35, 0.80), rgb(0.05, 0.10, 0.30)},
    {"hello to the", "MUSICIANS", rgb(0.80, 0.20, 0.40), rgb(0.25, 0.04, 0.15)},
    {"respect to the", "PIXEL ARTISTS", rgb(0.95, 0.55, 0.10), rgb(0.35, 0.10, 0.05)},
    {"big hugs to", "3D ARTISTS", rgb(0.20, 0.70, 0.45), rgb(0.03, 0.20, 0.15)},
    {"thanks to all", "ORGANISERS", rgb(0.55, 0.25, 0.85), rgb(0.12, 0.05, 0.30)},
    {"and to you", "VIEWERS", rgb(0.90, 0.80, 0.20), rgb(0.35, 0.25, 0.02)},
    {"keep making", "DEMOS!", rgb(0.20, 0.80, 0.90), rgb(0.03, 0.15, 0.30)},
};

void paintGreeting(const Context& ctx, FileSet& out, int index)
{
    const Card& card = kCards[index];
    std::string path = "textures/greet_" + std::to_string(index + 1) + ".tga";
    Rng rng = Rng::forName(path);
    Image img(512, 512, 3);
    for (int y = 0; y < 512; ++y) {
        Color row = mix(card.top, card.bottom, y / 511.0);
        for (int x = 0; x < 512; ++x)
            img.set(x, y, row);
    }
    for (int i = 0; i < 18; ++i)
        img.fillCircle(rng.range(0, 512), rng.range(0, 512), rng.range(12, 60), rgb(1, 1, 1), 0.08);
    for (int y = 0; y < 512; y += 4)
        img.fillRect(0, y, 512, y + 1, rgb(0, 0, 0), 0.12);
    Face face;
    if (!openFace(face, ctx.fonts.sansBold, out))
        return;
    face.setPixelSize(34);
    face.drawCentered(img, card.line1, 258, 172, rgb(0, 0, 0));
    face.drawCentered(img, card.line1, 256, 170, rgb(1, 1, 1));
    face.setPixelSize(fitTextSize(face, card.line2, 430, 110));
    face.drawCentered(img, card.line2, 262, 276, rgb(0, 0, 0));
    face.drawCentered(img, card.line2, 256, 270, rgb(1, 0.97, 0.85));
    face.setPixelSize(22);
    face.drawCentered(img, "from wingdrift", 256, 380, rgb(1, 1, 1));
    // The dark border shows when rows tear.
    img.frame(0, 12, rgb(0.03, 0.03, 0.04));
    out.addImage(path, img);
}

void paintGreetingsTitle(const Context& ctx, FileSet& out)
{
    Image img(512, 128, 3);
    Face face;
    if (!openFace(face, ctx.fonts.sansBold, out))
        return;
    face.setPixelSize(fitTextSize(face, "greetings", 460, 84));
    face.drawCentered(img, "greetings", 256, 64, rgb(1, 1, 1));
    out.addImage("textures/greetings_title.tga", img);
}

// The board of the roadside sign in the highways scene.
void paintRoadBoard(const Context& ctx, FileSet& out)
{
    Image img(1024, 128, 3);
    img.frame(6, 5, rgb(1, 1, 1));
    Face face;
    if (!openFace(face, ctx.fonts.sansBold, out))
        return;
    face.setPixelSize(72);
    face.draw(img, "EXIT 3", 40, 92, rgb(1, 1, 1));
    face.setPixelSize(58);
    face.draw(img, "TUNNEL  2 km", 360, 88, rgb(1, 1, 1));
    // An arrow up and to the right.
    img.line(900, 100, 965, 35, 12, rgb(1, 1, 1));
    img.line(935, 32, 968, 32, 12, rgb(1, 1, 1));
    img.line(968, 32, 968, 65, 12, rgb(1, 1, 1));
    out.addImage("textures/road_board.tga", img);
}

// The flat sign of the highways' overlay, drawn additively (black shows
// nothing). The part slides the strip lengthwise through the top right
// corner, its top row towards the corner, so at best a window round its
// middle shows, 230 texels wide at the top row and a texel wider on each
// side per row down (the screen's edges cross the strip at 45 degrees).
// The whole sign keeps inside that window with room for a frame's step.
void paintRoadSign(const Context& ctx, FileSet& out)
{
    Image img(1024, 128, 3);
    const Color white = rgb(1, 1, 1), black = rgb(0, 0, 0);
    const double cx = 512, top = 10, bottom = 118;
    auto halfWidth = [](double y) { return 90 + y; };
    const std::vector<std::pair<double, double>> plate = {
        {cx - halfWidth(top), top}, {cx + halfWidth(top), top}, {cx + halfWidth(bottom), bottom}, {cx - halfWidth(bottom), bottom}};
    for (size_t i = 0; i < plate.size(); ++i) {
        const auto& a = plate[i];
        const auto& b = plate[(i + 1) % plate.size()];
        img.line(a.first, a.second, b.first, b.second, 5, white);
    }
    // A tunnel's mouth: an arch on the ground, a road running into it.
    const double archY = 56, archR = 32;
    img.fillCircle(cx, archY, archR, white);
    img.fillCircle(cx, archY, archR - 6, black);
    img.fillRect(cx - archR - 1, archY, cx + archR + 1, archY + archR + 1, black);
    img.line(cx - archR - 12, archY, cx + archR + 12, archY, 4, white);
    img.line(cx - 14, archY, cx - 4, archY - 14, 3, white);
    img.line(cx + 14, archY, cx + 4, archY - 14, 3, white);
    Face face;
    if (!openFace(face, ctx.fonts.sansBold, out))
        return;
    const char* text = "TUNNEL  2 km";
    face.setPixelSize(fitTextSize(face, text, int(2 * halfWidth(70) - 40), 44));
    face.drawCentered(img, text, cx, 88, white);
    out.addImage("textures/road_sign.tga", img);
}

void paintStrip(const Context& ctx, FileSet& out, int index)
{
    const int k = index + 1;
    const auto [width, height] = stripTexturePixels(k);
    Image img(width, height, 4);
    img.fill({0.08, 0.06, 0.05, 0});
    Face face;
    if (!openFace(face, ctx.fonts.serifBold, out))
        return;
    // The first and last 32 columns stay clear: the part clamps u, and the
    // edge columns extend over the rest of the strip.
    face.setPixelSize(fitTextSize(face, stripText(k), width - 64, 96));
    face.drawCentered(img, stripText(k), width / 2.0, height / 2.0, {0.08, 0.06, 0.05, 1});
    out.addImage("textures/strip_" + std::to_string(k) + ".tga", img);
}

// One maker did everything: every card carries the same name.
const char* const kMaker = "Sorvel";
const char* const kRoles[8] = {"code", "engine", "design", "3D", "2D", "animation", "music", "support"};

// Text over an RGBA picture as a layer of its own: the colour where the
// glyph covers, the coverage as alpha, so drawn over a card it looks as if
// painted on it.
void drawLayered(Image& img, const Face& face, const std::string& text, double cx, double cy, const Color& color)
{
    Image coverage(img.width(), img.height(), 1);
    face.drawCentered(coverage, text, cx, cy, {1, 1, 1, 1});
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const double k = *coverage.at(x, y);
            if (k <= 0)
                continue;
            float* p = img.at(x, y);
            const double under = p[3] * (1 - k), a = k + under;
            const double rgb[3] = {color.r, color.g, color.b};
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<float>((rgb[i] * k + p[i] * under) / a);
            p[3] = static_cast<float>(a);
        }
}

// The blank card the lettering slides over, in one cell.
void paintRoleCard(const Context&, FileSet& out)
{
    Image img(kRoleCell, kRoleCell, 4);
    img.fill({1, 1, 1, 0});
    // Opaque: the clouds passing behind must not show through the names.
    img.fillRect(kRoleCardX0, kRoleCardY0, kRoleCardX1, kRoleCardY1, {0.05, 0.08, 0.16, 1});
    // The rule sits inside the card, so light round the card's edge
    // stays clear of it.
    img.fillRect(kRoleCardX0 + 8, kRoleCardY0 + 8, kRoleCardX1 - 8, kRoleCardY0 + 12, {0.5, 0.8, 1.0, 1});
    out.addImage("textures/role_card.tga", img);
}

// Only the lettering of four cards, on transparency.
void paintRoleCards(const Context& ctx, FileSet& out, int sheet)
{
    Image img(kRoleCell * kRoleCardsPerSheet, kRoleCell, 4);
    img.fill({1, 1, 1, 0});
    Face title, handle;
    if (!openFace(title, ctx.fonts.sans, out) || !openFace(handle, ctx.fonts.sansBold, out))
        return;
    for (int c = 0; c < kRoleCardsPerSheet; ++c) {
        const char* role = kRoles[sheet * kRoleCardsPerSheet + c];
        double mid = (c + 0.5) * kRoleCell;
        title.setPixelSize(28);
        drawLayered(img, title, role, mid, 88, {0.65, 0.85, 1.0, 1});
        handle.setPixelSize(fitTextSize(handle, kMaker, 210, 52));
        drawLayered(img, handle, kMaker, mid, 150, {1, 1, 1, 1});
    }
    out.addImage("textures/roles_" + std::to_string(sheet + 1) + ".tga", img);
}

} // namespace

void addLetteringTextureJobs(std::vector<Job>& jobs)
{
    jobs.push_back({"textures", "event_logo", paintEventLogo});
    for (int i = 0; i < 7; ++i)
        jobs.push_back({"textures", "greet", [i](const Context& c, FileSet& o) { paintGreeting(c, o, i); }});
    jobs.push_back({"textures", "greetings_title", paintGreetingsTitle});
    jobs.push_back({"textures", "road_board", paintRoadBoard});
    jobs.push_back({"textures", "road_sign", paintRoadSign});
    for (int i = 0; i < 3; ++i)
        jobs.push_back({"textures", "strip", [i](const Context& c, FileSet& o) { paintStrip(c, o, i); }});
    jobs.push_back({"textures", "role_card", paintRoleCard});
    for (int i = 0; i < 2; ++i)
        jobs.push_back({"textures", "roles", [i](const Context& c, FileSet& o) { paintRoleCards(c, o, i); }});
}

} // namespace datagen
