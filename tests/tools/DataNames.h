// Every name the demo's code looks up in the scene files, and the resource
// list's files, as tables the data tests check and the parts' tests reuse.
#pragma once

namespace datatest {

// Selects the check a NameEntry gets: Object, Camera and Action entries are matched by name in the
// scene's objects, cameras or actions array; SceneProperty reads the scene's properties object;
// MeshProperty counts the objects whose mesh file carries the property.
enum class NameKind { Object, Camera, Action, SceneProperty, MeshProperty };

// One row per name looked up in a scene; the name test matches the pattern against whole names,
// compares the number of matches with count, and for patterns with a single %d also requires the
// numbers to run without gaps.
struct NameEntry {
    // Stem of the scene file under scenes/, without .vsc, e.g. tunnel for scenes/tunnel.vsc.
    const char* scene;
    // Picks the array or property set in which name is sought.
    NameKind kind;
    // A name, or a pattern with %d for numbered names.
    const char* name;
    // Matches wanted: the exact number, or -N for "at least N, numbered
    // without gaps".
    int count;
    // Actions: the type (which fixes the property code); scene properties:
    // "int" or "float".
    const char* detail;
};

// Read by the name test, which loads each scene once. MeshProperty rows carry a negative count,
// and only its magnitude is used, as the least number of objects whose meshes have the property.
// Patterns with two %d, such as bfly_%d_%d with 39 matches, are counted but never checked for
// gaps. circle.%d is the one pattern numbered from 0; all other single-%d patterns start at 1.
inline constexpr NameEntry kNames[] = {
    {"processor", NameKind::Camera, "camera_1", 1, ""},
    {"processor", NameKind::Camera, "camera_2", 1, ""},
    {"processor", NameKind::Object, "processor", 1, ""},
    {"processor", NameKind::Object, "butterfly_3_torso", 1, ""},
    {"processor", NameKind::Object, "butterfly_3_legs", 1, ""},
    {"processor", NameKind::Object, "butterfly_3_left_wing", 1, ""},
    {"processor", NameKind::Object, "butterfly_3_right_wing", 1, ""},

    {"title_1", NameKind::Camera, "camera_1", 1, ""},
    {"title_1", NameKind::Object, "butterfly_%d", 5, ""},
    {"title_1", NameKind::Object, "butterfly_1_trunk", 1, ""},
    {"title_1", NameKind::Object, "butterfly_1_wing_left", 1, ""},
    {"title_1", NameKind::Object, "butterfly_1_wing_right", 1, ""},
    {"title_1", NameKind::Object, "hand_left", 1, ""},
    {"title_1", NameKind::Action, "start_butterflies", 1, "property_int32"},
    {"title_1", NameKind::MeshProperty, "outline_size", -2, ""},
    {"title_1", NameKind::MeshProperty, "use_outline_object", -1, ""},

    {"title_2", NameKind::Camera, "camera_1", 1, ""},
    {"title_2", NameKind::Object, "butterfly_2_trunk", 1, ""},
    {"title_2", NameKind::Object, "butterfly_2_wing_left", 1, ""},
    {"title_2", NameKind::Object, "butterfly_2_wing_right", 1, ""},
    {"title_2", NameKind::Object, "bfly_%d_%d", 39, ""},
    {"title_2", NameKind::Object, "scroll_%d", 3, ""},
    {"title_2", NameKind::Action, "scroll_%d_action", 3, "hide"},

    {"highways", NameKind::Camera, "camera_1", 1, ""},
    {"highways", NameKind::Object, "highway_1", 1, ""},
    {"highways", NameKind::Object, "backdrop_fill", 1, ""},
    {"highways", NameKind::Object, "backdrop_hole", 1, ""},
    {"highways", NameKind::Object, "dodge_%d", -3, ""},
    {"highways", NameKind::Object, "dodge_1_shadow", 1, ""},
    {"highways", NameKind::Object, "dodge_1_light", 1, ""},
    {"highways", NameKind::Object, "dodge_1_wheels_front", 1, ""},
    {"highways", NameKind::Object, "dodge_1_wheels_back", 1, ""},
    {"highways", NameKind::Object, "background_flares_%d", 2, ""},
    {"highways", NameKind::Object, "road_sign", 1, ""},
    {"highways", NameKind::Object, "butterfly_%d", 2, ""},
    {"highways", NameKind::Action, "wheels_speed_factor", 1, "property_float"},
    {"highways", NameKind::Action, "highway_1_uv_speed", 1, "property_float"},

    {"tunnel", NameKind::Camera, "camera_1", 1, ""},
    {"tunnel", NameKind::SceneProperty, "num_circuit_vertices", 1, "int"},
    {"tunnel", NameKind::Object, "tunnel_object", 1, ""},
    {"tunnel", NameKind::Object, "circle.%d", -100, ""},
    {"tunnel", NameKind::Object, "flying_object_1", 1, ""},
    {"tunnel", NameKind::Object, "ball", 1, ""},
    {"tunnel", NameKind::Object, "ball_%d_%d", 80, ""},
    {"tunnel", NameKind::Object, "lightning_%d", 3, ""},
    {"tunnel", NameKind::Object, "ventilation_%d", 4, ""},
    {"tunnel", NameKind::Object, "butterfly_%d", 2, ""},
    {"tunnel", NameKind::Object, "spike_ball_billboard_%d", 2, ""},

    {"credits", NameKind::Camera, "camera_1", 1, ""},
    {"credits", NameKind::Object, "radial_object_%d", 3, ""},
    {"credits", NameKind::Object, "role_background", 1, ""},
    {"credits", NameKind::Object, "role_1", 1, ""},
    {"credits", NameKind::Object, "role_2", 1, ""},
    {"credits", NameKind::SceneProperty, "focus_pos_z", 1, "float"},
    {"credits", NameKind::SceneProperty, "max_blur_distance", 1, "float"},
    {"credits", NameKind::SceneProperty, "radial_object_shake", 1, "float"},
    {"credits", NameKind::Action, "focus_pos_z", 1, "property_float"},
    {"credits", NameKind::Action, "max_blur_distance", 1, "property_float"},
    {"credits", NameKind::Action, "radial_object_shake", 1, "property_float"},
    {"credits", NameKind::Action, "role_%d_scroll", 2, "property_float"},

    {"scream", NameKind::Camera, "camera_1", 1, ""},
    {"scream", NameKind::Object, "butterfly_1", 1, ""},
    {"scream", NameKind::Object, "background", 1, ""},
    {"scream", NameKind::Object, "sky", 1, ""},

    {"greetings", NameKind::Camera, "camera_1", 1, ""},
    {"greetings", NameKind::Object, "mirror", 1, ""},
    {"greetings", NameKind::Object, "mirror_wall", 1, ""},
    {"greetings", NameKind::Object, "graffiti_1", 1, ""},
    {"greetings", NameKind::Object, "drawing_on_mirror", 1, ""},
    {"greetings", NameKind::Object, "image", 1, ""},
    {"greetings", NameKind::Object, "image_ref", 1, ""},
    {"greetings", NameKind::Object, "butterfly_%d", 4, ""},
    {"greetings", NameKind::Action, "greetz_time", 1, "property_int32"},
};

// Prefixes the scene delegates turn into butterflies: every object with the
// prefix, and nothing else.
struct PrefixRule {
    // Same stem convention as NameEntry::scene.
    const char* scene;
    // Matched only at the start of an object's name, so butterfly_ also counts part objects such
    // as butterfly_1_trunk.
    const char* prefix;
    // The exact number of objects with the prefix, or -N for at least N.
    int count;
};

// title_1 expects 8 because the prefix counts its five butterfly_%d objects plus
// butterfly_1_trunk, butterfly_1_wing_left and butterfly_1_wing_right. The tunnel prefix circle
// has no separator, so every name starting with those letters counts toward the minimum of 100.
// Each scene here also appears in kNames, which the name test relies on to have it loaded.
inline constexpr PrefixRule kDelegatePrefixes[] = {
    {"title_1", "butterfly_", 8}, {"title_2", "bfly_", 39},    {"highways", "butterfly_", 2},
    {"greetings", "butterfly_", 4}, {"tunnel", "circle", -100},
};

// The resource list: index, type and the file the list names.
struct ResourceRow {
    // Position in the resources array of res.vrs; the test fetches the entry at this index, so
    // rows must follow the list order.
    int index;
    // The resource's type string, also the key into the test's table of folders and extensions.
    const char* type;
    // The test rebuilds it as the type's folder, then the entry's file_name, then the type's
    // extension, e.g. scenes/ + title_1 + .vsc; music has no extension in that table, so its
    // file_name must end in .ogg itself.
    const char* path; // under data/
};

// Thirty-six rows, indices 0 to 35 in order, matching the size the resource test asserts; a new
// resource needs both a row here and a new count there.
inline constexpr ResourceRow kResources[] = {
    {0, "font", "fonts/fps_report.vft"},         {1, "font", "fonts/launcher_small.vft"},
    {2, "font", "fonts/launcher_medium.vft"},    {3, "font", "fonts/launcher_large.vft"},
    {4, "scene", "scenes/processor.vsc"},        {5, "texture", "textures/glow.tga"},
    {6, "music", "sounds/wingdrift_music.ogg"},  {7, "font", "fonts/endpart.vft"},
    {8, "texture", "textures/event_logo.tga"},   {9, "scene", "scenes/title_1.vsc"},
    {10, "scene", "scenes/title_2.vsc"},         {11, "texture", "textures/vignette.tga"},
    {12, "texture", "textures/scratches.tga"},   {13, "scene", "scenes/greetings.vsc"},
    {14, "texture", "textures/greet_1.tga"},     {15, "texture", "textures/greet_2.tga"},
    {16, "texture", "textures/greet_3.tga"},     {17, "texture", "textures/greet_4.tga"},
    {18, "texture", "textures/greet_5.tga"},     {19, "texture", "textures/greet_6.tga"},
    {20, "texture", "textures/greet_7.tga"},     {21, "texture", "textures/greetings_title.tga"},
    {22, "scene", "scenes/credits.vsc"},         {23, "texture", "textures/points.tga"},
    {24, "mesh", "meshes/butterfly_body.vms"},   {25, "mesh", "meshes/butterfly_wing_left.vms"},
    {26, "mesh", "meshes/butterfly_wing_right.vms"}, {27, "scene", "scenes/scream.vsc"},
    {28, "scene", "scenes/highways.vsc"},        {29, "texture", "textures/flare.tga"},
    {30, "scene", "scenes/tunnel.vsc"},          {31, "texture", "textures/tunnel.tga"},
    {32, "particles", "particles/ventilation.vpr"}, {33, "particles", "particles/crash.vpr"},
    {34, "particles", "particles/trail.vpr"},    {35, "texture", "textures/road_sign.tga"},
};

} // namespace datatest
