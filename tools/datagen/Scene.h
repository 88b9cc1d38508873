// Building a VELSCN scene: cameras, top-level objects, the time line and
// actions with inline frame animations. Times in files are whole ms.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <cjson/cJSON.h>

#include "FileSet.h"
#include "Image.h"
#include "Mesh.h"
#include "Vec.h"

namespace datagen {

// Keys of one action: values and how long each lasts (the last one 0 ms
// unless the action loops).
struct FrameAnim {
    enum Kind { Float, Uint8, Int32 };
    Kind kind = Float;
    bool linear = true;
    std::vector<int> durations;
    std::vector<std::vector<double>> values;
};

// Samples f from t0 to t1 (seconds) with keys at most maxStep apart, linear.
FrameAnim sampled(double t0, double t1, const std::function<std::vector<double>(double)>& f, double maxStep = 0.5);
// Step keys: the value of event i holds from its time (seconds, relative to
// the action's start) to the next event.
FrameAnim steps(FrameAnim::Kind kind, const std::vector<std::pair<double, std::vector<double>>>& events);
int ms(double seconds);

struct Object {
    std::string name;
    std::string mesh;
    bool hide = false;
    int order = 0;
    bool hasPosition = false, hasRotation = false, hasScale = false;
    Vec3 position, rotation, scale{1, 1, 1};
    bool hasMaterial = false;
    Color material;
    // "blending", "face_visibility", "look_at", "depth_mask", "depth_test".
    std::vector<std::pair<std::string, std::string>> textProperties;
    std::vector<std::pair<std::string, bool>> boolProperties;

    Object& at(const Vec3& p) { position = p; hasPosition = true; return *this; }
    Object& turned(const Vec3& r) { rotation = r; hasRotation = true; return *this; }
    Object& scaled(const Vec3& s) { scale = s; hasScale = true; return *this; }
    Object& tinted(const Color& c) { material = c; hasMaterial = true; return *this; }
    Object& prop(const std::string& k, const std::string& v) { textProperties.emplace_back(k, v); return *this; }
    Object& flag(const std::string& k, bool v) { boolProperties.emplace_back(k, v); return *this; }
    Object& hidden() { hide = true; return *this; }
};

class Scene {
public:
    explicit Scene(std::string name) : name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void camera(const std::string& cameraName, const Vec3& position, const Vec3& rotation, double fovY,
                double nearClip, double farClip);
    Object& object(const std::string& objectName, const std::string& meshName = {});
    // A mesh file of this scene, written with it.
    Mesh& mesh(const std::string& meshName);
    void action(const std::string& type, const std::string& actionName, const std::vector<std::string>& listeners,
                const FrameAnim& anim, double startSeconds = 0, bool endless = false);
    void timeLine(double seconds) { durationMs = ms(seconds); }
    void property(const std::string& key, double value) { numberProps.emplace_back(key, value); }
    void intProperty(const std::string& key, int value) { intProps.emplace_back(key, value); }

    const std::string& sceneName() const { return name; }
    std::deque<Object>& objects() { return objs; }

    // The scene file and its meshes.
    void write(FileSet& out);

private:
    std::string name;
    cJSON* cameras = nullptr;
    std::deque<Object> objs;
    std::deque<Mesh> meshes;
    cJSON* actions = nullptr;
    int durationMs = -1;
    std::vector<std::pair<std::string, double>> numberProps;
    std::vector<std::pair<std::string, int>> intProps;
};

} // namespace datagen
