/*
 * Tests the manager's channel list and how it fans out state, volume and priority to channels. It
 * also covers end-of-play handling and the VelAudioHooks that forward to the manager. The fixture
 * loads one effect sound and one music sound and installs a delegate that records each
 * onChannelFinished call. Channels started by playDefault or play are listed with the manager, and
 * tests follow their lifetime through VelWeak and retainCount. Notices queued by the mixer are
 * taken by takeNotices or by VelAudioHooks::drain and handed to handleEndMessage.
 */
#include "audio/VelAudioManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "AudioTestSupport.h"
#include "app/VelAudioHooks.h"
#include "audio/VelAudioChannel.h"
#include "audio/VelAudioDelegate.h"
#include "core/VelWeak.h"

using namespace audiotest;

namespace {

using Command = VelAudioVoice::Command;

bool listed(const VelAudioChannel* channel)
{
    // Membership is a linear scan by pointer over the manager's current list.
    const auto& channels = audioManager->channels();
    return std::find(channels.begin(), channels.end(), channel) != channels.end();
}

struct RecordingDelegate : VelAudioDelegate {
    void onChannelFinished(VelAudioChannel* channel) override
    {
        // Listing and reference count are captured during the call, so tests can check that the
        // channel is already unlisted but still alive. shutDownInCall lets a test shut the manager
        // down from inside the callback.
        calls.push_back(channel->endOfPlayId());
        listedDuringCall = listed(channel);
        countDuringCall = channel->retainCount();
        if (shutDownInCall)
            VelAudioManager::shutdown();
    }
    std::vector<uint64_t> calls;
    bool listedDuringCall = false;
    int32_t countDuringCall = 0;
    bool shutDownInCall = false;
};

class AudioManager : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        effects = loadSound("effect.wav", VelSound::FlagShareable);
        music = loadSound("music.wav", VelSound::FlagShareable | VelSound::FlagMusic);
        audioManager->delegate = &delegate;
    }
    void TearDown() override
    {
        effects.reset();
        music.reset();
        AudioTest::TearDown();
    }
    std::vector<VelAudioChannel*> listOfChannels() const { return audioManager->channels(); }

    VelRef<VelSound> effects;
    VelRef<VelSound> music;
    RecordingDelegate delegate;
};

}  // namespace

TEST_F(AudioManager, InitKeepsTheFirstManager)
{
    VelAudioManager* first = VelAudioManager::instance();
    // A second init returns 0 and keeps the existing manager, along with the delegate already set
    // on it.
    EXPECT_EQ(VelAudioManager::init(), 0);
    EXPECT_EQ(VelAudioManager::instance(), first);
    EXPECT_EQ(first->delegate, &delegate);
    EXPECT_EQ(VelAudioManager::isReady(), 1);
}

TEST_F(AudioManager, AnOutputThatCannotOpenLeavesNoManagerAndNoHooks)
{
    // The sounds are dropped first so that the registry is empty at teardown.
    effects.reset();
    music.reset();
    VelAudioManager::shutdown();
    EXPECT_EQ(VelAudioManager::isReady(), 0);
    // It is static so the capture-less lambda can reach it.
    static int drains = 0;
    VelAudioHooks::setDrainHook([] { ++drains; });
    TestAudioBackend::failOpen = true;
    EXPECT_EQ(VelAudioManager::init(), -1);
    EXPECT_EQ(VelAudioManager::instance(), nullptr);
    // The failed open deletes its backend, whose destructor clears last.
    EXPECT_EQ(TestAudioBackend::last, nullptr) << "the backend is gone too";
    VelAudioHooks::drain();
    // The hook set before the failed init still runs, so the failed init installed none of its
    // own.
    EXPECT_EQ(drains, 1) << "the hook was left alone";
    VelAudioHooks::setDrainHook(nullptr);
}

TEST_F(AudioManager, AddsAndRemovesSingleChannels)
{
    // A null channel is rejected with -1. Removing a channel that is not listed, or a null one,
    // returns 0.
    EXPECT_EQ(audioManager->addChannel(nullptr), -1);
    VelRef<VelAudioChannel> loose = VelRef<VelAudioChannel>::adopt(new VelAudioChannel(effects.get()));
    EXPECT_EQ(audioManager->removeChannel(loose.get()), 0);
    EXPECT_EQ(audioManager->removeChannel(nullptr), 0);
    EXPECT_EQ(audioManager->addChannel(loose.get()), 0);
    // The count is 2: the test's reference plus the one the manager takes when listing.
    EXPECT_EQ(loose->retainCount(), 2);
    loose->play();
    // Removal returns 1, stops the channel and drops the manager's reference.
    EXPECT_EQ(audioManager->removeChannel(loose.get()), 1);
    EXPECT_EQ(loose->retainCount(), 1);
    EXPECT_EQ(loose->state(), 0);
    EXPECT_TRUE(listOfChannels().empty());
}

TEST_F(AudioManager, RemovesTheChannelsOfASoundInListOrder)
{
    VelRef<VelSound> other = loadSound("other.wav", VelSound::FlagShareable);
    // A max of 1 removes only the first listed channel of the sound, and 0 removes all of them. c3
    // belongs to another sound and stays listed either way.
    for (uint32_t max : {1u, 0u}) {
        SCOPED_TRACE(max);
        VelAudioChannel* c1 = effects->playDefault();
        // Weak references are used because removal can destroy a channel.
        VelWeak<VelAudioChannel> w1(c1), w2(effects->playDefault());
        VelAudioChannel* c3 = other->playDefault();
        VelAudioChannel* c2 = w2.get();
        const uint32_t removed = audioManager->removeChannelsOfSound(effects.get(), max);
        EXPECT_EQ(w1.get(), nullptr) << "the first is stopped and destroyed";
        if (max == 1) {
            EXPECT_EQ(removed, 1u);
            EXPECT_EQ(listOfChannels(), (std::vector<VelAudioChannel*>{c2, c3}));
        } else {
            EXPECT_EQ(removed, 2u);
            EXPECT_EQ(w2.get(), nullptr);
            EXPECT_EQ(listOfChannels(), (std::vector<VelAudioChannel*>{c3}));
        }
        audioManager->removeAllChannels();
        (void)c1;
    }
    // A null sound removes nothing and returns 0.
    EXPECT_EQ(audioManager->removeChannelsOfSound(nullptr, 0), 0u);
}

TEST_F(AudioManager, SetsTheStateOfAllChannels)
{
    // Stop: all stopped and destroyed.
    std::vector<VelWeak<VelAudioChannel>> weak;
    for (int i = 0; i < 3; ++i)
        weak.emplace_back(effects->playDefault());
    // The extra reference keeps one channel alive past the stop, so its state can be read.
    VelRef<VelAudioChannel> held(weak[1].get());
    // State 0 unlists every chosen channel and stops it. Channels with no other owner are
    // destroyed.
    audioManager->setStateOfAll(0, true, true);
    EXPECT_TRUE(listOfChannels().empty());
    EXPECT_EQ(weak[0].get(), nullptr);
    EXPECT_EQ(weak[2].get(), nullptr);
    EXPECT_EQ(held->state(), 0);
    held.reset();

    // Play: paused ones resume, none removed.
    for (int i = 0; i < 3; ++i)
        effects->playDefault()->pause();
    // -1 is ignored. Then state 1 resumes all three paused channels without removing any.
    audioManager->setStateOfAll(-1, true, true);
    audioManager->setStateOfAll(1, true, true);
    EXPECT_EQ(listOfChannels().size(), 3u);
    EXPECT_EQ(effects->countChannelsInState(1), 3u);
    audioManager->removeAllChannels();

    // Pause through the kind filter: music only.
    VelAudioChannel* tune = music->playDefault();
    VelAudioChannel* effect = effects->playDefault();
    // The first flag chooses non-music channels and the second chooses music, so only the tune
    // pauses.
    audioManager->setStateOfAll(2, false, true);
    EXPECT_EQ(tune->state(), 2);
    EXPECT_EQ(effect->state(), 1);
}

TEST_F(AudioManager, SetsTheVolumeOfTheChosenKind)
{
    VelAudioChannel* tune = music->playDefault();
    VelAudioChannel* effect = effects->playDefault();
    VelAudioChannel* bare = new VelAudioChannel(nullptr);
    audioManager->addChannel(bare);
    // After the release, the manager's listing holds the only reference to the bare channel.
    velRelease(bare);
    backend->commands.clear();
    // Only the music channel's voice gets SetVolume 0x8000. The effect keeps 1.0, and the
    // soundless channel stores 0.5.
    audioManager->setVolumeOfAll(false, true, 0.5f);
    EXPECT_EQ(backend->commands, (std::vector<VoiceCommand>{{tune->endOfPlayId(), Command::SetVolume, 0x8000}}));
    EXPECT_FLOAT_EQ(bare->volume(), 0.5f) << "a channel without a sound is always chosen";
    EXPECT_FLOAT_EQ(effect->volume(), 1.0f);
}

TEST_F(AudioManager, SetsTheStateOfOneChannel)
{
    VelWeak<VelAudioChannel> listedOne(effects->playDefault());
    // Stopping a listed channel unlists it, which destroys it here.
    audioManager->setChannelState(listedOne.get(), 0);
    EXPECT_EQ(listedOne.get(), nullptr) << "listed: stopped and destroyed";

    VelRef<VelAudioChannel> loose = VelRef<VelAudioChannel>::adopt(new VelAudioChannel(effects.get()));
    loose->play();
    audioManager->setChannelState(loose.get(), 0);
    EXPECT_EQ(loose->state(), 0);
    EXPECT_EQ(loose->retainCount(), 1) << "unlisted: stopped only";

    loose->play();
    backend->commands.clear();
    // -1, 5 and a null channel are all ignored, so no command is sent and the channel keeps
    // playing.
    audioManager->setChannelState(loose.get(), -1);
    audioManager->setChannelState(loose.get(), 5);
    audioManager->setChannelState(nullptr, 0);
    EXPECT_TRUE(backend->commands.empty());
    EXPECT_EQ(loose->state(), 1);
}

TEST_F(AudioManager, PrioritiesReachPlayingChannelsAtOnceAndPausedOnesAtTheirStart)
{
    VelAudioChannel* tune = music->playDefault();
    VelAudioChannel* effect = effects->playDefault();
    VelAudioChannel* paused = effects->playDefault();
    paused->pause();
    backend->commands.clear();
    // Playing channels get the new priority at once. The paused one gets it as the third command
    // of its next start.
    audioManager->setPriorities(2, 2);
    EXPECT_EQ(backend->commands, (std::vector<VoiceCommand>{{tune->endOfPlayId(), Command::SetPriority, 2},
                                                            {effect->endOfPlayId(), Command::SetPriority, 2}}));
    paused->play();
    EXPECT_EQ(backend->commandsOf(paused->endOfPlayId())[2], (VoiceCommand{paused->endOfPlayId(), Command::SetPriority, 2}));

    backend->commands.clear();
    // applyPriorities sends sfx 5 and music 6 to playing channels, but the stored priorities stay
    // at 2.
    audioManager->applyPriorities(5, 6);
    EXPECT_EQ(backend->commandsOf(tune->endOfPlayId()), (std::vector<VoiceCommand>{{tune->endOfPlayId(), Command::SetPriority, 6}}));
    EXPECT_EQ(backend->commandsOf(effect->endOfPlayId()), (std::vector<VoiceCommand>{{effect->endOfPlayId(), Command::SetPriority, 5}}));
    EXPECT_EQ(audioManager->sfxPriority(), 2) << "apply does not store";
}

TEST_F(AudioManager, HandlesTheEndOfPlay)
{
    // Notify on: unlisted, told while alive, destroyed after the call.
    VelWeak<VelAudioChannel> ended(effects->play(false, true, 1.0f));
    // With notify on, the end reaches the delegate. 6000 frames run past the 4800-frame sound.
    const uint64_t endedId = ended.get()->endOfPlayId();
    backend->render(6000);
    EXPECT_EQ(backend->takeNotices(), std::vector<uint64_t>{endedId});
    // It returns 1 when it ends a channel. The delegate is called once, while the channel is
    // unlisted and holds a single reference, and the channel is destroyed after the call returns.
    EXPECT_EQ(audioManager->handleEndMessage(endedId), 1);
    EXPECT_EQ(delegate.calls, std::vector<uint64_t>{endedId});
    EXPECT_FALSE(delegate.listedDuringCall);
    EXPECT_EQ(delegate.countDuringCall, 1);
    EXPECT_EQ(ended.get(), nullptr);
    EXPECT_EQ(audioManager->handleEndMessage(endedId), 0) << "handled once";

    // Notify off: handled, nobody told.
    delegate.calls.clear();
    // With notify off, the end is still handled and the channel unlisted, but the delegate is not
    // called.
    const uint64_t quietId = effects->playDefault()->endOfPlayId();
    backend->render(6000);
    EXPECT_EQ(audioManager->handleEndMessage(quietId), 1);
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_TRUE(listOfChannels().empty());

    // Ids that name no channel.
    EXPECT_EQ(audioManager->handleEndMessage(0), -1);
    // Id 0 returns -1. An id that names no channel returns 0.
    EXPECT_EQ(audioManager->handleEndMessage(quietId + 1000), 0);

    // The sound stopped between the end and the drain.
    const uint64_t stoppedId = effects->play(false, true, 1.0f)->endOfPlayId();
    // effects->stop returns 1, the number of channels it stopped. The queued end then finds the
    // channel already stopped and returns 0.
    backend->render(6000);
    EXPECT_EQ(effects->stop(), 1u);
    EXPECT_EQ(audioManager->handleEndMessage(stoppedId), 0);

    // A music sound played again before the drain.
    VelAudioChannel* tune = music->play(false, true, 1.0f);
    // Playing the music sound again returns the same channel, restarted. Its earlier end is then
    // ignored because the channel is playing again.
    backend->render(6000);
    EXPECT_EQ(music->play(false, true, 1.0f), tune);
    EXPECT_EQ(audioManager->handleEndMessage(tune->endOfPlayId()), 0);
    EXPECT_EQ(tune->state(), 1);
    EXPECT_TRUE(listed(tune));

    // A channel that is still playing has not ended.
    EXPECT_EQ(audioManager->handleEndMessage(tune->endOfPlayId()), 0);
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(AudioManager, TheDrainStopsWhenTheDelegateShutsTheManagerDown)
{
    effects->play(false, true, 1.0f);
    effects->play(false, true, 1.0f);
    backend->render(6000);
    delegate.shutDownInCall = true;
    VelAudioHooks::drain();
    // Two ends are queued, but the shutdown inside the first callback stops the drain, so only one
    // call is recorded.
    EXPECT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(VelAudioManager::instance(), nullptr);
    // Once the manager has shut down, a drain reaches no delegate.
    VelAudioHooks::drain();  // the hook is gone
    EXPECT_EQ(delegate.calls.size(), 1u);
    // A new manager is started for the fixture's teardown.
    ASSERT_EQ(VelAudioManager::init(), 1);
}

TEST_F(AudioManager, TheDrainHandlesEveryNotice)
{
    VelWeak<VelAudioChannel> first(effects->play(false, true, 1.0f));
    VelWeak<VelAudioChannel> second(music->play(false, true, 1.0f));
    backend->render(6000);
    VelAudioHooks::drain();
    EXPECT_EQ(delegate.calls.size(), 2u);
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_TRUE(listOfChannels().empty());
}

TEST_F(AudioManager, OnlyAnEndByItselfQueuesANotice)
{
    effects->playDefault();
    // 48000 frames is ten times the sound's length, yet only one notice is queued.
    backend->render(48000);
    EXPECT_EQ(backend->noticesQueued, 1u) << "long past the end: one notice";
    backend->takeNotices();
    audioManager->removeAllChannels();

    backend->noticesQueued = 0;
    effects->play(true, false, 1.0f);
    // Three lengths of a looping sound queue no notice.
    backend->render(3 * 4800);
    EXPECT_EQ(backend->noticesQueued, 0u) << "looping";
    audioManager->removeAllChannels();

    VelAudioChannel* paused = effects->playDefault();
    backend->render(100);
    paused->pause();
    VelAudioChannel* stopped = effects->playDefault();
    backend->render(100);
    stopped->stop();
    // Channels left paused or stopped never reach their end on their own, so nothing is queued.
    backend->render(10000);
    EXPECT_EQ(backend->noticesQueued, 0u) << "pause and stop";
}

TEST_F(AudioManager, HooksFollowTheManager)
{
    VelAudioChannel* tune = music->playDefault();
    backend->commands.clear();
    // The hook sets both sfx and music priority to 2, and the playing tune receives it at once.
    VelAudioHooks::setPriorities(2);
    EXPECT_EQ(audioManager->sfxPriority(), 2);
    EXPECT_EQ(audioManager->musicPriority(), 2);
    EXPECT_EQ(backend->commands, (std::vector<VoiceCommand>{{tune->endOfPlayId(), Command::SetPriority, 2}}));
    music.reset();
    effects.reset();
    VelAudioManager::shutdown();
    VelAudioHooks::setPriorities(1);  // reaches nothing
    VelAudioHooks::drain();
    ASSERT_EQ(VelAudioManager::init(), 1);
    // The new manager starts at priority 0, so the earlier value of 2 is not carried over.
    EXPECT_EQ(audioManager->sfxPriority(), 0) << "priorities start at 0";
}
