/*
 * Renders a scene file through one of its cameras to TGA pictures at its start, at half its time
 * line and at its end, or at the start alone for a scene without a time line. Before drawing it
 * makes the tunnel's balls children of the flying object and gives each butterfly placeholder a
 * body and two wings. It then sets the display size, current camera and matrix stack, and steps
 * the scene at 1/30 s without drawing up to each picture time before drawing that one frame. The
 * camera and matrix stack are released at the end.
 */
#include "ScenePreview.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <regex>

#include "app/VelDevice.h"
#include "core/VelRef.h"
#include "graphics/VelFrameGrab.h"
#include "graphics/VelImage.h"
#include "graphics/VelMesh.h"
#include "scene/VelCamera3D.h"
#include "scene/VelMatrixStack.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"

namespace {

constexpr double kStep = 1.0 / 30.0;

// How far the preview opens the wings, in degrees (+75 folds them shut).
constexpr float kWingAngle = 25.0f;

// Only objects without a mesh whose whole name matches count: "butterfly_3" and "bfly_2_7" do,
// "butterfly_3a" does not.
bool isPlaceholder(const VelObject3D* object)
{
    static const std::regex names("^(butterfly_[0-9]+|bfly_[0-9]+_[0-9]+)$");
    return !object->mesh() && object->name() && std::regex_match(object->name(), names);
}

VelMesh* loadMesh(const std::string& dataRoot, const char* name)
{
    VelMesh* mesh = nullptr;
    std::string path = dataRoot + "data/meshes/" + name + ".vms";
    // Any negative status counts as failure and gives null.
    if (VelMesh::createFromFile(path.c_str(), &mesh) < 0)
        return nullptr;
    return mesh;
}

// The body and both wings as children of the placeholder. The title_2
// rows fly with their bodies along x.
bool dressButterfly(VelObject3D* placeholder, VelMesh* const meshes[3], float scale)
{
    // A pivot carries the scale and orientation so all three parts share them; each part also
    // turns by its own angle about y.
    auto pivot = VelRef<VelObject3D>::adopt(new (std::nothrow) VelObject3D());
    if (!pivot)
        return false;
    pivot->setScaleUniform(scale);
    // rfind at position 0 tests for a "bfly_" prefix, and those placeholders are turned -90
    // degrees about z.
    if (std::string(placeholder->name()).rfind("bfly_", 0) == 0)
        pivot->setRotationZ(-90.0f);
    // In mesh order: the body flat, the left wing at +25 and the right wing at -25 degrees about
    // y.
    const float angles[3] = {0.0f, kWingAngle, -kWingAngle};
    for (int i = 0; i < 3; ++i) {
        auto part = VelRef<VelObject3D>::adopt(new (std::nothrow) VelObject3D());
        if (!part)
            return false;
        part->setMesh(meshes[i]);
        part->setRotationY(angles[i]);
        pivot->addChild(part.get());
    }
    placeholder->addChild(pivot.get());
    return true;
}

// The tunnel's balls are stored relative to the flying object, which
// carries them once its part has set the scene up.
void hangBalls(VelScene3D* scene)
{
    VelObject3D* flying = scene->objectByName("flying_object_1");
    VelObject3D* ball = scene->objectByName("ball");
    if (!flying || !ball)
        return;
    // The extra reference keeps the ball alive between leaving the scene and joining the flying
    // object.
    ball->retain();
    scene->removeObject(ball);
    flying->addChild(ball);
    velRelease(ball);
    // Small balls are looked up as ball_1_1 to ball_20_4, and absent names are skipped. Each is
    // added to the ball before leaving the scene, so a reference is held throughout.
    for (int i = 1; i <= 20; ++i)
        for (int k = 1; k <= 4; ++k) {
            std::string name = "ball_" + std::to_string(i) + "_" + std::to_string(k);
            if (VelObject3D* small = scene->objectByName(name.c_str())) {
                ball->addChild(small);
                scene->removeObject(small);
            }
        }
}

// One frame of the scene's time; drawn only when asked.
void stepFrame(VelScene3D* scene, VelCamera3D* camera, double dt, bool draw)
{
    // The scene is advanced and its objects are updated even on undrawn frames, so the state at a
    // picture time matches stepping through every frame.
    scene->update(nullptr, dt);
    camera->applyProjection();
    scene->updateObjects(nullptr, nullptr, nullptr, static_cast<float>(dt));
    if (!draw)
        return;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    camera->applyViewMatrix();
    scene->renderObjects();
    glFinish();
}

} // namespace

ScenePreview::ScenePreview(std::string dataRoot, int width, int height)
    : dataRoot_(std::move(dataRoot)), width_(width), height_(height)
{
    // The trailing slash lets paths be joined as dataRoot_ + "data/..."; an empty root stays
    // empty.
    if (!dataRoot_.empty() && dataRoot_.back() != '/')
        dataRoot_ += '/';
}

int ScenePreview::render(const std::string& name, const std::string& cameraName, const std::string& outDir,
                         std::vector<std::string>* written, std::string* error)
{
    std::string path = dataRoot_ + "data/scenes/" + name + ".vsc";
    VelScene3D* scene = nullptr;
    if (VelScene3D::createFromFile(path.c_str(), &scene) != 0) {
        *error = path + ": the scene does not load";
        return -1;
    }
    // From here on, the scene is released on every return.
    VelRef<VelScene3D> owner = VelRef<VelScene3D>::adopt(scene);
    auto* camera = dynamic_cast<VelCamera3D*>(scene->cameraByName(cameraName.c_str()));
    if (!camera) {
        *error = path + ": no camera \"" + cameraName + "\"";
        return -1;
    }
    hangBalls(scene);
    VelMesh* meshes[3] = {loadMesh(dataRoot_, "butterfly_body"), loadMesh(dataRoot_, "butterfly_wing_left"),
                          loadMesh(dataRoot_, "butterfly_wing_right")};
    // If any mesh fails to load, no placeholder is dressed and the render fails.
    bool dressed = meshes[0] && meshes[1] && meshes[2];
    // The scream part shows its one butterfly at twice the size.
    const float scale = name == "scream" ? 2.0f : 1.0f;
    // dressed short-circuits, so once building one butterfly fails, the rest are left alone.
    for (VelObject3D* object : scene->objects())
        if (dressed && isPlaceholder(object))
            dressed = dressButterfly(object, meshes, scale);
    // Releases the references from loading; a null from a failed load is passed as well.
    for (VelMesh* mesh : meshes)
        velRelease(mesh);
    if (!dressed) {
        *error = dataRoot_ + "data/meshes/butterfly_body.vms: the butterfly meshes do not load";
        return -1;
    }

    VelDevice::instance()->setDisplaySize(static_cast<float>(width_), static_cast<float>(height_));
    camera->fitToDisplay();
    VelCamera::setCurrent(camera);
    VelMatrixStack::createCurrent(VelMatrixStack::SaveModelview);

    // A scene loads paused; its part resumes it.
    if (scene->timeLine())
        scene->timeLine()->resume();
    // The duration is rounded to whole milliseconds: 12.3456 s gives 12.346 s, and the middle
    // picture is at half of that cut down to milliseconds, 6.173 s.
    const double end = scene->timeLine() ? std::floor(scene->timeLine()->duration() * 1000.0 + 0.5) / 1000.0 : 0.0;
    const double times[3] = {0.0, std::floor(end * 500.0) / 1000.0, end};
    // A zero duration, or no time line, gives the start picture only.
    const int count = end > 0 ? 3 : 1;
    double now = 0.0;
    int result = 0;
    for (int i = 0; i < count && result == 0; ++i) {
        // Step the way the demo does, frame by frame, then draw at the time.
        while (times[i] - now > kStep) {
            stepFrame(scene, camera, kStep, false);
            now += kStep;
        }
        stepFrame(scene, camera, times[i] - now, true);
        now = times[i];
        GLenum glError = glGetError();
        // Names are <scene>[_<camera>]_<ms>.tga, with the camera left out for camera_1:
        // "scream_6173.tga" or "scream_camera_2_6173.tga".
        std::string file = outDir + "/" + name + (cameraName == "camera_1" ? "" : "_" + cameraName) + "_" +
                           std::to_string(static_cast<long>(std::lround(times[i] * 1000.0))) + ".tga";
        // A GL error skips the grab, and velRelease below then gets null.
        VelImage* image = glError == GL_NO_ERROR ? grabFramebuffer(0, 0, width_, height_) : nullptr;
        if (glError != GL_NO_ERROR) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%04x", glError);
            *error = path + ": GL error " + code + " while drawing";
            result = -1;
        } else if (!image || image->saveTGA(file.c_str()) != 0) {
            *error = file + ": cannot write the picture";
            result = -1;
        } else {
            written->push_back(file);
        }
        velRelease(image);
    }
    VelMatrixStack::releaseCurrent();
    VelCamera::releaseCurrent();
    return result;
}
