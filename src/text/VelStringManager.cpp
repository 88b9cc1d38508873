/*
 * Keeps one process-wide string manager in a file-local pointer and loads its language file
 * through the JSON reader. create builds the manager and calls setLanguage, which stores the code
 * and calls load. load builds the path, parses the file and hands the tree to readJSON, which
 * resets the manager and takes the code and name from the file. destroy and setInstance free the
 * held manager before replacing it.
 */
#include "text/VelStringManager.h"

#include <cjson/cJSON.h>

#include <new>

#include "io/VelFilePath.h"
#include "io/VelJSON.h"

namespace {

// Owned by this file: destroy and setInstance delete it, so an object given to setInstance must
// come from new.
VelStringManager* stringManager = nullptr;

}  // namespace

VelStringManager::~VelStringManager() = default;

int32_t VelStringManager::create(const char* languageCode)
{
    if (stringManager)
        return -1;
    if (!languageCode || !*languageCode)
        return -2;
    stringManager = new (std::nothrow) VelStringManager();
    if (!stringManager)
        return -2;
    // The manager stays installed even when loading fails, so a second create then answers -1.
    return stringManager->setLanguage(languageCode);
}

void VelStringManager::destroy()
{
    delete stringManager;
    stringManager = nullptr;
}

void VelStringManager::setInstance(VelStringManager* manager)
{
    if (manager == stringManager)
        return;
    delete stringManager;
    stringManager = manager;
}

VelStringManager* VelStringManager::instance()
{
    return stringManager;
}

int32_t VelStringManager::setLanguage(const char* code)
{
    if (!code || !*code)
        return -1;
    if (languageCode_ == code && strings_)
        return 1;
    languageCode_ = code;
    return load();
}

int32_t VelStringManager::load()
{
    // The code comes from preferences or a file: the path builder refuses
    // one that would leave data/locale/.
    const std::string path = buildFilePath("vst", {dataDirectory, "data/locale/", languageCode_, "strings"});
    cJSON* root = nullptr;
    const int32_t result = jsonLoadFile(path.c_str(), &root);
    // A read failure of -1 is reported as -2; other negative codes pass through unchanged.
    if (result < 0)
        return result == -1 ? -2 : result;
    readJSON(root);
    cJSON_Delete(root);
    return 0;
}

int32_t VelStringManager::readJSON(const cJSON* root)
{
    // Everything is cleared first, so a file without a language_code string leaves the code empty,
    // even though setLanguage stored one.
    reset();
    const cJSON* code = cJSON_GetObjectItem(root, "language_code");
    if (cJSON_IsString(code))
        languageCode_ = code->valuestring;
    const cJSON* name = cJSON_GetObjectItem(root, "language_name");
    if (cJSON_IsString(name))
        languageName_ = name->valuestring;
    return 0;
}

void VelStringManager::reset()
{
    languageCode_.clear();
    languageName_.clear();
    strings_.reset();
    stringCount_ = 0;
}

const char* VelStringManager::stringAt(uint32_t index) const
{
    return index < stringCount_ ? strings_[index].c_str() : nullptr;
}

std::string* VelStringManager::stringObjectAt(uint32_t index) const
{
    return index < stringCount_ ? &strings_[index] : nullptr;
}
