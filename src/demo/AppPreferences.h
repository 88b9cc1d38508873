// Every setting of the demo (volumes, sound mode, language, screen mode,
// window size, flags) as one process-wide preferences document, with its
// JSON keys, its defaults from the desktop and the command-line options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "io/VelPreferences.h"
#include "app/VelScreenMode.h"
#include "math/VelSize.h"

class AppPreferences : public VelPreferences {
public:
    static constexpr const char* BaseName = "sorvel_wingdrift";
    // Longest language code accepted.
    static constexpr size_t MaxLanguageCodeLength = 16;

    // The singleton for the file in the preferences directory; it applies
    // its defaults and reads the file. Replaces (and releases) any earlier one.
    static AppPreferences* create();
    // The singleton, created on first use.
    static AppPreferences* instance();
    // Releases the singleton; nothing when there is none.
    static void destroy();

    // Reads the desktop's mode for the defaults (0 on success). The
    // display layer's reader by default; tests inject fixed modes.
    using DesktopModeReader = int32_t (*)(VelScreenMode* out);
    // Null restores the display layer's reader.
    static void setDesktopModeReader(DesktopModeReader reader);

    // The banner and the option list printed for -help.
    static std::string helpText();
    // Prints the help to standard output when any argument asks for it
    // (-help, -h, --help or ?); true then.
    static bool printHelpIfAsked(const std::vector<std::string>* args);

    // Without a path the document ends read-only.
    AppPreferences();
    explicit AppPreferences(const char* path);

    // Forgets the strings, applies the defaults and loads the file; when
    // that fails, the defaults again and read-only. Returns 0.
    int32_t init();

    // The base's saves, saying once on stderr when a save was refused
    // because the path names a file the user gave that did not load.
    int32_t save();
    int32_t saveIfModified();

    std::string fileBaseName() const override;
    void setDefaults() override;
    // 1 after printing the help, else 0. A value that is no number is
    // reported on standard error and leaves the setting as it was; one out
    // of the option's range is reported and brought into it. A -config
    // file that loads is saved to from then on, read-only or not before.
    int32_t parseCommandLine(const std::vector<std::string>* args) override;
    cJSON* toJSON() const override;
    // -1 null document; -2 no "preferences" object; else 0.
    int32_t fromJSON(const cJSON* root) override;

    // 0.0 .. 1.0; the setters take the same and store whole percents.
    float sfxVolume() const { return sfxVolume_ / 100.0f; }
    void setSfxVolume(float volume);
    float musicVolume() const { return musicVolume_ / 100.0f; }
    void setMusicVolume(float volume);
    int32_t sfxVolumePercent() const { return sfxVolume_; }
    void setSfxVolumePercent(int32_t percent);
    int32_t musicVolumePercent() const { return musicVolume_; }
    void setMusicVolumePercent(int32_t percent);

    // 0 disabled, 1 play from memory, 2 stream from a file.
    int32_t soundMode() const { return soundMode_; }
    void setSoundMode(int32_t mode);

    // Null until set.
    const std::string* languageCode() const { return languageCode_ ? &*languageCode_ : nullptr; }
    // Ignores null and any code that is not up to 16 letters, digits, '_'
    // or '-' (it becomes part of file paths); false when ignored.
    bool setLanguageCode(const char* code);
    // Null until set.
    const std::string* lastAppVersion() const { return lastAppVersion_ ? &*lastAppVersion_ : nullptr; }
    // 1 when the stored version changed; null is ignored.
    int32_t setLastAppVersion(const char* version);

    bool isFirstAppStart() const { return firstAppStart_ != 0; }
    void setFirstAppStart(bool first);

    const VelScreenMode& screenMode() const { return screenMode_; }
    const VelSize2US& screenSize() const { return screenMode_.size(); }
    void setScreenSize(uint16_t width, uint16_t height);
    void setScreenWidth(uint16_t width);
    void setScreenHeight(uint16_t height);
    uint8_t screenDepth() const { return screenMode_.depth(); }
    void setScreenDepth(uint8_t depth);
    uint32_t screenModeId() const { return screenMode_.modeId(); }
    void setScreenModeId(uint32_t modeId);

    const VelSize2US& windowSize() const { return windowSize_; }
    void setWindowSize(uint16_t width, uint16_t height);
    void setWindowWidth(uint16_t width);
    void setWindowHeight(uint16_t height);

    bool isFullscreen() const { return fullscreen_ != 0; }
    void setFullscreen(bool fullscreen);
    bool isFpsCounterEnabled() const { return fpsCounterEnabled_ != 0; }
    void setFpsCounterEnabled(bool enabled);
    bool isReportEnabled() const { return reportEnabled_ != 0; }
    void setReportEnabled(bool enabled);
    bool isLoopedEndScroller() const { return loopedEndScroller_ != 0; }
    void setLoopedEndScroller(bool looped);
    bool isLauncherEnabled() const { return launcherEnabled_ != 0; }
    void setLauncherEnabled(bool enabled);

private:
    // Stores value in field when it differs and marks the document modified.
    template <typename T>
    void change(T& field, T value);
    void applyOptions(const std::vector<std::string>& args);
    int32_t toldRefusal(int32_t result);
    // load, with the reason a user can act on when it fails.
    int32_t loadWithReason(std::string* reason);

    int8_t sfxVolume_ = 100;
    int8_t musicVolume_ = 100;
    int8_t soundMode_ = 1;
    std::optional<std::string> languageCode_;
    std::optional<std::string> lastAppVersion_;
    int8_t firstAppStart_ = 1;
    VelScreenMode screenMode_;
    VelSize2US windowSize_;
    int8_t fullscreen_ = 1;
    int8_t fpsCounterEnabled_ = 0;
    int8_t reportEnabled_ = 1;
    int8_t loopedEndScroller_ = 1;
    int8_t launcherEnabled_ = 1;
    bool refusalTold_ = false;
    // Why the kept file (VelPreferences::keepFile) did not load.
    std::string keptReason_;
};
