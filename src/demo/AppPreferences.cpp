/*
 * Demo settings: defaults taken from the desktop screen mode, a JSON settings file read and
 * written through VelPreferences, and command-line options applied on top. The one instance sits
 * in a file-level pointer that instance() fills on first use and destroy() releases. Construction
 * sets the defaults and loads the file; a failed load falls back to defaults, marks a first start
 * and makes the object read-only. parseCommandLine handles help first, then each -config in order,
 * then the other options, so option values override the last loaded file. Setters mark the
 * preferences modified only on a real change.
 */
#include "demo/AppPreferences.h"

#include <cjson/cJSON.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "io/VelJSON.h"
#include "io/VelFilePath.h"
#include "io/VelLoadFailures.h"
#include "util/VelTextUtils.h"
#include "util/VelVersion.h"
#include "demo/DemoTexts.h"
#include "platform/VelDisplay.h"
#include "platform/VelDisplayModes.h"

namespace {

AppPreferences* appPreferences = nullptr;
// When set, it is used in place of currentScreenMode to read the desktop mode in setDefaults.
AppPreferences::DesktopModeReader desktopModeReader = nullptr;

// The first failure told while a settings file loads.
bool failureSeen = false;
VelLoadFailure seenFailure = VelLoadFailure::Unreadable;
int seenError = 0;

// Keeps only the first failure reported since failureSeen was last cleared.
void noteFailure(const char*, VelLoadFailure failure, int error)
{
    if (failureSeen)
        return;
    failureSeen = true;
    seenFailure = failure;
    seenError = error;
}

constexpr const char* ProgramName = "wingdrift";

constexpr int MinVolume = 0;
constexpr int MaxVolume = 100;
// The largest width or height that a uint16_t field can hold.
constexpr long long MaxSide = 0xFFFF;
constexpr long long MaxDepth = 0xFF;
// A mode id may be given as a signed number (-1 is "none") or unsigned.
constexpr long long MinModeId = INT32_MIN;
constexpr long long MaxModeId = UINT32_MAX;

// Option::None marks any word that is not a known option, option values included.
enum class Option {
    None, Help, Config, Width, Height, Depth, ScreenModeId, Fullscreen, Window, Language,
    SfxVolume, MusicVolume, Sound, Launcher, NoLoop, Fps, Report,
};

struct OptionWord {
    const char* word;
    Option option;
};

// Words are compared after toLowerCopy, so the entries are written in lower case; several
// spellings map to one option.
constexpr OptionWord optionWords[] = {
    {"-help", Option::Help}, {"-h", Option::Help}, {"--help", Option::Help}, {"?", Option::Help},
    {"-config", Option::Config},
    {"-width", Option::Width}, {"-height", Option::Height}, {"-depth", Option::Depth},
    {"-screenmodeid", Option::ScreenModeId},
    {"-fullscreen", Option::Fullscreen}, {"-screen", Option::Fullscreen}, {"-window", Option::Window},
    {"-language", Option::Language},
    {"-sfxvolume", Option::SfxVolume}, {"-musicvolume", Option::MusicVolume},
    {"-sound", Option::Sound}, {"-launcher", Option::Launcher},
    {"-noloopedendscroller", Option::NoLoop}, {"-noloop", Option::NoLoop},
    {"-fps", Option::Fps}, {"-fpscounter", Option::Fps},
    {"-report", Option::Report},
};

Option optionOf(const std::string& arg)
{
    const std::string word = toLowerCopy(arg);
    for (const OptionWord& entry : optionWords)
        if (word == entry.word)
            return entry.option;
    return Option::None;
}

// Options that take the next argument as their value; Help, Fullscreen, Window, NoLoop, Fps and
// Report take none.
bool needsValue(Option option)
{
    switch (option) {
    case Option::Config: case Option::Width: case Option::Height: case Option::Depth:
    case Option::ScreenModeId: case Option::Language: case Option::SfxVolume:
    case Option::MusicVolume: case Option::Sound: case Option::Launcher:
        return true;
    default:
        return false;
    }
}

// The argument after position i when it exists and is not itself an option
// (so "-width -window" does not eat the -window); null otherwise.
const std::string* valueAfter(const std::vector<std::string>& args, size_t i)
{
    if (i + 1 >= args.size() || optionOf(args[i + 1]) != Option::None)
        return nullptr;
    return &args[i + 1];
}

// A whole decimal number; false for anything else, a number too large
// for the type included.
bool wholeNumber(const std::string& text, long long* out)
{
    // errno is cleared first because strtoll sets it only on overflow. The empty check is needed
    // because strtoll on empty text reads no digits and leaves end on the terminator. "12px" is
    // refused, while " 12" and "+12" pass.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || errno == ERANGE || *end != '\0')
        return false;
    *out = value;
    return true;
}

// Says that an option's value was not taken and what stays instead.
void tellRefused(const std::string& option, const std::string& text, long long low, long long high, long long kept)
{
    std::fprintf(stderr, "%s: ignoring %s \"%s\": expected a whole number from %lld to %lld; keeping %lld\n",
                 ProgramName, option.c_str(), text.c_str(), low, high, kept);
}

void tellOutOfRange(const std::string& option, long long value, long long low, long long high, long long used)
{
    std::fprintf(stderr, "%s: %s %lld is out of range (%lld to %lld); using %lld\n", ProgramName, option.c_str(),
                 value, low, high, used);
}

// An option's value that must lie from low to high: a number outside is
// brought to the nearer end, and said; text that is no number (and 0,
// when zeroKeeps: "nothing given") leaves current as it is, and is said.
bool rangedValue(const std::string& option, const std::string& text, long long low, long long high,
                 long long current, long long* out, bool zeroKeeps = false)
{
    long long value = 0;
    if (!wholeNumber(text, &value) || (zeroKeeps && value == 0)) {
        tellRefused(option, text, low, high, current);
        return false;
    }
    // Example: -sfxvolume 150 against 0..100 prints the out-of-range notice and stores 100, while
    // -sfxvolume abc prints the refusal and returns false.
    if (value < low || value > high) {
        const long long used = std::clamp(value, low, high);
        tellOutOfRange(option, value, low, high, used);
        value = used;
    }
    *out = value;
    return true;
}

// Truncated toward zero and clamped to low..high; NaN gives low.
int32_t clampValue(double value, int32_t low, int32_t high)
{
    // Every comparison with NaN is false, so NaN falls through to low; against 0..100, 150.7 gives
    // 100 and 42.9 gives 42.
    if (value >= high)
        return high;
    return value > low ? static_cast<int32_t>(value) : low;
}

bool isLanguageCode(const char* code)
{
    // The length is checked before the characters, and an empty code passes.
    const size_t length = std::strlen(code);
    if (length > AppPreferences::MaxLanguageCodeLength)
        return false;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(code[i]);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_' && c != '-')
            return false;
    }
    return true;
}

// A number member within low..high (truncated toward zero); false for a
// missing or mistyped member or one out of range.
bool numberMember(const cJSON* item, double low, double high, long long* out)
{
    if (!cJSON_IsNumber(item))
        return false;
    const double value = item->valuedouble;
    // The negated test also refuses NaN. The bound high + 1.0 admits fractions below the next
    // integer, so 65535.9 with high 65535 is kept and truncated to 65535.
    if (!(value >= low && value < high + 1.0))
        return false;
    *out = static_cast<long long>(value);
    return true;
}

}  // namespace

template <typename T>
void AppPreferences::change(T& field, T value)
{
    // Only a real change marks the preferences modified, so writing the same value again leaves
    // the flag as it was.
    if (field != value) {
        field = value;
        setModified();
    }
}

AppPreferences* AppPreferences::create()
{
    // Any previous instance is released first; velRelease deletes it once its count falls below 1.
    destroy();
    if (preferencesDirectory.empty()) {
        // Nowhere to keep the file: defaults, read-only.
        appPreferences = new (std::nothrow) AppPreferences();
    } else {
        const std::string path = buildFilePath(FileExtension, {preferencesDirectory, BaseName});
        // A nothrow new can leave the instance null, and create then returns null.
        appPreferences = new (std::nothrow) AppPreferences(path.c_str());
    }
    return appPreferences;
}

AppPreferences* AppPreferences::instance()
{
    // A null instance, after destroy or a failed allocation, is created anew here.
    return appPreferences ? appPreferences : create();
}

void AppPreferences::destroy()
{
    // The global is cleared before the release, so nothing can reach a deleted instance through
    // it.
    AppPreferences* old = appPreferences;
    appPreferences = nullptr;
    velRelease(old);
}

void AppPreferences::setDesktopModeReader(DesktopModeReader reader)
{
    desktopModeReader = reader;
}

std::string AppPreferences::helpText()
{
    // The banner and volume lines are built with snprintf into fixed buffers, so longer texts are
    // cut short rather than overflowing.
    char banner[512];
    std::snprintf(banner, sizeof banner, "%s ver. %s (Sep 14 2023)\n%s\ncontact: %s\n%s\n\n",
                  DemoTexts::kProductName, applicationVersion(false).c_str(), DemoTexts::kMakerName,
                  DemoTexts::kMakerContact, DemoTexts::kMakerWeb);
    char sfx[128];
    std::snprintf(sfx, sizeof sfx, "-sfxvolume <value> - volume level of sound effects (value from %d to %d)\n",
                  MinVolume, MaxVolume);
    char music[128];
    std::snprintf(music, sizeof music, "-musicvolume <value> - volume level of music (value from %d to %d)\n",
                  MinVolume, MaxVolume);

    std::string text = banner;
    text += "Application parameters: \n";
    text += "-help, -h - this help\n";
    text += "-config <preferences_file_path> - load preferences file from specified filepath\n";
    text += "-width <value> - width of screen or window\n";
    text += "-height <value> - height of screen or window\n";
    text += "-depth <value> - depth of screen\n";
    text += "-screenmodeid <value> - screen mode id\n";
    text += "-fullscreen, -screen - start application on fullscreen\n";
    text += "-window - start application on window\n";
    text += "-language <language_symbol> - set text language (e.g.: en, pl)\n";
    text += sfx;
    text += music;
    text += "-sound <value> - 0 = disabled, 1 = play from memory, 2 = stream from a file\n";
    text += "-launcher <value> - 0 = disable, 1 = enable lanuncher with the application options\n";
    text += "-noloopedendscroller, -noloop - disable looped endscroller\n";
    text += "-fps, -fpscounter - enable counter of frames per second\n";
    text += "-report - enable report at the end of demo\n";
    text += "\n";
    return text;
}

bool AppPreferences::printHelpIfAsked(const std::vector<std::string>* args)
{
    if (!args)
        return false;
    for (const std::string& arg : *args) {
        // A help word anywhere in the list wins, even one given as another option's value:
        // "-language ?" prints the help.
        if (optionOf(arg) == Option::Help) {
            const std::string text = helpText();
            std::fputs(text.c_str(), stdout);
            std::fflush(stdout);
            return true;
        }
    }
    return false;
}

AppPreferences::AppPreferences()
{
    init();
}

AppPreferences::AppPreferences(const char* path)
    : VelPreferences(path)
{
    init();
}

int32_t AppPreferences::init()
{
    languageCode_.reset();
    lastAppVersion_.reset();
    setDefaults();
    // On a failed load the defaults are set again, the next run is treated as a first start, and
    // the object becomes read-only.
    if (load() != 0) {
        setDefaults();
        setFirstAppStart(true);
        setReadOnly(true);
    }
    return 0;
}

int32_t AppPreferences::loadWithReason(std::string* reason)
{
    // The previous handler is put back afterwards, so noteFailure hears only this load.
    const VelLoadFailureHandler previous = loadFailureHandler();
    failureSeen = false;
    setLoadFailureHandler(&noteFailure);
    const int32_t result = load();
    setLoadFailureHandler(previous);
    // A nonzero result takes the text of the first reported failure, or the generic text when
    // nothing, or only Unusable, was reported.
    if (result != 0) {
        // Read and parsed, but refused: nothing was told of it.
        *reason = failureSeen && seenFailure != VelLoadFailure::Unusable ? loadFailureText(seenFailure, seenError)
                                                                         : "not a settings document";
    }
    return result;
}

int32_t AppPreferences::save()
{
    // Both save paths go through toldRefusal, so a refused save is reported at most once.
    return toldRefusal(VelPreferences::save());
}

int32_t AppPreferences::saveIfModified()
{
    return toldRefusal(VelPreferences::saveIfModified());
}

int32_t AppPreferences::toldRefusal(int32_t result)
{
    // Example: three refused saves print one message; every other result passes through unchanged.
    if (result == SaveRefused && !refusalTold_) {
        refusalTold_ = true;
        std::fprintf(stderr, "%s: not saving the settings: \"%s\" did not load (%s) and is kept as it is\n",
                     ProgramName, keptFile().c_str(), keptReason_.c_str());
    }
    return result;
}

std::string AppPreferences::fileBaseName() const
{
    return BaseName;
}

void AppPreferences::setDefaults()
{
    // The base defaults come first, then these fields are overwritten.
    VelPreferences::setDefaults();

    VelScreenMode desktop;
    const int32_t read = (desktopModeReader ? desktopModeReader : currentScreenMode)(&desktop);

    // Each default here is assigned directly rather than through a setter, so these lines never
    // mark the preferences modified.
    firstAppStart_ = 1;
    soundMode_ = 1;
    loopedEndScroller_ = 1;
    launcherEnabled_ = 1;
    sfxVolume_ = MaxVolume;
    musicVolume_ = MaxVolume;
    languageCode_ = "en";
    lastAppVersion_ = applicationVersion(false);
    fullscreen_ = 1;
    fpsCounterEnabled_ = 0;
    reportEnabled_ = 1;

    // A reader result of 0 means the desktop mode was read; any other result keeps the fixed
    // 800x450 screen and 400x225 window.
    if (read != 0) {
        screenMode_.set(800, 450, 32, 0);
        windowSize_.set(400, 225);
        return;
    }
    // A zero desktop side keeps 800x450 but still takes the desktop depth and mode id below.
    if (desktop.width() == 0 || desktop.height() == 0) {
        screenMode_.setSize(800, 450);
        windowSize_.set(400, 225);
    } else {
        screenMode_.setSize(desktop.width(), desktop.height());
        const uint16_t width = desktop.width() / 2;
        // A 16:9 window of half the desktop width, divided in single
        // precision: 1920 wide gives 540 high, not the 539 of a double.
        const float height = static_cast<float>(width) / 1.7777778f;
        windowSize_.set(width, static_cast<uint16_t>(height));
    }
    // A depth of 8 or less, 0 included, becomes 32.
    screenMode_.setDepth(desktop.depth() <= 8 ? 32 : desktop.depth());
    screenMode_.setModeId(desktop.modeId());
}

int32_t AppPreferences::parseCommandLine(const std::vector<std::string>* args)
{
    // No arguments leave the loaded settings untouched; a result of 1 means help was printed.
    if (!args || args->empty())
        return 0;
    if (printHelpIfAsked(args))
        return 1;

    for (size_t i = 0; i < args->size(); ++i) {
        if (optionOf((*args)[i]) != Option::Config)
            continue;
        // A -config with no usable value is skipped here, and applyOptions later reports that it
        // needs a value.
        const std::string* path = valueAfter(*args, i);
        if (!path)
            continue;
        ++i;
        setPath(path->c_str());
        std::string reason;
        // Each -config switches the path before loading, so the last one given is where saves go.
        if (loadWithReason(&reason) == 0) {
            // The user's own file takes the saves, whatever became of the
            // default one.
            setReadOnly(false);
            continue;
        }
        std::fprintf(stderr, "%s: cannot load the settings \"%s\": %s\n", ProgramName, path->c_str(),
                     reason.c_str());
        // Saves still go to the new path, but a file already there that
        // did not load is the user's and stays as it is.
        struct stat info;
        // Only a confirmed missing file (ENOENT) leaves the new path free to be written. An
        // existing file, or any other stat error, is passed to keepFile together with the reason,
        // which toldRefusal prints later.
        if (stat(path->c_str(), &info) == 0 || errno != ENOENT) {
            keepFile(path->c_str());
            keptReason_ = reason;
        }
    }

    // The other options run after every -config, so they override values from any loaded file.
    applyOptions(*args);
    return 0;
}

void AppPreferences::applyOptions(const std::vector<std::string>& args)
{
    // Every -width and -height given, in order; applied once the
    // full-screen flag is known.
    std::vector<const std::string*> widths;
    std::vector<const std::string*> heights;
    for (size_t i = 0; i < args.size(); ++i) {
        const Option option = optionOf(args[i]);
        switch (option) {
        // Flag options take no value and apply at once; a later -window undoes an earlier
        // -fullscreen.
        case Option::Fullscreen: setFullscreen(true); continue;
        case Option::Window: setFullscreen(false); continue;
        case Option::NoLoop: setLoopedEndScroller(false); continue;
        case Option::Fps: setFpsCounterEnabled(true); continue;
        case Option::Report: setReportEnabled(true); continue;
        default: break;
        }
        if (!needsValue(option))
            continue;

        // Messages show the lowercased spelling.
        const std::string name = toLowerCopy(args[i]);
        const std::string* value = valueAfter(args, i);
        // A missing value is reported and the option skipped; the next word is then read as an
        // option of its own.
        if (!value) {
            std::fprintf(stderr, "%s: %s needs a value\n", ProgramName, name.c_str());
            continue;
        }
        ++i;

        long long number = 0;
        switch (option) {
        case Option::Width: widths.push_back(value); break;
        case Option::Height: heights.push_back(value); break;
        case Option::Depth:
            // zeroKeeps treats a depth of 0 as not given, and 300 is clamped to 255.
            if (rangedValue(name, *value, 1, MaxDepth, screenDepth(), &number, true))
                setScreenDepth(static_cast<uint8_t>(number));
            break;
        case Option::ScreenModeId:
            // Values from -1 up to the unsigned maximum are accepted; the cast wraps -1 to the
            // largest uint32_t.
            if (wholeNumber(*value, &number) && number >= MinModeId && number <= MaxModeId)
                setScreenModeId(static_cast<uint32_t>(number));
            else
                tellRefused(name, *value, MinModeId, MaxModeId, screenModeId());
            break;
        case Option::Language:
            if (!setLanguageCode(value->c_str()))
                std::fprintf(stderr, "%s: ignoring %s \"%s\": expected up to %zu letters, digits, '_' or '-'\n",
                             ProgramName, name.c_str(), value->c_str(), MaxLanguageCodeLength);
            break;
        case Option::SfxVolume:
            // sfxVolume_ is passed as the kept value shown in the refusal message.
            if (rangedValue(name, *value, MinVolume, MaxVolume, sfxVolume_, &number))
                setSfxVolumePercent(static_cast<int32_t>(number));
            break;
        case Option::MusicVolume:
            if (rangedValue(name, *value, MinVolume, MaxVolume, musicVolume_, &number))
                setMusicVolumePercent(static_cast<int32_t>(number));
            break;
        case Option::Sound:
            if (rangedValue(name, *value, 0, 2, soundMode_, &number))
                setSoundMode(static_cast<int32_t>(number));
            break;
        case Option::Launcher:
            // Any other number than 0 shows the launcher.
            if (!wholeNumber(*value, &number)) {
                tellRefused(name, *value, 0, 1, launcherEnabled_);
                break;
            }
            // Example: -launcher 5 prints an out-of-range notice naming 1 and still enables the
            // launcher.
            if (number != 0 && number != 1)
                tellOutOfRange(name, number, 0, 1, 1);
            setLauncherEnabled(number != 0);
            break;
        default:  // -config was applied before the other options
            break;
        }
    }

    // The full-screen flag at the end decides which size the numbers set.
    const bool screen = isFullscreen();
    // This starts from the size the final mode uses, and each -width in turn replaces it. The last
    // valid width wins, and a refused one keeps the previous value.
    long long width = screen ? screenMode_.width() : windowSize_.width();
    for (const std::string* text : widths)
        rangedValue("-width", *text, VelDisplay::MinimumWidth, MaxSide, width, &width, true);
    long long height = screen ? screenMode_.height() : windowSize_.height();
    for (const std::string* text : heights)
        rangedValue("-height", *text, VelDisplay::MinimumHeight, MaxSide, height, &height, true);
    if (screen) {
        // The casts are exact because each value is either the starting size or one that
        // rangedValue kept within its minimum and MaxSide.
        setScreenWidth(static_cast<uint16_t>(width));
        setScreenHeight(static_cast<uint16_t>(height));
    } else {
        setWindowWidth(static_cast<uint16_t>(width));
        setWindowHeight(static_cast<uint16_t>(height));
    }
}

cJSON* AppPreferences::toJSON() const
{
    cJSON* root = cJSON_CreateObject();
    if (!root)
        return nullptr;
    // ok carries the first failure forward, and the short-circuit skips every add after it.
    bool ok = jsonSetDataType(root, "VELPRF") == 0 && jsonSetVersion(root, "2.0") == 0;
    cJSON* prefs = cJSON_AddObjectToObject(root, "preferences");
    auto addNumber = [&](const char* key, double value) {
        ok = ok && prefs && cJSON_AddNumberToObject(prefs, key, value);
    };
    auto addBool = [&](const char* key, bool value) {
        ok = ok && prefs && cJSON_AddBoolToObject(prefs, key, value);
    };
    // An absent or empty string is left out of the document rather than written as empty.
    auto addString = [&](const char* key, const std::optional<std::string>& value) {
        if (value && !value->empty())
            ok = ok && prefs && cJSON_AddStringToObject(prefs, key, value->c_str());
    };
    auto addSize = [&](const char* key, const VelSize2US& size) {
        cJSON* array = prefs ? cJSON_AddArrayToObject(prefs, key) : nullptr;
        // A failed cJSON_CreateNumber gives null, which cJSON_AddItemToArray refuses, so ok turns
        // false.
        ok = ok && array && cJSON_AddItemToArray(array, cJSON_CreateNumber(size.width()))
             && cJSON_AddItemToArray(array, cJSON_CreateNumber(size.height()));
    };

    addNumber("sfx_volume", sfxVolume_);
    addNumber("music_volume", musicVolume_);
    addNumber("sound", soundMode_);
    addString("language_code", languageCode_);
    addString("last_app_version", lastAppVersion_);
    addBool("first_app_start", firstAppStart_ != 0);
    addSize("window_size", windowSize_);
    addSize("screen_size", screenMode_.size());
    addNumber("screen_depth", screenMode_.depth());
    // The id is written as a double number, which holds every uint32_t value exactly.
    addNumber("screen_mode_id", screenMode_.modeId());
    addBool("fullscreen", fullscreen_ != 0);
    addBool("fps_counter", fpsCounterEnabled_ != 0);
    addBool("report", reportEnabled_ != 0);
    addBool("looped_end_scroller", loopedEndScroller_ != 0);
    addBool("launcher", launcherEnabled_ != 0);

    // A partial document would overwrite good settings with defaults.
    if (!ok) {
        // Deleting root also frees prefs and every item already added to it.
        cJSON_Delete(root);
        return nullptr;
    }
    return root;
}

int32_t AppPreferences::fromJSON(const cJSON* root)
{
    // -1 means no document and -2 a missing preferences object. Any single member that is absent
    // or mistyped just keeps its current value.
    if (!root)
        return -1;
    const cJSON* prefs = cJSON_GetObjectItem(root, "preferences");
    if (!cJSON_IsObject(prefs))
        return -2;

    // Numbers are clamped rather than refused: 250 gives 100 and -3 gives 0.
    const cJSON* sfx = cJSON_GetObjectItem(prefs, "sfx_volume");
    if (cJSON_IsNumber(sfx))
        setSfxVolumePercent(clampValue(sfx->valuedouble, MinVolume, MaxVolume));
    const cJSON* music = cJSON_GetObjectItem(prefs, "music_volume");
    if (cJSON_IsNumber(music))
        setMusicVolumePercent(clampValue(music->valuedouble, MinVolume, MaxVolume));
    // sound also accepts a boolean: true gives mode 1, while false or any other non-number gives
    // 0.
    if (const cJSON* sound = cJSON_GetObjectItem(prefs, "sound"))
        setSoundMode(cJSON_IsNumber(sound) ? clampValue(sound->valuedouble, 0, 2) : cJSON_IsTrue(sound) ? 1 : 0);

    const cJSON* language = cJSON_GetObjectItem(prefs, "language_code");
    // setLanguageCode ignores an invalid code, and the current one stays.
    if (cJSON_IsString(language))
        setLanguageCode(language->valuestring);
    const cJSON* version = cJSON_GetObjectItem(prefs, "last_app_version");
    if (cJSON_IsString(version))
        setLastAppVersion(version->valuestring);
    // A first_app_start that is present but not true, a string included, clears the flag.
    if (const cJSON* first = cJSON_GetObjectItem(prefs, "first_app_start"))
        setFirstAppStart(cJSON_IsTrue(first));

    long long number = 0;
    const cJSON* window = cJSON_GetObjectItem(prefs, "window_size");
    if (cJSON_IsArray(window)) {
        // Each side is read on its own, so a one-element array sets only the width.
        if (numberMember(cJSON_GetArrayItem(window, 0), 0, MaxSide, &number))
            setWindowWidth(static_cast<uint16_t>(number));
        if (numberMember(cJSON_GetArrayItem(window, 1), 0, MaxSide, &number))
            setWindowHeight(static_cast<uint16_t>(number));
    }
    const cJSON* screen = cJSON_GetObjectItem(prefs, "screen_size");
    if (cJSON_IsArray(screen)) {
        if (numberMember(cJSON_GetArrayItem(screen, 0), 0, MaxSide, &number))
            setScreenWidth(static_cast<uint16_t>(number));
        if (numberMember(cJSON_GetArrayItem(screen, 1), 0, MaxSide, &number))
            setScreenHeight(static_cast<uint16_t>(number));
    }
    // Depths 0 to 255 are taken, and 256 or above is ignored rather than clamped.
    if (numberMember(cJSON_GetObjectItem(prefs, "screen_depth"), 0, MaxDepth, &number))
        setScreenDepth(static_cast<uint8_t>(number));
    // Read as a double: ids above 2^31 do not fit cJSON's integer value.
    if (numberMember(cJSON_GetObjectItem(prefs, "screen_mode_id"), MinModeId, MaxModeId, &number))
        setScreenModeId(static_cast<uint32_t>(number));

    struct Flag {
        const char* key;
        void (AppPreferences::*set)(bool);
    };
    // Each key present sets its flag from cJSON_IsTrue, so any value other than true turns the
    // flag off.
    static constexpr Flag flags[] = {
        {"fullscreen", &AppPreferences::setFullscreen},
        {"fps_counter", &AppPreferences::setFpsCounterEnabled},
        {"report", &AppPreferences::setReportEnabled},
        {"looped_end_scroller", &AppPreferences::setLoopedEndScroller},
        {"launcher", &AppPreferences::setLauncherEnabled},
    };
    for (const Flag& flag : flags)
        if (const cJSON* item = cJSON_GetObjectItem(prefs, flag.key))
            (this->*flag.set)(cJSON_IsTrue(item));
    return 0;
}

void AppPreferences::setSfxVolume(float volume)
{
    // A 0..1 volume becomes a percentage: 0.5 gives 50, and 1.2 clamps to 100.
    setSfxVolumePercent(clampValue(volume * 100.0f, MinVolume, MaxVolume));
}

void AppPreferences::setMusicVolume(float volume)
{
    setMusicVolumePercent(clampValue(volume * 100.0f, MinVolume, MaxVolume));
}

void AppPreferences::setSfxVolumePercent(int32_t percent)
{
    // clampValue keeps the value in range for the int8_t cast.
    change(sfxVolume_, static_cast<int8_t>(clampValue(percent, MinVolume, MaxVolume)));
}

void AppPreferences::setMusicVolumePercent(int32_t percent)
{
    change(musicVolume_, static_cast<int8_t>(clampValue(percent, MinVolume, MaxVolume)));
}

void AppPreferences::setSoundMode(int32_t mode)
{
    // Modes above 2 become 2, and negative modes become 0.
    change(soundMode_, static_cast<int8_t>(clampValue(mode, 0, 2)));
}

bool AppPreferences::setLanguageCode(const char* code)
{
    // A refused code leaves both the current code and the modified flag untouched, and false tells
    // the caller.
    if (!code || !isLanguageCode(code))
        return false;
    // After init resets the optional, the first accepted code creates it before the comparison.
    if (!languageCode_)
        languageCode_.emplace();
    if (*languageCode_ != code) {
        languageCode_->assign(code);
        setModified();
    }
    return true;
}

int32_t AppPreferences::setLastAppVersion(const char* version)
{
    if (!version)
        return 0;
    // An empty optional is first set to 0.0.0, so a version with that same text returns 0 without
    // marking a change.
    if (!lastAppVersion_)
        lastAppVersion_.emplace("0.0.0");
    if (*lastAppVersion_ == version)
        return 0;
    lastAppVersion_->assign(version);
    setModified();
    // 1 tells the caller that the stored version changed.
    return 1;
}

void AppPreferences::setFirstAppStart(bool first)
{
    change(firstAppStart_, int8_t(first ? 1 : 0));
}

void AppPreferences::setScreenSize(uint16_t width, uint16_t height)
{
    setScreenWidth(width);
    setScreenHeight(height);
}

void AppPreferences::setScreenWidth(uint16_t width)
{
    // Like change(), these setters compare before writing, so a call with the same value never
    // marks the preferences modified.
    if (screenMode_.width() != width) {
        screenMode_.setWidth(width);
        setModified();
    }
}

void AppPreferences::setScreenHeight(uint16_t height)
{
    if (screenMode_.height() != height) {
        screenMode_.setHeight(height);
        setModified();
    }
}

void AppPreferences::setScreenDepth(uint8_t depth)
{
    if (screenMode_.depth() != depth) {
        screenMode_.setDepth(depth);
        setModified();
    }
}

void AppPreferences::setScreenModeId(uint32_t modeId)
{
    if (screenMode_.modeId() != modeId) {
        screenMode_.setModeId(modeId);
        setModified();
    }
}

void AppPreferences::setWindowSize(uint16_t width, uint16_t height)
{
    // Setting the two sides separately lets each one mark modified only when it differs.
    setWindowWidth(width);
    setWindowHeight(height);
}

void AppPreferences::setWindowWidth(uint16_t width)
{
    if (windowSize_.width() != width) {
        windowSize_.setWidth(width);
        setModified();
    }
}

void AppPreferences::setWindowHeight(uint16_t height)
{
    if (windowSize_.height() != height) {
        windowSize_.setHeight(height);
        setModified();
    }
}

void AppPreferences::setFullscreen(bool fullscreen)
{
    change(fullscreen_, int8_t(fullscreen ? 1 : 0));
}

void AppPreferences::setFpsCounterEnabled(bool enabled)
{
    change(fpsCounterEnabled_, int8_t(enabled ? 1 : 0));
}

void AppPreferences::setReportEnabled(bool enabled)
{
    change(reportEnabled_, int8_t(enabled ? 1 : 0));
}

void AppPreferences::setLoopedEndScroller(bool looped)
{
    change(loopedEndScroller_, int8_t(looped ? 1 : 0));
}

void AppPreferences::setLauncherEnabled(bool enabled)
{
    change(launcherEnabled_, int8_t(enabled ? 1 : 0));
}
