// The generated data set: the resource list, the rules every file keeps
// (and proof that they bite), the names the code looks up, sizes, and
// reproducible output.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "DataChecks.h"
#include "DataFiles.h"
#include "DataNames.h"
#include "support/GLTestContext.h"

namespace fs = std::filesystem;
using namespace datatest;

namespace {

// The build's data directory, read by every test that does not run the generator; the tests that
// do run it write to temporary directories instead.
fs::path data() { return buildDataDir(); }

// Indents each problem and ends it with a newline, so a failure message lists one report per line.
std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += "  " + l + "\n";
    return out;
}

// Per resource type, the folder and extension which, placed around an entry's file_name, give its
// path under data/. Music has an empty extension, so its name must already carry one.
const std::map<std::string, std::pair<std::string, std::string>> kTypeFolders = {
    {"font", {"fonts/", ".vft"}},         {"scene", {"scenes/", ".vsc"}},    {"texture", {"textures/", ".tga"}},
    {"music", {"sounds/", ""}},           {"mesh", {"meshes/", ".vms"}},     {"particles", {"particles/", ".vpr"}},
};

TEST(DataSet, ResourceListHoldsTheThirtySixEntriesAtTheirPaths)
{
    JSONPtr doc = readJSON(data() / "res.vrs");
    ASSERT_TRUE(doc);
    const cJSON* list = cJSON_GetObjectItemCaseSensitive(doc.get(), "resources");
    // Exactly 36 entries, each of which kResources checks once by index.
    ASSERT_EQ(cJSON_GetArraySize(list), 36);
    for (const ResourceRow& row : kResources) {
        SCOPED_TRACE(row.index);
        const cJSON* e = cJSON_GetArrayItem(list, row.index);
        EXPECT_EQ(text(e, "type"), row.type);
        // Entries carry no folder key; their paths come only from the type table.
        EXPECT_EQ(cJSON_GetObjectItemCaseSensitive(e, "folder"), nullptr);
        // The path the resource manager builds: type folder, name, extension.
        const auto& [folder, ext] = kTypeFolders.at(row.type);
        // e.g. type scene with file_name title_1 gives scenes/title_1.vsc, which must equal the
        // row's path and exist as a regular file.
        EXPECT_EQ(folder + text(e, "file_name") + ext, row.path);
        EXPECT_TRUE(fs::is_regular_file(data() / row.path));
    }
    // Index 11 is textures/vignette.tga in kResources.
    const cJSON* vignette = cJSON_GetArrayItem(list, 11);
    EXPECT_EQ(text(cJSON_GetObjectItemCaseSensitive(vignette, "options"), "pixel_format"), "rgba");
    // Only ever stretched over the view: no mipmaps.
    const cJSON* options = cJSON_GetObjectItemCaseSensitive(vignette, "options");
    EXPECT_TRUE(cJSON_IsFalse(cJSON_GetObjectItemCaseSensitive(options, "mipmap")));
}

TEST(DataSet, EveryFileKeepsTheRules)
{
    std::vector<std::string> problems = checkDataSet(data());
    // On failure, every report is printed, one per line.
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// Copies of the data with one fault each must be reported, naming the file
// and the rule.
struct Mutation {
    // Label shown in the trace for this case.
    const char* what;
    // The file that checkDataFile is run on and the report must name; the edit itself may touch
    // another file, as the picture mesh case does for greetings.vsc.
    const char* file;
    // One of the rule:: names, which must appear in a report against file.
    const char* rule;
    // Edits a full copy of the data directory, passed as its root.
    std::function<void(const fs::path&)> apply;
};

// Round-trips a JSON file through cJSON: the edit works on the parsed tree and the whole file is
// printed again, so its formatting changes along with the edited value. ASSERT inside this void
// helper returns only from the helper, not from the calling test.
void editJSON(const fs::path& path, const std::function<void(cJSON*)>& edit)
{
    JSONPtr doc = readJSON(path);
    ASSERT_TRUE(doc);
    edit(doc.get());
    ASSERT_TRUE(writeJSON(path, doc.get()));
}

// Casts away const from findByName's result so the mutation can edit the scene tree in place; the
// result is null if the list or the name is absent.
cJSON* objectNamed(cJSON* scene, const char* list, const char* name)
{
    return const_cast<cJSON*>(findByName(cJSON_GetObjectItemCaseSensitive(scene, list), name));
}

// Writes a TGA whose header fields sit at the offsets readTgaHeader reads, with descriptor 0x20
// for a top-left origin, followed by w*h*depth/8 filler bytes; e.g. 256x256 at 24 bits adds 196608
// bytes after the 18-byte header.
void writeTga(const fs::path& path, int type, int w, int h, int depth)
{
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = static_cast<uint8_t>(type);
    bytes[12] = w & 0xff;
    bytes[13] = w >> 8;
    bytes[14] = h & 0xff;
    bytes[15] = h >> 8;
    bytes[16] = static_cast<uint8_t>(depth);
    bytes[17] = 0x20;
    // w is widened to size_t before the multiplication, so the pixel count is computed in size_t.
    bytes.resize(18 + static_cast<size_t>(w) * h * depth / 8, 0x40);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Each entry breaks one rule in one file; the test checks only that this rule is reported against
// that file, not that other rules stay quiet.
const Mutation kMutations[] = {
    {"a ring missing", "scenes/tunnel.vsc", rule::kRings,
     [](const fs::path& d) {
         editJSON(d / "scenes/tunnel.vsc", [](cJSON* s) {
             cJSON* objects = cJSON_GetObjectItemCaseSensitive(s, "objects");
             // The loop stops at circle.7, so i ends as its position in objects, and that ring is
             // removed by position.
             int i = 0;
             cJSON* o = nullptr;
             cJSON_ArrayForEach(o, objects)
             {
                 if (text(o, "name") == "circle.7")
                     break;
                 ++i;
             }
             cJSON_DeleteItemFromArray(objects, i);
         });
     }},
    {"a 0 ms key in a looping action", "scenes/highways.vsc", rule::kKeyTime,
     [](const fs::path& d) {
         // The second key (index 1) of flares_stream_1 gets time 0, the 0 ms key the label
         // describes.
         editJSON(d / "scenes/highways.vsc", [](cJSON* s) {
             cJSON* a = objectNamed(s, "actions", "flares_stream_1");
             cJSON* keys = cJSON_GetObjectItemCaseSensitive(cJSON_GetObjectItemCaseSensitive(a, "frame_anim"),
                                                            "frame_anim_keys");
             cJSON_SetNumberValue(cJSON_GetObjectItemCaseSensitive(cJSON_GetArrayItem(keys, 1), "time"), 0);
         });
     }},
    {"u 0 at vertex 0 of the picture", "scenes/greetings.vsc", rule::kImageRows,
     [](const fs::path& d) {
         // The edit lands in a mesh file, yet the check runs on greetings.vsc: the image rows rule
         // is reported against the scene that uses gr_picture.
         editJSON(d / "meshes/gr_picture.vms", [](cJSON* m) {
             cJSON* uv = cJSON_GetObjectItemCaseSensitive(
                 cJSON_GetArrayItem(cJSON_GetObjectItemCaseSensitive(m, "texture_layers"), 0), "tex_coords_uv");
             // The first number of the first UV layer, u at vertex 0, becomes 0.
             cJSON_SetNumberValue(cJSON_GetArrayItem(uv, 0), 0);
         });
     }},
    {"a short UV layer", "meshes/butterfly_wing_left.vms", rule::kMeshArrays,
     [](const fs::path& d) {
         editJSON(d / "meshes/butterfly_wing_left.vms", [](cJSON* m) {
             cJSON* uv = cJSON_GetObjectItemCaseSensitive(
                 cJSON_GetArrayItem(cJSON_GetObjectItemCaseSensitive(m, "texture_layers"), 0), "tex_coords_uv");
             // Two deletions at index 0 remove the first two numbers, one u,v pair, so the layer
             // no longer matches the length of the other arrays.
             cJSON_DeleteItemFromArray(uv, 0);
             cJSON_DeleteItemFromArray(uv, 0);
         });
     }},
    {"a 24-bit font page", "fonts/launcher_small_page.tga", rule::kFontPage,
     [](const fs::path& d) { writeTga(d / "fonts/launcher_small_page.tga", 2, 256, 256, 24); }},
    {"a 1000x512 texture", "textures/glow.tga", rule::kTgaSize,
     [](const fs::path& d) { writeTga(d / "textures/glow.tga", 2, 1000, 512, 24); }},
    {"max_blur_distance 0 at a key", "scenes/credits.vsc", rule::kBlur,
     [](const fs::path& d) {
         editJSON(d / "scenes/credits.vsc", [](cJSON* s) {
             cJSON* a = objectNamed(s, "actions", "max_blur_distance");
             cJSON* keys = cJSON_GetObjectItemCaseSensitive(cJSON_GetObjectItemCaseSensitive(a, "frame_anim"),
                                                            "frame_anim_keys");
             cJSON_SetNumberValue(cJSON_GetObjectItemCaseSensitive(cJSON_GetArrayItem(keys, 3), "float_values"), 0);
         });
     }},
    {"sorting_type true", "particles/crash.vpr", rule::kSorting,
     [](const fs::path& d) {
         editJSON(d / "particles/crash.vpr", [](cJSON* p) {
             cJSON_ReplaceItemInObjectCaseSensitive(p, "sorting_type", cJSON_CreateTrue());
         });
     }},
    {"a position that differs from its action's first key", "scenes/scream.vsc", rule::kFirstKey,
     [](const fs::path& d) {
         editJSON(d / "scenes/scream.vsc", [](cJSON* s) {
             cJSON* b = objectNamed(s, "objects", "butterfly_1");
             // Moves butterfly_1 to (0, 9, 0), so its stored position no longer equals the first
             // key of the action that animates it.
             cJSON_ReplaceItemInObjectCaseSensitive(b, "position", cJSON_CreateDoubleArray(std::array{0.0, 9.0, 0.0}.data(), 3));
         });
     }},
    {"a key that is not lower_snake_case", "particles/trail.vpr", rule::kJson,
     [](const fs::path& d) {
         // A camelCase key is added at the top level, where the json rule checks key naming.
         editJSON(d / "particles/trail.vpr", [](cJSON* p) { cJSON_AddNumberToObject(p, "lifeTime", 1); });
     }},
    {"a listener that is not in the scene", "scenes/title_1.vsc", rule::kListener,
     [](const fs::path& d) {
         editJSON(d / "scenes/title_1.vsc", [](cJSON* s) {
             cJSON* a = objectNamed(s, "actions", "wake_up");
             cJSON* first = cJSON_GetArrayItem(cJSON_GetObjectItemCaseSensitive(a, "listeners"), 0);
             // Renames wake_up's first listener to butterfly_9; title_1 has exactly five
             // butterfly_%d objects numbered from 1, so no such object exists.
             cJSON_ReplaceItemInObjectCaseSensitive(first, "name", cJSON_CreateString("butterfly_9"));
         });
     }},
};

TEST(DataSet, EachSeededFaultIsReportedWithFileAndRule)
{
    veltest::TempDir tmp;
    fs::path copy = fs::path(tmp.path()) / "data";
    // Works on a copy, so no mutation ever touches the build's data.
    fs::copy(data(), copy, fs::copy_options::recursive);
    // Removed from the base copy before any mutant is made, so every per-case copy below is that
    // much smaller; no mutation names this file.
    fs::remove(copy / "sounds/wingdrift_music.ogg");
    for (const Mutation& m : kMutations) {
        SCOPED_TRACE(m.what);
        // The untouched file keeps the rule; the mutant breaks it.
        EXPECT_FALSE(reported(checkDataFile(copy, m.file), m.file, m.rule));
        fs::path mutant = fs::path(tmp.path()) / "mutant";
        // Each mutant starts from a fresh copy of the base, so one case's edit never carries into
        // the next check.
        fs::remove_all(mutant);
        fs::copy(copy, mutant, fs::copy_options::recursive);
        m.apply(mutant);
        std::vector<std::string> problems = checkDataFile(mutant, m.file);
        EXPECT_TRUE(reported(problems, m.file, m.rule)) << joined(problems);
    }
}

// Objects of a scene whose names match a %d pattern.
std::vector<std::string> matching(const cJSON* list, const std::string& pattern)
{
    // Escapes only '.', the one regex metacharacter the name patterns use, then turns each %d into
    // a digit group; e.g. circle.%d becomes ^circle\.([0-9]+)$, which matches circle.7 but not
    // circle_7 or circle.7a.
    std::string re;
    for (char c : pattern)
        re += c == '.' ? std::string("\\.") : std::string(1, c);
    re = std::regex_replace(re, std::regex("%d"), "([0-9]+)");
    std::regex r("^" + re + "$");
    std::vector<std::string> out;
    const cJSON* o = nullptr;
    cJSON_ArrayForEach(o, list)
    {
        // An object without a name gives an empty string, which no pattern matches, since every
        // pattern holds literal characters.
        std::string n = text(o, "name");
        if (std::regex_match(n, r))
            out.push_back(n);
    }
    return out;
}

// Numbered names 1..n (or 0..n-1 for the rings), none missing.
bool numberedWithoutGaps(const std::vector<std::string>& names, const std::string& prefix, int first)
{
    // atoi reads the digits right after the prefix and stops at the first non-digit; e.g. prefix
    // scroll_ on scroll_2_action gives 2.
    std::set<int> numbers;
    for (const std::string& n : names)
        numbers.insert(std::atoi(n.c_str() + prefix.size()));
    // The set drops duplicates, so the run is gapless exactly when its minimum is first and its
    // maximum is first + size - 1; e.g. {1, 2, 4} has size 3 but maximum 4 rather than 3. An empty
    // set fails.
    return !numbers.empty() && *numbers.begin() == first &&
           *numbers.rbegin() == first + static_cast<int>(numbers.size()) - 1;
}

// Counts the scene's objects whose mesh file has key in its properties; objects without mesh_name,
// and meshes that are missing or do not parse, add nothing.
int meshPropertyCount(const JSONPtr& scene, const char* key)
{
    int count = 0;
    const cJSON* o = nullptr;
    cJSON_ArrayForEach(o, cJSON_GetObjectItemCaseSensitive(scene.get(), "objects"))
    {
        std::string mesh = text(o, "mesh_name");
        if (mesh.empty())
            continue;
        // A mesh file is read again for each object that uses it.
        JSONPtr m = readJSON(data() / "meshes" / (mesh + ".vms"));
        if (m && cJSON_GetObjectItemCaseSensitive(cJSON_GetObjectItemCaseSensitive(m.get(), "properties"), key))
            ++count;
    }
    return count;
}

TEST(DataSet, EveryNameTheCodeLooksUpIsThere)
{
    // Each scene is parsed once; the prefix checks at the end reuse this map.
    std::map<std::string, JSONPtr> scenes;
    for (const NameEntry& e : kNames)
        if (!scenes.count(e.scene))
            scenes[e.scene] = readJSON(data() / "scenes" / (std::string(e.scene) + ".vsc"));
    for (const NameEntry& e : kNames) {
        SCOPED_TRACE(std::string(e.scene) + " " + e.name);
        const JSONPtr& scene = scenes[e.scene];
        // ASSERT ends the whole test at the first scene that is missing or not JSON.
        ASSERT_TRUE(scene);
        // SceneProperty and MeshProperty rows also get objects here, but their cases below never
        // use it.
        const char* list = e.kind == NameKind::Camera ? "cameras" : e.kind == NameKind::Action ? "actions" : "objects";
        switch (e.kind) {
        case NameKind::Object:
        case NameKind::Camera:
        case NameKind::Action: {
            std::vector<std::string> found = matching(cJSON_GetObjectItemCaseSensitive(scene.get(), list), e.name);
            // A non-negative count is exact; -N asks for at least N, e.g. circle.%d at -100 passes
            // with 100 or more rings.
            if (e.count >= 0) {
                EXPECT_EQ(static_cast<int>(found.size()), e.count);
            } else {
                EXPECT_GE(static_cast<int>(found.size()), -e.count);
            }
            std::string pattern = e.name;
            size_t at = pattern.find("%d");
            // Only patterns with exactly one %d are checked for gaps; bfly_%d_%d, ball_%d_%d and
            // plain names without %d are only counted.
            if (at != std::string::npos && pattern.find("%d", at + 1) == std::string::npos) {
                // Rings start at 0 and everything else at 1; e.g. dodge_%d needs dodge_1, dodge_2
                // and so on with none missing.
                EXPECT_TRUE(numberedWithoutGaps(found, pattern.substr(0, at), pattern.rfind("circle", 0) == 0 ? 0 : 1));
            }
            // For actions, detail holds the type that every matching action must have.
            if (e.kind == NameKind::Action) {
                for (const std::string& n : found) {
                    EXPECT_EQ(text(findByName(cJSON_GetObjectItemCaseSensitive(scene.get(), list), n), "type"),
                              e.detail);
                }
            }
            break;
        }
        case NameKind::SceneProperty: {
            const cJSON* v = cJSON_GetObjectItemCaseSensitive(cJSON_GetObjectItemCaseSensitive(scene.get(), "properties"),
                                                              e.name);
            ASSERT_TRUE(cJSON_IsNumber(v));
            // JSON numbers have no separate int type, so an int property must be a whole number; a
            // float property only has to be a number.
            if (std::string(e.detail) == "int") {
                EXPECT_EQ(v->valuedouble, std::floor(v->valuedouble));
            }
            break;
        }
        case NameKind::MeshProperty:
            // count is negative for these rows, so -count is the least number of objects whose
            // meshes must carry the property.
            EXPECT_GE(meshPropertyCount(scene, e.name), -e.count);
            break;
        }
    }
    for (const PrefixRule& p : kDelegatePrefixes) {
        SCOPED_TRACE(std::string(p.scene) + " " + p.prefix);
        int n = 0;
        const cJSON* o = nullptr;
        cJSON_ArrayForEach(o, cJSON_GetObjectItemCaseSensitive(scenes[p.scene].get(), "objects"))
            n += text(o, "name").rfind(p.prefix, 0) == 0;
        if (p.count >= 0) {
            EXPECT_EQ(n, p.count);
        } else {
            EXPECT_GE(n, -p.count);
        }
    }
}

// Position of the first object called name in the objects array, the order these tests treat as
// draw order, or -1 if absent.
int indexOf(const JSONPtr& scene, const char* name)
{
    int i = 0;
    const cJSON* o = nullptr;
    cJSON_ArrayForEach(o, cJSON_GetObjectItemCaseSensitive(scene.get(), "objects"))
    {
        if (text(o, "name") == name)
            return i;
        ++i;
    }
    return -1;
}

TEST(DataSet, DrawOrderPutsThePaperFirstAndTheGlassLast)
{
    JSONPtr t1 = readJSON(data() / "scenes/title_1.vsc"), t2 = readJSON(data() / "scenes/title_2.vsc");
    JSONPtr gr = readJSON(data() / "scenes/greetings.vsc");
    ASSERT_TRUE(t1 && t2 && gr);
    EXPECT_EQ(indexOf(t1, "paper"), 0);
    EXPECT_EQ(indexOf(t2, "paper"), 0);
    // The hand draws without the depth test over everything before it but
    // the butterflies, which fly nearer the camera and come after it.
    const int hand = indexOf(t1, "hand_left");
    // Every object after hand_left must be a butterfly and every object up to and including it
    // must not; if hand_left were missing, hand would be -1 and every object would count as after
    // it.
    int i = 0;
    const cJSON* o = nullptr;
    cJSON_ArrayForEach(o, cJSON_GetObjectItemCaseSensitive(t1.get(), "objects"))
    {
        const std::string name = text(o, "name");
        const bool butterfly = name.rfind("butterfly_", 0) == 0;
        EXPECT_EQ(i++ > hand, butterfly) << name;
    }
    int mirror = indexOf(gr, "mirror");
    // The mirror must be the last object of greetings, with image_ref somewhere before it.
    EXPECT_EQ(mirror, cJSON_GetArraySize(cJSON_GetObjectItemCaseSensitive(gr.get(), "objects")) - 1);
    EXPECT_LT(indexOf(gr, "image_ref"), mirror);
    // The doodle lies over the glass, which is drawn after it: its clear
    // texels must not write depth.
    const cJSON* doodle = findByName(cJSON_GetObjectItemCaseSensitive(gr.get(), "objects"), "drawing_on_mirror");
    EXPECT_TRUE(cJSON_IsFalse(
        cJSON_GetObjectItemCaseSensitive(cJSON_GetObjectItemCaseSensitive(doodle, "properties"), "depth_mask")));
    // The stroke template sits just before the object it outlines.
    EXPECT_EQ(indexOf(t1, "cloud_outline") + 1, indexOf(t1, "cloud"));
}

// The full-view layers are drawn without blending: that is only the same
// picture while every fragment they draw is opaque, so their textures carry
// no alpha channel, their vertex colours none either, and nothing in the
// scene animates them.
TEST(DataSet, OpaqueLayersDrawWithoutBlending)
{
    // Each layer must have blending none, no material on the object or its mesh, no mention in any
    // action, at most one texture layer, 24-bit textures and rgb vertex colours.
    const struct {
        const char* scene;
        const char* object;
    } layers[] = {{"title_1", "paper"}, {"title_2", "paper"},   {"credits", "role_background"},
                  {"scream", "sky"},    {"scream", "background"}, {"highways", "night_sky"},
                  {"highways", "highway_1"}, {"tunnel", "tunnel_object"}};
    for (const auto& l : layers) {
        SCOPED_TRACE(std::string(l.scene) + " " + l.object);
        JSONPtr scene = readJSON(data() / "scenes" / (std::string(l.scene) + ".vsc"));
        ASSERT_TRUE(scene);
        const cJSON* object = findByName(cJSON_GetObjectItemCaseSensitive(scene.get(), "objects"), l.object);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(text(cJSON_GetObjectItemCaseSensitive(object, "properties"), "blending"), "none");
        EXPECT_EQ(cJSON_GetObjectItemCaseSensitive(object, "material"), nullptr);
        // The name is searched for in quotes in the printed actions, so only a whole JSON string
        // matches: highway_1 does not match inside "highway_1_uv_speed".
        const std::string quoted = "\"" + std::string(l.object) + "\"";
        char* actions = cJSON_PrintUnformatted(cJSON_GetObjectItemCaseSensitive(scene.get(), "actions"));
        // A failed print counts as no mention.
        EXPECT_EQ(actions ? std::string(actions).find(quoted) : std::string::npos, std::string::npos);
        cJSON_free(actions);
        const std::string meshName = text(object, "mesh_name");
        if (meshName.empty())
            continue;  // built by the part
        JSONPtr mesh = readJSON(data() / "meshes" / (meshName + ".vms"));
        ASSERT_TRUE(mesh);
        // A second texture pass would need the blending.
        EXPECT_LE(cJSON_GetArraySize(cJSON_GetObjectItemCaseSensitive(mesh.get(), "texture_layers")), 1);
        const cJSON* texture = nullptr;
        cJSON_ArrayForEach(texture, cJSON_GetObjectItemCaseSensitive(mesh.get(), "textures"))
            EXPECT_EQ(readTgaHeader(data() / "textures" / (text(texture, "name") + ".tga")).depth, 24);
        const cJSON* colours = nullptr;
        cJSON_ArrayForEach(colours, cJSON_GetObjectItemCaseSensitive(mesh.get(), "vertex_colors"))
            EXPECT_EQ(text(colours, "components"), "rgb");
        EXPECT_EQ(cJSON_GetObjectItemCaseSensitive(mesh.get(), "material"), nullptr);
    }
}

// Backgrounds that fill the view are the first thing their scene draws, so
// they can skip the depth buffer: nothing drawn before them to cover,
// nothing the depth test would keep out.
TEST(DataSet, FullViewBackgroundsComeFirstAndSkipTheDepthBuffer)
{
    const struct {
        const char* scene;
        const char* object;
    } layers[] = {{"title_1", "paper"}, {"title_2", "paper"}, {"credits", "role_background"},
                  {"scream", "sky"},    {"highways", "night_sky"}};
    for (const auto& l : layers) {
        SCOPED_TRACE(std::string(l.scene) + " " + l.object);
        JSONPtr scene = readJSON(data() / "scenes" / (std::string(l.scene) + ".vsc"));
        ASSERT_TRUE(scene);
        const cJSON* objects = cJSON_GetObjectItemCaseSensitive(scene.get(), "objects");
        // The layer must be the scene's first object, not merely present in it, and must switch
        // off both the depth test and depth writes.
        EXPECT_EQ(text(cJSON_GetArrayItem(objects, 0), "name"), l.object);
        const cJSON* properties = cJSON_GetObjectItemCaseSensitive(findByName(objects, l.object), "properties");
        for (const char* key : {"depth_test", "depth_mask"})
            EXPECT_TRUE(cJSON_IsFalse(cJSON_GetObjectItemCaseSensitive(properties, key))) << key;
    }
}

// Reads a three-number array; a missing key or an array of any other length gives fallback in all
// three slots.
std::array<double, 3> triple(const cJSON* obj, const char* key, double fallback)
{
    const cJSON* a = cJSON_GetObjectItemCaseSensitive(obj, key);
    if (cJSON_GetArraySize(a) != 3)
        return {fallback, fallback, fallback};
    return {cJSON_GetArrayItem(a, 0)->valuedouble, cJSON_GetArrayItem(a, 1)->valuedouble,
            cJSON_GetArrayItem(a, 2)->valuedouble};
}

TEST(DataSet, StillObjectsLieInsideTheStillCamerasFarPlane)
{
    // Objects that neither move nor turn, seen by a camera_1 that stays put:
    // one wholly beyond the far plane is never drawn.
    int checked = 0;
    for (const auto& e : fs::directory_iterator(data() / "scenes")) {
        JSONPtr scene = readJSON(e.path());
        ASSERT_TRUE(scene);
        // Every name listed as a listener of any action counts as animated, whatever that action
        // changes.
        std::set<std::string> animated;
        const cJSON* a = nullptr;
        cJSON_ArrayForEach(a, cJSON_GetObjectItemCaseSensitive(scene.get(), "actions"))
        {
            const cJSON* l = nullptr;
            cJSON_ArrayForEach(l, cJSON_GetObjectItemCaseSensitive(a, "listeners"))
                animated.insert(text(l, "name"));
        }
        const cJSON* camera = findByName(cJSON_GetObjectItemCaseSensitive(scene.get(), "cameras"), "camera_1");
        // Scenes without camera_1, or whose camera_1 is itself animated, are skipped entirely.
        if (!camera || animated.count("camera_1"))
            continue;
        std::array<double, 3> eye = triple(camera, "position", 0);
        // A missing far_clip_plane gives 0, which fails every checked object in that scene.
        double far = number(camera, "far_clip_plane");
        const cJSON* o = nullptr;
        cJSON_ArrayForEach(o, cJSON_GetObjectItemCaseSensitive(scene.get(), "objects"))
        {
            std::string mesh = text(o, "mesh_name");
            // Objects with any rotation key are skipped, since the box below ignores rotation.
            if (mesh.empty() || animated.count(text(o, "name")) || cJSON_GetObjectItemCaseSensitive(o, "rotation"))
                continue;
            JSONPtr m = readJSON(data() / "meshes" / (mesh + ".vms"));
            ASSERT_TRUE(m) << mesh;
            std::array<double, 3> at = triple(o, "position", 0), scale = triple(o, "scale", 1);
            const cJSON* v = cJSON_GetObjectItemCaseSensitive(m.get(), "vertices_xyz");
            // The distance to the mesh's bounding box.
            std::array<double, 3> lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
            // Vertices are flat x,y,z triples, and i + 2 < size drops a trailing partial triple.
            // Each coordinate is scaled per axis and offset by the position, e.g. x 2 at scale 3
            // and position 1 gives 7. A mesh with no vertices leaves lo at 1e30 and so fails the
            // check.
            for (int i = 0; i + 2 < cJSON_GetArraySize(v); i += 3) {
                for (int k = 0; k < 3; ++k) {
                    double c = at[k] + scale[k] * cJSON_GetArrayItem(v, i + k)->valuedouble;
                    lo[k] = std::min(lo[k], c);
                    hi[k] = std::max(hi[k], c);
                }
            }
            double d2 = 0;
            // Per axis the gap is how far the eye lies outside [lo, hi], or 0 inside it; e.g. eye
            // z 0 with a box spanning z 5 to 9 gives 5. The sum of squares is the squared distance
            // to the box's nearest point.
            for (int k = 0; k < 3; ++k)
                d2 += std::pow(std::max({lo[k] - eye[k], 0.0, eye[k] - hi[k]}), 2);
            double nearest = std::sqrt(d2);
            EXPECT_LT(nearest, far) << e.path().stem() << " " << text(o, "name");
            ++checked;
        }
    }
    // More than 10 objects must be checked across all scenes, so that the skips above cannot
    // quietly leave nothing tested.
    EXPECT_GT(checked, 10);
}

TEST(DataSet, MeshesChangedInPlaceServeOneObject)
{
    // How many objects of the whole data set use each mesh file.
    std::map<std::string, int> uses;
    std::map<std::string, std::string> meshOf; // "scene/object" -> mesh
    // A first pass over every scene counts each mesh file's users across the whole data set.
    for (const auto& e : fs::directory_iterator(data() / "scenes")) {
        JSONPtr scene = readJSON(e.path());
        ASSERT_TRUE(scene);
        const cJSON* o = nullptr;
        cJSON_ArrayForEach(o, cJSON_GetObjectItemCaseSensitive(scene.get(), "objects"))
        {
            std::string mesh = text(o, "mesh_name");
            if (mesh.empty())
                continue;
            // Uses are counted by mesh_name, so two objects naming the same file count as two
            // uses, even in different scenes.
            ++uses[mesh];
            // Keys are the scene stem and the object name, e.g. title_1/sun.
            meshOf[e.path().stem().string() + "/" + text(o, "name")] = mesh;
        }
    }
    // Each listed object's mesh file must have exactly one user in the whole data set.
    const char* const changed[] = {
        "title_1/sun", "title_1/flower", "title_1/cloud", "title_1/cloud_outline", "title_2/scroll_1",
        "title_2/scroll_2", "title_2/scroll_3", "scream/sky", "credits/radial_object_1", "credits/radial_object_2",
        "credits/radial_object_3", "highways/background_flares_1", "highways/background_flares_2",
    };
    for (const char* object : changed) {
        ASSERT_TRUE(meshOf.count(object)) << object;
        EXPECT_EQ(uses[meshOf[object]], 1) << object;
    }
    // The picture is shared on purpose, by the picture and its reflection.
    EXPECT_EQ(meshOf["greetings/image"], meshOf["greetings/image_ref"]);
    // Exactly these two objects use the picture's mesh, and nothing else does.
    EXPECT_EQ(uses[meshOf["greetings/image"]], 2);
}

TEST(DataSet, SizesStayWithinBounds)
{
    uintmax_t total = 0;
    // Walks every regular file under data/, subfolders included, summing sizes and capping each
    // TGA at 4 MiB.
    for (const auto& e : fs::recursive_directory_iterator(data())) {
        if (!e.is_regular_file())
            continue;
        total += e.file_size();
        if (e.path().extension() == ".tga") {
            EXPECT_LE(e.file_size(), 4u * 1024 * 1024) << e.path();
        }
    }
    // The whole tree must stay under 40 MiB and the music under 5 MiB.
    EXPECT_LT(total, 40u * 1024 * 1024);
    EXPECT_LT(fs::file_size(data() / "sounds/wingdrift_music.ogg"), 5u * 1024 * 1024);
}

// Maps each file's path relative to dir, with forward slashes, to its bytes, so two trees compare
// by key whatever order the directories are listed in.
std::map<std::string, std::vector<uint8_t>> tree(const fs::path& dir)
{
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            files[fs::relative(e.path(), dir).generic_string()] = readBytes(e.path());
    return files;
}

TEST(DataSet, OneThreadAndManyWriteTheSameBytes)
{
    // The build ran with as many threads as the machine has.
    veltest::TempDir tmp;
    std::string out = tmp.file("data");
    std::string log;
    // Regenerates with one job into a temporary directory and compares the result byte for byte
    // with the build's output.
    ASSERT_EQ(runGenerator(out, 1, &log), 0) << log;
    auto a = tree(data()), b = tree(out);
    // Equal counts, plus every build path being present in the new tree, mean both hold the same
    // set of files.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [path, bytes] : a) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(b.count(path));
        // Comparing inside EXPECT_TRUE reports only the traced path, not the file contents.
        EXPECT_TRUE(bytes == b[path]);
    }
}

TEST(DataSet, AFailedRunFailsAndLeavesTheOldDataAlone)
{
    veltest::TempDir tmp;
    fs::path out = fs::path(tmp.path()) / "data";
    fs::create_directories(out);
    // A marker file shows whether the failed run touched output that was already there.
    std::ofstream(out / "old.txt") << "kept";
    std::string log;
    // A fonts directory that does not exist makes the run fail with a non-zero status.
    EXPECT_NE(runGenerator(out.string(), 2, &log, "--fonts /nonexistent/fonts"), 0);
    // One line naming the file and the cause.
    EXPECT_NE(log.find("/nonexistent/fonts/"), std::string::npos) << log;
    // Exactly one newline, so the whole log is a single line.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_TRUE(fs::exists(out / "old.txt"));
    // Neither res.vrs in the old directory nor a data.new directory beside it may be left behind.
    EXPECT_FALSE(fs::exists(out / "res.vrs"));
    EXPECT_FALSE(fs::exists(fs::path(tmp.path()) / "data.new"));
}

TEST(DataSet, BadOptionsAreRefused)
{
    // Zero jobs, a non-number and an unknown option must each give exit status 2.
    const char* const bad[] = {"--jobs 0", "--jobs x", "--frobnicate"};
    veltest::TempDir tmp;
    for (const char* args : bad) {
        SCOPED_TRACE(args);
        EXPECT_EQ(runGenerator(tmp.file("d"), 1, nullptr, args), 2);
        // A refused run must not create its output directory.
        EXPECT_FALSE(fs::exists(tmp.file("d")));
    }
}

} // namespace
