/*
 * Tests VelAudioChannel against the recording backend. The cases cover the volume-to-fixed-point
 * mapping and which voice commands play, pause, stop and the setters send in each state. Others
 * cover rewind, how a start picks its priority, and how a channel behaves with no sound or after
 * the manager shuts down. Most tests use a fixture channel built directly over a 4800-frame sound
 * and never added to the manager. Commands are read back by filtering the backend's log on that
 * channel's endOfPlayId.
 */
#include "audio/VelAudioChannel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AudioTestSupport.h"
#include "audio/VelAudioManager.h"
#include "core/VelWeak.h"

using namespace audiotest;

namespace {

using Command = VelAudioVoice::Command;

std::vector<VoiceCommand> startSequence(uint64_t channel, uint32_t volume, int32_t loop, int32_t priority)
{
    // These are the four commands expected at every start, in this order: fixed-point volume, loop
    // flag as 0 or 1, priority, then Start.
    return {{channel, Command::SetVolume, static_cast<int32_t>(volume)},
            {channel, Command::SetLoop, loop},
            {channel, Command::SetPriority, priority},
            {channel, Command::Start, 0}};
}

std::vector<float> slice(const std::vector<float>& samples, size_t firstFrame, size_t frames)
{
    // Frame f starts at index 2f. For firstFrame = 700 and frames = 500, the slice covers indices
    // 1400 to 2399.
    return std::vector<float>(samples.begin() + static_cast<std::ptrdiff_t>(firstFrame * 2),
                              samples.begin() + static_cast<std::ptrdiff_t>((firstFrame + frames) * 2));
}

class AudioChannel : public AudioTest {
protected:
    // A channel of its own over a 0.1 s sound, not listed with the manager.
    void SetUp() override
    {
        AudioTest::SetUp();
        // 4800 frames at 48000 Hz is 0.1 s. written keeps the samples that renders are compared
        // against.
        sound = loadSound("tone.wav", VelSound::FlagShareable, 4800, &written);
        channel = VelRef<VelAudioChannel>::adopt(new VelAudioChannel(sound.get()));
        ASSERT_TRUE(channel->hasVoice());
        // Every command check in this fixture filters the backend's log by this id.
        id = channel->endOfPlayId();
    }
    void TearDown() override
    {
        // The channel is dropped before the sound, and both before AudioTest::TearDown expects the
        // sound registry to be empty.
        channel.reset();
        sound.reset();
        AudioTest::TearDown();
    }
    std::vector<VoiceCommand> commands() const { return backend->commandsOf(id); }

    WrittenSound written;
    VelRef<VelSound> sound;
    VelRef<VelAudioChannel> channel;
    uint64_t id = 0;
};

}  // namespace

TEST(AudioChannelVolume, ToFixedPoint)
{
    const float inf = std::numeric_limits<float>::infinity();
    // 1.0 maps to 0x10000, and anything above it, including infinity, is capped there.
    // Non-positive values, NaN and 1e-6 map to 0. For example, 0.99999 × 65536 ≈ 65535.3 is
    // expected as 0xFFFF, and 0.5 as 0x8000.
    const struct {
        float volume;
        uint32_t fixed;
    } cases[] = {
        {1.0f, 0x10000}, {1.7f, 0x10000},   {inf, 0x10000}, {0.5f, 0x8000}, {0.25f, 0x4000},
        {0.99999f, 0xFFFF}, {1e-6f, 0},     {0.0f, 0},      {-0.2f, 0},     {-inf, 0},
        {std::nanf(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VelAudioChannel::volumeToFixed(c.volume), c.fixed) << c.volume;
}

TEST_F(AudioChannel, PlayWritesTheStartSequenceOnceStopped)
{
    EXPECT_EQ(channel->state(), 0);
    // State 0 is stopped. Playing from it returns 0 and writes the full start sequence, after
    // which the state is 1.
    EXPECT_EQ(channel->play(), 0);
    EXPECT_EQ(commands(), startSequence(id, 0x10000, 0, 0));
    EXPECT_EQ(channel->state(), 1);

    backend->commands.clear();
    // Playing while already playing returns 1 and sends nothing.
    EXPECT_EQ(channel->play(), 1);
    EXPECT_TRUE(commands().empty());
}

TEST_F(AudioChannel, PauseAndStopOfAStoppedChannelDoNothing)
{
    // On a stopped channel, pause and stop return 1 and send nothing. After a play they return 0,
    // and pause leaves state 2.
    EXPECT_EQ(channel->pause(), 1);
    EXPECT_EQ(channel->stop(), 1);
    EXPECT_TRUE(commands().empty());

    channel->play();
    EXPECT_EQ(channel->pause(), 0);
    EXPECT_EQ(channel->state(), 2);
    EXPECT_EQ(channel->isPaused(), 1);
    EXPECT_EQ(channel->stop(), 0);
    EXPECT_EQ(channel->isStopped(), 1);
}

TEST_F(AudioChannel, SettersWriteWhilePlayingAndWaitForTheNextStartOtherwise)
{
    channel->setVolume(1.0f);
    EXPECT_TRUE(commands().empty()) << "the stored volume";

    EXPECT_EQ(channel->setLooping(true), 0);
    EXPECT_TRUE(commands().empty()) << "stopped: loop waits";
    // The setters return 0 when the value changes and 1 when it is already set.
    // setNotifiesDelegate(false) returning 1 shows that notification starts off.
    EXPECT_EQ(channel->setLooping(true), 1);
    EXPECT_EQ(channel->setNotifiesDelegate(false), 1);
    EXPECT_EQ(channel->setNotifiesDelegate(true), 0);
    EXPECT_TRUE(channel->notifiesDelegate());

    channel->setPriority(3);
    EXPECT_TRUE(commands().empty()) << "priority while stopped";

    channel->play();
    // Priority set while stopped is not kept. The start writes the manager's sfx priority, which
    // is 0 here.
    EXPECT_EQ(commands(), startSequence(id, 0x10000, 1, 0)) << "loop written at start, priority not stored";

    backend->commands.clear();
    EXPECT_EQ(channel->setLooping(false), 0);
    channel->setPriority(3);
    channel->setVolume(0.5f);
    EXPECT_EQ(commands(), (std::vector<VoiceCommand>{{id, Command::SetLoop, 0},
                                                      {id, Command::SetPriority, 3},
                                                      {id, Command::SetVolume, 0x8000}}));

    channel->pause();
    backend->commands.clear();
    channel->setVolume(0.3f);
    // Paused counts as not playing for the setters. The volume is stored and goes out with the
    // next start sequence.
    EXPECT_TRUE(commands().empty()) << "paused: volume waits";
    EXPECT_FLOAT_EQ(channel->volume(), 0.3f);
    channel->play();
    EXPECT_EQ(commands(), startSequence(id, VelAudioChannel::volumeToFixed(0.3f), 0, 0));
}

TEST_F(AudioChannel, UnknownStateChangesNothing)
{
    channel->play();
    backend->commands.clear();
    // States outside 0 to 2 still return 0, but they leave the state and the command log
    // unchanged.
    EXPECT_EQ(channel->setState(5), 0);
    EXPECT_EQ(channel->setState(-1), 0);
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(channel->state(), 1);
    EXPECT_EQ(channel->setState(2), 0);
    EXPECT_EQ(channel->state(), 2);
    EXPECT_EQ(channel->setState(1), 0);
    EXPECT_EQ(channel->setState(0), 0);
    EXPECT_EQ(channel->state(), 0);
}

TEST_F(AudioChannel, RewindStartsAgainFromTheFirstFrame)
{
    const std::vector<float> input = written.stereo();
    channel->play();
    backend->render(1000);
    channel->rewind();
    EXPECT_EQ(channel->state(), 1);
    // Rewinding while playing keeps the channel playing, and the next frames come from frame 0.
    EXPECT_EQ(backend->render(500), slice(input, 0, 500)) << "rewound while playing";

    channel->pause();
    channel->rewind();
    // Rewinding while paused leaves the channel stopped, so rendering is silent until the next
    // play.
    EXPECT_EQ(channel->state(), 0) << "rewound while paused";
    EXPECT_EQ(backend->render(100), std::vector<float>(200, 0.0f));
    channel->play();
    EXPECT_EQ(backend->render(500), slice(input, 0, 500));
}

TEST_F(AudioChannel, StartTakesThePriorityOfTheSoundsKind)
{
    // The first argument reaches the plain sound's channel and the second reaches the music
    // channel. Index 2 of a start sequence is its SetPriority.
    audioManager->setPriorities(1, 2);
    VelRef<VelSound> music = loadSound("music.wav", VelSound::FlagShareable | VelSound::FlagMusic);
    VelAudioChannel* musicChannel = music->playDefault();
    ASSERT_NE(musicChannel, nullptr);
    EXPECT_EQ(backend->commandsOf(musicChannel->endOfPlayId())[2], (VoiceCommand{musicChannel->endOfPlayId(), Command::SetPriority, 2}));

    channel->play();
    EXPECT_EQ(commands()[2], (VoiceCommand{id, Command::SetPriority, 1}));

    // A channel whose sound died takes the sfx priority.
    VelAudioChannel* effect = sound->playDefault();
    // kept adds its own reference, so the channel survives once the fixture drops the channel and
    // the sound.
    ASSERT_NE(effect, nullptr);
    VelRef<VelAudioChannel> kept(effect);
    channel.reset();
    sound.reset();
    EXPECT_EQ(kept->sound(), nullptr);
    EXPECT_EQ(kept->state(), 0) << "the sound's end stopped it";
    EXPECT_EQ(kept->retainCount(), 1) << "and unlisted it";
    audioManager->setPriorities(3, 4);
    backend->commands.clear();
    EXPECT_EQ(kept->play(), 0);
    EXPECT_EQ(backend->commandsOf(kept->endOfPlayId())[2], (VoiceCommand{kept->endOfPlayId(), Command::SetPriority, 3}));
    // The channel still renders sound after its VelSound is released.
    EXPECT_NE(backend->render(100), std::vector<float>(200, 0.0f)) << "its bytes outlive the sound";
}

TEST_F(AudioChannel, WithoutASoundOnlyStores)
{
    // A channel with no sound gets no voice, but it still draws a fresh id above the fixture
    // channel's.
    VelRef<VelAudioChannel> bare = VelRef<VelAudioChannel>::adopt(new VelAudioChannel(nullptr));
    EXPECT_FALSE(bare->hasVoice());
    EXPECT_GT(bare->endOfPlayId(), id);
    EXPECT_EQ(bare->play(), -1);
    EXPECT_EQ(bare->state(), 0);
    EXPECT_EQ(bare->isStopped(), 1);
    EXPECT_EQ(bare->pause(), 1);
    EXPECT_EQ(bare->stop(), 1);
    bare->setVolume(0.25f);
    EXPECT_EQ(bare->setLooping(true), 0);
    bare->setUserValue(77);
    EXPECT_FLOAT_EQ(bare->volume(), 0.25f);
    EXPECT_TRUE(bare->isLooping());
    EXPECT_EQ(bare->userValue(), 77u);
    EXPECT_TRUE(backend->commands.empty());
}

TEST_F(AudioChannel, OutlivesTheManagerDetached)
{
    channel->play();
    backend->render(100);
    // The manager shuts down while the fixture still holds the channel.
    VelAudioManager::shutdown();
    EXPECT_EQ(channel->state(), 0);
    EXPECT_EQ(channel->isStopped(), 1);
    EXPECT_EQ(channel->play(), -1);
    EXPECT_EQ(channel->startPlayback(), -1);
    EXPECT_EQ(channel->pause(), 1);
    channel.reset();  // destroyed cleanly, touching no device
    // A new manager starts after the old one shut down with a channel still alive.
    ASSERT_EQ(VelAudioManager::init(), 1);
}
