// VelScene3D: the scene file (VELSCN) reader and writer.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "anim/VelFrameAnim.h"
#include "anim/VelFrameAnimController.h"
#include "anim/VelKeyFrameUpdaters.h"
#include "anim/VelProgress.h"
#include "core/VelPropertyMap.h"
#include "graphics/VelJSONFileWriter.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshAnimFramer.h"
#include "graphics/VelMeshContainer.h"
#include "graphics/VelMeshFrameAnimUpdater.h"
#include "graphics/VelMeshShapeWeightFrameAnimUpdater.h"
#include "graphics/VelMeshShape.h"
#include "io/VelFile.h"
#include "io/VelFilePath.h"
#include "io/VelHash.h"
#include "io/VelJSON.h"
#include "io/VelLoadFailures.h"
#include "math/VelColor4F.h"
#include "scene/VelCamera3D.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "scene/VelScene3DAction.h"

namespace {

// Which typed key-frame updater an action type needs.
enum class Kind { Point3, Point1, Color3, Color1, Int8, Int32, Mesh, Shape };

// One row per action type name: the property code the updater receives, which typed updater to
// build, and an index that is set on the updater when it is non-zero.
struct ActionType {
    const char* name;
    uint16_t code;
    Kind kind;
    int32_t index;
};

// Each code appears in exactly one row, so actionTypeName maps a code back to a single name.
const ActionType kActionTypes[] = {
    {"position_xyz", 21, Kind::Point3, 0}, {"position_x", 17, Kind::Point1, 0},
    {"position_y", 18, Kind::Point1, 0},   {"position_z", 19, Kind::Point1, 0},
    {"rotation_xyz", 25, Kind::Point3, 0}, {"rotation_x", 22, Kind::Point1, 0},
    {"rotation_y", 23, Kind::Point1, 0},   {"rotation_z", 24, Kind::Point1, 0},
    {"scale_xyz", 33, Kind::Point3, 0},    {"scale_x", 29, Kind::Point1, 0},
    {"scale_y", 30, Kind::Point1, 0},      {"scale_z", 31, Kind::Point1, 0},
    {"diffuse_color_rgb", 10, Kind::Color3, 1},
    {"alpha", 14, Kind::Color1, 1},        {"mesh", 16, Kind::Mesh, 0},
    {"fov_y", 36, Kind::Point1, 0},        {"mesh_shape", 37, Kind::Shape, 0},
    {"hide", 41, Kind::Int8, 0},
    {"property_float", 44, Kind::Point1, 0},
    {"property_int32", 45, Kind::Int32, 0},
};

// Must equal the code in the "mesh_shape" row; readAction and toJSON test it to store the shape's
// name hash and to look the shape up again.
constexpr uint16_t kShapeCode = 37;

const ActionType* actionTypeNamed(const char* name)
{
    // An exact, case-sensitive match; unknown names give null, and readAction then skips the
    // action.
    for (const ActionType& t : kActionTypes)
        if (std::strcmp(t.name, name) == 0)
            return &t;
    return nullptr;
}

// The type written for an updater's property code; null for codes no
// action type names.
const char* actionTypeName(uint16_t code)
{
    // Codes 9 and 13 have no row but are written as "diffuse_color_rgb", so a reload turns them
    // into code 10.
    if (code == 9 || code == 13)
        return "diffuse_color_rgb";
    for (const ActionType& t : kActionTypes)
        if (t.code == code)
            return t.name;
    return nullptr;
}

VelFrameAnimUpdater* newUpdater(const ActionType& type)
{
    // The kind picks the typed updater; the mesh-shape updater starts with index 0, which
    // readAction then replaces with the name hash.
    switch (type.kind) {
    case Kind::Point3:
        return new (std::nothrow) VelPoint3FFrameAnimUpdater(type.code);
    case Kind::Point1:
        return new (std::nothrow) VelPoint1FFrameAnimUpdater(type.code);
    case Kind::Color3:
        return new (std::nothrow) VelColor3FFrameAnimUpdater(type.code);
    case Kind::Color1:
        return new (std::nothrow) VelColor1FFrameAnimUpdater(type.code);
    case Kind::Int8:
        return new (std::nothrow) VelPoint1UBFrameAnimUpdater(type.code);
    case Kind::Int32:
        return new (std::nothrow) VelPoint1IFrameAnimUpdater(type.code);
    case Kind::Mesh:
        return new (std::nothrow) VelMeshFrameAnimUpdater(type.code);
    case Kind::Shape:
        return new (std::nothrow) VelMeshShapeWeightFrameAnimUpdater(type.code, 0);
    }
    return nullptr;
}

const cJSON* member(const cJSON* object, const char* key)
{
    // Any value that is not an object yields null, so callers may pass missing or wrongly typed
    // items.
    return cJSON_IsObject(object) ? cJSON_GetObjectItem(object, key) : nullptr;
}

const char* stringMember(const cJSON* object, const char* key)
{
    const cJSON* item = member(object, key);
    return cJSON_IsString(item) ? item->valuestring : nullptr;
}

const cJSON* numberMember(const cJSON* object, const char* key)
{
    const cJSON* item = member(object, key);
    return cJSON_IsNumber(item) ? item : nullptr;
}

// Three numbers of an array of at least 3 (others count as 0).
bool readVector(const cJSON* object, const char* key, float xyz[3])
{
    const cJSON* array = member(object, key);
    // Returns false and leaves xyz untouched when the member is missing or has fewer than 3 items.
    // Extra items are ignored and non-numbers become 0, so [1, "a", 3, 9] gives 1, 0, 3.
    if (!cJSON_IsArray(array) || cJSON_GetArraySize(array) < 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        const cJSON* n = cJSON_GetArrayItem(array, i);
        xyz[i] = cJSON_IsNumber(n) ? float(n->valuedouble) : 0.0f;
    }
    return true;
}

template <typename Setter>
void readNumber(const cJSON* object, const char* key, Setter set)
{
    // The setter runs only for a numeric member, so an absent key keeps the value that was set
    // before.
    if (const cJSON* n = numberMember(object, key))
        set(float(n->valuedouble));
}

// Milliseconds to the nearest whole one.
double roundMillis(double seconds)
{
    // Example: 0.0126 s becomes 12.6, which rounds to 13.
    return std::round(seconds * 1000.0);
}

cJSON* vectorJSON(const VelPoint3F* p)
{
    const float v[3] = {p->x(), p->y(), p->z()};
    return cJSON_CreateFloatArray(v, 3);
}

void addVector(cJSON* object, const char* key, const VelPoint3F* p, const VelPoint3F& omitted)
{
    // A null point is omitted, and so is one equal to the omit value, so a zero position or a unit
    // scale is not written.
    if (p && !p->equals(omitted))
        cJSON_AddItemToObject(object, key, vectorJSON(p));
}

void addProperties(cJSON* object, const VelPropertyMap* map)
{
    // An empty map writes no "properties" key.
    if (map && map->count() > 0)
        cJSON_AddItemToObject(object, "properties", map->toJSON());
}

const char* targetName(VelObject* target, const VelScene3D* scene)
{
    // Only objects, cameras and scenes have names here; any other target gives null, and its
    // listener entry is written without a name.
    switch (target->objectType()) {
    case VelObject::TypeObject3D:
        return static_cast<VelObject3D*>(target)->name();
    case VelObject::TypeCamera:
        return static_cast<VelCamera*>(target)->name();
    case VelObject::TypeScene:
        return target == scene ? scene->name() : static_cast<VelScene3D*>(target)->name();
    default:
        return nullptr;
    }
}

// "mesh_anim_frames": a file in data/anims/ or the inline list, which the
// framer's reader finds in the action object itself. Null when it fails.
VelRef<VelMeshAnimFramer> readFramer(const cJSON* action)
{
    const cJSON* frames = member(action, "mesh_anim_frames");
    // Only a string (a file stem) or an array is accepted; any other value, or none, gives a null
    // framer.
    if (!cJSON_IsString(frames) && !cJSON_IsArray(frames))
        return {};
    auto framer = VelRef<VelMeshAnimFramer>::adopt(new (std::nothrow) VelMeshAnimFramer);
    if (!framer)
        return {};
    int8_t result;
    if (cJSON_IsString(frames)) {
        const std::string path = buildFilePath("vms", {dataDirectory, "data/anims/", frames->valuestring});
        // A name that buildFilePath refuses yields an empty path, which counts as a failure (-2).
        result = path.empty() ? int8_t(-2) : framer->loadFromFile(path.c_str());
    } else {
        result = framer->fromJSON(action);
    }
    // Any non-zero result drops the framer, so the mesh updater ends up with none.
    return result == 0 ? framer : VelRef<VelMeshAnimFramer>();
}

}  // namespace

int VelScene3D::createFromFile(const char* path, VelScene3D** out, VelScene3DDelegate* delegate)
{
    // *out must be null on entry, so a scene already held there is never overwritten.
    if (!path || !out || *out)
        return -1;
    auto* scene = new (std::nothrow) VelScene3D;
    if (!scene)
        return -2;
    // The delegate is set before load so that it can substitute cameras and objects as they are
    // read.
    scene->setDelegate(delegate);
    if (scene->load(path) != 0) {
        // A failed load releases the new scene and leaves *out untouched.
        velRelease(scene);
        return -3;
    }
    *out = scene;
    return 0;
}

int VelScene3D::load(const char* path)
{
    if (!path)
        return -1;
    char* data = nullptr;
    uint32_t size = 0;
    if (readWholeFile(path, &data, &size) != 0) {
        // The buffer is freed on every path, including a failed read.
        std::free(data);
        return -2;
    }
    if (!data || size == 0) {
        std::free(data);
        noteLoadFailure(path, VelLoadFailure::Empty);
        return -3;
    }
    // The parse is bounded by size because the buffer need not end with a zero byte.
    cJSON* root = cJSON_ParseWithLength(data, size);
    std::free(data);
    // After a parse failure is noted, fromJSON(null) returns -1 before touching the scene; the
    // file name below is still recorded.
    if (!root)
        noteLoadFailure(path, VelLoadFailure::NotJSON);
    const int result = fromJSON(root);
    cJSON_Delete(root);
    // Set after fromJSON, because fromJSON clears the file name.
    setFileName(fileNameOfPath(path).c_str());
    return result;
}

int8_t VelScene3D::readActionFrameAnim(const cJSON* item, uint32_t count, float** values, VelFrameAnim** animation)
{
    // Works in two modes chosen by the item type. An object reads its "frame_anim" into
    // *animation, while an array or a number reads count floats into *values. The output used must
    // be null on entry, otherwise -2.
    if (!item)
        return -1;
    if (cJSON_IsObject(item)) {
        if (!animation || *animation)
            return -2;
        const cJSON* anim = cJSON_GetObjectItem(item, "frame_anim");
        // A missing "frame_anim" is not an error: it returns 0 with *animation still null, and
        // readAction treats that as nothing to read.
        if (!anim)
            return 0;
        // Returns -6 for a "frame_anim" that is neither an inline object nor a file name string.
        if (!cJSON_IsObject(anim) && !cJSON_IsString(anim))
            return -6;
        VelRef<VelFrameAnim> read = VelRef<VelFrameAnim>::adopt(new (std::nothrow) VelFrameAnim);
        // An allocation failure reports the code of the form being read: -3 for inline, -4 for a
        // file.
        if (!read)
            return cJSON_IsObject(anim) ? -3 : -4;
        if (cJSON_IsObject(anim)) {
            if (read->fromJSON(anim) != 0)
                return -3;
        } else {
            const std::string path = buildFilePath("vms", {dataDirectory, "data/anims/", anim->valuestring});
            if (path.empty() || read->loadFromFile(path.c_str()) != 0)
                return -4;
        }
        *animation = read.detach();
        return 0;
    }
    if (!values || *values)
        return -2;
    if (cJSON_IsArray(item)) {
        // Fewer items than count gives -5, and extra items are ignored. Example: [0.5, 2] with
        // count 2 gives {0.5, 2}, but with count 3 it gives -5.
        if (uint32_t(cJSON_GetArraySize(item)) < count)
            return -5;
        // A count of 0 still allocates one float so the result is non-null, but nothing is filled.
        auto* array = new (std::nothrow) float[count ? count : 1];
        if (!array)
            return -5;
        for (uint32_t i = 0; i < count; ++i) {
            const cJSON* n = cJSON_GetArrayItem(item, int(i));
            array[i] = cJSON_IsNumber(n) ? float(n->valuedouble) : 0.0f;
        }
        *values = array;
        return 0;
    }
    if (cJSON_IsNumber(item)) {
        // A bare number serves only a count of 1; any other count gives -7.
        if (count != 1)
            return -7;
        auto* array = new (std::nothrow) float[1];
        if (!array)
            return -7;
        array[0] = float(item->valuedouble);
        *values = array;
        return 0;
    }
    // Strings, booleans and null items give -2.
    return -2;
}

int VelScene3D::fromJSON(const cJSON* root)
{
    if (!root)
        return -1;
    // Empties the scene first so that a load replaces rather than merges; the delegate is kept,
    // and the time line is replaced in readTimeLine.
    properties_.reset();
    removeAllObjects();
    removeAllCameras();
    removeAllActions();
    fileName_.reset();
    // A missing name keeps the old one, since setName ignores null.
    if (const char* text = stringMember(root, "name"))
        setName(text);
    // Cameras and objects are read before the actions so that actions can name them as listeners.
    readCameras(member(root, "cameras"));
    const bool ordered = readObjects(member(root, "objects"));
    readTimeLine(root);
    readActions(member(root, "actions"));
    const cJSON* props = member(root, "properties");
    // The map is kept only when the JSON object has members and addFromJSON succeeds; a failed add
    // drops the whole map.
    if (cJSON_IsObject(props) && props->child && createProperties() >= 0 && properties_->addFromJSON(props) != 0)
        properties_.reset();
    // Sorting happens only when some object has a non-zero order, so the file order is kept
    // otherwise.
    if (ordered)
        sortObjectsByOrder();
    applyObjectProperties();
    // The loaded scene starts with its time line at the start and paused, and every action
    // waiting.
    rewind(1);
    // Always 0 once root is non-null; problems inside are skipped item by item.
    return 0;
}

void VelScene3D::readCameras(const cJSON* list)
{
    if (!cJSON_IsArray(list))
        return;
    for (const cJSON* item = list->child; item; item = item->next) {
        VelRef<VelCamera3D> camera = VelRef<VelCamera3D>::adopt(new (std::nothrow) VelCamera3D(15));
        if (!camera)
            continue;
        // Each camera starts fitted to the display, and the keys below override its values.
        camera->fitToDisplay();
        VelCamera3D* c = camera.get();
        if (const char* text = stringMember(item, "name"))
            c->setName(text);
        float xyz[3];
        // Whole-vector keys are applied first, so a single-axis key overrides the matching
        // component. Example: position [1, 2, 3] with position_x 9 gives (9, 2, 3).
        if (readVector(item, "position", xyz))
            c->setPositionArray(xyz);
        readNumber(item, "position_x", [c](float v) { c->setPositionX(v); });
        readNumber(item, "position_y", [c](float v) { c->setPositionY(v); });
        readNumber(item, "position_z", [c](float v) { c->setPositionZ(v); });
        if (readVector(item, "rotation", xyz))
            c->setRotationArray(xyz);
        readNumber(item, "rotation_x", [c](float v) { c->setRotationX(v); });
        readNumber(item, "rotation_y", [c](float v) { c->setRotationY(v); });
        readNumber(item, "rotation_z", [c](float v) { c->setRotationZ(v); });
        readNumber(item, "fov_y", [c](float v) { c->setFovY(v); });
        readNumber(item, "near_clip_plane", [c](float v) { c->setNearClipPlane(v); });
        readNumber(item, "far_clip_plane", [c](float v) { c->setFarClipPlane(v); });
        const cJSON* props = member(item, "properties");
        // Unlike the scene's properties, the result of addFromJSON is not checked here, so a
        // partial map stays.
        if (cJSON_IsObject(props) && c->createProperties() >= 0)
            c->properties()->addFromJSON(props);
        // addCamera takes its own reference or stores the delegate's replacement before the local
        // reference goes out of scope.
        addCamera(c);
    }
}

bool VelScene3D::readObjects(const cJSON* list)
{
    bool ordered = false;
    if (!cJSON_IsArray(list))
        return false;
    for (const cJSON* item = list->child; item; item = item->next) {
        VelRef<VelObject3D> object = VelRef<VelObject3D>::adopt(new (std::nothrow) VelObject3D);
        if (!object)
            continue;
        VelObject3D* o = object.get();
        if (const char* text = stringMember(item, "name"))
            o->setName(text);
        if (cJSON_IsTrue(member(item, "hide")))
            o->hide();
        if (const cJSON* n = numberMember(item, "tag"))
            o->setTag(n->valueint);
        if (const cJSON* n = numberMember(item, "order")) {
            // The order is cut to 16 bits, and only a non-zero order marks the list for sorting.
            o->setOrder(int16_t(n->valueint));
            ordered = ordered || o->order() != 0;
        }
        if (const cJSON* n = numberMember(item, "layer"))
            o->setLayer(uint8_t(n->valueint));
        float xyz[3];
        if (readVector(item, "position", xyz))
            o->setPositionArray(xyz);
        readNumber(item, "position_x", [o](float v) { o->setPositionX(v); });
        readNumber(item, "position_y", [o](float v) { o->setPositionY(v); });
        readNumber(item, "position_z", [o](float v) { o->setPositionZ(v); });
        if (readVector(item, "rotation", xyz))
            o->setRotationArray(xyz);
        readNumber(item, "rotation_x", [o](float v) { o->setRotationX(v); });
        readNumber(item, "rotation_y", [o](float v) { o->setRotationY(v); });
        readNumber(item, "rotation_z", [o](float v) { o->setRotationZ(v); });
        if (readVector(item, "scale", xyz))
            o->setScaleArray(xyz);
        readNumber(item, "scale_x", [o](float v) { o->setScaleX(v); });
        readNumber(item, "scale_y", [o](float v) { o->setScaleY(v); });
        readNumber(item, "scale_z", [o](float v) { o->setScaleZ(v); });
        const cJSON* material = member(item, "material");
        if (cJSON_IsObject(material)) {
            // An rgba colour is preferred and rgb is used only when rgba is absent; a colour that
            // jsonReadColor cannot read leaves the object's colour unchanged.
            const cJSON* colour = cJSON_GetObjectItem(material, "diffuse_color_rgba");
            if (!colour)
                colour = cJSON_GetObjectItem(material, "diffuse_color_rgb");
            VelColor4F read;
            if (colour && jsonReadColor(colour, &read) == 0)
                o->setColor4F(&read);
        }
        const cJSON* props = member(item, "properties");
        if (cJSON_IsObject(props) && o->createProperties() >= 0)
            o->properties()->addFromJSON(props);
        if (const char* mesh = stringMember(item, "mesh_name")) {
            // A refused name (absolute, "..") gives an empty path: no mesh.
            const std::string path = buildFilePath("vms", {dataDirectory, "data/meshes/", mesh});
            if (!path.empty())
                o->loadMesh(path.c_str());
        }
        // The object is added only after its mesh is loaded, so the delegate receives the finished
        // object.
        addObject(o);
    }
    return ordered;
}

void VelScene3D::readTimeLine(const cJSON* root)
{
    const cJSON* time = member(root, "time");
    const cJSON* loops = member(root, "loops");
    // A numeric "time" in milliseconds becomes seconds. A loops value of 0 means infinite, other
    // values are clamped to 0..65535, and without loops the time line plays once. Example: time
    // 2500 with loops 3 gives 2.5 s and 3 loops.
    if (cJSON_IsNumber(time)) {
        uint16_t count = 1;
        uint8_t flags = 0;
        if (cJSON_IsNumber(loops)) {
            if (loops->valueint == 0)
                flags = VelProgress::FlagInfinite;
            else
                count = uint16_t(std::clamp(loops->valueint, 0, 0xFFFF));
        }
        createTimeLine(count, flags, float(time->valuedouble * 0.001));
    } else if (time || loops) {
        createTimeLine(1, 0, 0.0f);
    } else {
        // With neither key there is no time line, and update then never runs the actions.
        timeLine_.reset();
    }
}

void VelScene3D::readActions(const cJSON* list)
{
    if (!cJSON_IsArray(list))
        return;
    for (const cJSON* item = list->child; item; item = item->next)
        if (stringMember(item, "type"))
            readAction(item);
}

VelObject* VelScene3D::listenerNamed(const char* text) const
{
    // Listener lookup tries objects first, then cameras, then the scene's own name.
    if (VelObject3D* object = objectByName(text))
        return object;
    if (VelCamera3D* camera = cameraByName(text))
        return camera;
    if (name_ && *name_ == text)
        return const_cast<VelScene3D*>(this);
    return nullptr;
}

void VelScene3D::readAction(const cJSON* item)
{
    VelFrameAnim* read = nullptr;
    // Passing a count of 0 and null values means only an object item can succeed; a missing
    // "frame_anim" or any error skips the action.
    if (readActionFrameAnim(item, 0, nullptr, &read) != 0 || !read)
        return;
    // The reference detached by readActionFrameAnim is adopted here so that every return below
    // releases it.
    VelRef<VelFrameAnim> anim = VelRef<VelFrameAnim>::adopt(read);
    const ActionType* type = actionTypeNamed(stringMember(item, "type"));
    if (!type)
        return;
    VelRef<VelFrameAnimUpdater> updater = VelRef<VelFrameAnimUpdater>::adopt(newUpdater(*type));
    VelRef<VelScene3DAction> action = VelRef<VelScene3DAction>::adopt(new (std::nothrow) VelScene3DAction);
    // If either allocation fails the action is dropped, and the references release whatever was
    // made.
    if (!updater || !action)
        return;
    const char* name = stringMember(item, "name");
    if (type->index)
        updater->setIndex(type->index);
    // Mesh-shape actions key their updater by the djb2 hash of the action name, or 0 without a
    // name; toJSON looks the shape up again by this index.
    if (type->code == kShapeCode)
        updater->setIndex(int32_t(name ? djb2Hash(name) : 0));
    if (type->kind == Kind::Mesh)
        static_cast<VelMeshFrameAnimUpdater*>(updater.get())->setFramer(readFramer(item).get());
    updater->setFrameAnim(anim.get());
    const cJSON* loops = member(item, "loops");
    // A loops value of true makes the controller endless, and a number sets that many loops with
    // negatives becoming 0; any other value keeps the controller's own setting.
    if (VelFrameAnimController* controller = updater->controller()) {
        if (cJSON_IsTrue(loops))
            controller->setEndless();
        else if (cJSON_IsNumber(loops))
            controller->setNumLoops(uint32_t(std::max(loops->valueint, 0)));
    }
    const cJSON* listeners = member(item, "listeners");
    // Names that no object, camera or the scene matches are skipped.
    if (cJSON_IsArray(listeners))
        for (const cJSON* l = listeners->child; l; l = l->next)
            if (const char* text = stringMember(l, "name"))
                if (VelObject* target = listenerNamed(text))
                    updater->addTarget(target);
    if (const cJSON* start = numberMember(item, "start_time"))
        action->setStartTime(float(start->valueint * 0.001));
    action->setName(name);
    action->setUpdater(updater.get());
    // The scene retains the action, and the local references release theirs on return.
    addAction(action.get());
}

cJSON* VelScene3D::toJSON() const
{
    cJSON* root = cJSON_CreateObject();
    if (!root)
        return nullptr;
    jsonSetDataType(root, "VELSCN");
    jsonSetVersion(root, "2.0");
    if (name_ && !name_->empty())
        cJSON_AddItemToObject(root, "name", cJSON_CreateString(name_->c_str()));

    // The zero point is the omit value for positions and rotations.
    const VelPoint3F zero;
    if (!cameras_.empty()) {
        cJSON* list = cJSON_CreateArray();
        for (const VelCamera3D* c : cameras_) {
            cJSON* item = cJSON_CreateObject();
            if (c->name())
                cJSON_AddItemToObject(item, "name", cJSON_CreateString(c->name()));
            addVector(item, "position", c->position(), zero);
            addVector(item, "rotation", c->rotation(), zero);
            // Camera lens values are always written, default values included.
            cJSON_AddItemToObject(item, "fov_y", cJSON_CreateNumber(c->fovY()));
            cJSON_AddItemToObject(item, "near_clip_plane", cJSON_CreateNumber(c->nearClipPlane()));
            cJSON_AddItemToObject(item, "far_clip_plane", cJSON_CreateNumber(c->farClipPlane()));
            addProperties(item, c->properties());
            cJSON_AddItemToArray(list, item);
        }
        cJSON_AddItemToObject(root, "cameras", list);
    }

    if (!objects_.empty()) {
        cJSON* list = cJSON_CreateArray();
        for (const VelObject3D* o : objects_) {
            if (!o)
                continue;
            cJSON* item = cJSON_CreateObject();
            if (o->name())
                cJSON_AddItemToObject(item, "name", cJSON_CreateString(o->name()));
            // tag, order and layer are written only when they are non-zero.
            if (o->tag())
                cJSON_AddItemToObject(item, "tag", cJSON_CreateNumber(o->tag()));
            if (o->order())
                cJSON_AddItemToObject(item, "order", cJSON_CreateNumber(o->order()));
            if (o->layer())
                cJSON_AddItemToObject(item, "layer", cJSON_CreateNumber(o->layer()));
            if (o->isHidden())
                cJSON_AddItemToObject(item, "hide", cJSON_CreateTrue());
            addVector(item, "position", o->position(), zero);
            addVector(item, "rotation", o->rotation(), zero);
            // A zero scale is information; only the neutral one is left out.
            addVector(item, "scale", o->scale(), VelPoint3F(1, 1, 1));
            // The colour is always written as rgba, which the reader prefers over rgb.
            if (const VelColor4F* c = o->color()) {
                cJSON* material = cJSON_CreateObject();
                const float rgba[4] = {c->red(), c->green(), c->blue(), c->alpha()};
                cJSON_AddItemToObject(material, "diffuse_color_rgba", cJSON_CreateFloatArray(rgba, 4));
                cJSON_AddItemToObject(item, "material", material);
            }
            addProperties(item, o->properties());
            // The stem: the reader adds ".vms" to find the file again.
            const std::string meshName = o->mesh() ? o->mesh()->fileStem() : std::string();
            if (!meshName.empty())
                cJSON_AddItemToObject(item, "mesh_name", cJSON_CreateString(meshName.c_str()));
            cJSON_AddItemToArray(list, item);
        }
        cJSON_AddItemToObject(root, "objects", list);
    }

    if (timeLine_) {
        // The duration in seconds goes out as whole milliseconds, the unit that readTimeLine
        // multiplies by 0.001.
        cJSON_AddItemToObject(root, "time", cJSON_CreateNumber(roundMillis(timeLine_->duration())));
        // An infinite time line is written as loops 0, which readTimeLine turns back into
        // infinite.
        cJSON_AddItemToObject(root, "loops", cJSON_CreateNumber(timeLine_->isInfinite() ? 0 : timeLine_->loops()));
    }

    if (!actions_.empty()) {
        cJSON* list = cJSON_CreateArray();
        for (const VelScene3DAction* a : actions_) {
            cJSON* item = cJSON_CreateObject();
            // Only key-frame updaters are written out; an action with any other updater keeps only
            // its name and start time.
            const auto* updater = dynamic_cast<const VelFrameAnimUpdater*>(a->updater());
            const char* shapeName = nullptr;
            if (updater) {
                const uint16_t code = updater->propertyId();
                // A code with no type name writes no "type", so readActions skips that item on
                // reload.
                if (const char* type = actionTypeName(code))
                    cJSON_AddItemToObject(item, "type", cJSON_CreateString(type));
                if (code == kShapeCode) {
                    // The index that readAction set from the name hash is used to find the shape,
                    // so its name can be written back.
                    const VelMeshShape* shape = findMeshShape(uint32_t(updater->index()), 3);
                    shapeName = shape ? shape->name() : nullptr;
                }
                if (const VelFrameAnim* anim = updater->frameAnim())
                    cJSON_AddItemToObject(item, "frame_anim", anim->toJSON());
                // The frames go inline, through the framer's own writer.
                const auto* meshUpdater = dynamic_cast<const VelMeshFrameAnimUpdater*>(updater);
                // Only the "mesh_anim_frames" member of the framer's own JSON is moved over; the
                // rest is deleted with it.
                if (meshUpdater && meshUpdater->framer()) {
                    cJSON* framer = meshUpdater->framer()->toJSON();
                    if (cJSON* frames = cJSON_DetachItemFromObject(framer, "mesh_anim_frames"))
                        cJSON_AddItemToObject(item, "mesh_anim_frames", frames);
                    cJSON_Delete(framer);
                }
                if (const VelFrameAnimController* controller = updater->controller()) {
                    // Mirrors readAction: endless is written as true, otherwise as the loop count.
                    if (controller->isEndless())
                        cJSON_AddItemToObject(item, "loops", cJSON_CreateTrue());
                    else
                        cJSON_AddItemToObject(item, "loops", cJSON_CreateNumber(controller->numLoops()));
                }
                if (updater->targetCount() > 0) {
                    cJSON* listeners = cJSON_CreateArray();
                    for (uint32_t i = 0; i < updater->targetCount(); ++i) {
                        VelObject* target = updater->targetAt(i);
                        // Null targets are skipped; a target without a name gets an empty entry,
                        // which readAction ignores on reload.
                        if (!target)
                            continue;
                        cJSON* entry = cJSON_CreateObject();
                        if (const char* text = targetName(target, this))
                            cJSON_AddItemToObject(entry, "name", cJSON_CreateString(text));
                        cJSON_AddItemToArray(listeners, entry);
                    }
                    cJSON_AddItemToObject(item, "listeners", listeners);
                }
            }
            // One "name": the shape's when the lookup finds it.
            if (const char* text = shapeName ? shapeName : a->name())
                cJSON_AddItemToObject(item, "name", cJSON_CreateString(text));
            // The start time is written in whole milliseconds, the unit that readAction multiplies
            // by 0.001.
            cJSON_AddItemToObject(item, "start_time", cJSON_CreateNumber(roundMillis(a->startTime())));
            cJSON_AddItemToArray(list, item);
        }
        cJSON_AddItemToObject(root, "actions", list);
    }
    // The scene's own properties go last, and only when the map has entries.
    addProperties(root, properties_.get());
    return root;
}

int VelScene3D::saveToFile(const char* path, bool formatted) const
{
    if (!path)
        return -1;
    cJSON* root = toJSON();
    // A document that cannot be built also reports -1, the same as a null path.
    if (!root)
        return -1;
    // writeJSONFile's result is returned as is, after the document is freed.
    const int32_t result = writeJSONFile(root, path, formatted);
    cJSON_Delete(root);
    return result;
}
