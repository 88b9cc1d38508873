/*
 * Builds a plan of picture times for each previewed part and renders it. plan reads the title's
 * times from its two scene files, gives fixed times for highways and scream, and spreads four
 * times over a set length for the tunnel, credits and greetings. render adds the first frame and
 * any burst, then sorts the shots by time. It runs the part from its start in a fresh PartRun
 * under the part's strict SetupReport, saving each picture and appending its line to the index.
 * Finally it fails the part if the report counted missing names.
 */
#include "PartPreview.h"

#include <GL/gl.h>
#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "PartRun.h"
#include "PictureFile.h"
#include "demo/Application.h"
#include "demo/CrashTunnel.h"
#include "demo/Credits.h"
#include "demo/Greetings.h"
#include "demo/Highways.h"
#include "demo/Scream.h"
#include "demo/SetupReport.h"
#include "demo/Title.h"
#include "io/VelJSON.h"

namespace {

// The fixed step of every run: the first-frame shot is one step in, and burst frames are one step
// apart.
constexpr double kStep = 1.0 / 30.0;
// With burstAt 4.0 the burst frames fall at 4.0, 4.033 and so on, up to 4.233 s.
constexpr int kBurstFrames = 8;

using JSON = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// Returns an owning pointer that frees the tree with cJSON_Delete; on a read failure the pointer
// is null and *error names the path.
JSON loadScene(const std::string& dataRoot, const char* name, std::string* error)
{
    const std::string path = dataRoot + "data/scenes/" + name + ".vsc";
    cJSON* root = nullptr;
    if (jsonLoadFile(path.c_str(), &root) != 0) {
        *error = path + ": the scene file cannot be read";
        return JSON(nullptr, cJSON_Delete);
    }
    return JSON(root, cJSON_Delete);
}

// A missing or non-numeric key reads as 0, so an absent time adds nothing instead of failing.
double number(const cJSON* object, const char* key)
{
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
    return cJSON_IsNumber(item) ? item->valuedouble : 0.0;
}

// The scene's time line length in seconds.
double sceneLength(const cJSON* scene)
{
    // Scene times are stored in milliseconds: a time of 19800 gives 19.8 s.
    return number(scene, "time") / 1000.0;
}

// The scene time of key `key` of the named action: its start time plus
// the lengths of the keys before it. False when the action or key is absent.
bool keyTime(const cJSON* scene, const char* action, int key, double* seconds)
{
    // Only the first action with a matching name is used; later actions of the same name are never
    // reached.
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, cJSON_GetObjectItemCaseSensitive(scene, "actions"))
    {
        const cJSON* name = cJSON_GetObjectItemCaseSensitive(item, "name");
        if (!cJSON_IsString(name) || std::string(name->valuestring) != action)
            continue;
        const cJSON* keys = cJSON_GetObjectItemCaseSensitive(
            cJSON_GetObjectItemCaseSensitive(item, "frame_anim"), "frame_anim_keys");
        // cJSON_GetArraySize gives 0 for a missing array, so an action without keys fails here for
        // any key.
        if (cJSON_GetArraySize(keys) <= key)
            return false;
        // With start_time 2000 and keys of 500 and 1500 ms, key 2 falls at 2 + 0.5 + 1.5 = 4 s;
        // key 0 is the start time itself.
        double at = number(item, "start_time") / 1000.0;
        for (int i = 0; i < key; ++i)
            at += number(cJSON_GetArrayItem(keys, i), "time") / 1000.0;
        *seconds = at;
        return true;
    }
    return false;
}

// The title's two scenes follow each other; the second one's times count
// from the end of the first.
bool titlePlan(const std::string& dataRoot, PartPreview::Plan* plan, std::string* error)
{
    // Both scenes load before the check, so when both fail *error holds the second one's message.
    JSON first = loadScene(dataRoot, "title_1", error);
    JSON second = loadScene(dataRoot, "title_2", error);
    if (!first || !second)
        return false;
    // firstEnd offsets every title_2 time, since the second scene starts when the first ends.
    const double firstEnd = sceneLength(first.get());
    double wake = 0;
    if (!keyTime(first.get(), "start_butterflies", 1, &wake)) {
        *error = "title_1: no key 1 in \"start_butterflies\"";
        return false;
    }
    auto& shots = plan->shots;
    shots = {
        {0.5, "the first scene on paper: the lead butterfly with boiling outlines, the drawing hand, "
              "under the film look (vignette, flickering veil, now and then a scratch)"},
        {4.0, "the lead butterfly flying, its outline boiling; the hand drawing"},
        {wake + 1.0, "\"start_butterflies\" + 1 s: the four other butterflies have woken and fly with the lead"},
        {19.5, "the end of the first scene: five outlined butterflies on paper"},
        {firstEnd + 0.5, "first-scene end + 0.5 s: the second scene, the butterfly rows still hidden"},
    };
    // Each row and strip is shot 0.3 s after its key 1: key 1 at 2.0 s into title_2 with firstEnd
    // 20 s gives a shot at 22.3 s.
    for (int row = 1; row <= 3; ++row) {
        const std::string action = "row_" + std::to_string(row);
        double shown = 0;
        if (!keyTime(second.get(), action.c_str(), 1, &shown)) {
            *error = "title_2: no key 1 in \"" + action + "\"";
            return false;
        }
        shots.push_back({firstEnd + shown + 0.3, "row " + std::to_string(row) +
                                                     " shown 0.3 s ago: its 13 flapping butterflies join the rows"});
    }
    for (int strip = 1; strip <= 3; ++strip) {
        const std::string action = "scroll_" + std::to_string(strip) + "_action";
        double shown = 0;
        if (!keyTime(second.get(), action.c_str(), 1, &shown)) {
            *error = "title_2: no key 1 in \"" + action + "\"";
            return false;
        }
        shots.push_back({firstEnd + shown + 0.3,
                         "strip " + std::to_string(strip) + " shown 0.3 s ago: a lettered strip racing across"});
    }
    shots.push_back({37.5, "the end of the part: the rows of butterflies under the film look"});
    plan->burstAt = 4.0;
    plan->burstShows = "the outlines boil, the veil flickers";
    return true;
}

// Labels for the four fractions in spanPlan, in the same order.
const char* const kSpanNotes[4] = {"10 %", "35 %", "60 %", "85 %"};

// Shot times round to the nearest 1/30 s so each lands on a stepped frame: the tunnel's 10 % of
// 28.6 s is 2.86 s, which becomes 86/30, about 2.867 s. These plans have no burst.
PartPreview::Plan spanPlan(int32_t id, const char* name, double span)
{
    PartPreview::Plan plan{id, name, {}, -1.0, ""};
    const double fractions[4] = {0.10, 0.35, 0.60, 0.85};
    for (int i = 0; i < 4; ++i)
        plan.shots.push_back({std::round(span * fractions[i] * 30.0) / 30.0,
                              std::string(kSpanNotes[i]) + " of the part: " + PartPreview::partShows(id)});
    return plan;
}

// Any id not named here, the greetings part included, gets the greetings report.
SetupReport& reportOf(int32_t id)
{
    switch (id) {
    case Application::ActivityTitle:
        return Title::report();
    case Application::ActivityHighways:
        return Highways::report();
    case Application::ActivityCrashTunnel:
        return CrashTunnel::report();
    case Application::ActivityCredits:
        return Credits::report();
    case Application::ActivityScream:
        return Scream::report();
    default:
        return Greetings::report();
    }
}

}  // namespace

PartPreview::PartPreview(std::string dataRoot, int width, int height)
    : dataRoot_(std::move(dataRoot)), width_(width), height_(height)
{
    // The trailing slash lets paths be joined as dataRoot_ + "data/..."; an empty root stays
    // empty, leaving paths relative to the working directory.
    if (!dataRoot_.empty() && dataRoot_.back() != '/')
        dataRoot_ += '/';
}

// An id outside the listed parts gives an empty string, which spanPlan appends as an empty
// description.
const char* PartPreview::partShows(int32_t activityId)
{
    switch (activityId) {
    case Application::ActivityTitle:
        return "outlined butterflies and a drawing hand on paper, later rows of butterflies and lettered strips, "
               "under an old-film look (vignette, flickering veil, scratches)";
    case Application::ActivityHighways:
        return "a night drive: road, cars with spinning wheels, two rows of flickering roadside flares, a road "
               "sign rushing past, two butterflies hovering before the camera";
    case Application::ActivityCrashTunnel:
        return "the colour-banded tunnel, the flying object with its big ball and small balls, particles, now "
               "and then a crash or a lightning";
    case Application::ActivityCredits:
        return "two role strips with a credit before a background, three turning clouds of glowing points, out "
               "of focus except near the focus plane";
    case Application::ActivityScream:
        return "one large flapping butterfly before the background, under a drifting sky";
    case Application::ActivityGreetings:
        return "the room with the mirror: the framed image showing a greeting (flickering, tearing), its "
               "reflection, four butterflies; the yellow title blink before the greetings";
    case Application::ActivityEndPart:
        return "the end scroller: credits text rising over the dimmed processor scene with its butterfly, the "
               "counter sentence, the spaced title, the event picture";
    default:
        return "";
    }
}

// Prints to milliseconds, then trims trailing zeros and a bare point: 4.0 gives "4", 0.05 gives
// "0.05", 121/30 gives "4.033", and 0 gives "0".
std::string PartPreview::secondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    std::string out = text;
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.')
        out.pop_back();
    return out;
}

// Only the title can fail, since its plan is the only one read from scene data; the others are
// fixed lists.
bool PartPreview::plan(std::vector<Plan>* plans, std::string* error) const
{
    Plan title{Application::ActivityTitle, "title", {}, -1.0, ""};
    if (!titlePlan(dataRoot_, &title, error))
        return false;
    plans->push_back(title);
    plans->push_back({Application::ActivityHighways,
                      "highways",
                      {
                          {0.05, "the bright backdrop fills most of the screen; its hole shows the night road"},
                          {0.4, "the backdrop flying away, uncovering the highway"},
                          {0.8, "the backdrop almost gone: road, cars and roadside flares"},
                          {1.2, "the night highway: road, cars with spinning wheels, two rows of flickering flares"},
                          {2.25, "the road-sign sprite sliding across the top right corner"},
                          {5.0, "road, a car, both butterflies hovering before the camera, flares"},
                          {10.0, "the drive: the road sign rushing past, flares flickering"},
                          {15.0, "the drive: cars, flares, butterflies"},
                          {19.0, "the end of the part: the drive just before the cut"},
                      },
                      10.0,
                      "the flares flicker, the wheels spin, the butterflies beat their wings"});
    plans->push_back({Application::ActivityScream,
                      "scream",
                      {
                          {0.5, "one large flapping butterfly before the background, under the sky"},
                          {3.0, "the butterfly, the sky drifted sideways a little"},
                          {6.0, "the butterfly as the scene's actions move it and the camera"},
                          {9.0, "the end of the part: butterfly and sky"},
                      },
                      3.0,
                      "the butterfly beats its wings"});
    // The third argument is the part length in seconds over which the four shots are spread.
    plans->push_back(spanPlan(Application::ActivityCrashTunnel, "tunnel", 28.6));
    plans->push_back(spanPlan(Application::ActivityCredits, "credits", 14.64));
    plans->push_back(spanPlan(Application::ActivityGreetings, "greetings", 20.0));
    return true;
}

int PartPreview::render(const Plan& plan, bool firstOnly, const std::string& outDir,
                        std::vector<std::string>* written, std::string* index, std::string* error) const
{
    // The shots are copied so the first-frame and burst shots can be added without changing the
    // caller's plan.
    std::vector<Shot> shots = plan.shots;
    if (!firstOnly)
        shots.push_back({kStep, "the first frame: what the part shows the moment it starts"});
    else
        shots = {{kStep, "the first frame: what the part shows the moment it starts"}};
    // Bursts are added only for a full run and a plan whose burstAt is zero or more.
    for (int i = 0; !firstOnly && plan.burstAt >= 0 && i < kBurstFrames; ++i)
        shots.push_back({plan.burstAt + i * kStep,
                         "burst frame " + std::to_string(i + 1) + " of " + std::to_string(kBurstFrames) + ": " +
                             plan.burstShows});
    // A stable sort keeps the listed order of shots with equal times, so the first one listed
    // names a shared picture in the index.
    std::stable_sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) { return a.seconds < b.seconds; });

    // The report is cleared and made strict before the run, so the misses counted afterwards
    // belong to this run alone.
    SetupReport& report = reportOf(plan.activityId);
    report.clear();
    SetupReport::setStrict(true);
    int result = 0;
    {
        // The harness lives in its own block, so it is torn down and shared state restored before
        // strict mode is switched off and the report is read.
        PartRun run(width_, height_, 1, dataRoot_);
        if (!run.ok() || !run.start(plan.activityId)) {
            *error = std::string(plan.name) + ": the part cannot be set up";
            result = -1;
        }
        std::string last;
        // The loop stops at the first failure; a setup failure leaves result at -1, so no shot is
        // taken.
        for (size_t i = 0; result == 0 && i < shots.size(); ++i) {
            const std::string file = std::string(plan.name) + "_" + secondsText(shots[i].seconds) + ".tga";
            // Two shots on one frame share the picture.
            if (file == last)
                continue;
            last = file;
            // Sorted shots let each runTo carry on from the previous one within a single run of
            // the part.
            run.runTo(shots[i].seconds, kStep);
            if (savePicture(outDir + "/" + file, width_, height_, error) != 0) {
                result = -1;
                break;
            }
            written->push_back(outDir + "/" + file);
            *index += file + ": " + shots[i].shows + "\n";
        }
    }
    SetupReport::setStrict(false);
    // Missing names fail the part even when every picture was written; each reported line follows
    // the count, indented.
    if (result == 0 && report.misses() > 0) {
        *error = std::string(plan.name) + ": " + std::to_string(report.misses()) + " names missing in the data";
        for (const std::string& line : report.reported())
            *error += "\n  " + line;
        result = -1;
    }
    return result;
}
