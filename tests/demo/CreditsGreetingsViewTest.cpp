// What a viewer must be able to see in the credits and the greetings, on
// the generated data at 1280 x 720 from the simulated clock: nothing drawn
// over the role names or over the greeting picture, cards that stay whole
// and leave the butterfly cloud in view, a graffiti in view, a room without
// void and nothing cut by the frame's edge. To find what covers an element,
// a moment is drawn again with the other objects hidden and the element's
// pixels that change are counted. Frames go to
// /tmp/wingdrift-credits-greetings for a look.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "GeneratedPartView.h"
#include "PartRun.h"
#include "ViewFrame.h"
#include "ViewProjector.h"
#include "core/VelRef.h"
#include "demo/Application.h"
#include "demo/Credits.h"
#include "demo/Greetings.h"
#include "demo/SetupReport.h"
#include "graphics/VelImage.h"
#include "graphics/VelMesh.h"
#include "math/VelGLMatrix4x4.h"
#include "math/VelPoint.h"
#include "scene/VelCamera3D.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "support/GLTestContext.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kStep = 1.0 / 30;
// The parts' lengths on the music.
constexpr double kCreditsSeconds = 14.64;
constexpr double kGreetingsSeconds = 20.0;
const char* const kShots = "/tmp/wingdrift-credits-greetings";

// BGR bytes, bottom row first, as GL reads them.
using Pixels = std::vector<uint8_t>;
using Mask = std::vector<uint8_t>;

Pixels grab(const PartRun& runner)
{
    Pixels out;
    VelImage* image = runner.grab();
    if (!image)
        return out;
    out.assign(image->pixels(), image->pixels() + size_t(kWidth) * kHeight * 3);
    velRelease(image);
    return out;
}

// The moment on screen drawn again (no time passes) with the objects hidden;
// on request their meshes are taken away too, for objects the part shows
// again in every frame (the greetings' mirror objects).
Pixels redraw(PartRun& runner, const std::vector<VelObject3D*>& hide, bool takeMeshes = false)
{
    std::vector<int> was;
    std::vector<VelRef<VelMesh>> meshes;
    for (VelObject3D* o : hide) {
        was.push_back(o->isHidden());
        meshes.emplace_back(o->mesh());
        o->hide();
        if (takeMeshes)
            o->setMesh(nullptr);
    }
    runner.step(0.0, true);
    Pixels frame = grab(runner);
    for (size_t i = 0; i < hide.size(); ++i) {
        hide[i]->setHidden(was[i] != 0);
        hide[i]->setMesh(meshes[i].get());
    }
    return frame;
}

// A change a viewer would notice, not a rounding step.
bool differs(const Pixels& a, const Pixels& b, size_t pixel)
{
    for (size_t c = 0; c < 3; ++c)
        if (std::abs(int(a[pixel * 3 + c]) - int(b[pixel * 3 + c])) > 12)
            return true;
    return false;
}

size_t count(const Mask& mask)
{
    return size_t(std::count(mask.begin(), mask.end(), uint8_t(1)));
}

// Share of the mask's pixels that differ between the two frames.
double changedShare(const Pixels& with, const Pixels& without, const Mask& mask)
{
    size_t inside = 0, changed = 0;
    for (size_t p = 0; p < mask.size(); ++p) {
        if (!mask[p])
            continue;
        ++inside;
        changed += differs(with, without, p);
    }
    return inside ? double(changed) / double(inside) : 0.0;
}

double luminance(const Pixels& frame, size_t pixel)
{
    const uint8_t* p = &frame[pixel * 3];
    return (0.299 * p[2] + 0.587 * p[1] + 0.114 * p[0]) / 255.0;
}

// The mask grown by r pixels in every direction.
Mask widen(const Mask& mask, int r)
{
    Mask out(mask.size(), 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!mask[size_t(y) * kWidth + x])
                continue;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight)
                        out[size_t(ny) * kWidth + nx] = 1;
                }
        }
    return out;
}

// The mask less its rim of r pixels.
Mask narrow(const Mask& mask, int r)
{
    Mask outside(mask.size());
    for (size_t p = 0; p < mask.size(); ++p)
        outside[p] = !mask[p];
    Mask out = widen(outside, r);
    for (uint8_t& m : out)
        m = !m;
    return out;
}

// Pixels brighter than the level.
Mask brighter(const Pixels& frame, double level)
{
    Mask out(size_t(kWidth) * kHeight, 0);
    for (size_t p = 0; p < out.size(); ++p)
        out[p] = luminance(frame, p) > level;
    return out;
}

// Bright lettering of a frame that shows only the cards, widened by two
// pixels: additive light cannot brighten white glyphs, it takes away the
// dark round them.
Mask lettering(const Pixels& cardsOnly)
{
    return widen(brighter(cardsOnly, 0.4), 2);
}

void save(const Pixels& frame, const std::string& name)
{
    VelImage image(kWidth, kHeight, 3);
    if (!image.pixels())
        return;
    std::copy(frame.begin(), frame.end(), image.pixels());
    image.setPixelOrder(VelImage::OrderBGR, false);
    image.saveTGA((std::string(kShots) + "/" + name + ".tga").c_str());
}

// The object's mesh as a flat rectangle in its own plane (z 0).
struct Rect {
    float x0, y0, x1, y1;
};

Rect localBounds(const VelObject3D* object)
{
    VelMesh* mesh = object->mesh();
    Rect r{1e9f, 1e9f, -1e9f, -1e9f};
    const VelPoint3F* v = mesh ? mesh->vertices() : nullptr;
    for (uint32_t i = 0; v && i < mesh->vertexCount(); ++i) {
        r.x0 = std::min(r.x0, v[i].x());
        r.y0 = std::min(r.y0, v[i].y());
        r.x1 = std::max(r.x1, v[i].x());
        r.y1 = std::max(r.y1, v[i].y());
    }
    return r;
}

VelPoint3F worldAt(const VelObject3D* object, float x, float y)
{
    VelPoint3F local(x, y);
    return object->matrix()->transformPoint(&local);
}

// The screen quad of a flat object, by its corners.
struct Quad {
    std::array<double, 8> xy{};
    bool inside(double x, double y) const
    {
        int sign = 0;
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            const double cross =
                (xy[2 * j] - xy[2 * i]) * (y - xy[2 * i + 1]) - (xy[2 * j + 1] - xy[2 * i + 1]) * (x - xy[2 * i]);
            const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
            if (s && sign && s != sign)
                return false;
            sign = s ? s : sign;
        }
        return true;
    }
};

bool screenQuad(const Projector& eye, const VelObject3D* object, Quad* quad)
{
    const Rect r = localBounds(object);
    const float corners[4][2] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
    for (int i = 0; i < 4; ++i)
        if (!eye.toWindow(worldAt(object, corners[i][0], corners[i][1]), &quad->xy[2 * i], &quad->xy[2 * i + 1]))
            return false;
    return true;
}

Mask maskOf(const Quad& quad)
{
    Mask mask(size_t(kWidth) * kHeight, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            mask[size_t(y) * kWidth + x] = quad.inside(x + 0.5, y + 0.5);
    return mask;
}

class CreditsGreetingsView : public demotest::GeneratedPartView {
protected:
    CreditsGreetingsView() : GeneratedPartView(kShots, true) {}
};

// Starts the credits and draws their first frame; answers what lies behind
// the cards: the three clouds, then the background (empty when the part,
// its scene or one of them is missing).
std::vector<VelObject3D*> startCredits(PartRun& runner)
{
    std::vector<VelObject3D*> behind;
    auto* part = runner.ok() ? static_cast<Credits*>(runner.start(Application::ActivityCredits)) : nullptr;
    if (!part)
        return behind;
    runner.runTo(kStep, kStep);
    VelScene3D* scene = part->scene();
    for (int32_t tag = Credits::TagFirstRadialObject; scene && tag <= Credits::TagRoleBackground; ++tag)
        if (VelObject3D* o = scene->objectByTag(tag))
            behind.push_back(o);
    return behind;
}

// The clouds turn round the cards but never light up the names: every half
// second, at most 2 % of the lettering changes when the clouds are hidden.
TEST_F(CreditsGreetingsView, CloudsNeverCoverTheRoleNames)
{
    PartRun runner(kWidth, kHeight);
    const std::vector<VelObject3D*> cardsOnly = startCredits(runner);
    ASSERT_EQ(cardsOnly.size(), 4u);
    const std::vector<VelObject3D*> clouds(cardsOnly.begin(), cardsOnly.begin() + 3);

    double worst = 0, worstAt = 0;
    for (double t = 0.5; t < kCreditsSeconds; t += 0.5) {
        runner.runTo(t, kStep);
        const Mask names = lettering(redraw(runner, cardsOnly));
        const Pixels without = redraw(runner, clouds);
        const Pixels with = redraw(runner, {});
        // Both cards' names are on screen all through the part.
        EXPECT_GE(count(names), size_t(kWidth * kHeight / 100)) << "at " << t << " s";
        const double share = changedShare(with, without, names);
        if (share > worst) {
            worst = share;
            worstAt = t;
            save(with, "credits_worst");
        }
        if (std::fmod(t, 3.0) < 0.25)
            save(with, "credits_" + std::to_string(int(t * 100)));
    }
    RecordProperty("worst_covered_percent", std::to_string(worst * 100));
    EXPECT_LE(worst, 0.02) << "the clouds cover " << worst * 100 << " % of the names at " << worstAt << " s";
}

// A credit slides through its card; the card itself stays put and whole.
// Sampled every tenth of a second with only the cards drawn: the inside of
// the cards as the part starts stays lit (the cards are dark blue on the
// black clear colour), and nothing lights up beyond their edges.
TEST_F(CreditsGreetingsView, CardsStayWholeWhileTheCreditsSlide)
{
    PartRun runner(kWidth, kHeight);
    const std::vector<VelObject3D*> behind = startCredits(runner);
    ASSERT_EQ(behind.size(), 4u);
    auto lit = [](const Pixels& frame) {
        Mask out(size_t(kWidth) * kHeight, 0);
        for (size_t p = 0; p < out.size(); ++p)
            out[p] = std::max({frame[p * 3], frame[p * 3 + 1], frame[p * 3 + 2]}) > 20;
        return out;
    };
    const Pixels first = redraw(runner, behind);
    save(first, "credits_cards_first");
    const Mask cards = lit(first), inside = narrow(cards, 2), around = widen(cards, 2);
    const Mask names = brighter(first, 0.4);
    ASSERT_GE(count(inside), size_t(kWidth * kHeight / 20)) << "both cards are on screen as the part starts";

    double worstGap = 0, worstSpill = 0, mostMoved = 0, gapAt = 0, spillAt = 0;
    for (double t = 0.1; t < kCreditsSeconds; t += 0.1) {
        runner.runTo(t, kStep);
        const Pixels frame = redraw(runner, behind);
        const Mask now = lit(frame), bright = brighter(frame, 0.4);
        size_t gap = 0, spill = 0, moved = 0;
        for (size_t p = 0; p < now.size(); ++p) {
            gap += inside[p] && !now[p];
            spill += !around[p] && now[p];
            moved += names[p] && !bright[p];
        }
        const double gapShare = double(gap) / double(count(inside));
        const double spillShare = double(spill) / double(count(cards));
        mostMoved = std::max(mostMoved, double(moved) / double(count(names)));
        if (gapShare > worstGap) {
            worstGap = gapShare;
            gapAt = t;
            save(frame, "credits_cards_worst_gap");
        }
        if (spillShare > worstSpill) {
            worstSpill = spillShare;
            spillAt = t;
        }
    }
    RecordProperty("worst_gap_percent", std::to_string(worstGap * 100));
    RecordProperty("worst_spill_percent", std::to_string(worstSpill * 100));
    // The credits did change while sampled: most of the first lettering
    // left its place at least once.
    EXPECT_GE(mostMoved, 0.3) << "the lettering hardly moves: " << mostMoved * 100 << " %";
    EXPECT_LE(worstGap, 0.01) << "the cards break: " << worstGap * 100 << " % of them gone at " << gapAt << " s";
    EXPECT_LE(worstSpill, 0.005) << "the cards slide out of place: " << worstSpill * 100
                                 << " % of their size lit beyond their edges at " << spillAt << " s";
}

// The butterfly drawn in points is the part's main cloud: the cards keep to
// the edges and leave it in view. Sampled every quarter second, each drawn
// alone: no card pixel lies in the middle of the cloud (the centre half of
// the box round its lit pixels, its body and the inner wings), and the cards
// hide at most a tenth of it.
TEST_F(CreditsGreetingsView, CardsLeaveTheButterflyCloudInView)
{
    PartRun runner(kWidth, kHeight);
    const std::vector<VelObject3D*> behind = startCredits(runner);
    ASSERT_EQ(behind.size(), 4u);
    VelScene3D* scene = static_cast<Credits*>(runner.part())->scene();
    VelObject3D* butterfly = scene->objectByTag(Credits::TagFirstRadialObject + 2);
    const std::vector<VelObject3D*> cards = {scene->objectByName("role_1_card"), scene->objectByName("role_2_card"),
                                             scene->objectByTag(Credits::TagRole1), scene->objectByTag(Credits::TagRole2)};
    ASSERT_NE(butterfly, nullptr);
    ASSERT_EQ(std::count(cards.begin(), cards.end(), nullptr), 0);
    auto allBut = [&](const std::vector<VelObject3D*>& keep) {
        std::vector<VelObject3D*> out;
        for (VelObject3D* o : scene->objects())
            if (std::find(keep.begin(), keep.end(), o) == keep.end())
                out.push_back(o);
        return out;
    };
    auto lit = [](const Pixels& frame) {
        Mask out(size_t(kWidth) * kHeight, 0);
        for (size_t p = 0; p < out.size(); ++p)
            out[p] = std::max({frame[p * 3], frame[p * 3 + 1], frame[p * 3 + 2]}) > 20;
        return out;
    };

    double worstMiddle = 0, worstHidden = 0, middleAt = 0, hiddenAt = 0;
    for (double t = 0.25; t < kCreditsSeconds; t += 0.25) {
        runner.runTo(t, kStep);
        const Mask cardPixels = lit(redraw(runner, allBut(cards)));
        const Pixels cloudFrame = redraw(runner, allBut({butterfly}));
        const Mask cloud = lit(cloudFrame);
        viewframe::Box box;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (cloud[size_t(y) * kWidth + x])
                    box.add(x, y);
        ASSERT_GE(box.width(), kWidth / 5) << "the butterfly cloud is out of view at " << t << " s";
        const int qx = box.width() / 4, qy = box.height() / 4;
        size_t middle = 0, middleCovered = 0, hidden = 0;
        for (int y = box.top; y <= box.bottom; ++y)
            for (int x = box.left; x <= box.right; ++x) {
                const size_t p = size_t(y) * kWidth + x;
                const bool inMiddle = x >= box.left + qx && x <= box.right - qx && y >= box.top + qy &&
                                      y <= box.bottom - qy;
                middle += inMiddle;
                middleCovered += inMiddle && cardPixels[p];
                hidden += cloud[p] && cardPixels[p];
            }
        const double middleShare = double(middleCovered) / double(middle);
        const double hiddenShare = double(hidden) / double(count(cloud));
        if (middleShare > worstMiddle || t == 0.25) {
            worstMiddle = middleShare;
            middleAt = t;
            save(cloudFrame, "credits_butterfly_cloud");
            save(redraw(runner, {}), "credits_butterfly_worst");
        }
        if (hiddenShare > worstHidden) {
            worstHidden = hiddenShare;
            hiddenAt = t;
        }
    }
    RecordProperty("worst_middle_covered_percent", std::to_string(worstMiddle * 100));
    RecordProperty("worst_cloud_hidden_percent", std::to_string(worstHidden * 100));
    EXPECT_EQ(worstMiddle, 0.0) << "the cards cover " << worstMiddle * 100 << " % of the cloud's middle at " << middleAt
                                << " s";
    EXPECT_LE(worstHidden, 0.10) << "the cards hide " << worstHidden * 100 << " % of the cloud at " << hiddenAt << " s";
}

// The butterflies fly round the picture and the easel holds it from below
// or behind: sampled every quarter second, drawing everything else changes
// at most 3 % of the picture on average and 10 % at worst.
TEST_F(CreditsGreetingsView, NothingCoversTheGreetingPicture)
{
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    auto* part = static_cast<Greetings*>(runner.start(Application::ActivityGreetings));
    ASSERT_NE(part, nullptr);
    runner.runTo(kStep, kStep);
    VelScene3D* scene = part->scene();
    ASSERT_NE(scene, nullptr);
    VelObject3D* image = scene->objectByTag(Greetings::kTagImage);
    VelCamera3D* camera = scene->cameraByName("camera_1");
    ASSERT_NE(image, nullptr);
    ASSERT_NE(camera, nullptr);
    std::vector<VelObject3D*> others;
    for (VelObject3D* o : scene->objects())
        if (o != image)
            others.push_back(o);

    double sum = 0, worst = 0, worstAt = 0;
    int samples = 0;
    for (double t = 0.25; t < kGreetingsSeconds; t += 0.25) {
        runner.runTo(t, kStep);
        const Pixels without = redraw(runner, others);
        const Pixels with = redraw(runner, {});
        Quad quad;
        ASSERT_TRUE(screenQuad(Projector(camera), image, &quad)) << t;
        const Mask picture = maskOf(quad);
        ASSERT_GT(count(picture), 0u) << "the picture is out of view at " << t << " s";
        const double share = changedShare(with, without, picture);
        sum += share;
        ++samples;
        if (share > worst) {
            worst = share;
            worstAt = t;
            save(with, "greetings_worst");
        }
        if (std::fmod(t, 2.5) < 0.125)
            save(with, "greetings_" + std::to_string(int(t * 100)));
    }
    RecordProperty("mean_covered_percent", std::to_string(sum / samples * 100));
    RecordProperty("worst_covered_percent", std::to_string(worst * 100));
    EXPECT_LE(sum / samples, 0.03) << "the picture is covered by " << sum / samples * 100 << " % on average";
    EXPECT_LE(worst, 0.10) << "the picture is covered by " << worst * 100 << " % at " << worstAt << " s";
}

// The greetings' room at the part's resting camera (after its zoom), the
// butterflies out of the way: they fly, the rest stands.
struct RestingRoom {
    PartRun runner{kWidth, kHeight};
    Greetings* part = nullptr;
    VelScene3D* scene = nullptr;
    VelCamera3D* camera = nullptr;
    std::vector<VelObject3D*> butterflies;

    // False when the part or its scene is missing.
    bool start()
    {
        if (!runner.ok())
            return false;
        part = static_cast<Greetings*>(runner.start(Application::ActivityGreetings));
        if (!part)
            return false;
        runner.runTo(1.0, kStep);
        scene = part->scene();
        camera = scene ? scene->cameraByName("camera_1") : nullptr;
        if (!camera)
            return false;
        for (int32_t i = 0; i < int32_t(Greetings::kButterflies); ++i)
            if (VelObject3D* b = scene->objectByTag(Greetings::kTagFirstButterfly + i))
                butterflies.push_back(b);
        return butterflies.size() == Greetings::kButterflies;
    }
    std::vector<VelObject3D*> allBut(const VelObject3D* keep) const
    {
        std::vector<VelObject3D*> out;
        for (VelObject3D* o : scene->objects())
            if (o != keep)
                out.push_back(o);
        return out;
    }
    // The frame without the butterflies, and its depth, bottom row first.
    Pixels frame(std::vector<float>* depth)
    {
        for (VelObject3D* b : butterflies)
            b->hide();
        runner.step(0.0, true);
        Pixels out = grab(runner);
        if (depth) {
            depth->assign(size_t(kWidth) * kHeight, 0.0f);
            glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depth->data());
        }
        for (VelObject3D* b : butterflies)
            b->show();
        return out;
    }
};

// The graffiti on the wall reads: drawn alone it covers some pixels, and in
// the room (butterflies aside) at least 80 % of those show it.
TEST_F(CreditsGreetingsView, GraffitiIsNotHiddenByTheEasel)
{
    RestingRoom room;
    ASSERT_TRUE(room.start());
    VelObject3D* graffiti = room.scene->objectByName("graffiti_1");
    ASSERT_NE(graffiti, nullptr);
    std::vector<VelObject3D*> others = room.allBut(graffiti), all = room.allBut(nullptr);
    const Pixels alone = redraw(room.runner, others, true), nothing = redraw(room.runner, all, true);
    others = room.butterflies;
    others.push_back(graffiti);
    const Pixels without = redraw(room.runner, others, true), with = room.frame(nullptr);
    save(with, "greetings_graffiti");
    size_t painted = 0, shown = 0;
    for (size_t p = 0; p < size_t(kWidth) * kHeight; ++p) {
        if (!differs(alone, nothing, p))
            continue;
        ++painted;
        shown += differs(with, without, p);
    }
    ASSERT_GE(painted, size_t(2000)) << "the graffiti is out of view";
    const double share = double(shown) / double(painted);
    RecordProperty("graffiti_visible_percent", std::to_string(share * 100));
    EXPECT_GE(share, 0.8) << "only " << share * 100 << " % of the graffiti shows";
}

// Every pixel of the room shows a surface: none is left at the cleared
// depth, and in the top and bottom bands (the ceiling and the floor) hardly
// a pixel is black.
TEST_F(CreditsGreetingsView, RoomHasAFloorAndACeiling)
{
    RestingRoom room;
    ASSERT_TRUE(room.start());
    std::vector<float> depth;
    const Pixels frame = room.frame(&depth);
    save(frame, "greetings_room");
    const size_t voids = size_t(std::count(depth.begin(), depth.end(), 1.0f));
    const int band = kHeight / 20;
    auto blackShare = [&](int firstRow) {
        size_t black = 0;
        for (int y = firstRow; y < firstRow + band; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = &frame[(size_t(y) * kWidth + x) * 3];
                black += std::max({p[0], p[1], p[2]}) <= 8;
            }
        return double(black) / (double(band) * kWidth);
    };
    const double bottom = blackShare(0), top = blackShare(kHeight - band);
    RecordProperty("void_pixels", std::to_string(voids));
    RecordProperty("top_band_black_percent", std::to_string(top * 100));
    RecordProperty("bottom_band_black_percent", std::to_string(bottom * 100));
    EXPECT_EQ(voids, 0u) << "pixels where the room draws nothing";
    EXPECT_LE(top, 0.01) << top * 100 << " % of the band above the wall is black";
    EXPECT_LE(bottom, 0.01) << bottom * 100 << " % of the floor's band is black";
}

// At the resting camera the frame's edge runs only over the room's shell
// (floor, ceiling and walls, with what lies flat on them): no piece of
// furniture, no picture is cut by it. Each edge pixel's surface is found
// from the depth buffer and tested against the box the room's meshes span.
TEST_F(CreditsGreetingsView, FrameEdgeCutsNothingButTheRoom)
{
    RestingRoom room;
    ASSERT_TRUE(room.start());
    float box[6] = {1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
    for (const char* name : {"room", "mirror_wall"}) {
        const VelObject3D* o = room.scene->objectByName(name);
        ASSERT_TRUE(o && o->mesh()) << name;
        const VelPoint3F* v = o->mesh()->vertices();
        for (uint32_t i = 0; i < o->mesh()->vertexCount(); ++i) {
            const VelPoint3F w = o->matrix()->transformPoint(&v[i]);
            const float xyz[3] = {w.x(), w.y(), w.z()};
            for (int a = 0; a < 3; ++a) {
                box[a] = std::min(box[a], xyz[a]);
                box[a + 3] = std::max(box[a + 3], xyz[a]);
            }
        }
    }
    std::vector<float> depth;
    const Pixels frame = room.frame(&depth);
    const Projector eye(room.camera);
    // On a face of the box: within a skirting board's depth of it.
    constexpr float kNear = 0.06f;
    auto onShell = [&](int x, int y) {
        const float d = depth[size_t(y) * kWidth + x];
        if (d >= 1.0f)
            return false;
        const VelPoint3F w = eye.toWorld(x + 0.5, y + 0.5, d);
        const float xyz[3] = {w.x(), w.y(), w.z()};
        for (int a = 0; a < 3; ++a)
            if (std::fabs(xyz[a] - box[a]) < kNear || std::fabs(xyz[a] - box[a + 3]) < kNear)
                return true;
        return false;
    };
    size_t edge = 0, cut = 0;
    Pixels marked = frame;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (x != 0 && y != 0 && x != kWidth - 1 && y != kHeight - 1)
                continue;
            ++edge;
            if (onShell(x, y))
                continue;
            ++cut;
            uint8_t* p = &marked[(size_t(y) * kWidth + x) * 3];
            p[0] = 255, p[1] = 0, p[2] = 255;
        }
    save(marked, "greetings_edge");
    RecordProperty("edge_pixels_off_the_shell", std::to_string(cut));
    EXPECT_EQ(cut, 0u) << cut << " of " << edge << " edge pixels show something cut by the frame";
}

}  // namespace
