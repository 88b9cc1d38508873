// The real output on SDL's headless drivers: dummy (the callback runs at
// real-time pace), disk (the mixed output lands in a file) and one that
// does not exist.
#include "audio/VelSDLAudioBackend.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "AudioTestSupport.h"
#include "app/VelAudioHooks.h"
#include "audio/VelAudioChannel.h"
#include "audio/VelAudioDelegate.h"
#include "audio/VelAudioManager.h"

using namespace audiotest;

namespace {

// Counts onChannelFinished calls so a test can check the delegate ran once for the channel that
// ended.
struct CountingDelegate : VelAudioDelegate {
    void onChannelFinished(VelAudioChannel*) override { ++calls; }
    int calls = 0;
};

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Remembers whether the variable was set and its old value, then overwrites it with the new
    // value.
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    // Puts the old value back, or removes the variable if it was unset before, so later tests see
    // the environment as it was.
    ~ScopedEnv()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Holds the pointer it was given, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// Starts the event queue and reserves the end-of-play event as the
// platform does, then opens the manager on the real device.
class SDLAudio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears any backend factory left by other tests so init opens the real SDL device.
        VelAudioManager::setBackendFactory(nullptr);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // SDL_RegisterEvents returns (Uint32)-1 when no event numbers remain, which the next line
        // rejects.
        eventType = SDL_RegisterEvents(1);
        ASSERT_NE(eventType, static_cast<uint32_t>(-1));
        VelAudioHooks::setEndOfPlayEventType(eventType);
    }
    void TearDown() override
    {
        // The manager shuts down before the event subsystem quits, and the hook's event type is
        // reset to 0 so no later test posts to a type that was released.
        VelAudioManager::shutdown();
        VelAudioHooks::setEndOfPlayEventType(0);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    void startManager()
    {
        ASSERT_EQ(VelAudioManager::init(), 1) << SDL_GetError();
        // The delegate is attached only after init has succeeded and audioManager names the new
        // manager.
        audioManager->delegate = &delegate;
    }
    // Waits at most 5 s for the end-of-play event, then drains.
    bool waitForEndAndDrain()
    {
        // Uint32 tick arithmetic: casting the difference to int makes it negative once the
        // deadline has passed.
        const Uint32 deadline = SDL_GetTicks() + 5000;
        SDL_Event event;
        for (;;) {
            const int left = static_cast<int>(deadline - SDL_GetTicks());
            // A timeout or an elapsed deadline both give false; events of any other type are
            // skipped.
            if (left <= 0 || !SDL_WaitEventTimeout(&event, left))
                return false;
            if (event.type == eventType) {
                // drain handles the pending end-of-play work on the calling thread; the tests then
                // expect the delegate called and the channel gone.
                VelAudioHooks::drain();
                return true;
            }
        }
    }
    VelRef<VelSound> load(const std::string& path)
    {
        VelSound* sound = nullptr;
        EXPECT_EQ(VelSound::loadSharedDefault(path.c_str(), &sound), 0);
        return VelRef<VelSound>::adopt(sound);
    }

    veltest::TempDir dir;
    uint32_t eventType = 0;
    CountingDelegate delegate;
};

}  // namespace

TEST_F(SDLAudio, TheEndOfASoundWakesTheMainThread)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    startManager();
    VelRef<VelSound> sound = load(writeSound(dir.file("short.wav"), FileKind::WavFloat, 2, 44100, 4410).path);
    // 4410 frames at 44100 Hz is 0.1 s, well inside the 5 s wait, and the channel does not loop,
    // so it ends by itself.
    ASSERT_NE(sound->play(false, true, 1.0f), nullptr);
    ASSERT_TRUE(waitForEndAndDrain());
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_TRUE(audioManager->channels().empty());
}

TEST_F(SDLAudio, ADriverThatCannotOpenLeavesNoManager)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "nosuchdriver");
    // With a driver that cannot open, init returns -1 and leaves no instance behind.
    EXPECT_EQ(VelAudioManager::init(), -1);
    EXPECT_EQ(VelAudioManager::instance(), nullptr);
}

// Runs only as its own CTest entry, under SDL_AUDIODRIVER=disk.
TEST_F(SDLAudio, DiskDriverOutputHasTheVolumesPlayed)
{
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (!driver || std::string(driver) != "disk")
        GTEST_SKIP() << "needs SDL_AUDIODRIVER=disk";
    const std::string output = dir.file("output.raw");
    ScopedEnv file("SDL_DISKAUDIOFILE", output);
    startManager();
    // The sine file below is written at this same rate.
    ASSERT_EQ(audioManager->backend()->outputRate(), 48000);
    // Amplitude 0.8 with a phase of 0.3 rad advancing 0.0576 rad per frame; 12000 frames at 48000
    // Hz is 0.25 s per play.
    const auto sine = [](size_t frame, int) { return static_cast<float>(0.8 * std::sin(0.3 + frame * 0.0576)); };
    VelRef<VelSound> sound = load(writeSound(dir.file("sine.wav"), FileKind::WavFloat, 1, 48000, 12000, sine).path);
    for (float volume : {0.5f, 1.0f}) {
        ASSERT_NE(sound->play(false, true, volume), nullptr);
        ASSERT_TRUE(waitForEndAndDrain());
    }
    // The sound is released and the manager shut down before reading, so the driver has finished
    // writing the output file.
    sound.reset();
    VelAudioManager::shutdown();

    std::ifstream in(output, std::ios::binary);
    std::vector<float> samples;
    float value = 0.0f;
    while (in.read(reinterpret_cast<char*>(&value), sizeof value))
        samples.push_back(value);
    // Runs of sound between at least 100 silent frames; the peak of each.
    std::vector<float> peaks;
    // Starts at 100 so that the first non-silent frame opens a run.
    size_t silent = 100;
    // The output is read as interleaved stereo floats; each frame's level is the louder of its two
    // channels.
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        const float level = std::max(std::fabs(samples[i]), std::fabs(samples[i + 1]));
        if (level == 0.0f) {
            ++silent;
            continue;
        }
        // A gap of 100 or more silent frames starts a new peak entry; shorter stretches of exact
        // zero stay inside the current run.
        if (silent >= 100)
            peaks.push_back(0.0f);
        silent = 0;
        peaks.back() = std::max(peaks.back(), level);
    }
    ASSERT_EQ(peaks.size(), 2u);
    // Volume 0.5 halves the 0.8 amplitude to 0.4, and volume 1 keeps 0.8.
    EXPECT_NEAR(peaks[0], 0.4f, 0.01f);
    EXPECT_NEAR(peaks[1], 0.8f, 0.01f);
}
