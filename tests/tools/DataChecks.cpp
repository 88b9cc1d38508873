/*
 * Checks a data directory against format rules and collects each problem as a "file: rule: detail"
 * line. A Checker checks the resource list first, then walks every regular file in sorted order.
 * It sends each file, by its extension, to a check for textures, meshes, scenes, fonts, particle
 * systems, themes or the smaller JSON formats. The checks share only the directory and the problem
 * list, and a failed check reports and moves on, so one run lists every problem found.
 * checkDataSet runs the whole walk, checkDataFile runs one file, and reported looks for a file and
 * rule by prefix.
 */
#include "DataChecks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "DataFiles.h"
#include "io/VelFilePath.h"

namespace fs = std::filesystem;

namespace datatest {

namespace {

// Says where resource list entries of one type live: the folder under the data root, and the
// extension appended to the entry's file name.
struct TypeInfo {
    const char* folder;
    const char* extension; // empty: the file name has its own
};

// An entry resolves to folder/name+extension, so a font named "paged" becomes fonts/paged.vft.
// Types with an empty extension, such as font_info, expect the name to carry it, as in
// "paged.vft".
const std::map<std::string, TypeInfo> kTypes = {
    {"mesh", {"meshes", ".vms"}},       {"texture", {"textures", ".tga"}}, {"scene", {"scenes", ".vsc"}},
    {"sound", {"sounds", ""}},          {"music", {"sounds", ""}},         {"music_stream", {"sounds", ""}},
    {"particles", {"particles", ".vpr"}}, {"font", {"fonts", ".vft"}},     {"font_info", {"fonts", ""}},
    {"font_info_set", {"fonts", ".vfs"}}, {"mesh_anim_frames", {"anims", ".vmf"}},
    {"texture_anim_frames", {"anims", ".vtf"}}, {"time_line", {"others", ".vtl"}},
};

// Action type -> (values member, count per key).
const std::map<std::string, std::pair<std::string, int>> kActionKeys = {
    {"position_xyz", {"float_values", 3}},   {"position_x", {"float_values", 1}}, {"position_y", {"float_values", 1}},
    {"position_z", {"float_values", 1}},     {"rotation_xyz", {"float_values", 3}}, {"rotation_x", {"float_values", 1}},
    {"rotation_y", {"float_values", 1}},     {"rotation_z", {"float_values", 1}}, {"scale_xyz", {"float_values", 3}},
    {"scale_x", {"float_values", 1}},        {"scale_y", {"float_values", 1}},    {"scale_z", {"float_values", 1}},
    {"diffuse_color_rgb", {"float_values", 3}}, {"alpha", {"float_values", 1}},   {"fov_y", {"float_values", 1}},
    {"hide", {"uint8_values", 1}},           {"property_float", {"float_values", 1}},
    {"property_int32", {"int32_values", 1}},
};

// v & (v - 1) clears the lowest set bit, so it is zero only when one bit is set: 8 & 7 is 0, while
// 12 & 11 is 8. The v > 0 test rules out 0 and negatives.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// True only for a non-empty string of lower-case letters, digits and underscores, so dots, slashes
// and capitals all fail. It is used for both file base names and JSON keys.
bool baseName(const std::string& s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Returns -1 when the member is absent or is not an array, so callers can tell a missing array
// from an empty one.
int arraySize(const cJSON* obj, const char* key)
{
    const cJSON* a = cJSON_GetObjectItemCaseSensitive(obj, key);
    return cJSON_IsArray(a) ? cJSON_GetArraySize(a) : -1;
}

class Checker {
public:
    explicit Checker(fs::path root) : dir(std::move(root)) {}

    // The "file: rule: detail" layout is what reported matches by prefix, so the two must change
    // together.
    void report(const std::string& file, const char* ruleName, const std::string& detail)
    {
        problems.push_back(file + ": " + ruleName + ": " + detail);
    }

    // Every number in the tree finite, every key lower_snake_case.
    void finite(const std::string& file, const cJSON* item)
    {
        if (cJSON_IsNumber(item) && !std::isfinite(item->valuedouble))
            report(file, rule::kJson, "a number that is not finite");
        if (item->string && !baseName(item->string))
            report(file, rule::kJson, std::string("key '") + item->string + "'");
        const cJSON* child = nullptr;
        cJSON_ArrayForEach(child, item) finite(file, child);
    }

    // Parses a JSON file with the expected header (null type: none).
    JSONPtr json(const std::string& file, const char* dataType, const char* version)
    {
        JSONPtr doc = readJSON(dir / file);
        if (!doc) {
            report(file, rule::kJson, "missing or not JSON");
            return doc;
        }
        finite(file, doc.get());
        const cJSON* info = cJSON_GetObjectItemCaseSensitive(doc.get(), "vel_info");
        if (dataType) {
            if (text(info, "data_type") != dataType || text(info, "version") != version)
                report(file, rule::kHeader, std::string("expected ") + dataType + " " + version);
        }
        return doc;
    }

    void needFile(const std::string& from, const std::string& file)
    {
        // Paths are relative to the data root.
        if (!fs::is_regular_file(dir / file))
            report(from, rule::kMissingFile, file);
    }

    void needName(const std::string& from, const std::string& name, const std::string& folder, const std::string& ext)
    {
        // A name that fails here is reported under the name rule and no file check follows, so one
        // bad name gives one problem.
        if (!baseName(name) || !isSafeRelativePath(name)) {
            report(from, rule::kName, "'" + name + "' is not a base name of [a-z0-9_]");
            return;
        }
        needFile(from, folder + "/" + name + ext);
    }

    void resourceList();
    void texture(const std::string& file, bool fontPage);
    void mesh(const std::string& file);
    void scene(const std::string& file);
    void font(const std::string& file);
    void particles(const std::string& file);
    void theme(const std::string& file);
    void all();
    void one(const fs::path& f);

    fs::path dir;
    // Problems are kept in the order found; with the sorted file walk, that order is the same from
    // run to run.
    std::vector<std::string> problems;
};

// The member "resources" must hold exactly 36 entries, each with a known type, a non-empty file
// name and no "folder" member. Each entry's file must then exist where kTypes puts it. A wrong
// list size stops the check before any entry is looked at.
void Checker::resourceList()
{
    JSONPtr doc = json("res.vrs", nullptr, nullptr);
    if (!doc)
        return;
    const cJSON* list = cJSON_GetObjectItemCaseSensitive(doc.get(), "resources");
    if (!cJSON_IsArray(list) || cJSON_GetArraySize(list) != 36) {
        report("res.vrs", rule::kResourceList, "not an array of 36 entries");
        return;
    }
    const cJSON* e = nullptr;
    cJSON_ArrayForEach(e, list)
    {
        std::string type = text(e, "type"), name = text(e, "file_name");
        auto t = kTypes.find(type);
        if (t == kTypes.end() || name.empty() || cJSON_GetObjectItemCaseSensitive(e, "folder")) {
            report("res.vrs", rule::kResourceList, "entry '" + name + "' of type '" + type + "'");
            continue;
        }
        needFile("res.vrs", std::string(t->second.folder) + "/" + name + t->second.extension);
    }
}

// Accepts only uncompressed layouts: 24- or 32-bit colour, or 8-bit grey for font pages, with no
// image id and no colour map. Sizes must be powers of two up to 2048. The file must be exactly an
// 18-byte header plus the pixels, so 256 x 256 at 32 bits must be 18 + 262144 = 262162 bytes.
// Files over 4 MB are also reported, so 1024 x 1024 at 32 bits (4194304 + 18 bytes) fails.
void Checker::texture(const std::string& file, bool fontPage)
{
    TgaInfo t = readTgaHeader(dir / file);
    if (!t.valid) {
        report(file, rule::kTga, "no header");
        return;
    }
    int bytes = t.depth / 8;
    bool typeOk = (t.type == 2 && (t.depth == 24 || t.depth == 32)) || (t.type == 3 && t.depth == 8 && fontPage);
    if (t.idLength != 0 || t.colorMapType != 0 || t.descriptor != 0x20 || !typeOk)
        report(file, rule::kTga, "type " + std::to_string(t.type) + ", depth " + std::to_string(t.depth));
    // A colour image in fonts/ passes the general type rule above and is caught only here.
    if (fontPage && (t.type != 3 || t.depth != 8))
        report(file, rule::kFontPage, "a font page is 8-bit grey");
    if (!isPowerOfTwo(t.width) || !isPowerOfTwo(t.height) || t.width > 2048 || t.height > 2048)
        report(file, rule::kTgaSize, std::to_string(t.width) + "x" + std::to_string(t.height));
    if (t.fileSize != 18 + static_cast<size_t>(t.width) * t.height * bytes)
        report(file, rule::kTga, "pixel bytes do not match the size");
    if (t.fileSize > 4u * 1024 * 1024)
        report(file, rule::kTgaSize, "over 4 MB");
}

// Every per-vertex array is sized from the vertex count n = vertices_xyz / 3: normals need 3n
// numbers, each colour layer components x n, and each uv layer 2n. With 4 vertices (12 floats),
// two triangles give 6 indices, each below 4, and face_normals_xyz must then also hold 6 numbers.
// Optional arrays are checked only when present.
void Checker::mesh(const std::string& file)
{
    JSONPtr doc = json(file, "VELMSH", "2.0");
    if (!doc)
        return;
    const cJSON* m = doc.get();
    int v = arraySize(m, "vertices_xyz");
    if (v < 0 || v % 3) {
        report(file, rule::kMeshArrays, "vertices_xyz");
        return;
    }
    int n = v / 3;
    int normals = arraySize(m, "vertex_normals_xyz");
    if (normals >= 0 && normals != 3 * n)
        report(file, rule::kMeshArrays, "vertex normals");
    int tris = arraySize(m, "triangles");
    if (tris >= 0) {
        if (tris % 3)
            report(file, rule::kMeshArrays, "triangles");
        const cJSON* i = nullptr;
        // Stops at the first bad index, so a broken mesh gives one report.
        cJSON_ArrayForEach(i, cJSON_GetObjectItemCaseSensitive(m, "triangles")) if (!cJSON_IsNumber(i) || i->valueint < 0 ||
                                                                                    i->valueint >= n)
        {
            report(file, rule::kMeshArrays, "triangle index outside the vertices");
            break;
        }
        int faces = arraySize(m, "face_normals_xyz");
        if (faces >= 0 && faces != tris)
            report(file, rule::kMeshArrays, "face normals");
    }
    const cJSON* layer = nullptr;
    cJSON_ArrayForEach(layer, cJSON_GetObjectItemCaseSensitive(m, "vertex_colors"))
    {
        std::string c = text(layer, "components");
        // Maps the layer's components to a width, such as rgb to 3. An unknown name gives 0, which
        // fails below.
        int comps = c == "rgba" ? 4 : c == "rgb" ? 3 : c == "gray_alpha" ? 2 : (c == "gray" || c == "alpha") ? 1 : 0;
        if (text(layer, "format") != "float" || comps == 0 || arraySize(layer, "values") != comps * n)
            report(file, rule::kMeshArrays, "vertex colour layer");
    }
    int textures = arraySize(m, "textures");
    cJSON_ArrayForEach(layer, cJSON_GetObjectItemCaseSensitive(m, "texture_layers"))
    {
        if (arraySize(layer, "tex_coords_uv") != 2 * n)
            report(file, rule::kMeshArrays, "texture coordinates");
        // tex_index defaults to 0. With no textures array, max(textures, 0) is 0, so every uv
        // layer then fails.
        double index = number(layer, "tex_index", 0);
        if (index < 0 || index >= std::max(textures, 0))
            report(file, rule::kMeshArrays, "tex_index beyond the textures");
    }
    const cJSON* t = nullptr;
    cJSON_ArrayForEach(t, cJSON_GetObjectItemCaseSensitive(m, "textures"))
        needName(file, text(t, "name"), "textures", ".tga");
}

// Checks names, cameras, the timeline, actions with their keys and listeners, and then extra rules
// for the scenes named credits, tunnel and greetings. The names set starts with the scene's own
// name, so a listener may target the scene. byName holds cameras and objects only, and a later
// entry with the same name replaces an earlier one.
void Checker::scene(const std::string& file)
{
    JSONPtr doc = json(file, "VELSCN", "2.0");
    if (!doc)
        return;
    const cJSON* s = doc.get();
    std::string sceneName = text(s, "name");
    if (fs::path(file).stem().string() != sceneName)
        report(file, rule::kName, "scene name differs from the file's");
    std::set<std::string> names{sceneName};
    std::map<std::string, const cJSON*> byName;
    const cJSON* c = nullptr;
    cJSON_ArrayForEach(c, cJSON_GetObjectItemCaseSensitive(s, "cameras"))
    {
        for (const char* key : {"position", "rotation", "fov_y", "near_clip_plane", "far_clip_plane"})
            if (!cJSON_GetObjectItemCaseSensitive(c, key))
                report(file, rule::kCamera, text(c, "name") + " lacks " + key);
        // A projection needs a positive field of view, a positive near plane and a far plane
        // beyond it.
        if (number(c, "fov_y") <= 0 || number(c, "near_clip_plane") <= 0 ||
            number(c, "far_clip_plane") <= number(c, "near_clip_plane"))
            report(file, rule::kCamera, text(c, "name") + " projection");
        names.insert(text(c, "name"));
        byName[text(c, "name")] = c;
    }
    const cJSON* o = nullptr;
    cJSON_ArrayForEach(o, cJSON_GetObjectItemCaseSensitive(s, "objects"))
    {
        names.insert(text(o, "name"));
        byName[text(o, "name")] = o;
        if (cJSON_GetObjectItemCaseSensitive(o, "tag"))
            report(file, rule::kName, text(o, "name") + " carries a tag");
        std::string mesh = text(o, "mesh_name");
        if (!mesh.empty())
            needName(file, mesh, "meshes", ".vms");
    }
    bool hasTime = cJSON_IsNumber(cJSON_GetObjectItemCaseSensitive(s, "time"));
    double timeMs = number(s, "time", 0);
    // Every scene except the one named processor needs a numeric time and loops equal to 1. An
    // absent loops reads as -1 and fails.
    if (sceneName != "processor" && (!hasTime || number(s, "loops", -1) != 1))
        report(file, rule::kTimeLine, "needs a time and one loop");
    const cJSON* a = nullptr;
    cJSON_ArrayForEach(a, cJSON_GetObjectItemCaseSensitive(s, "actions"))
    {
        std::string type = text(a, "type"), name = text(a, "name");
        auto keysOf = kActionKeys.find(type);
        if (keysOf == kActionKeys.end()) {
            report(file, rule::kAction, name + ": type '" + type + "'");
            continue;
        }
        // An action loops when loops is true or is a number other than 1. This decides whether its
        // last key may have time 0.
        bool looping = cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(a, "loops")) ||
                       (cJSON_IsNumber(cJSON_GetObjectItemCaseSensitive(a, "loops")) && number(a, "loops") != 1);
        double start = number(a, "start_time", 0);
        if (start < 0 || start > timeMs)
            report(file, rule::kAction, name + ": starts outside the scene time");
        const cJSON* keys = cJSON_GetObjectItemCaseSensitive(cJSON_GetObjectItemCaseSensitive(a, "frame_anim"),
                                                             "frame_anim_keys");
        // An action without frame_anim or keys gets count 0 and is reported, and its key loop does
        // nothing.
        int count = cJSON_IsArray(keys) ? cJSON_GetArraySize(keys) : 0;
        if (count == 0)
            report(file, rule::kAction, name + ": no keys");
        int i = 0;
        const cJSON* k = nullptr;
        cJSON_ArrayForEach(k, keys)
        {
            const cJSON* t = cJSON_GetObjectItemCaseSensitive(k, "time");
            // Key times must be whole numbers of at least 1; only the last key of a non-looping
            // action may be below 1, such as 0. Indexes in reports are zero-based, hence i - 1.
            bool last = ++i == count;
            if (!cJSON_IsNumber(t) || t->valuedouble != std::floor(t->valuedouble) ||
                (t->valuedouble < 1 && !(last && !looping)))
                report(file, rule::kKeyTime, name + ": key " + std::to_string(i - 1));
            const cJSON* values = cJSON_GetObjectItemCaseSensitive(k, keysOf->second.first.c_str());
            // A bare number counts as one value, so scalar keys are accepted. The total must equal
            // the count kActionKeys gives the type, such as 3 for position_xyz.
            int n = cJSON_IsArray(values) ? cJSON_GetArraySize(values) : cJSON_IsNumber(values) ? 1 : 0;
            if (n != keysOf->second.second)
                report(file, rule::kAction, name + ": values of key " + std::to_string(i - 1));
            if (type == "property_float" && name == "max_blur_distance" && !(number(k, "float_values", 0) > 0))
                report(file, rule::kBlur, "not above 0 at key " + std::to_string(i - 1));
        }
        // Motion: linear keys at most 0.5 s apart.
        bool motion = type.rfind("position", 0) == 0 || type.rfind("rotation", 0) == 0;
        // Only the first key's interpolation is checked, and only when there is more than one key.
        // The first key is also the reference for the listener checks below.
        const cJSON* first = cJSON_GetArrayItem(keys, 0);
        if (motion && count > 1 && text(first, "interpolation") != "linear")
            report(file, rule::kKeyTime, name + ": motion without linear keys");
        // Each key's time is compared with 500 on its own, so key times are read as gaps in
        // milliseconds from the key before.
        cJSON_ArrayForEach(k, keys) if (motion && number(k, "time") > 500)
            report(file, rule::kKeyTime, name + ": keys more than 0.5 s apart");
        const cJSON* l = nullptr;
        cJSON_ArrayForEach(l, cJSON_GetObjectItemCaseSensitive(a, "listeners"))
        {
            std::string target = text(l, "name");
            // A target must be the scene or a camera or object seen above. An unknown target is
            // reported and its value checks are skipped.
            if (!names.count(target)) {
                report(file, rule::kListener, name + " -> '" + target + "'");
                continue;
            }
            // The value in the file is the first key's, so nothing jumps
            // when the action starts.
            const cJSON* firstValues = cJSON_GetObjectItemCaseSensitive(first, keysOf->second.first.c_str());
            // o2 stays null when the target is the scene itself, which turns off the position,
            // rotation and hide checks.
            const cJSON* o2 = byName.count(target) ? byName[target] : nullptr;
            const char* vector = type == "position_xyz" ? "position" : type == "rotation_xyz" ? "rotation" : nullptr;
            // Applies only to actions starting at time 0. Each of the three first-key values must
            // match the object's stored vector within 0.001, and a missing vector counts as 0, 0,
            // 0.
            if (vector && o2 && start == 0) {
                const cJSON* held = cJSON_GetObjectItemCaseSensitive(o2, vector);
                for (int i = 0; i < 3; ++i) {
                    double want = cJSON_IsArray(held) ? cJSON_GetArrayItem(held, i)->valuedouble : 0.0;
                    if (std::fabs(cJSON_GetArrayItem(firstValues, i)->valuedouble - want) > 1e-3) {
                        report(file, rule::kFirstKey, name + " on " + target);
                        break;
                    }
                }
            }
            // Whether the first hide key is nonzero must agree with whether the object's hide flag
            // is true.
            if (type == "hide" && o2 && start == 0 &&
                (number(first, "uint8_values") != 0) != cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(o2, "hide")))
                report(file, rule::kFirstKey, name + " on " + target);
            // A float property aimed at the scene must start at the scene's stored value for that
            // property, when that value is a number.
            if (type == "property_float" && target == sceneName) {
                const cJSON* prop = cJSON_GetObjectItemCaseSensitive(cJSON_GetObjectItemCaseSensitive(s, "properties"),
                                                                     name.c_str());
                if (cJSON_IsNumber(prop) && std::fabs(prop->valuedouble - number(first, "float_values")) > 1e-3)
                    report(file, rule::kFirstKey, name);
            }
        }
    }
    // The credits scene must also have a max_blur_distance property above 0.
    if (sceneName == "credits") {
        const cJSON* props = cJSON_GetObjectItemCaseSensitive(s, "properties");
        if (!(number(props, "max_blur_distance", 0) > 0))
            report(file, rule::kBlur, "scene property not above 0");
    }
    if (sceneName == "tunnel") {
        // Rings circle.0 .. circle.R-1, at constant spacing, no gaps.
        std::map<int, double> ringZ;
        // Names starting with "circle" must read "circle.<n>" and have a position of at least 3
        // numbers. The ring index is atoi of the text after the 7 characters of "circle.".
        cJSON_ArrayForEach(o, cJSON_GetObjectItemCaseSensitive(s, "objects"))
        {
            std::string n = text(o, "name");
            if (n.rfind("circle", 0) != 0)
                continue;
            const cJSON* p = cJSON_GetObjectItemCaseSensitive(o, "position");
            if (n.rfind("circle.", 0) != 0 || !cJSON_IsArray(p) || cJSON_GetArraySize(p) < 3) {
                report(file, rule::kRings, n);
                continue;
            }
            ringZ[std::atoi(n.c_str() + 7)] = cJSON_GetArrayItem(p, 2)->valuedouble;
        }
        int r = static_cast<int>(ringZ.size());
        // The map is sorted with distinct keys, so a first key of 0 and a last of r - 1 mean the
        // indexes run 0..r-1 with no gaps. At least 3 rings are needed, and every gap must equal
        // the first, which may not be 0. Z values of 0, -10, -20 pass; 0, -10, -25 do not.
        bool ok = r > 2 && ringZ.begin()->first == 0 && ringZ.rbegin()->first == r - 1;
        for (int i = 1; ok && i < r; ++i)
            ok = std::fabs((ringZ[i] - ringZ[i - 1]) - (ringZ[1] - ringZ[0])) < 1e-6 && ringZ[1] != ringZ[0];
        if (!ok)
            report(file, rule::kRings, "numbering or spacing");
    }
    if (sceneName == "greetings") {
        // Reads the first uv layer of the mesh used by the object named image; n is the number of
        // uv pairs.
        const cJSON* image = findByName(cJSON_GetObjectItemCaseSensitive(s, "objects"), "image");
        JSONPtr mesh = readJSON(dir / "meshes" / (text(image, "mesh_name") + ".vms"));
        const cJSON* layers = mesh ? cJSON_GetObjectItemCaseSensitive(mesh.get(), "texture_layers") : nullptr;
        const cJSON* uv = cJSON_GetObjectItemCaseSensitive(cJSON_GetArrayItem(layers, 0), "tex_coords_uv");
        int n = cJSON_IsArray(uv) ? cJSON_GetArraySize(uv) / 2 : 0;
        // The part's row rule: rows counted from vertex 1 by u rounding to 0,
        // then every coordinate placed in a 17 x 4 table, each slot once.
        int rows = 0;
        // Counts as rows the vertices from index 1 on whose u rounds to 0.00, that is, from -0.005
        // up to but not including 0.005.
        for (int i = 1; i < n; ++i)
            rows += std::floor(cJSON_GetArrayItem(uv, 2 * i)->valuedouble * 100 + 0.5) / 100 == 0.0;
        int length = n / std::max(rows, 1);
        std::vector<int> slots(static_cast<size_t>(std::max(rows, 1)) * 4, 0);
        // Only 17 rows of 4 pass, which is 68 pairs.
        bool placed = rows == 17 && length == 4;
        for (int k = 0; placed && k < n; ++k) {
            double u = cJSON_GetArrayItem(uv, 2 * k)->valuedouble, v = cJSON_GetArrayItem(uv, 2 * k + 1)->valuedouble;
            // The row comes from v scaled by rows - 1, and the column from u: within 0.02 of 0
            // gives 1, within 0.02 of 1 gives 2, below 0 gives 0, above 1 gives 3, and anything
            // else fails. For u = -0.3, v = 0.5, the row is lround(16 x 0.5) = 8 and the column is
            // 0, so the slot is 32.
            long r = std::lround((rows - 1) * v);
            int c = (u > -0.02 && u < 0.02) ? 1 : (u > 0.98 && u < 1.02) ? 2 : u < 0 ? 0 : u > 1 ? 3 : -1;
            placed = r >= 0 && r < rows && c >= 0;
            if (placed)
                ++slots[static_cast<size_t>(r) * 4 + c];
        }
        // Every one of the 68 slots must be hit exactly once, so both duplicates and holes fail.
        placed = placed && std::all_of(slots.begin(), slots.end(), [](int count) { return count == 1; });
        if (!placed)
            report(file, rule::kImageRows,
                   std::to_string(rows) + " rows of " + std::to_string(length) + ", not one coordinate per slot");
    }
}

// A font needs a positive height, a baseline within it, an existing page image and a space
// character. Each character needs a code from 0 to 0xFFFE not seen before and four tex_coords.
// Those must form a rectangle on the page with positive width and exactly the font's height.
void Checker::font(const std::string& file)
{
    JSONPtr doc = json(file, "VELFNT", "3.0");
    if (!doc)
        return;
    const cJSON* f = doc.get();
    int height = static_cast<int>(number(f, "height")), baseline = static_cast<int>(number(f, "baseline"));
    if (height <= 0 || baseline <= 0 || baseline > height)
        report(file, rule::kFont, "height and baseline");
    std::string page = text(f, "texture_file_name");
    needName(file, page, "fonts", ".tga");
    // The page's header gives the bounds for the rectangles below.
    TgaInfo t = readTgaHeader(dir / "fonts" / (page + ".tga"));
    std::set<int> codes;
    const cJSON* c = nullptr;
    cJSON_ArrayForEach(c, cJSON_GetObjectItemCaseSensitive(f, "characters"))
    {
        const cJSON* tc = cJSON_GetObjectItemCaseSensitive(c, "tex_coords");
        int code = static_cast<int>(number(c, "char_code", -1));
        // codes.insert returns false in .second for a repeat, so a second entry with the same code
        // is reported.
        if (code < 0 || code >= 0xFFFF || !codes.insert(code).second || !cJSON_IsArray(tc) ||
            cJSON_GetArraySize(tc) != 4) {
            report(file, rule::kFont, "entry " + std::to_string(code));
            continue;
        }
        int x0 = cJSON_GetArrayItem(tc, 0)->valueint, y0 = cJSON_GetArrayItem(tc, 1)->valueint;
        int x1 = cJSON_GetArrayItem(tc, 2)->valueint, y1 = cJSON_GetArrayItem(tc, 3)->valueint;
        if (x0 >= x1 || y1 - y0 != height || x0 < 0 || y0 < 0 || x1 > t.width || y1 > t.height)
            report(file, rule::kFont, "rectangle of " + std::to_string(code));
    }
    if (!codes.count(32))
        report(file, rule::kFont, "no space");
}

// Checks storage and life time, that sorting is disabled, the texture file and the first layer's
// key arrays.
void Checker::particles(const std::string& file)
{
    JSONPtr doc = json(file, "VELPAR", "2.0");
    if (!doc)
        return;
    const cJSON* p = doc.get();
    double life = number(p, "life_time");
    if (number(p, "max_num_particles") <= 0 || life <= 0)
        report(file, rule::kParticles, "storage and life");
    if (text(p, "sorting_type") != "disabled")
        report(file, rule::kSorting, "not \"disabled\"");
    needName(file, text(p, "texture_file_name"), "particles", ".tga");
    const cJSON* matrix = cJSON_GetObjectItemCaseSensitive(p, "texture_frames_matrix");
    // The frame table holds rows x columns frames, so [4, 2] gives 8 and allows keys 0 to 7.
    // Anything but a two-element matrix gives 0 frames, which fails every texture key.
    int frames = cJSON_GetArraySize(matrix) == 2
                     ? cJSON_GetArrayItem(matrix, 0)->valueint * cJSON_GetArrayItem(matrix, 1)->valueint
                     : 0;
    const cJSON* layer = cJSON_GetObjectItemCaseSensitive(p, "layer_1");
    int times = arraySize(layer, "color_key_times");
    if (times <= 0 || arraySize(layer, "color_keys_rgb") != 3 * times)
        report(file, rule::kParticles, "colour keys");
    // Each time array must never go down and must stay within life_time. prev starts at -1 so a
    // first time of 0 passes, and equal neighbours are allowed. An absent array is skipped.
    for (const char* key : {"color_key_times", "size_key_times", "texture_key_times"}) {
        double prev = -1;
        const cJSON* t = nullptr;
        cJSON_ArrayForEach(t, cJSON_GetObjectItemCaseSensitive(layer, key))
        {
            if (t->valuedouble < prev || t->valuedouble > life)
                report(file, rule::kParticles, std::string(key) + " not ascending within the life time");
            prev = t->valuedouble;
        }
    }
    const cJSON* k = nullptr;
    cJSON_ArrayForEach(k, cJSON_GetObjectItemCaseSensitive(layer, "texture_keys")) if (k->valueint < 0 ||
                                                                                        k->valueint >= frames)
        report(file, rule::kParticles, "texture key outside the frame table");
}

// Checks that the theme names an existing font set, and that every style, state style and check
// box or cycle button image it names exists.
void Checker::theme(const std::string& file)
{
    JSONPtr doc = json(file, "VELTHM", "1.0");
    if (!doc)
        return;
    needName(file, text(doc.get(), "font_set"), "fonts", ".vfs");
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, doc.get())
    {
        std::string key = item->string ? item->string : "";
        if (key.rfind("style_", 0) != 0)
            continue;
        // A style file's name, or per-state names (one level deeper for the
        // check box's unchecked and checked); inline styles name nothing.
        if (cJSON_IsString(item))
            needName(file, item->valuestring, "styles", ".vds");
        const cJSON* state = nullptr;
        // For a string item this loop has no children and does nothing. For an object, state_
        // strings name files and other state_ members are skipped, while every other member is
        // searched one level deeper for names.
        cJSON_ArrayForEach(state, item)
        {
            std::string stateKey = state->string ? state->string : "";
            if (cJSON_IsString(state) && stateKey.rfind("state_", 0) == 0)
                needName(file, state->valuestring, "styles", ".vds");
            if (stateKey.rfind("state_", 0) == 0)
                continue;
            const cJSON* inner = nullptr;
            cJSON_ArrayForEach(inner, state)
            {
                if (cJSON_IsString(inner))
                    needName(file, inner->valuestring, "styles", ".vds");
            }
        }
    }
    // Both image groups must be present. An image may be named directly under bitmap_image or
    // inside member objects.
    for (const char* key : {"checkbox_image", "cycle_button_image"}) {
        const cJSON* images = cJSON_GetObjectItemCaseSensitive(doc.get(), key);
        if (!images)
            report(file, rule::kMissingFile, key);
        std::string direct = text(images, "bitmap_image");
        if (!direct.empty())
            needName(file, direct, "textures", ".tga");
        const cJSON* e = nullptr;
        cJSON_ArrayForEach(e, images) if (cJSON_IsObject(e)) needName(file, text(e, "bitmap_image"), "textures", ".tga");
    }
}

// The resource list is checked first. Files are then sorted by relative path, so reports come in
// the same order whatever order the directory iteration gives.
void Checker::all()
{
    resourceList();
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            files.push_back(fs::relative(e.path(), dir));
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files)
        one(f);
}

void Checker::one(const fs::path& f)
{
    // top is the first path part, so any .tga under fonts/ is held to the font page rules.
    // Extensions not listed here are ignored, and .vlo and .vst files only need to parse with
    // clean numbers and keys.
    std::string rel = f.generic_string(), ext = f.extension().string(), top = f.begin()->string();
    if (ext == ".tga")
        texture(rel, top == "fonts");
    else if (ext == ".vms")
        mesh(rel);
    else if (ext == ".vsc")
        scene(rel);
    else if (ext == ".vft")
        font(rel);
    else if (ext == ".vpr")
        particles(rel);
    else if (ext == ".vth")
        theme(rel);
    else if (ext == ".vds")
        json(rel, "VELDST", "1.0");
    else if (ext == ".vfs") {
        // A font set's names carry no extension, so "paged" must exist as fonts/paged.vft.
        JSONPtr set = json(rel, "VELFIS", "1.0");
        const cJSON* n = nullptr;
        cJSON_ArrayForEach(n, cJSON_GetObjectItemCaseSensitive(set.get(), "font_file_names"))
            needName(rel, n->valuestring ? n->valuestring : "", "fonts", ".vft");
    } else if (ext == ".vlo" || ext == ".vst")
        json(rel, nullptr, nullptr);
}

} // namespace

std::vector<std::string> checkDataSet(const fs::path& dir)
{
    Checker c(dir);
    c.all();
    return c.problems;
}

// Checks a single file, given relative to dir, dispatched as in the full walk; the resource list
// is not checked.
std::vector<std::string> checkDataFile(const fs::path& dir, const std::string& file)
{
    Checker c(dir);
    c.one(file);
    return c.problems;
}

bool reported(const std::vector<std::string>& problems, const std::string& file, const std::string& ruleName)
{
    // The trailing colon stops a rule name from matching a longer one that starts with it.
    std::string prefix = file + ": " + ruleName + ":";
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.rfind(prefix, 0) == 0; });
}

} // namespace datatest
