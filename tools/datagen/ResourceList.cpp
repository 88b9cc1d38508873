// data/res.vrs: the 36 numbered resources the demo asks for.
#include "Jobs.h"
#include "Json.h"

namespace datagen {

namespace {

struct Resource {
    const char* type;
    const char* file;
};

const Resource kResources[36] = {
    {"font", "fps_report"},
    {"font", "launcher_small"},
    {"font", "launcher_medium"},
    {"font", "launcher_large"},
    {"scene", "processor"},
    {"texture", "glow"},
    {"music", "wingdrift_music.ogg"},
    {"font", "endpart"},
    {"texture", "event_logo"},
    {"scene", "title_1"},
    {"scene", "title_2"},
    {"texture", "vignette"},
    {"texture", "scratches"},
    {"scene", "greetings"},
    {"texture", "greet_1"},
    {"texture", "greet_2"},
    {"texture", "greet_3"},
    {"texture", "greet_4"},
    {"texture", "greet_5"},
    {"texture", "greet_6"},
    {"texture", "greet_7"},
    {"texture", "greetings_title"},
    {"scene", "credits"},
    {"texture", "points"},
    {"mesh", "butterfly_body"},
    {"mesh", "butterfly_wing_left"},
    {"mesh", "butterfly_wing_right"},
    {"scene", "scream"},
    {"scene", "highways"},
    {"texture", "flare"},
    {"scene", "tunnel"},
    {"texture", "tunnel"},
    {"particles", "ventilation"},
    {"particles", "crash"},
    {"particles", "trail"},
    {"texture", "road_sign"},
};

// Builds one JSON object whose "resources" array lists the table's entries in table order, each
// with "file_name" then "type", and hands it to the file set as res.vrs.
void writeResourceList(const Context&, FileSet& out)
{
    cJSON* root = cJSON_CreateObject();
    cJSON* list = cJSON_CreateArray();
    // The bound 36 is written out rather than taken from the table, so adding or removing an entry
    // means changing both.
    for (int i = 0; i < 36; ++i) {
        cJSON* e = cJSON_CreateObject();
        json::add(e, "file_name", kResources[i].file);
        json::add(e, "type", kResources[i].type);
        // The vignette's alpha is the darkening: keep all four channels. It
        // is only ever stretched over the view, so it needs no mipmaps.
        if (i == 11) {
            cJSON* options = cJSON_CreateObject();
            json::add(options, "pixel_format", "rgba");
            cJSON_AddBoolToObject(options, "mipmap", false);
            json::add(e, "options", options);
        }
        cJSON_AddItemToArray(list, e);
    }
    json::add(root, "resources", list);
    // Hands the finished tree to the file set under the name res.vrs.
    out.addJson("res.vrs", root);
}

} // namespace

void addResourceListJobs(std::vector<Job>& jobs)
{
    // Registers the resource-list writer as a job in the "resources" group that produces res.vrs.
    jobs.push_back({"resources", "res.vrs", writeResourceList});
}

} // namespace datagen
