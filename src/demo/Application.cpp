/*
 * Plays the demo as a chain of parts driven by a time line. start sets up the resource list,
 * strings, sound, camera, fader sprite and the optional frame-rate counter, then requests the
 * preload activity. Preload acquires every resource group, prepares each scene and runs every part
 * once out of sight, then enters the start activity, which builds the time line and plays the
 * music. The time line's points arrive in handleMessage, which switches parts and fades. Each part
 * is created on entry and released, with its resource group and the files it took on demand, when
 * left; step draws the fader and counter over every drawn frame.
 */
#include "demo/Application.h"

#include <GL/gl.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <new>
#include <utility>

#include "anim/VelColorUpdaters.h"
#include "anim/VelTimeLine.h"
#include "app/VelActivity.h"
#include "app/VelAppReporter.h"
#include "app/VelDevice.h"
#include "app/VelKey.h"
#include "app/VelKeyNames.h"
#include "app/VelObjectUpdateManager.h"
#include "audio/VelAudioManager.h"
#include "audio/VelSound.h"
#include "demo/AppPreferences.h"
#include "demo/BaseActivity.h"
#include "demo/CrashTunnel.h"
#include "demo/Credits.h"
#include "demo/DataFileWarnings.h"
#include "demo/EndPart.h"
#include "demo/Greetings.h"
#include "demo/Highways.h"
#include "demo/PartWarmUp.h"
#include "demo/RegisterResourceTypes.h"
#include "demo/ResourcesManager.h"
#include "demo/Report.h"
#include "demo/SceneWarmUp.h"
#include "demo/Scream.h"
#include "demo/Title.h"
#include "graphics/VelBlendMode.h"
#include "graphics/VelDrawTextStyle.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelFilePath.h"
#include "io/VelResourceManager.h"
#include "math/VelColor4F.h"
#include "math/VelRandomizer.h"
#include "platform/VelDisplayServices.h"
#include "scene/VelCamera.h"
#include "scene/VelMatrixStack.h"
#include "scene/VelParticlesSystem.h"
#include "scene/VelScene3D.h"
#include "scene/VelSprite2D.h"
#include "text/VelFont.h"
#include "text/VelStringManager.h"
#include "text/VelStringU16.h"
#include "ui/VelUITheme.h"
#include "util/VelVersion.h"

namespace {

constexpr uint32_t kKeyReturn = 13;
constexpr uint32_t kKeyEscape = 27;
constexpr uint16_t kPropertyAlpha = 14;

// Each group starts with its count of resource indices, as prepareGroups reads it: kGroupCommon's
// leading 5 covers the five indices 0, 6, 24, 25 and 26 that follow.
constexpr uint32_t kGroupCommon[] = {5, 0, 6, 24, 25, 26};
constexpr uint32_t kGroupTitle[] = {4, 9, 10, 11, 12};
constexpr uint32_t kGroupScream[] = {4, 27, 24, 25, 26};
constexpr uint32_t kGroupGreetings[] = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 24, 25, 26};
constexpr uint32_t kGroupCredits[] = {2, 22, 23};
constexpr uint32_t kGroupHighways[] = {6, 28, 24, 25, 26, 29, 35};
constexpr uint32_t kGroupCrashTunnel[] = {8, 30, 31, 32, 33, 34, 24, 25, 26};
constexpr uint32_t kGroupEndPart[] = {2, 7, 8};

// The points in their insertion order: (tag, seconds).
struct TimePoint {
    uint32_t tag;
    float seconds;
};
// A tag listed twice keeps its last time in partSeconds, and the points need not be in time order:
// tag 8 sits at 129.62 and again at 85.66 s.
constexpr TimePoint kTimePoints[] = {
    {13, 0.01f},   {1, 0.0f},     {2, 38.48f},   {10, 57.76f},  {14, 57.97f},  {3, 57.96f},
    {9, 100.7f},   {15, 86.57f},  {4, 86.56f},   {8, 129.62f},  {13, 101.21f}, {5, 101.2f},
    {10, 110.32f}, {15, 110.53f}, {6, 110.52f},  {8, 85.66f},   {14, 130.53f}, {7, 130.52f},
};

// Time-line tags.
constexpr uint32_t kTagFirstPart = 1;
constexpr uint32_t kTagLastPart = 7;
constexpr uint32_t kTagShowFader = 11;
constexpr uint32_t kTagHideFader = 16;
// Indexed by tag minus 8 in handleMessage, so tag 9 fades out over 0.5 s.
constexpr float kFadeOutSeconds[] = {0.9f, 0.5f, 0.2f};  // tags 8, 9, 10
// Indexed by tag minus 13, so the tag 13 point at 0.01 s fades in over 0.9 s from the opaque fader
// that buildTimeLine shows.
constexpr float kFadeInSeconds[] = {0.9f, 0.5f, 0.2f};   // tags 13, 14, 15
// The last part has no next point: about one pass of its scroller.
constexpr double kLastPartSeconds = 90.0;

AppPreferences* prefs()
{
    return AppPreferences::instance();
}

bool soundOn()
{
    return prefs() && prefs()->soundMode() > 0;
}

// The music's file, for what was told of it.
std::string musicPath()
{
    const VelResourceManager* resources = VelResourceManager::shared();
    // Empty when no resource manager exists, so toldAbout is then asked about an empty path.
    return resources ? VelResourceManager::pathOf(resources->entry(Application::kMusicResource)) : std::string();
}

// The reason the music does not play, as the user was told it.
std::string notPlayed(const char* fallback)
{
    const std::string told = DataFileWarnings::toldAbout(musicPath());
    // With nothing told, notPlayed("the music could not be loaded") gives "not played (the music
    // could not be loaded)".
    return "not played (" + (told.empty() ? std::string(fallback) : told) + ")";
}

bool reportOn()
{
    return prefs() && prefs()->isReportEnabled();
}

bool counterOn()
{
    return prefs() && prefs()->isFpsCounterEnabled();
}

// Creates the part when its field is empty.
template <typename Part, typename... Args>
VelActivity* ensurePart(Part*& field, Args... args)
{
    // An existing part is returned as it is, with args ignored; on allocation failure the field
    // stays null and null is returned.
    if (!field)
        field = new (std::nothrow) Part(args...);
    return field;
}

template <typename T>
void releaseField(T*& field)
{
    // The field is nulled before the release, so nothing reached from the release sees a pointer
    // to the object being freed.
    velRelease(std::exchange(field, nullptr));
}

// The load frees much between blocks that stay (file text, pixel copies
// after their upload, the warm-up's copies); glibc keeps such pages unless
// asked, and the next group's uploads would pile on top of them.
void giveBackFreedPages()
{
    malloc_trim(0);
}

// Uploads and sets up every resource of the groups, and draws each scene
// once out of sight.
void prepareGroups()
{
    VelResourceManager* resources = VelResourceManager::shared();
    if (!resources)
        return;
    // The getPrepared reference is dropped straight away, so what keeps each object alive is the
    // acquire made in preloadResources.
    for (const uint32_t* group : Application::partResourceGroups) {
        for (uint32_t i = 1; i <= group[0]; ++i) {
            VelObject* object = resources->getPrepared(group[i]);
            if (VelScene3D* scene = dynamic_cast<VelScene3D*>(object))
                SceneWarmUp::draw(scene);
            velRelease(object);
        }
        // Trimming after each group returns that group's freed memory before the next group
        // uploads.
        giveBackFreedPages();
    }
}

}  // namespace

const uint32_t* const Application::partResourceGroups[GroupCount] = {
    kGroupCommon, kGroupTitle, kGroupScream, kGroupGreetings,
    kGroupCredits, kGroupHighways, kGroupCrashTunnel, kGroupEndPart,
};

// Null for every id that is not a part, such as start, report or quit.
const uint32_t* Application::resourceGroupOfActivity(int32_t id)
{
    switch (id) {
    case ActivityTitle:
        return partResourceGroups[GroupTitle];
    case ActivityHighways:
        return partResourceGroups[GroupHighways];
    case ActivityCrashTunnel:
        return partResourceGroups[GroupCrashTunnel];
    case ActivityCredits:
        return partResourceGroups[GroupCredits];
    case ActivityScream:
        return partResourceGroups[GroupScream];
    case ActivityGreetings:
        return partResourceGroups[GroupGreetings];
    case ActivityEndPart:
        return partResourceGroups[GroupEndPart];
    default:
        return nullptr;
    }
}

Application::Application() = default;

// The fields go in stop, which the platform calls first.
Application::~Application() = default;

void Application::handleMessage(VelObject*, uint32_t, uint32_t index, const void*)
{
    // A part tag maps onto the activity with the same offset from ActivityStart that partSeconds
    // subtracts; tags outside the listed ranges do nothing.
    if (index >= kTagFirstPart && index <= kTagLastPart) {
        requestActivity(ActivityStart + static_cast<int32_t>(index), OptionLeavePrevious);
    } else if (index >= 8 && index <= 10) {
        fadeOut(kFadeOutSeconds[index - 8]);
    } else if (index == kTagShowFader) {
        showFader();
    } else if (index >= 13 && index <= 15) {
        fadeIn(kFadeInSeconds[index - 13]);
    } else if (index == kTagHideFader) {
        hideFader();
    }
}

int8_t Application::step()
{
    // The overlays go only on a frame the base drew; any other result passes through untouched.
    const int8_t result = VelApplication::step();
    if (result != StepDrawn)
        return result;
    const double dt = delta();
    if (fader_ && !fader_->isHidden())
        drawFader(dt);
    // The counter is drawn only when update returns 1 and a frame-rate counter exists, after the
    // fader so it stays readable during fades.
    if (reporter_ && reporter_->update(this, dt) == 1 && reporter_->frameRateCounter())
        drawFpsCounter();
    glFlush();  // the end of the GL frame; the platform swaps
    return result;
}

void Application::drawFader(double dt)
{
    if (VelCamera* current = VelCamera::currentCamera())
        current->applyPixelOrtho();
    // The depth clear keeps the full-screen fader from being hidden behind the scene's depth
    // values.
    applyBlendMode(2);
    glClear(GL_DEPTH_BUFFER_BIT);
    fader_->update(this, dt);
    fader_->draw();
}

void Application::drawFpsCounter()
{
    if (!fpsFont_ || !fpsTextStyle_ || !fpsText_)
        return;
    if (VelCamera* current = VelCamera::currentCamera())
        current->applyPixelOrtho();
    applyBlendMode(2);
    glDisable(GL_DEPTH_TEST);
    // The rate changes once a second: the text is rebuilt only then.
    const float rate = reporter_->frameRateCounter()->framesPerSecond;
    // The text is rebuilt only when the rate differs from the one shown or is still empty; 59.9
    // gives "59.9 fps", and snprintf cuts anything longer than 14 characters.
    if (rate != fpsShown_ || fpsText_->isEmpty()) {
        char text[15];
        std::snprintf(text, sizeof text, "%.1f fps", rate);
        fpsText_->assign(text, 0);
        fpsShown_ = rate;
    }
    fpsFont_->drawText(fpsText_, 9, fpsTextStyle_, nullptr, 2.0f, 2.0f);
    // Depth testing was turned off only for the text and goes back on for the next frame's scene.
    glEnable(GL_DEPTH_TEST);
}

int8_t Application::keyDown(VelKey* key)
{
    // The base gets the key first; only keys it leaves unhandled can skip the show.
    if (VelApplication::keyDown(key) > 0)
        return 1;
    if (key && (key->code() == kKeyEscape || key->code() == kKeyReturn)) {
        skipToEnd();
        return 1;
    }
    return 0;
}

int8_t Application::keyUp(VelKey* key)
{
    return VelApplication::keyUp(key) != 0 ? 1 : 0;
}

int Application::start(const std::vector<std::string>* arguments)
{
    // Every failure path sets a start failure text and returns -1.
    if (VelApplication::start(arguments) < 0) {
        setStartFailure("the demo cannot be started");
        return -1;
    }
    registerResourceTypes();
    // A manager registered beforehand is used as it is, and its list is not reloaded here.
    if (!VelResourceManager::shared()) {
        ResourcesManager* manager = new (std::nothrow) ResourcesManager();
        if (!manager) {
            setStartFailure("the resource manager cannot be created");
            return -1;
        }
        sharedResourceManager = manager;
        const int32_t listResult = manager->loadResourceList();
        if (listResult != 0) {
            // Without the list the show would run black and silent.
            setStartFailure(describeResourceListFailure(listResult, manager->listEntryCount()));
            // The shared pointer is cleared before the delete, so it never points at a freed
            // manager.
            sharedResourceManager = nullptr;
            delete manager;
            return -1;
        }
    }

    AppPreferences* preferences = prefs();
    VelKeyNames::create();
    const std::string* language = preferences ? preferences->languageCode() : nullptr;
    VelStringManager::create(language ? language->c_str() : "en");
    // The delegate is set only when init succeeds and the audio manager exists; with sound enabled
    // but no output, the outcome text records why the music did not play.
    if (soundOn() && VelAudioManager::init() >= 0 && audioManager)
        audioManager->delegate = this;
    else if (soundOn())
        soundOutcome_ = "not played (no sound output can be opened)";

    VelCamera::createCurrent(VelCamera::Kind2D, 0);
    VelRandomizer::initShared(true, static_cast<uint32_t>(std::time(nullptr)));
    VelMatrixStack::createCurrent(VelMatrixStack::SaveModelview);

    particleSystem_ = new (std::nothrow) VelParticlesSystem();
    createPointerState(2);

    camera_ = new (std::nothrow) VelCamera(0);
    if (camera_) {
        camera_->makeCurrent();
        camera_->setFixedAspect(BaseActivity::kWideAspect);
        camera_->setAutoFit(true);
        camera_->fitToDisplay();
    }

    VelUITheme::loadCurrent(buildFilePath("vth", {dataDirectory, "data/themes/", "default_theme"}).c_str());

    const VelDevice* device = VelDevice::instance();
    fader_ = new (std::nothrow) VelSprite2D();
    if (fader_) {
        fader_->setSize(device ? device->displayWidth() : 0.0f, device ? device->displayHeight() : 0.0f);
        fader_->setHidden(1);
        fader_->setColor(0.0f, 0.0f, 0.0f, 0.0f);
        fader_->setPivot(0.0f, 0.0f);
        fader_->setPosition(0.0f, 0.0f);
    }

    if (preferences) {
        // Only saveIfModified writes, so an unchanged version with first start already cleared
        // writes no file.
        preferences->setLastAppVersion(applicationVersion(false).c_str());
        if (preferences->isFirstAppStart())
            preferences->setFirstAppStart(false);
        preferences->saveIfModified();
    }

    if (counterOn() || reportOn()) {
        VelResourceManager* resources = VelResourceManager::shared();
        VelObject* font = resources ? resources->getPrepared(kFpsFontResource) : nullptr;
        // A resource that is not a font is released at once rather than kept in fpsFont_.
        fpsFont_ = dynamic_cast<VelFont*>(font);
        if (!fpsFont_)
            velRelease(font);
        reporter_ = new (std::nothrow) VelAppReporter(0);
    }
    // A counter needs a font with a height to scale by.
    if (counterOn() && reporter_ && fpsFont_ && fpsFont_->lineHeight() > 0.0f) {
        const VelColor4F shade(0.0f, 0.0f, 0.0f, 0.6f);
        const VelColor4F white(1.0f, 1.0f, 1.0f, 1.0f);
        fpsTextStyle_ = new (std::nothrow) VelDrawTextStyle(1, nullptr, 1);
        if (fpsTextStyle_) {
            fpsTextStyle_->setColorAt(255, &white);
            fpsTextStyle_->setColorAt(1, &shade);
        }
        fpsText_ = new (std::nothrow) VelStringU16();
        // Frame-rate counting is enabled only when both the style and the text exist, which is
        // what drawFpsCounter checks before drawing.
        if (fpsTextStyle_ && fpsText_)
            reporter_->enable(VelAppReporter::FeatureFrameRate, true);
    }

    layoutOverlay();
    // The blank frame shows while the long preload runs inside enterActivity.
    requestActivity(ActivityPreload, OptionLeavePrevious | OptionBlankFrame);
    return 0;
}

std::string Application::describeResourceListFailure(int32_t code, int32_t entryCount)
{
    std::string reason;
    switch (code) {
    // For any code other than -2, -3 or -4, the entry count tells the cases apart: 40 entries, for
    // example, gives "40 entries instead of " followed by kResourceCount.
    case -2:
        reason = "missing or unreadable";
        break;
    case -3:
        reason = "empty";
        break;
    case -4:
        reason = "not JSON";
        break;
    default:
        if (entryCount < 0)
            reason = "no \"resources\" list";
        else
            reason = std::to_string(entryCount) + " entries instead of " +
                     std::to_string(VelResourceManager::kResourceCount);
        break;
    }
    return "the resource list " + VelResourceManager::resourceListPath() + " cannot be used: " + reason;
}

int Application::stop()
{
    // Resources are released while the manager and parts still exist; the manager itself is
    // deleted last, after every field that may hold its objects.
    releaseResources();
    if (soundOn() && music_)
        music_->stop();
    // When the base fails to stop, -1 is returned and the fields below stay allocated.
    if (VelApplication::stop() < 0)
        return -1;
    VelActivity::setCurrent(nullptr);
    releaseField(report_);
    releaseField(title_);
    releaseField(scream_);
    releaseField(greetings_);
    releaseField(credits_);
    releaseField(highways_);
    releaseField(crashTunnel_);
    releaseField(endPart_);
    releaseField(music_);
    releaseField(reporter_);
    releaseField(fpsFont_);
    releaseField(fpsTextStyle_);
    releaseField(fpsText_);
    releaseField(timeLine_);
    releaseField(fader_);
    releaseField(camera_);
    delete std::exchange(particleSystem_, nullptr);
    VelUITheme::releaseCurrent();
    VelMatrixStack::releaseCurrent();
    VelCamera::releaseCurrent();
    // Sound is shut down under the same soundOn test that start used to initialise it, and the
    // delegate is cleared before shutdown.
    if (soundOn()) {
        if (audioManager)
            audioManager->delegate = nullptr;
        VelAudioManager::shutdown();
    }
    VelRandomizer::releaseShared();
    VelStringManager::destroy();
    VelKeyNames::destroy();
    delete std::exchange(sharedResourceManager, nullptr);
    return 0;
}

int Application::reservedHook1()
{
    return VelApplication::reservedHook1() > 0 ? 1 : 0;
}

int Application::reservedHook2()
{
    return VelApplication::reservedHook2() > 0 ? 1 : 0;
}

int Application::windowActivated()
{
    return VelApplication::windowActivated() > 0 ? 1 : 0;
}

int Application::windowDeactivated()
{
    return VelApplication::windowDeactivated() > 0 ? 1 : 0;
}

int Application::willEnterFullscreen()
{
    return VelApplication::willEnterFullscreen() > 0 ? 1 : 0;
}

int Application::didEnterFullscreen()
{
    if (VelApplication::didEnterFullscreen() > 0)
        return 1;
    // Only when the base left the event unhandled is the pointer hidden in fullscreen, and shown
    // again in didLeaveFullscreen.
    hideMousePointer();
    return 0;
}

int Application::willLeaveFullscreen()
{
    return VelApplication::willLeaveFullscreen() > 0 ? 1 : 0;
}

int Application::didLeaveFullscreen()
{
    if (VelApplication::didLeaveFullscreen() > 0)
        return 1;
    showMousePointer();
    return 0;
}

void Application::displaySizeChanged(float oldWidth, float oldHeight, float oldScale, float newWidth,
                                     float newHeight, float newScale)
{
    VelApplication::displaySizeChanged(oldWidth, oldHeight, oldScale, newWidth, newHeight, newScale);
    // The window's first size arrives before any part is current, and only
    // a current activity refits the camera.
    if (camera_ && camera_->isAutoFit())
        camera_->fitToDisplay();
    layoutOverlay();
}

void Application::enterActivity(int32_t id)
{
    switch (id) {
    case ActivityPreload: {
        // Files are read without uploads, then everything is made ready for
        // drawing while the show loads, so no part's first frame waits for
        // texture uploads, scene set-ups or the driver's first draws.
        const uint8_t shareMode = defaultTextureShareMode;
        defaultTextureShareMode = 1;
        preloadResources();
        defaultTextureShareMode = shareMode;
        prepareGroups();
        warmUpParts();
        // The long load must not count as elapsed time.
        requestActivity(ActivityStart, OptionLeavePrevious | OptionZeroDelta);
        break;
    }
    case ActivityQuit:
        // The fader is cleared before leaving so no running fade touches it after the activity
        // ends.
        clearFader();
        if (soundOn())
            stopMusic(true);
        VelActivity::setCurrent(nullptr);
        finish();
        break;
    case ActivityStart:
        // buildTimeLine returns early when a time line exists, so entering start again reuses the
        // same one.
        buildTimeLine();
        if (soundOn())
            playMusic(kMusicResource, false, false);
        if (timeLine_)
            timeLine_->start();
        break;
    case ActivityTitle:
    case ActivityHighways:
    case ActivityCrashTunnel:
    case ActivityCredits:
    case ActivityScream:
    case ActivityGreetings:
    case ActivityEndPart:
        enterPart(id);
        break;
    case ActivityReport: {
        // A skip may come during a fade or before the first fade-in.
        clearFader();
        if (soundOn())
            stopMusic(true);
        if (reportOn() && reporter_)
            reporter_->disable(VelAppReporter::FeatureFrameRate | VelAppReporter::FeatureSections, false);
        // The report page is created once and then reused until leaveActivity releases it.
        VelActivity* page = ensurePart(report_, kReportFileName);
        VelActivity::setCurrent(page);
        break;
    }
    default:
        VelActivity::setCurrent(nullptr);
        break;
    }
}

VelActivity* Application::newPart(int32_t id)
{
    switch (id) {
    case ActivityTitle:
        return new (std::nothrow) Title;
    case ActivityHighways:
        return new (std::nothrow) Highways;
    case ActivityCrashTunnel:
        return new (std::nothrow) CrashTunnel;
    case ActivityCredits:
        return new (std::nothrow) Credits;
    case ActivityScream:
        return new (std::nothrow) Scream;
    case ActivityGreetings:
        return new (std::nothrow) Greetings;
    case ActivityEndPart:
        return new (std::nothrow) EndPart;
    default:
        return nullptr;
    }
}

// The part runs from its tag's time to the next tag's time: tag 2 at 38.48 s and tag 3 at 57.96 s
// give 19.48 s. Tag 7 at 130.52 s finds tag 8's last time, 85.66 s, which is earlier, so it gets
// kLastPartSeconds; an unknown tag gives 0.
double Application::partSeconds(int32_t id)
{
    const uint32_t tag = uint32_t(id - ActivityStart);
    double start = -1.0;
    double next = -1.0;
    for (const TimePoint& point : kTimePoints) {
        if (point.tag == tag)
            start = point.seconds;
        else if (point.tag == tag + 1)
            next = point.seconds;
    }
    if (start < 0.0)
        return 0.0;
    return next > start ? next - start : kLastPartSeconds;
}

uint32_t Application::warmUpParts()
{
    // While set, skipToEnd ignores keys so a part played out of sight ends nothing.
    warmingUp_ = true;
    uint32_t frames = 0;
    VelResourceManager* resources = VelResourceManager::shared();
    for (int32_t id = ActivityTitle; id <= ActivityEndPart; ++id) {
        // Releasing earlier extras first means a second run does not acquire the same files twice.
        releaseOnDemand(id);
        std::vector<uint32_t> taken;
        // The part is created here for the run only; the frames drawn across all parts are summed
        // into the returned count.
        frames += PartWarmUp::run(newPart(id), resourceGroupOfActivity(id), partSeconds(id),
                                  [this] { drawOverlaysOutOfSight(); }, &taken,
                                  id == ActivityEndPart ? kEndPartWarmUpStep : PartWarmUp::kLaterStep);
        // What a part takes itself when it starts is read now as well, so
        // that its first frame does not wait for the files.
        for (uint32_t index : taken) {
            // Only indices whose acquire succeeded are recorded, so releaseOnDemand releases
            // exactly what was acquired; the getPrepared reference is dropped, leaving the acquire
            // holding the file.
            if (resources && resources->acquire(index) >= 0) {
                takenOnDemand_[id - ActivityTitle].push_back(index);
                velRelease(resources->getPrepared(index));
            }
        }
        giveBackFreedPages();
    }
    warmingUp_ = false;
    return frames;
}

void Application::releaseOnDemand(int32_t id)
{
    // Indexed by offset from ActivityTitle, so it is only valid for part ids.
    std::vector<uint32_t>& extras = takenOnDemand_[id - ActivityTitle];
    if (VelResourceManager* resources = VelResourceManager::shared())
        resources->releaseResourceList(extras);
    extras.clear();
}

void Application::drawOverlaysOutOfSight()
{
    // The fader is drawn at half alpha even when hidden, to exercise its draw path, then its alpha
    // and hidden state are put back exactly.
    if (fader_) {
        const float* colour = fader_->colorAt(0);
        const float alpha = colour ? colour[3] : 0.0f;
        const bool hidden = fader_->isHidden();
        fader_->setHidden(0);
        fader_->setAlpha(0.5f);
        drawFader(0.0);
        fader_->setAlpha(alpha);
        fader_->setHidden(hidden ? 1 : 0);
    }
    // The counter's statistics are not touched: no frame is counted.
    if (reporter_ && reporter_->frameRateCounter())
        drawFpsCounter();
}

void Application::enterPart(int32_t id)
{
    VelActivity* part = nullptr;
    switch (id) {
    case ActivityTitle:
        part = ensurePart(title_);
        break;
    case ActivityHighways:
        part = ensurePart(highways_);
        break;
    case ActivityCrashTunnel:
        part = ensurePart(crashTunnel_);
        break;
    case ActivityCredits:
        part = ensurePart(credits_);
        break;
    case ActivityScream:
        part = ensurePart(scream_);
        break;
    case ActivityGreetings:
        part = ensurePart(greetings_);
        break;
    case ActivityEndPart:
        part = ensurePart(endPart_);
        break;
    default:
        break;
    }
    // A failed allocation leaves no current activity, and sections are then not enabled.
    VelActivity::setCurrent(part);
    if (part && reportOn() && reporter_)
        reporter_->enable(VelAppReporter::FeatureSections, true);
}

void Application::leaveActivity(int32_t id)
{
    if (id >= ActivityTitle && id <= ActivityEndPart) {
        leavePart(id);
    } else if (id == ActivityReport) {
        VelActivity::setCurrent(nullptr);
        releaseField(report_);
    }
}

void Application::leavePart(int32_t id)
{
    // The finished section is labelled with this part's id before nextSection starts a new one.
    if (reportOn() && reporter_) {
        reporter_->disable(VelAppReporter::FeatureSections, false);
        if (VelAppReportSection* section = reporter_->currentSection())
            section->id = static_cast<uint32_t>(id);
        reporter_->nextSection();
    }
    // The part stops being current before it is released.
    VelActivity::setCurrent(nullptr);
    switch (id) {
    case ActivityTitle:
        releaseField(title_);
        break;
    case ActivityHighways:
        releaseField(highways_);
        break;
    case ActivityCrashTunnel:
        releaseField(crashTunnel_);
        break;
    case ActivityCredits:
        releaseField(credits_);
        break;
    case ActivityScream:
        releaseField(scream_);
        break;
    case ActivityGreetings:
        releaseField(greetings_);
        break;
    case ActivityEndPart:
        releaseField(endPart_);
        break;
    default:
        break;
    }
    // The part's group and its on-demand extras are released, undoing what preload and warm-up
    // acquired for it.
    if (VelResourceManager* resources = VelResourceManager::shared())
        resources->releaseResourceList(resourceGroupOfActivity(id));
    releaseOnDemand(id);
}

void Application::onChannelFinished(VelAudioChannel*)
{
}

int Application::playMusic(uint32_t resourceIndex, bool loop, bool notify)
{
    // Any earlier music is released first, so only one sound is held.
    releaseField(music_);
    VelResourceManager* resources = VelResourceManager::shared();
    VelObject* object = resources ? resources->getPrepared(resourceIndex) : nullptr;
    music_ = dynamic_cast<VelSound*>(object);
    if (!music_) {
        velRelease(object);
        if (audioManager)
            soundOutcome_ = notPlayed("the music could not be loaded");
        // -1 means nothing loaded; a failed play still returns 0, with only the outcome text
        // telling the difference.
        return -1;
    }
    if (!music_->play(loop, notify, 0.0f)) {
        // The outcome text changes only when an audio manager exists.
        if (audioManager)
            soundOutcome_ = notPlayed("the music cannot be played");
        return 0;
    }
    music_->setVolume(prefs() ? prefs()->musicVolume() : 1.0f);
    // With a warning told at load the text grows, for example "streamed from file (" plus that
    // warning plus ")".
    soundOutcome_ = music_->streamsFromFile() ? "streamed from file" : "played from memory";
    // A shortfall told at load stays true while it plays.
    const std::string told = DataFileWarnings::toldAbout(musicPath());
    if (!told.empty())
        soundOutcome_ += " (" + told + ")";
    return 0;
}

std::string Application::soundOutcome() const
{
    if (!soundOutcome_.empty())
        return soundOutcome_;
    // An outcome set anywhere wins; otherwise enabled sound that never started reads as not
    // played.
    return soundOn() ? "not played (the music was not started)" : "disabled";
}

void Application::stopMusic(bool release)
{
    if (!music_)
        return;
    music_->stop();
    if (release)
        releaseField(music_);
}

void Application::fadeIn(float seconds)
{
    // Fading in takes the fader's alpha from 1 to 0 and hides it when done; fadeOut goes from 0 to
    // 1 and leaves it shown and opaque.
    startFade(seconds, 1.0f, 0.0f, true);
}

void Application::fadeOut(float seconds)
{
    startFade(seconds, 0.0f, 1.0f, false);
}

void Application::startFade(float seconds, float from, float to, bool hideAtEnd)
{
    if (!fader_)
        return;
    // The fader is shown before checking for an update manager, so with no manager it is visible
    // but does not animate.
    fader_->setHidden(0);
    VelObjectUpdateManager* manager = updateManager(true);
    if (!manager)
        return;
    // kPropertyAlpha is the property this updater animates and the one clearFader stops, so the
    // two must stay equal.
    VelColor1FUpdater* fade = new (std::nothrow) VelColor1FUpdater(kPropertyAlpha, 0, 1, 0, seconds, from, to);
    if (!fade)
        return;
    fade->addTarget(fader_);
    if (hideAtEnd)
        fade->setFinishCallback(this, &Application::onFadeInFinished);
    manager->addUpdater(fade);
    // The local reference is dropped once the updater has been handed to the manager.
    velRelease(fade);
}

void Application::onFadeInFinished(int32_t, VelUpdater*)
{
    hideFader();
}

void Application::showFader()
{
    if (!fader_)
        return;
    fader_->setHidden(0);
    fader_->setAlpha(1.0f);
}

void Application::hideFader()
{
    if (!fader_)
        return;
    fader_->setHidden(1);
    fader_->setAlpha(0.0f);
}

void Application::clearFader()
{
    if (!fader_)
        return;
    if (VelObjectUpdateManager* manager = updateManager(false))
        manager->stopUpdatersOfTarget(kPropertyAlpha, 0, fader_);
    hideFader();
}

void Application::layoutOverlay()
{
    if (counterOn())
        layoutFpsCounter();
    const VelDevice* device = VelDevice::instance();
    if (fader_ && device)
        fader_->setSize(device->displayWidth(), device->displayHeight());
}

void Application::layoutFpsCounter()
{
    const VelDevice* device = VelDevice::instance();
    if (!fpsTextStyle_ || !fpsFont_ || !device || !(fpsFont_->lineHeight() > 0.0f))
        return;
    const float shorter = std::min(device->displayWidth(), device->displayHeight());
    // The scale makes one text line about 4.3% of the shorter side: 1080 px with a 32 px line
    // height gives 0.043 × 1080 / 32 ≈ 1.45.
    fpsTextStyle_->setScale(0.043f * shorter / fpsFont_->lineHeight());
}

void Application::skipToEnd()
{
    // A part played out of sight ends nothing.
    if (warmingUp_)
        return;
    if (timeLine_)
        timeLine_->stop();
    // The first skip goes to the report when reports are on; a second skip from the report, or any
    // skip with reports off, quits.
    const bool quit = currentActivityId() == ActivityReport || !reportOn();
    requestActivity(quit ? ActivityQuit : ActivityReport, OptionLeavePrevious);
}

void Application::preloadResources()
{
    VelResourceManager* resources = VelResourceManager::shared();
    if (!resources)
        return;
    // Every group is acquired once here; releaseResources releases them in the same way, and
    // leavePart releases a single part's group when that part ends.
    for (const uint32_t* group : partResourceGroups)
        resources->acquireResourceList(group);
}

void Application::releaseResources()
{
    VelResourceManager* resources = VelResourceManager::shared();
    if (!resources)
        return;
    for (const uint32_t* group : partResourceGroups)
        resources->releaseResourceList(group);
    for (int32_t id = ActivityTitle; id <= ActivityEndPart; ++id)
        releaseOnDemand(id);
}

void Application::buildTimeLine()
{
    if (timeLine_)
        return;
    // Created stopped and started in enterActivity, and it stops itself after its last point.
    timeLine_ = new (std::nothrow) VelTimeLine(VelTimeLine::FlagStopped | VelTimeLine::FlagStopWhenFinished);
    if (!timeLine_)
        return;
    // With this as the listener, every point reaches handleMessage as its tag.
    timeLine_->setListener(this);
    // The fader starts fully opaque, so the show opens black until the tag 13 point fades it in.
    showFader();
    for (const TimePoint& point : kTimePoints)
        timeLine_->insertPoint(point.tag, nullptr, 0, point.seconds);
    if (VelObjectUpdateManager* manager = updateManager(true))
        manager->addUpdater(timeLine_, true);
}
