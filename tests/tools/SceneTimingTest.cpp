// The scenes against the music and the parts' rules: events on bar lines,
// the tunnel flight simulated from the file (camera and flying object
// inside, balls crashing in waves).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "DataFiles.h"
#include "TempoMap.h"
#include "Vec.h"

using namespace datatest;
using datagen::Mat3;
using datagen::TempoMap;
using datagen::Vec3;

namespace {

// One action's keys: start times (s, from the action's start) and values.
struct Keys {
    // Reads the built scene files (.vsc JSON) and checks their timing against TempoMap and their
    // geometry by simulation. keysOf turns an action's frame_anim keys into a Keys: offsets in
    // `at`, one value row per key, and a linear flag, sampled stepwise or interpolated by
    // sample(). actionNamed and shownAt find actions, and offBar and offBeat measure distance from
    // the music grid. The tunnel test flies the camera, the flying path and the spinning ball
    // swarm at 30 frames per second through rings read from the file, and records when each ball
    // leaves its ring.
    std::vector<double> at;
    // One row per entry of at, in the same order. A row holds as many components as the key
    // listed.
    std::vector<std::vector<double>> values;
    // keysOf sets this from each key in turn, so the last key's interpolation applies to every
    // segment.
    bool linear = false;
    // Action start in seconds, subtracted from the query time before lookup.
    double start = 0;

    // Before the first key it returns the first row, and past the last key the last row. Between
    // keys i and i + 1 it holds values[i] or blends linearly. Keys at 0 and 2 s with values 0 and
    // 10, linear, give 2.5 at 0.5 s. Needs at least one key.
    std::vector<double> sample(double t) const
    {
        t -= start;
        if (t <= at.front())
            return values.front();
        for (size_t i = 0; i + 1 < at.size(); ++i)
            if (t < at[i + 1]) {
                if (!linear)
                    return values[i];
                double k = (t - at[i]) / (at[i + 1] - at[i]);
                std::vector<double> v = values[i];
                for (size_t c = 0; c < v.size(); ++c)
                    v[c] += (values[i + 1][c] - v[c]) * k;
                return v;
            }
        return values.back();
    }
    // Takes the first three components, so each key must carry at least three values.
    Vec3 vec(double t) const
    {
        std::vector<double> v = sample(t);
        return {v[0], v[1], v[2]};
    }
};

const cJSON* actionNamed(const JSONPtr& scene, const char* name)
{
    return findByName(cJSON_GetObjectItemCaseSensitive(scene.get(), "actions"), name);
}

Keys keysOf(const cJSON* action)
{
    Keys k;
    // start_time and key times are read as milliseconds and divided by 1000.
    k.start = number(action, "start_time") / 1000.0;
    const cJSON* list = cJSON_GetObjectItemCaseSensitive(cJSON_GetObjectItemCaseSensitive(action, "frame_anim"),
                                                         "frame_anim_keys");
    double t = 0;
    const cJSON* key = nullptr;
    cJSON_ArrayForEach(key, list)
    {
        // Each key's time is a gap to the next key: the running offset is stored before the key's
        // own time is added, so the last key's time is never used. Times 500, 1000, 0 give offsets
        // 0, 0.5 and 1.5 s.
        k.at.push_back(t);
        t += number(key, "time") / 1000.0;
        k.linear = text(key, "interpolation") == "linear";
        std::vector<double> v;
        // A key's values may be a single number or an array under any of the three names;
        // everything found is appended into one row.
        for (const char* member : {"float_values", "uint8_values", "int32_values"}) {
            const cJSON* values = cJSON_GetObjectItemCaseSensitive(key, member);
            if (cJSON_IsNumber(values))
                v.push_back(values->valuedouble);
            const cJSON* n = nullptr;
            cJSON_ArrayForEach(n, values) v.push_back(n->valuedouble);
        }
        k.values.push_back(v);
    }
    return k;
}

// Distance of music time m from the nearest bar line.
double offBar(double m) { return std::fabs(m - TempoMap::nearestBar(m)); }
// Same as offBar, measured to the nearest beat.
double offBeat(double m) { return std::fabs(m - TempoMap::nearestBeat(m)); }

TEST(SceneTiming, EachSceneCoversItsPartAndHalfASecond)
{
    struct Case {
        const char* scene;
        double minimum; // ms
    } cases[] = {{"title_2", 19000}, {"highways", 20000}, {"tunnel", 29100},
                 {"credits", 15200}, {"scream", 9900},    {"greetings", 20500}};
    // Each scene must be at least the listed milliseconds long and play once (loops 1).
    for (const Case& c : cases) {
        JSONPtr sc = readJSON(buildDataDir() + "/scenes/" + c.scene + ".vsc");
        ASSERT_TRUE(sc) << c.scene;
        EXPECT_GE(number(sc.get(), "time"), c.minimum) << c.scene;
        EXPECT_EQ(number(sc.get(), "loops"), 1) << c.scene;
    }
}

TEST(SceneTiming, TitleScenesFollowTheBarLines)
{
    JSONPtr t1 = readJSON(buildDataDir() + "/scenes/title_1.vsc");
    JSONPtr t2 = readJSON(buildDataDir() + "/scenes/title_2.vsc");
    ASSERT_TRUE(t1 && t2);
    // The first scene ends on the bar line nearest 20 s (it starts at 0.01).
    double end1 = number(t1.get(), "time") / 1000.0 + 0.01;
    EXPECT_NEAR(end1, TempoMap::nearestBar(20.0), 0.001);
    // The lead wakes the others on a bar line 6-9 s in.
    Keys start = keysOf(actionNamed(t1, "start_butterflies"));
    ASSERT_EQ(start.values.size(), 3u);
    EXPECT_EQ(start.values[0][0], 0);
    EXPECT_EQ(start.values[1][0], 1);
    EXPECT_EQ(start.values[2][0], 2);
    // at[1] is the offset of the key that turns start_butterflies to 1, with 0.01 s added as for
    // end1.
    double wake = start.at[1] + 0.01;
    EXPECT_GE(wake, 6.0);
    EXPECT_LE(wake, 9.0);
    EXPECT_LT(offBar(wake), 0.001);
    // The second scene: row 1 from the cut, the others on successive bar
    // lines, strips on beats.
    double base = end1;
    double previous = 0;
    for (const char* row : {"row_1", "row_2", "row_3"}) {
        Keys k = keysOf(actionNamed(t2, row));
        // The second scene starts where the first ended, so offsets are shifted by end1 into music
        // time before the bar check. row_1 must appear within 1 ms of the cut, and each row after
        // the one before.
        double shown = base + k.at[1];
        if (std::string(row) == "row_1")
            EXPECT_LE(k.at[1], 0.001);
        else
            EXPECT_LT(offBar(shown), 0.001) << row;
        EXPECT_GT(shown, previous);
        previous = shown;
    }
    // Each strip is shown again and again on beats, hidden before its next
    // show, the last hide lasting to the scene's end; the name comes first.
    double firstShow[3];
    int i = 0;
    for (const char* strip : {"scroll_1_action", "scroll_2_action", "scroll_3_action"}) {
        Keys k = keysOf(actionNamed(t2, strip));
        // In these hide actions 1 hides and 0 shows. Shows sit on odd keys, each followed by a
        // hide, and the last two keys are both hides, the final one lasting to the scene's end.
        // That is why the count is even: six keys read 1,0,1,0,1,1.
        ASSERT_GE(k.values.size(), 5u) << strip;
        ASSERT_EQ(k.values.size() % 2, 0u) << strip;
        EXPECT_EQ(k.values[0][0], 1);
        EXPECT_EQ(k.values.back()[0], 1);
        EXPECT_GT(k.at.back() - k.at[k.at.size() - 2], 0.1) << strip;
        for (size_t n = 1; n + 2 < k.values.size(); n += 2) {
            EXPECT_EQ(k.values[n][0], 0) << strip << " key " << n;
            EXPECT_EQ(k.values[n + 1][0], 1) << strip << " key " << n + 1;
            EXPECT_LT(offBeat(base + k.at[n]), 0.001) << strip << " key " << n;
            // Each show lasts between 1 and 5 s, and each show key lies on a beat in music time.
            EXPECT_GT(k.at[n + 1] - k.at[n], 1.0) << strip << " shown past its fade";
            EXPECT_LT(k.at[n + 1] - k.at[n], 5.0) << strip;
        }
        firstShow[i++] = k.at[1];
    }
    // The first strip's first show must come before the other two strips'.
    EXPECT_LT(firstShow[0], std::min(firstShow[1], firstShow[2]));
}

TEST(SceneTiming, GreetingsChangeOnBarLines)
{
    JSONPtr gr = readJSON(buildDataDir() + "/scenes/greetings.vsc");
    ASSERT_TRUE(gr);
    Keys k = keysOf(actionNamed(gr, "greetz_time"));
    double s = k.start, total = k.at.back();
    EXPECT_GE(s, 0.4);
    // Seven evenly spaced changes across the action's last key offset are shifted by 110.53 s and
    // the action start into music time, and each must land within 1 ms of a bar line.
    for (int i = 0; i < 7; ++i)
        EXPECT_LT(offBar(110.53 + s + i * total / 7), 0.001) << i;
    // No zoom action of its own in the first 0.7 s, and a field of view the
    // part's 6x zoom keeps below 180 degrees.
    const cJSON* cam = findByName(cJSON_GetObjectItemCaseSensitive(gr.get(), "cameras"), "camera_1");
    // With the part's 6x zoom, 25 degrees becomes 150, below 180; 30 would reach it.
    EXPECT_GE(number(cam, "fov_y"), 18);
    EXPECT_LE(number(cam, "fov_y"), 25);
}

// Normalised device x, y of a world point seen by a scene camera.
Vec3 project(const cJSON* camera, const Vec3& p, double aspect)
{
    auto v = [&](const char* key) {
        const cJSON* a = cJSON_GetObjectItemCaseSensitive(camera, key);
        return Vec3{cJSON_GetArrayItem(a, 0)->valuedouble, cJSON_GetArrayItem(a, 1)->valuedouble,
                    cJSON_GetArrayItem(a, 2)->valuedouble};
    };
    // Mat3::euler builds the camera rotation from its stored angles. The point is taken into
    // camera space relative to the position, with the camera looking down -z.
    Mat3 r = Mat3::euler(v("rotation"));
    Vec3 d = p - v("position");
    // The inverse rotation is the transpose.
    Vec3 c{r.m[0][0] * d.x + r.m[1][0] * d.y + r.m[2][0] * d.z, r.m[0][1] * d.x + r.m[1][1] * d.y + r.m[2][1] * d.z,
           r.m[0][2] * d.x + r.m[1][2] * d.y + r.m[2][2] * d.z};
    double t = std::tan(number(camera, "fov_y") * M_PI / 360.0);
    // Divides by the depth -c.z and scales by the tangent of half of fov_y, times aspect for x, so
    // points inside the view land in -1..1. The returned z is the depth, positive in front. With
    // fov_y 90, t = 1, and a point 2 ahead and 1 up gives y = 0.5.
    return {c.x / -c.z / (t * aspect), c.y / -c.z / t, -c.z};
}

TEST(SceneTiming, TheProcessorSitsWhereTheLauncherAndTheEndPartWantIt)
{
    JSONPtr sc = readJSON(buildDataDir() + "/scenes/processor.vsc");
    ASSERT_TRUE(sc);
    const cJSON* cameras = cJSON_GetObjectItemCaseSensitive(sc.get(), "cameras");
    const cJSON* launcher = findByName(cameras, "camera_1");
    const cJSON* end = findByName(cameras, "camera_2");
    ASSERT_TRUE(launcher && end);
    // The whole chip (2 x 2, pins included) in the left half, 4:3 to 21:9.
    for (double aspect : {4.0 / 3.0, 16.0 / 9.0, 21.0 / 9.0})
        for (double x : {-1.1, 1.1})
            for (double y : {0.0, 0.3})
                for (double z : {-1.1, 1.1}) {
                    Vec3 n = project(launcher, {x, y, z}, aspect);
                    EXPECT_GT(n.z, 0);
                    EXPECT_GT(n.x, -1.0) << aspect;
                    EXPECT_LT(n.x, 0.0) << aspect;
                    EXPECT_LT(std::fabs(n.y), 1.0) << aspect;
                }
    // The end part: centred and low.
    Vec3 c = project(end, {0, 0.15, 0}, 16.0 / 9.0);
    EXPECT_LT(std::fabs(c.x), 0.02);
    EXPECT_LT(c.y, -0.2);
    EXPECT_GT(c.y, -0.9);
}

struct Ring {
    Vec3 centre;
    double radius;
};

TEST(SceneTiming, TunnelFlightStaysInsideAndTheBallsCrashInWaves)
{
    JSONPtr sc = readJSON(buildDataDir() + "/scenes/tunnel.vsc");
    ASSERT_TRUE(sc);
    const cJSON* objects = cJSON_GetObjectItemCaseSensitive(sc.get(), "objects");
    auto vec = [](const cJSON* o, const char* key, Vec3 fallback) {
        const cJSON* a = cJSON_GetObjectItemCaseSensitive(o, key);
        if (!cJSON_IsArray(a))
            return fallback;
        return Vec3{cJSON_GetArrayItem(a, 0)->valuedouble, cJSON_GetArrayItem(a, 1)->valuedouble,
                    cJSON_GetArrayItem(a, 2)->valuedouble};
    };
    std::map<int, Ring> byIndex;
    std::vector<Vec3> balls;
    const cJSON* o = nullptr;
    cJSON_ArrayForEach(o, objects)
    {
        std::string n = text(o, "name");
        if (n.rfind("circle.", 0) == 0)
            byIndex[std::atoi(n.c_str() + 7)] = {vec(o, "position", {}), vec(o, "scale", {1, 1, 1}).x};
        if (n.rfind("ball_", 0) == 0)
            balls.push_back(vec(o, "position", {}));
    }
    std::vector<Ring> rings;
    for (auto& [i, r] : byIndex)
        rings.push_back(r);
    ASSERT_EQ(balls.size(), 80u);
    ASSERT_GT(rings.size(), 100u);
    // spacing comes from the first two rings. ringAt picks ring depth / spacing, truncated:
    // spacing 0.5 and depth 3.2 give ring 6. It returns null for a negative depth or one past the
    // last ring.
    double spacing = std::fabs(rings[1].centre.z - rings[0].centre.z);
    auto ringAt = [&](double depth) -> const Ring* {
        int i = static_cast<int>(depth / spacing);
        return depth < 0 || i >= static_cast<int>(rings.size()) ? nullptr : &rings[i];
    };
    Vec3 ballOffset = vec(findByName(objects, "ball"), "position", {});
    Keys camera = keysOf(actionNamed(sc, "camera_path"));
    Keys flying = keysOf(actionNamed(sc, "flying_path"));
    Keys spin = keysOf(actionNamed(sc, "swarm_spin"));
    double duration = number(sc.get(), "time") / 1000.0;

    std::vector<bool> crashed(balls.size(), false);
    std::vector<double> crashTimes;
    // Steps at 30 frames per second from 0 up to the last whole frame within the scene's length.
    for (int frame = 0; frame * (1.0 / 30) <= duration; ++frame) {
        double t = frame / 30.0;
        Vec3 eye = camera.vec(t);
        const Ring* r = ringAt(-eye.z);
        ASSERT_NE(r, nullptr) << t;
        EXPECT_LE(eye.z, 0.0);
        // The camera must stay at least 0.3 units inside the radius of the ring at its depth,
        // measured in x-y from the ring's centre.
        EXPECT_LT(std::hypot(eye.x - r->centre.x, eye.y - r->centre.y), r->radius - 0.3) << t;
        // 34 units of tunnel ahead of the camera.
        EXPECT_LT(static_cast<int>(-eye.z / spacing) + 68, static_cast<int>(rings.size())) << t;
        Vec3 f = flying.vec(t);
        const Ring* fr = ringAt(-f.z);
        ASSERT_NE(fr, nullptr) << t;
        EXPECT_LT(std::hypot(f.x - fr->centre.x, f.y - fr->centre.y), fr->radius) << t;
        Mat3 rot = Mat3::euler(spin.vec(t));
        for (size_t b = 0; b < balls.size(); ++b) {
            if (crashed[b])
                continue;
            // Each ball not yet crashed is placed by rotating its offset with the swarm spin, then
            // adding the swarm's own offset and the flying path. On or beyond its ring's radius it
            // crashes at that frame and is not tested again. A ball outside the rings' depth range
            // is not counted.
            Vec3 p = f + ballOffset + rot * balls[b];
            const Ring* rb = ringAt(-p.z);
            if (rb && std::pow(rb->centre.x - p.x, 2) + std::pow(rb->centre.y - p.y, 2) >= rb->radius * rb->radius) {
                crashed[b] = true;
                crashTimes.push_back(t);
            }
        }
    }
    EXPECT_GE(crashTimes.size(), 60u);
    ASSERT_FALSE(crashTimes.empty());
    EXPECT_GE(crashTimes.front(), 3.0);
    // Crash times come in frame order, so a gap over 1 s between consecutive crashes starts a new
    // wave. The test needs at least 60 crashes, the first no earlier than 3 s, in at least four
    // waves.
    int waves = 1;
    for (size_t i = 1; i < crashTimes.size(); ++i)
        waves += crashTimes[i] - crashTimes[i - 1] > 1.0;
    EXPECT_GE(waves, 4);
    // Every vent has a ring at its depth.
    for (int k = 1; k <= 4; ++k) {
        const cJSON* vent = findByName(objects, "ventilation_" + std::to_string(k));
        EXPECT_NE(ringAt(-vec(vent, "position", {}).z), nullptr) << k;
    }
}

// When the hide actions listing an object first show it (scene seconds), or
// -1 when none does.
double shownAt(const JSONPtr& scene, const std::string& object)
{
    // Only hide actions whose listeners name the object count. In each, the first key with value 0
    // gives that action's show time, and the earliest across actions wins.
    double first = -1;
    const cJSON* a = nullptr;
    cJSON_ArrayForEach(a, cJSON_GetObjectItemCaseSensitive(scene.get(), "actions"))
    {
        if (text(a, "type") != "hide" ||
            !findByName(cJSON_GetObjectItemCaseSensitive(a, "listeners"), object))
            continue;
        Keys k = keysOf(a);
        for (size_t i = 0; i < k.values.size(); ++i)
            if (!k.values[i].empty() && k.values[i][0] == 0) {
                double t = k.start + k.at[i];
                if (first < 0 || t < first)
                    first = t;
                break;
            }
    }
    return first;
}

TEST(SceneTiming, ButterfliesHiddenByTheirFileAreShownWhenTheyShouldFly)
{
    JSONPtr title = readJSON(buildDataDir() + "/scenes/title_1.vsc");
    JSONPtr highways = readJSON(buildDataDir() + "/scenes/highways.vsc");
    ASSERT_TRUE(title && highways);
    // Title butterflies 2-5 only move once "start_butterflies" reaches 1;
    // showing them any later leaves them flying unseen.
    Keys start = keysOf(actionNamed(title, "start_butterflies"));
    ASSERT_GE(start.values.size(), 2u);
    ASSERT_EQ(start.values[1][0], 1);
    // wake is the scene time at which start_butterflies turns 1. Butterflies 2-5 must first be
    // shown at exactly that time, within 0.5 ms.
    const double wake = start.start + start.at[1];
    struct Case {
        const JSONPtr* scene;
        const char* object;
        bool hidden;      // in the file
        double earliest;  // first show, seconds
        double latest;
    } cases[] = {
        {&title, "butterfly_1", false, -1, -1},  {&title, "butterfly_2", true, wake, wake},
        {&title, "butterfly_3", true, wake, wake}, {&title, "butterfly_4", true, wake, wake},
        {&title, "butterfly_5", true, wake, wake},
        // Flags 3: the highway butterflies flap and hover only once shown.
        {&highways, "butterfly_1", true, 0.001, 1.0}, {&highways, "butterfly_2", true, 0.001, 1.0},
    };
    for (const Case& c : cases) {
        const cJSON* o = findByName(cJSON_GetObjectItemCaseSensitive(c.scene->get(), "objects"), c.object);
        ASSERT_TRUE(o) << c.object;
        // cJSON_IsTrue reads a missing hide member as false, so an object without the flag counts
        // as not hidden.
        EXPECT_EQ(cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(o, "hide")), c.hidden) << c.object;
        double t = shownAt(*c.scene, c.object);
        if (!c.hidden) {
            EXPECT_LT(t, 0) << c.object << " needs no show";
            continue;
        }
        EXPECT_GE(t, c.earliest - 0.0005) << c.object;
        EXPECT_LE(t, c.latest + 0.0005) << c.object;
    }
}

TEST(SceneTiming, HighwayWheelsRollForwardWithoutStrobing)
{
    JSONPtr highways = readJSON(buildDataDir() + "/scenes/highways.vsc");
    ASSERT_TRUE(highways);
    Keys k = keysOf(actionNamed(highways, "wheels_speed_factor"));
    ASSERT_EQ(k.values.size(), 1u);
    // A single key of 0.9 gives 900 degrees per second: 30 per frame at 30 fps, 18 at 50 and 15 at
    // 60, all within 10-60.
    const double degreesPerSecond = k.values[0][0] * 1000.0;
    // The wheel's spoke looks the same every half turn: a step per frame
    // past a quarter turn reads as rolling backwards or standing still.
    for (double fps : {30.0, 50.0, 60.0}) {
        // fmod folds the step into one half turn, since the spoke looks the same every 180
        // degrees.
        double step = std::fmod(degreesPerSecond / fps, 180.0);
        EXPECT_GE(step, 10.0) << fps << " fps";
        EXPECT_LE(step, 60.0) << fps << " fps";
    }
}

} // namespace
