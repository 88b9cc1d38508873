// The settings file and the command line together, as at start-up: the
// input up to the first NUL byte is the settings file, the NUL-separated
// rest the arguments. "-config" names files of the fuzzer's own directory
// only (the settings file itself, the directory, or a missing file).
// Afterwards every setting is in range, and the document written reads
// back to the same settings, through memory and through a saved file.
#include <cjson/cJSON.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/VelScreenMode.h"
#include "demo/AppPreferences.h"
#include "io/VelFilePath.h"

namespace {

struct JSONDeleter {
    void operator()(cJSON* json) const { cJSON_Delete(json); }
};
using JSONPtr = std::unique_ptr<cJSON, JSONDeleter>;

struct PrintDeleter {
    void operator()(char* text) const { cJSON_free(text); }
};

std::string print(const cJSON* json)
{
    std::unique_ptr<char, PrintDeleter> text(json ? cJSON_PrintUnformatted(json) : nullptr);
    return text ? std::string(text.get()) : std::string();
}

int32_t fixedDesktop(VelScreenMode* out)
{
    out->set(1920, 1080, 24, 7);
    return 0;
}

// The fuzzer's directory, made once and removed at exit; it is also the
// preferences directory, so nothing reaches the user's settings. The name
// lives in plain storage, which the exit handler can still read.
char directoryName[] = "/tmp/fuzz_preferences.XXXXXX";

const std::string& directory()
{
    static const std::string dir = [] {
        if (!mkdtemp(directoryName))
            std::abort();
        setPreferencesDirectory(directoryName);
        AppPreferences::setDesktopModeReader(fixedDesktop);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(directoryName, ec);
        });
        return std::string(directoryName);
    }();
    return dir;
}

std::string settingsPath()
{
    return joinPath({directory(), std::string(AppPreferences::BaseName) + "." + AppPreferences::FileExtension});
}

bool isOptionLike(const std::string& arg)
{
    return (!arg.empty() && arg[0] == '-') || arg == "?";
}

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// The value after "-config" becomes a name inside the directory: "." the
// directory, the settings file's name the file, anything else missing.
void confine(std::vector<std::string>* args)
{
    for (size_t i = 0; i + 1 < args->size(); ++i) {
        std::string& value = (*args)[i + 1];
        if (lower((*args)[i]) != "-config" || isOptionLike(value))
            continue;
        const std::string inside = joinPath({directory(), value});
        if (value == ".")
            value = directory();
        else if (inside == settingsPath())
            value = inside;
        else
            value = joinPath({directory(), "missing.vpf"});
    }
}

void checkRanges(const AppPreferences& prefs)
{
    const bool volumes = prefs.sfxVolumePercent() >= 0 && prefs.sfxVolumePercent() <= 100 &&
                         prefs.musicVolumePercent() >= 0 && prefs.musicVolumePercent() <= 100;
    if (!volumes || prefs.soundMode() < 0 || prefs.soundMode() > 2)
        std::abort();
    if (const std::string* code = prefs.languageCode()) {
        if (code->size() > AppPreferences::MaxLanguageCodeLength)
            std::abort();
    }
}

// Every member the first document holds, the second holds alike.
void checkSameSettings(const cJSON* written, const cJSON* reread)
{
    const cJSON* a = cJSON_GetObjectItem(written, "preferences");
    const cJSON* b = cJSON_GetObjectItem(reread, "preferences");
    if (!cJSON_IsObject(a) || !cJSON_IsObject(b))
        std::abort();
    for (const cJSON* member = a->child; member; member = member->next) {
        if (print(member) != print(cJSON_GetObjectItem(b, member->string)))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    size_t end = 0;
    while (end < size && text[end] != '\0')
        ++end;
    std::vector<std::string> args;
    for (size_t start = end + 1; start <= size;) {
        size_t stop = start;
        while (stop < size && text[stop] != '\0')
            ++stop;
        args.emplace_back(text + start, stop - start);
        start = stop + 1;
    }
    confine(&args);

    FILE* file = std::fopen(settingsPath().c_str(), "wb");
    if (!file)
        std::abort();
    const bool written = end == 0 || std::fwrite(text, 1, end, file) == end;
    if (std::fclose(file) != 0 || !written)
        std::abort();

    AppPreferences* prefs = AppPreferences::create();
    if (!prefs)
        return 0;
    if (prefs->parseCommandLine(&args) == 0) {
        checkRanges(*prefs);
        JSONPtr first(prefs->toJSON());
        if (!first)
            std::abort();

        auto* copy = new AppPreferences();
        if (copy->fromJSON(first.get()) < 0)
            std::abort();
        checkRanges(*copy);
        JSONPtr second(copy->toJSON());
        checkSameSettings(first.get(), second.get());
        velRelease(copy);

        const std::string saved = joinPath({directory(), "saved.vpf"});
        prefs->setReadOnly(false);
        if (prefs->saveToFile(saved.c_str()) != 1)
            std::abort();
        auto* loaded = new AppPreferences();
        if (loaded->loadFromFile(saved.c_str()) != 0)
            std::abort();
        JSONPtr third(loaded->toJSON());
        checkSameSettings(first.get(), third.get());
        velRelease(loaded);
    }
    AppPreferences::destroy();
    return 0;
}
