// The demo itself: preloads the parts' resource groups, starts the music
// and the time line of the parts together, switches the seven parts at the
// marked times, fades to and from black between them, draws the optional
// frame counter, and ends with the report page or quits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/VelApplication.h"
#include "audio/VelAudioDelegate.h"

class CrashTunnel;
class Credits;
class EndPart;
class Greetings;
class Highways;
class Report;
class Scream;
class Title;
class VelAppReporter;
class VelAudioChannel;
class VelCamera;
class VelDrawTextStyle;
class VelFont;
class VelParticlesSystem;
class VelSound;
class VelSprite2D;
class VelStringU16;
class VelTimeLine;
class VelActivity;
class VelUpdater;

class Application : public VelApplication, private VelAudioDelegate {
public:
    enum ActivityId : int32_t {
        ActivityNone = 0,
        ActivityPreload = 1,
        ActivityQuit = 2,
        ActivityStart = 3,
        ActivityTitle = 4,
        ActivityHighways = 5,
        ActivityCrashTunnel = 6,
        ActivityCredits = 7,
        ActivityScream = 8,
        ActivityGreetings = 9,
        ActivityEndPart = 10,
        ActivityReport = 11,
    };
    // Indices of partResourceGroups.
    enum ResourceGroup : uint32_t {
        GroupCommon = 0,
        GroupTitle,
        GroupScream,
        GroupGreetings,
        GroupCredits,
        GroupHighways,
        GroupCrashTunnel,
        GroupEndPart,
        GroupCount,
    };
    // Resource 0: the counter's font; 6: the music.
    static constexpr uint32_t kFpsFontResource = 0;
    static constexpr uint32_t kMusicResource = 6;
    // Each a count followed by that many resource-list indices.
    static const uint32_t* const partResourceGroups[GroupCount];
    // The group of a part's activity id (4 to 10); null for other ids.
    static const uint32_t* resourceGroupOfActivity(int32_t id);
    static constexpr const char* kReportFileName = "sorvel_wingdrift_report.txt";
    // How long the show needs its music: until the end scroller's one pass
    // at 16:9 is over (the end part starts at 130.52 s, waits 2 s and
    // scrolls for 86.42 s).
    static constexpr float kShowSeconds = 218.94f;

    Application();
    ~Application() override;

    // Time-line points arrive here; the index carries the tag.
    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;
    int8_t step() override;
    // Escape and Return skip to the end when nothing else took the key.
    int8_t keyDown(VelKey* key) override;
    int8_t keyUp(VelKey* key) override;
    // 0; -1 when the base start fails or the resource list is unusable
    // (startFailure then says why).
    int start(const std::vector<std::string>* arguments) override;
    int stop() override;
    int reservedHook1() override;
    int reservedHook2() override;
    int windowActivated() override;
    int windowDeactivated() override;
    int willEnterFullscreen() override;
    int didEnterFullscreen() override;
    int willLeaveFullscreen() override;
    int didLeaveFullscreen() override;
    void displaySizeChanged(float oldWidth, float oldHeight, float oldScale, float newWidth, float newHeight,
                            float newScale) override;
    void enterActivity(int32_t id) override;
    void leaveActivity(int32_t id) override;
    // The end of the music changes nothing: the time line drives the show.
    void onChannelFinished(VelAudioChannel* channel) override;

    // -1 without a music object; else plays it from volume 0 and sets the
    // music preference's volume: 0. Either way the report's sound line
    // then says what became of it.
    int playMusic(uint32_t resourceIndex, bool loop, bool notify);
    void stopMusic(bool release);
    void fadeIn(float seconds);
    void fadeOut(float seconds);
    // Shown fully black / hidden fully clear.
    void showFader();
    void hideFader();
    void layoutOverlay();
    void layoutFpsCounter();
    // Stops the time line and asks for the report page, or to quit.
    void skipToEnd();
    void preloadResources();
    void releaseResources();
    // A new part object for an activity id 4 to 10; null for another id or
    // when memory runs out.
    static VelActivity* newPart(int32_t id);
    // How long the part of an activity id stays on in the show; 0 for an id
    // that is no part.
    static double partSeconds(int32_t id);
    // Plays every part out of sight on copies of its resources, with the
    // overlays, so that no part's frame is the first to draw with a state;
    // the frames drawn.
    uint32_t warmUpParts();
    // The end part's coarse warm-up step: its page only scrolls on, and its
    // UI clipping has every warm-up frame drawn at full size.
    static constexpr double kEndPartWarmUpStep = 3.0;
    // Once: the time line of the parts, stopped until the start state.
    void buildTimeLine();
    VelCamera* camera() const { return camera_; }
    // The reason the resource list cannot be used (a loading result from -2
    // to -5, and the entries the list held), for the start failure.
    static std::string describeResourceListFailure(int32_t code, int32_t entryCount);
    // The report page's text: the program, engine and machine column and
    // the performance column, each when asked for.
    std::string buildReportText(bool includeSystem, bool includePerformance, bool blankLines);

    VelTimeLine* timeLine() const { return timeLine_; }
    VelSprite2D* fader() const { return fader_; }
    VelAppReporter* reporter() const { return reporter_; }
    VelSound* music() const { return music_; }
    // What the report says of the sound: "disabled", "played from memory",
    // "streamed from file" (each with the music's shortfall when it has
    // one) or "not played" with the reason.
    std::string soundOutcome() const;
    VelFont* fpsFont() const { return fpsFont_; }
    VelDrawTextStyle* fpsTextStyle() const { return fpsTextStyle_; }
    VelStringU16* fpsText() const { return fpsText_; }
    VelParticlesSystem* particleSystem() const { return particleSystem_; }

private:
    void onFadeInFinished(int32_t code, VelUpdater* updater);
    void startFade(float seconds, float from, float to, bool hideAtEnd);
    // Fades running or queued stop, and the fader goes away.
    void clearFader();
    void enterPart(int32_t id);
    void leavePart(int32_t id);
    void drawFader(double dt);
    void drawFpsCounter();
    // The fader and the counter as a part's frames have them, leaving both
    // as they were.
    void drawOverlaysOutOfSight();
    // Gives back what the part of the id took on demand in its warm-up.
    void releaseOnDemand(int32_t id);

    Title* title_ = nullptr;
    Scream* scream_ = nullptr;
    Greetings* greetings_ = nullptr;
    Credits* credits_ = nullptr;
    Highways* highways_ = nullptr;
    CrashTunnel* crashTunnel_ = nullptr;
    EndPart* endPart_ = nullptr;
    Report* report_ = nullptr;
    VelCamera* camera_ = nullptr;
    VelTimeLine* timeLine_ = nullptr;
    VelParticlesSystem* particleSystem_ = nullptr;
    VelAppReporter* reporter_ = nullptr;
    VelFont* fpsFont_ = nullptr;
    VelDrawTextStyle* fpsTextStyle_ = nullptr;
    VelStringU16* fpsText_ = nullptr;
    float fpsShown_ = 0.0f;  // the rate fpsText_ shows
    VelSprite2D* fader_ = nullptr;
    VelSound* music_ = nullptr;
    std::string soundOutcome_;
    bool warmingUp_ = false;
    // Per part (ids 4 to 10), the resources outside its group that it
    // takes itself, held from the preload until the part is left.
    std::vector<uint32_t> takenOnDemand_[ActivityEndPart - ActivityTitle + 1];
};
