// What a viewer must be able to see in the credits and the greetings, on
// the generated data at 1280 x 720 from the simulated clock: nothing drawn
// over the role names or over the greeting picture. To find what covers an
// element, a moment is drawn again with the other objects hidden and the
// element's pixels that change are counted. Frames go to
// /tmp/wingdrift-credits-greetings for a look.

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "GeneratedPartView.h"
#include "PartRun.h"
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

// The moment on screen drawn again (no time passes) with the objects hidden.
Pixels redraw(PartRun& runner, const std::vector<VelObject3D*>& hide)
{
    std::vector<int> was;
    for (VelObject3D* o : hide) {
        was.push_back(o->isHidden());
        o->hide();
    }
    runner.step(0.0, true);
    Pixels frame = grab(runner);
    for (size_t i = 0; i < hide.size(); ++i)
        hide[i]->setHidden(was[i] != 0);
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

// Bright lettering of a frame that shows only the cards, widened by two
// pixels: additive light cannot brighten white glyphs, it takes away the
// dark round them.
Mask lettering(const Pixels& cardsOnly)
{
    Mask glyph(size_t(kWidth) * kHeight, 0), out(glyph.size(), 0);
    for (size_t p = 0; p < glyph.size(); ++p)
        glyph[p] = luminance(cardsOnly, p) > 0.4;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!glyph[size_t(y) * kWidth + x])
                continue;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight)
                        out[size_t(ny) * kWidth + nx] = 1;
                }
        }
    return out;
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

// Window positions of world points through the scene camera as the part
// sets it up.
class Projector {
public:
    explicit Projector(VelCamera3D* camera)
    {
        camera->applyProjection();
        glGetDoublev(GL_PROJECTION_MATRIX, projection_.data());
        glGetIntegerv(GL_VIEWPORT, viewport_.data());
        if (const VelGLMatrix4x4* view = camera->viewMatrix())
            std::copy(view->data(), view->data() + 16, view_.begin());
    }
    // False behind the eye.
    bool toWindow(const VelPoint3F& world, double* x, double* y) const
    {
        double z = 0;
        return gluProject(world.x(), world.y(), world.z(), view_.data(), projection_.data(), viewport_.data(), x, y, &z) ==
                   GL_TRUE &&
               z > 0.0 && z < 1.0;
    }

private:
    std::array<double, 16> projection_{}, view_{};
    std::array<GLint, 4> viewport_{};
};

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

// The clouds turn round the cards but never light up the names: every half
// second, at most 2 % of the lettering changes when the clouds are hidden.
TEST_F(CreditsGreetingsView, CloudsNeverCoverTheRoleNames)
{
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    auto* part = static_cast<Credits*>(runner.start(Application::ActivityCredits));
    ASSERT_NE(part, nullptr);
    runner.runTo(kStep, kStep);
    VelScene3D* scene = part->scene();
    ASSERT_NE(scene, nullptr);
    std::vector<VelObject3D*> clouds, cardsOnly;
    for (int32_t tag = Credits::TagFirstRadialObject; tag < Credits::TagFirstRadialObject + 3; ++tag) {
        ASSERT_NE(scene->objectByTag(tag), nullptr) << tag;
        clouds.push_back(scene->objectByTag(tag));
    }
    cardsOnly = clouds;
    ASSERT_NE(scene->objectByTag(Credits::TagRoleBackground), nullptr);
    cardsOnly.push_back(scene->objectByTag(Credits::TagRoleBackground));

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

}  // namespace
