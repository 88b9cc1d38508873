/*
 * Keeps the list of offered languages as name and code pairs. The constructor runs load, which
 * builds the path of the locales file under the data directory, parses it with jsonLoadFile, hands
 * the tree to readJSON and then frees the tree.
 */
#include "text/VelLocales.h"

#include <cjson/cJSON.h>

#include "io/VelFilePath.h"
#include "io/VelJSON.h"

VelLocales::VelLocales()
{
    load();
}

int32_t VelLocales::load()
{
    cJSON* root = nullptr;
    const int32_t result = jsonLoadFile(buildFilePath("vlo", {dataDirectory, "data/locale/", "locales"}).c_str(), &root);
    // A loader result of -1 becomes -2; any other negative code passes through unchanged, and the
    // old list is kept.
    if (result < 0)
        return result == -1 ? -2 : result;
    readJSON(root);
    cJSON_Delete(root);
    return 0;
}

int32_t VelLocales::readJSON(const cJSON* root)
{
    // The list is emptied first, so a tree without a "locales" array leaves no entries.
    entries_.clear();
    const cJSON* list = cJSON_GetObjectItem(root, "locales");
    if (!cJSON_IsArray(list))
        return 0;
    // The walk stops at the first item that is not an object, so entries after it are not read;
    // objects lacking a string name or code are skipped.
    for (const cJSON* item = list->child; item && cJSON_IsObject(item); item = item->next) {
        const cJSON* name = cJSON_GetObjectItem(item, "language_name");
        const cJSON* code = cJSON_GetObjectItem(item, "language_code");
        if (cJSON_IsString(name) && cJSON_IsString(code))
            entries_.push_back(Entry{name->valuestring, code->valuestring});
    }
    return 0;
}

const VelLocales::Entry* VelLocales::localeAt(uint32_t index) const
{
    return index < entries_.size() ? &entries_[index] : nullptr;
}
