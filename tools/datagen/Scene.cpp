/*
 * Assembles a scene as cJSON pieces and writes it with its meshes. Cameras and actions go straight
 * into cJSON arrays as they are added, while objects, meshes and properties wait in containers
 * until write turns them into the document. Frame animations carry per-key durations in whole
 * milliseconds, built by sampled or steps and serialized when an action is added. write takes over
 * the camera and action arrays, so it is meant to be called once, after everything else.
 */
#include "Scene.h"

#include <algorithm>
#include <cmath>

#include "Json.h"

namespace datagen {

// Rounds to the nearest millisecond, so 1.2346 s becomes 1235.
int ms(double seconds)
{
    return static_cast<int>(std::lround(seconds * 1000.0));
}

// Timestamps are rounded to ms before f is called, so f sees exact key times; for 0 to 2.3 s with
// step 0.5, n = ceil(2300/500) = 5, stamps 0, 460, 920, 1380, 1840, 2300, durations 460 each and a
// final 0.
FrameAnim sampled(double t0, double t1, const std::function<std::vector<double>(double)>& f, double maxStep)
{
    FrameAnim a;
    int m0 = ms(t0), m1 = ms(t1);
    // A zero-length span still gives n = 1: two keys at t0, both lasting 0 ms.
    int n = std::max(1, static_cast<int>(std::ceil((m1 - m0) / (maxStep * 1000.0))));
    std::vector<int> stamps;
    for (int i = 0; i <= n; ++i)
        stamps.push_back(m0 + static_cast<int>(std::lround(static_cast<double>(m1 - m0) * i / n)));
    for (size_t i = 0; i < stamps.size(); ++i) {
        a.values.push_back(f(stamps[i] / 1000.0));
        a.durations.push_back(i + 1 < stamps.size() ? stamps[i + 1] - stamps[i] : 0);
    }
    return a;
}

FrameAnim steps(FrameAnim::Kind kind, const std::vector<std::pair<double, std::vector<double>>>& events)
{
    FrameAnim a;
    a.kind = kind;
    a.linear = false;
    for (size_t i = 0; i < events.size(); ++i) {
        a.values.push_back(events[i].second);
        // Each duration is the difference of rounded event times, so key 0 always starts at the
        // action's start whatever the first event's time is; no events give an empty animation.
        a.durations.push_back(i + 1 < events.size() ? ms(events[i + 1].first) - ms(events[i].first) : 0);
    }
    return a;
}

Scene::~Scene()
{
    // write nulls these pointers after handing them to its document, so the destructor frees them
    // only when write never ran; cJSON_Delete ignores null.
    cJSON_Delete(cameras);
    cJSON_Delete(actions);
}

void Scene::camera(const std::string& cameraName, const Vec3& p, const Vec3& r, double fovY, double nearClip,
                   double farClip)
{
    // Created lazily so a scene with no cameras writes no "cameras" member.
    if (!cameras)
        cameras = cJSON_CreateArray();
    cJSON* c = cJSON_CreateObject();
    json::add(c, "name", cameraName);
    json::add(c, "position", json::nums({p.x, p.y, p.z}));
    json::add(c, "rotation", json::nums({r.x, r.y, r.z}));
    json::add(c, "fov_y", fovY);
    json::add(c, "near_clip_plane", nearClip);
    json::add(c, "far_clip_plane", farClip);
    cJSON_AddItemToArray(cameras, c);
}

Object& Scene::object(const std::string& objectName, const std::string& meshName)
{
    // objs is a deque, so the returned reference stays valid as later objects are added; mesh
    // relies on the same.
    objs.push_back({});
    objs.back().name = objectName;
    objs.back().mesh = meshName;
    return objs.back();
}

Mesh& Scene::mesh(const std::string& meshName)
{
    meshes.emplace_back(meshName);
    return meshes.back();
}

namespace {

cJSON* animJson(const FrameAnim& a)
{
    cJSON* anim = cJSON_CreateObject();
    cJSON* keys = cJSON_CreateArray();
    const char* member = a.kind == FrameAnim::Float ? "float_values"
                         : a.kind == FrameAnim::Uint8 ? "uint8_values"
                                                      : "int32_values";
    for (size_t i = 0; i < a.values.size(); ++i) {
        cJSON* k = cJSON_CreateObject();
        // "time" holds how long this key lasts, not an absolute time.
        json::addInt(k, "time", a.durations[i]);
        const std::vector<double>& v = a.values[i];
        // A single value is rounded to the nearest integer for Uint8 and Int32; arrays of values
        // go out unrounded whatever the kind.
        if (v.size() == 1)
            json::add(k, member, a.kind == FrameAnim::Float ? json::num(v[0]) : cJSON_CreateNumber(std::round(v[0])));
        else
            json::add(k, member, json::nums(std::vector<double>(v.begin(), v.end())));
        // Keys from steps have linear off, so they carry no interpolation field.
        if (a.linear)
            json::add(k, "interpolation", "linear");
        cJSON_AddItemToArray(keys, k);
    }
    json::add(anim, "frame_anim_keys", keys);
    return anim;
}

} // namespace

void Scene::action(const std::string& type, const std::string& actionName, const std::vector<std::string>& listeners,
                   const FrameAnim& anim, double startSeconds, bool endless)
{
    if (!actions)
        actions = cJSON_CreateArray();
    cJSON* a = cJSON_CreateObject();
    json::add(a, "type", type);
    if (!actionName.empty())
        json::add(a, "name", actionName);
    json::add(a, "frame_anim", animJson(anim));
    if (endless)
        json::addBool(a, "loops", true);
    cJSON* l = cJSON_CreateArray();
    for (const std::string& target : listeners) {
        cJSON* e = cJSON_CreateObject();
        json::add(e, "name", target);
        cJSON_AddItemToArray(l, e);
    }
    json::add(a, "listeners", l);
    // The start time is written in whole milliseconds, rounded like every other time.
    json::addInt(a, "start_time", ms(startSeconds));
    cJSON_AddItemToArray(actions, a);
}

void Scene::write(FileSet& out)
{
    cJSON* root = json::document("VELSCN", "2.0");
    json::add(root, "name", name);
    if (cameras)
        json::add(root, "cameras", cameras);
    cJSON* list = cJSON_CreateArray();
    for (const Object& o : objs) {
        cJSON* e = cJSON_CreateObject();
        json::add(e, "name", o.name);
        if (o.hide)
            json::addBool(e, "hide", true);
        // Default values (order 0, unset position, rotation, scale, material) are left out of the
        // file.
        if (o.order != 0)
            json::addInt(e, "order", o.order);
        if (o.hasPosition)
            json::add(e, "position", json::nums({o.position.x, o.position.y, o.position.z}));
        if (o.hasRotation)
            json::add(e, "rotation", json::nums({o.rotation.x, o.rotation.y, o.rotation.z}));
        if (o.hasScale)
            json::add(e, "scale", json::nums({o.scale.x, o.scale.y, o.scale.z}));
        if (o.hasMaterial) {
            cJSON* m = cJSON_CreateObject();
            json::add(m, "diffuse_color_rgba", json::nums({o.material.r, o.material.g, o.material.b, o.material.a}, 3));
            json::add(e, "material", m);
        }
        if (!o.textProperties.empty() || !o.boolProperties.empty()) {
            cJSON* p = cJSON_CreateObject();
            // Text properties go before bool properties, each in the order they were added.
            for (const auto& [k, v] : o.textProperties)
                json::add(p, k.c_str(), v);
            for (const auto& [k, v] : o.boolProperties)
                json::addBool(p, k.c_str(), v);
            json::add(e, "properties", p);
        }
        if (!o.mesh.empty())
            json::add(e, "mesh_name", o.mesh);
        cJSON_AddItemToArray(list, e);
    }
    json::add(root, "objects", list);
    // durationMs stays -1 until timeLine is called; without it the scene has no "time" or "loops".
    if (durationMs >= 0) {
        json::addInt(root, "time", durationMs);
        json::addInt(root, "loops", 1);
    }
    if (actions)
        json::add(root, "actions", actions);
    if (!numberProps.empty() || !intProps.empty()) {
        cJSON* p = cJSON_CreateObject();
        for (const auto& [k, v] : numberProps)
            json::add(p, k.c_str(), v);
        for (const auto& [k, v] : intProps)
            json::addInt(p, k.c_str(), v);
        json::add(root, "properties", p);
    }
    // The arrays now belong to root; clearing them keeps the destructor from freeing them a second
    // time, and a second write would emit neither.
    cameras = nullptr;
    actions = nullptr;
    out.addJson("scenes/" + name + ".vsc", root);
    // Mesh files are added after the scene file, one per mesh in the order mesh was called.
    for (const Mesh& m : meshes)
        out.addJson("meshes/" + m.fileName() + ".vms", m.toJson(), false);
}

} // namespace datagen
