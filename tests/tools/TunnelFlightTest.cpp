// The tunnel flight stepped by the engine itself: the scene file loaded
// without delegate, the balls hung below the flying object as the part's
// set-up does, the scene and its objects updated at 30 fps over its time.
// The camera and the flying object stay inside the rings, and the small
// balls hit the wall in waves, by the part's crash rule.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DataFiles.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelFilePath.h"
#include "scene/VelCamera3D.h"
#include "scene/VelMatrixStack.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "support/GLTestContext.h"

namespace {

struct Ring {
    VelPoint3F centre;
    float radius = 0;
};

class TunnelFlight : public veltest::GLTest {
protected:
    void SetUp() override
    {
        veltest::GLTest::SetUp();
        savedDirectory_ = dataDirectory;
        savedShareMode_ = defaultTextureShareMode;
        setDataDirectory(std::filesystem::path(datatest::buildDataDir()).parent_path().c_str());
        defaultTextureShareMode = VelShareShareable;
        VelMatrixStack::createCurrent(VelMatrixStack::SaveModelview);
    }
    void TearDown() override
    {
        VelMatrixStack::releaseCurrent();
        dataDirectory = savedDirectory_;
        defaultTextureShareMode = savedShareMode_;
    }

private:
    std::string savedDirectory_;
    uint8_t savedShareMode_ = 0;
};

TEST_F(TunnelFlight, CameraAndFlyingObjectStayInsideAndTheBallsCrashInWaves)
{
    std::string path = datatest::buildDataDir() + "/scenes/tunnel.vsc";
    VelScene3D* scene = nullptr;
    ASSERT_EQ(VelScene3D::createFromFile(path.c_str(), &scene), 0);

    // The rings as the tunnel mesh reads them: "circle.<i>", centre and x scale.
    std::vector<Ring> rings;
    for (VelObject3D* o : scene->objects()) {
        int i = -1;
        if (o->name() && std::sscanf(o->name(), "circle.%d", &i) == 1 && i >= 0) {
            if (static_cast<size_t>(i) >= rings.size())
                rings.resize(i + 1);
            rings[i] = {o->position() ? *o->position() : VelPoint3F(), o->scaleX()};
        }
    }
    ASSERT_GT(rings.size(), 100u);
    const float spacing = std::fabs(rings[1].centre.z() - rings[0].centre.z());
    ASSERT_GT(spacing, 0.0f);
    auto ringAt = [&](float depth) -> const Ring* {
        int i = static_cast<int>(depth / spacing);
        return i < 0 || i >= static_cast<int>(rings.size()) ? nullptr : &rings[i];
    };
    auto inside = [](const Ring* r, const VelPoint3F& p, float margin) {
        return std::hypot(p.x() - r->centre.x(), p.y() - r->centre.y()) < r->radius - margin;
    };

    // The set-up: the big ball below the flying object, the small ones below it.
    VelObject3D* flying = scene->objectByName("flying_object_1");
    VelObject3D* ball = scene->objectByName("ball");
    ASSERT_TRUE(flying && ball);
    ball->retain();
    scene->removeObject(ball);
    flying->addChild(ball);
    velRelease(ball);
    std::vector<VelObject3D*> balls;
    for (int i = 1; i <= 20; ++i)
        for (int k = 1; k <= 4; ++k) {
            std::string name = "ball_" + std::to_string(i) + "_" + std::to_string(k);
            VelObject3D* b = scene->objectByName(name.c_str());
            ASSERT_NE(b, nullptr) << name;
            ball->addChild(b);
            scene->removeObject(b);
            balls.push_back(b);
        }
    auto* camera = dynamic_cast<VelCamera3D*>(scene->cameraByName("camera_1"));
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(scene->timeLine(), nullptr);
    scene->timeLine()->resume();

    const double dt = 1.0 / 30;
    const double duration = scene->timeLine()->duration();
    std::vector<bool> crashed(balls.size(), false);
    std::vector<double> crashTimes;
    for (int frame = 0; frame * dt <= duration; ++frame) {
        double t = frame * dt;
        if (frame > 0)
            scene->update(nullptr, dt);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        scene->updateObjects(nullptr, nullptr, nullptr, static_cast<float>(dt));
        SCOPED_TRACE(t);

        const VelPoint3F eye = *camera->position();
        const Ring* r = ringAt(-eye.z());
        ASSERT_NE(r, nullptr);
        EXPECT_LE(eye.z(), 0.0f);
        EXPECT_TRUE(inside(r, eye, 0.3f));
        // 34 units of tunnel ahead of the camera.
        EXPECT_LT(static_cast<int>(-eye.z() / spacing) + 68, static_cast<int>(rings.size()));
        const VelPoint3F f = flying->worldPosition();
        const Ring* fr = ringAt(-f.z());
        ASSERT_NE(fr, nullptr);
        EXPECT_TRUE(inside(fr, f, 0.0f));
        for (size_t b = 0; b < balls.size(); ++b) {
            if (crashed[b])
                continue;
            const VelPoint3F p = balls[b]->worldPosition();
            const Ring* rb = ringAt(-p.z());
            if (rb && std::pow(rb->centre.x() - p.x(), 2) + std::pow(rb->centre.y() - p.y(), 2) >= rb->radius * rb->radius) {
                crashed[b] = true;
                crashTimes.push_back(t);
            }
        }
    }
    velRelease(scene);
    EXPECT_GE(crashTimes.size(), 60u);
    ASSERT_FALSE(crashTimes.empty());
    EXPECT_GE(crashTimes.front(), 3.0);
    int waves = 1;
    for (size_t i = 1; i < crashTimes.size(); ++i)
        waves += crashTimes[i] - crashTimes[i - 1] > 1.0;
    EXPECT_GE(waves, 4);
}

} // namespace
