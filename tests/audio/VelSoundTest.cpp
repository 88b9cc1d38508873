/*
 * Exercises VelSound against the test backend from AudioTest: loading a file into memory or
 * keeping only its path when streamed, the shared registry keyed by path hash and share mode,
 * measuring the decoded length with failure reasons passed to the load-failure handler, and
 * playing through channels the audio manager owns. Tests obtain sounds from make, loadSound,
 * acquire or loadShared and give them back through VelRef or velRelease. The registry size checks
 * depend on every one of those references being released. Rendering through backend turns the
 * playing channels into stereo floats that are compared with the written data.
 */
#include "audio/VelSound.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "AudioTestSupport.h"
#include "audio/VelAudioChannel.h"
#include "audio/VelAudioManager.h"
#include "audio/VelAudioSource.h"
#include "core/VelWeak.h"
#include "io/VelHash.h"
#include "io/VelLoadFailures.h"
#include "support/SoundFileSupport.h"

using namespace audiotest;

namespace {

class Sound : public AudioTest {
protected:
    // A new unshared sound with these flags.
    VelRef<VelSound> make(uint8_t flags)
    {
        VelSound* sound = nullptr;
        // Share mode ShareNone with hash 0 creates a new sound each time; acquire hands back one
        // reference, which adopt takes over.
        EXPECT_EQ(VelSound::acquire(0, &sound, VelSound::ShareNone, flags), 0);
        return VelRef<VelSound>::adopt(sound);
    }
    std::string bytesOf(const VelSound* sound) const
    {
        // Copies the held buffer into a string so a test can compare raw bytes; a sound without a
        // buffer gives an empty string.
        return sound->buffer() ? std::string(sound->buffer()->begin(), sound->buffer()->end()) : std::string();
    }
};

}  // namespace

TEST_F(Sound, LoadSharedGivesTheSameSoundForOnePath)
{
    const std::string path = writeSound(dir.file("a.wav"), FileKind::WavFloat, 1, 48000, 100).path;
    VelSound* first = nullptr;
    VelSound* second = nullptr;
    // The first call creates and registers the sound and returns 0; the second finds it by the
    // path's djb2 hash, returns 1 and adds a reference, giving the count of 2 checked below.
    EXPECT_EQ(VelSound::loadShared(path.c_str(), &first, VelSound::ShareShareable, VelSound::FlagShareable), 0);
    EXPECT_EQ(VelSound::loadSharedDefault(path.c_str(), &second), 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->retainCount(), 2);
    EXPECT_STREQ(first->name(), "a.wav");
    EXPECT_EQ(first->hash(), djb2Hash(path.c_str()));
    EXPECT_EQ(first->path(), nullptr) << "a sound in memory keeps no path";
    EXPECT_TRUE(first->hasData());
    // Both calls return -2: a non-null out pointer, and then a null path, are refused before any
    // lookup.
    EXPECT_EQ(VelSound::loadShared(path.c_str(), &second, 1), -2) << "*out must be null";
    EXPECT_EQ(VelSound::loadShared(nullptr, &second, 1), -2);
    velRelease(first);
    velRelease(second);
}

TEST_F(Sound, LoadKeepsTheBytesOfThePathItHolds)
{
    const std::string path = dir.file("a.wav");
    writeBytes(path, "first");
    VelRef<VelSound> sound = make(VelSound::FlagShareable);
    EXPECT_EQ(sound->load(path.c_str()), 0);
    writeBytes(path, "second version");
    // Loading the same path again returns 1 and keeps the first bytes, so the changed file is not
    // read again.
    EXPECT_EQ(sound->load(path.c_str()), 1);
    EXPECT_EQ(bytesOf(sound.get()), "first");
    EXPECT_EQ(sound->size(), 5u);
}

TEST_F(Sound, LoadOfAnotherPathDropsThePlayingChannels)
{
    VelRef<VelSound> sound = loadSound("a.wav", VelSound::FlagShareable);
    VelWeak<VelAudioChannel> channel(sound->playDefault());
    ASSERT_NE(channel.get(), nullptr);
    const std::string other = dir.file("b.raw");
    writeBytes(other, "other bytes");
    // A different path returns 0, replaces the bytes and the name, and drops the channels playing
    // the old data, which the weak reference then sees as gone.
    EXPECT_EQ(sound->load(other.c_str()), 0);
    EXPECT_EQ(channel.get(), nullptr);
    EXPECT_EQ(sound->channelCount(), 0u);
    EXPECT_EQ(bytesOf(sound.get()), "other bytes");
    EXPECT_STREQ(sound->name(), "b.raw");
}

TEST_F(Sound, AStreamedSoundKeepsOnlyItsPath)
{
    const std::string path = dir.file("later.wav");
    VelRef<VelSound> sound = make(VelSound::FlagShareable | VelSound::FlagMusic | VelSound::FlagStream);
    EXPECT_EQ(sound->load(path.c_str()), 1) << "the file does not exist yet";
    EXPECT_STREQ(sound->path(), path.c_str());
    EXPECT_STREQ(sound->name(), "later.wav");
    EXPECT_EQ(sound->size(), 0u);
    // A streamed sound counts as having data once it holds a path, even with size 0.
    EXPECT_TRUE(sound->hasData());
    EXPECT_EQ(sound->load(path.c_str()), 1);

    // Playing reads the file as it is now.
    const WrittenSound written = writeSound(path, FileKind::WavFloat, 2, 48000, 1000);
    ASSERT_NE(sound->playDefault(), nullptr);
    const std::vector<float> out = backend->render(1000);
    // The backend renders interleaved stereo, so 1000 frames from the two-channel file match
    // written.stereo() exactly.
    EXPECT_EQ(out, written.stereo());

    VelRef<VelSound> streamed = make(VelSound::FlagStream);
    // An empty path gives -2 and a null path -1; neither leaves a path, a hash or data behind.
    EXPECT_EQ(streamed->load(""), -2);
    EXPECT_EQ(streamed->load(nullptr), -1);
    EXPECT_EQ(streamed->path(), nullptr);
    EXPECT_EQ(streamed->hash(), 0u);
    EXPECT_FALSE(streamed->hasData());
}

TEST_F(Sound, UnreadableFilesFailWithoutHanging)
{
    const std::string fifo = dir.file("fifo");
    // A FIFO blocks a plain read until a writer opens it; together with a missing file, a
    // directory and an empty file, it must fail with -1 without waiting.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string empty = dir.file("empty.wav");
    writeBytes(empty, "");
    // The registry size is taken first, so each failed shared load can be shown to add no entry.
    const size_t registered = soundRegistry().size();
    for (const std::string& path : {dir.file("missing.wav"), dir.path(), fifo, empty}) {
        SCOPED_TRACE(path);
        VelRef<VelSound> sound = make(VelSound::FlagShareable);
        EXPECT_EQ(sound->load(path.c_str()), -1);
        EXPECT_EQ(sound->name(), nullptr);
        EXPECT_EQ(sound->hash(), 0u);
        EXPECT_FALSE(sound->hasData());
        sound.reset();

        VelSound* out = nullptr;
        // loadSharedDefault reports -3 for each of these paths and leaves out null.
        EXPECT_EQ(VelSound::loadSharedDefault(path.c_str(), &out), -3);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(soundRegistry().size(), registered);
    }
}

TEST_F(Sound, DataThatCannotPlayGivesNoChannel)
{
    const std::string junk = dir.file("junk.wav");
    // Starts with RIFF yet holds no valid sound, so load accepts the bytes with 0 but no voice can
    // be opened on them.
    writeBytes(junk, "RIFF this is not a sound at all");
    VelRef<VelSound> notASound = make(VelSound::FlagShareable);
    ASSERT_EQ(notASound->load(junk.c_str()), 0);
    EXPECT_EQ(notASound->playDefault(), nullptr);
    // A channel built directly on such a sound has no voice; play returns -1 and the state stays
    // 0.
    VelRef<VelAudioChannel> direct = VelRef<VelAudioChannel>::adopt(new VelAudioChannel(notASound.get()));
    EXPECT_FALSE(direct->hasVoice());
    EXPECT_EQ(direct->play(), -1);
    EXPECT_EQ(direct->state(), 0);

    VelRef<VelSound> missing = make(VelSound::FlagShareable | VelSound::FlagStream);
    // A streamed load of a missing file still returns 1, since only the path is kept; the refusal
    // comes at play time.
    ASSERT_EQ(missing->load(dir.file("missing.ogg").c_str()), 1);
    EXPECT_EQ(missing->playDefault(), nullptr);
    const std::string fifo = dir.file("fifo.ogg");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    VelRef<VelSound> pipe = make(VelSound::FlagShareable | VelSound::FlagStream);
    ASSERT_EQ(pipe->load(fifo.c_str()), 1);
    EXPECT_EQ(pipe->playDefault(), nullptr) << "a FIFO is refused, not waited on";
    EXPECT_TRUE(audioManager->channels().empty());

    VelRef<VelSound> empty = make(VelSound::FlagShareable);
    EXPECT_EQ(empty->playDefault(), nullptr) << "no data";
}

// Every frame the decoder gives from the start, read one block after another.
size_t decodedFrames(const VelSound& sound)
{
    std::unique_ptr<VelAudioSource> source = sound.openSource();
    if (!source)
        return 0;
    std::vector<float> block(2048 * 2);
    size_t frames = 0;
    for (size_t got; (got = source->readStereo(block.data(), 2048)) > 0;)
        frames += got;
    return frames;
}

// Collects the reasons passed to the load-failure handler; the handler lambda captures nothing, so
// the list lives at namespace scope.
std::vector<VelLoadFailure> toldFailures;

// Each measure test runs once with the bytes in memory and once streamed from the file.
constexpr uint8_t kMemoryAndStreamed[] = {VelSound::FlagShareable, VelSound::FlagShareable | VelSound::FlagStream};

// A cut file declares more frames than it holds (FLAC), or no count at all
// (Ogg): the seconds measured are what the decoder gives, in memory and
// streamed alike, and a whole file measures its written length.
TEST_F(Sound, MeasureGivesTheSecondsTheDecoderDelivers)
{
    struct Case {
        const char* name;
        FileKind kind;
        int rate;
        size_t frames;
        bool cut;  // to 60 % of the bytes
    };
    // Each kind is written whole and cut; whole wav at 8000 Hz with 20000 frames measures 20000 /
    // 8000 = 2.5 s.
    const Case cases[] = {
        {"wav", FileKind::Wav16, 8000, 20000, false},     {"flac", FileKind::Flac16, 44100, 100000, false},
        {"ogg", FileKind::OggVorbis, 44100, 441000, false}, {"cut wav", FileKind::Wav16, 8000, 20000, true},
        {"cut flac", FileKind::Flac16, 44100, 100000, true}, {"cut ogg", FileKind::OggVorbis, 44100, 441000, true},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file(std::string(c.name) + ".snd");
        writeSound(path, c.kind, 2, c.rate, c.frames);
        if (c.cut)
            std::filesystem::resize_file(path, std::filesystem::file_size(path) * 6 / 10);
        for (uint8_t flags : kMemoryAndStreamed) {
            SCOPED_TRACE(std::string(c.name) + (flags & VelSound::FlagStream ? " streamed" : " in memory"));
            VelRef<VelSound> sound = make(flags);
            ASSERT_GE(sound->load(path.c_str()), 0);
            const size_t decoded = decodedFrames(*sound);
            // A cut file must still give some frames but fewer than were written; the exact count
            // is whatever the decoder reaches.
            if (c.cut) {
                EXPECT_GT(decoded, 0u);
                EXPECT_LT(decoded, c.frames);
            } else {
                EXPECT_EQ(decoded, c.frames);
            }
            double seconds = -1.0;
            EXPECT_EQ(sound->measure(&seconds), 0);
            // measure must agree with the frames actually decoded, not with a count the header
            // declares.
            EXPECT_DOUBLE_EQ(seconds, double(decoded) / c.rate);
            // seconds() must report the same value measure gave.
            EXPECT_EQ(sound->seconds(), seconds);
        }
    }
}

// What cannot play is refused with the reason: bytes no decoder takes, and
// an Ogg file cut after its headers, which opens but holds no frame.
TEST_F(Sound, MeasureRefusesWhatHoldsNoSound)
{
    const std::string junk = dir.file("junk.wav");
    writeBytes(junk, "RIFF this is not a sound at all");
    const std::string headers = dir.file("headers.ogg");
    ASSERT_TRUE(veltest::writeOggHeadersOnly(headers));
    toldFailures.clear();
    // The handler records only the failure reason; the path and the integer argument are ignored.
    setLoadFailureHandler([](const char*, VelLoadFailure failure, int) { toldFailures.push_back(failure); });
    for (uint8_t flags : kMemoryAndStreamed) {
        for (const auto& [path, failure] :
             {std::make_pair(junk, VelLoadFailure::Unusable), std::make_pair(headers, VelLoadFailure::NoContent)}) {
            SCOPED_TRACE(path + (flags & VelSound::FlagStream ? " streamed" : " in memory"));
            VelRef<VelSound> sound = make(flags);
            ASSERT_GE(sound->load(path.c_str()), 0);
            // Cleared after load, so only the reasons reported by measure are compared.
            toldFailures.clear();
            double seconds = -1.0;
            EXPECT_EQ(sound->measure(&seconds), -1);
            // On failure measure leaves the output value untouched.
            EXPECT_EQ(seconds, -1.0);
            EXPECT_EQ(toldFailures, std::vector<VelLoadFailure>{failure});
        }
    }
    setLoadFailureHandler(nullptr);
}

TEST_F(Sound, PlaysAndCountsItsChannels)
{
    VelRef<VelSound> music = loadSound("music.wav", VelSound::FlagShareable | VelSound::FlagMusic);
    VelAudioChannel* tune = music->play(true, false, 0.5f);
    ASSERT_NE(tune, nullptr);
    EXPECT_TRUE(tune->isLooping());
    EXPECT_FLOAT_EQ(tune->volume(), 0.5f);
    EXPECT_EQ(tune->retainCount(), 1) << "the manager holds the only reference";
    tune->pause();
    // With the music flag, playing again returns the paused channel instead of opening another,
    // and its state becomes 1, the state a freshly played effect channel shows below.
    EXPECT_EQ(music->playDefault(), tune) << "music keeps to one channel";
    EXPECT_EQ(tune->state(), 1);
    EXPECT_EQ(music->channelCount(), 1u);

    VelRef<VelSound> effect = loadSound("effect.wav", VelSound::FlagShareable);
    VelAudioChannel* first = effect->playDefault();
    // Effects are not limited to one channel: each play opens a new one.
    VelAudioChannel* second = effect->playAtVolume(0.25f);
    ASSERT_NE(second, first);
    second->pause();
    // State 1 counts the playing first channel and state 2 the paused second one; none is in state
    // 0.
    EXPECT_EQ(effect->countChannelsInState(1), 1u);
    EXPECT_EQ(effect->countChannelsInState(2), 1u);
    EXPECT_EQ(effect->countChannelsInState(0), 0u);
    // Channels are listed in the order they were played, so firstChannel is the earliest.
    EXPECT_EQ(effect->channels(), (std::vector<VelAudioChannel*>{first, second}));
    EXPECT_EQ(effect->firstChannel(), first);

    // setVolume reaches only this sound's channels; the music channel keeps 0.5.
    effect->setVolume(0.75f);
    EXPECT_FLOAT_EQ(second->volume(), 0.75f);
    EXPECT_FLOAT_EQ(tune->volume(), 0.5f);
    effect->pauseAll();
    EXPECT_EQ(effect->countChannelsInState(2), 2u);
    // stop returns how many channels it stopped, here both.
    EXPECT_EQ(effect->stop(), 2u);
    EXPECT_EQ(effect->channelCount(), 0u);
    EXPECT_EQ(music->channelCount(), 1u);
}

TEST_F(Sound, WithoutAManagerNothingPlays)
{
    VelRef<VelSound> sound = loadSound("a.wav", VelSound::FlagShareable | VelSound::FlagMusic);
    // With no manager, play returns null and every channel query reports zero or null.
    VelAudioManager::shutdown();
    EXPECT_EQ(sound->playDefault(), nullptr);
    EXPECT_EQ(sound->stop(), 0u);
    EXPECT_EQ(sound->channelCount(), 0u);
    EXPECT_EQ(sound->countChannelsInState(0), 0u);
    EXPECT_EQ(sound->firstChannel(), nullptr);
    EXPECT_EQ(sound->outputPriority(), 0);
    sound.reset();
    // The manager is opened again before the test ends; init returns 1 on success.
    ASSERT_EQ(VelAudioManager::init(), 1);
}

TEST_F(Sound, DestroyingASoundDropsItsPlayingChannels)
{
    VelRef<VelSound> sound = loadSound("a.wav", VelSound::FlagShareable);
    VelWeak<VelAudioChannel> first(sound->play(true, false, 1.0f));
    VelWeak<VelAudioChannel> second(sound->playDefault());
    // Rendering first puts both channels into play before the sound is released.
    backend->render(100);
    sound.reset();
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_TRUE(audioManager->channels().empty());
    // With no channels left the backend mixes pure silence: 100 stereo frames are 200 zero floats.
    EXPECT_EQ(backend->render(100), std::vector<float>(200, 0.0f));
}

// Each row registers a sound under hash 1234 with mode 0 and tries each mode on it: the shareable
// bit 1 is found by modes 1 and 3, a sound without it by modes 2 and 3, and mode 0 finds neither.
TEST(SoundShareModes, MatchTheShareableBit)
{
    // Rows: the sound's flags; columns: share modes 1, 2, 3, 0 (true: shared).
    const struct {
        uint8_t flags;
        bool shared[4];
    } rows[] = {
        {1, {true, false, true, false}},
        {0, {false, true, true, false}},
    };
    const uint32_t modes[4] = {1, 2, 3, 0};
    for (const auto& row : rows) {
        VelSound* sound = nullptr;
        ASSERT_EQ(VelSound::acquire(1234, &sound, 0, row.flags), 0);
        for (int m = 0; m < 4; ++m) {
            SCOPED_TRACE(testing::Message() << "flags " << int(row.flags) << " mode " << modes[m]);
            VelSound* found = nullptr;
            // When the sound is not found, acquire makes a new one and returns 0; that extra sound
            // is released right after.
            const int8_t result = VelSound::acquire(1234, &found, modes[m], 1);
            EXPECT_EQ(result, row.shared[m] ? 1 : 0);
            EXPECT_EQ(found == sound, row.shared[m]);
            EXPECT_EQ(VelSound::findShared(1234, modes[m]) == sound, row.shared[m]);
            velRelease(found);
        }
        velRelease(sound);
    }
    VelSound* sound = nullptr;
    ASSERT_EQ(VelSound::acquire(0, &sound, 0, 1), 0);
    // Hash 0 never matches, not even in mode 3, which otherwise takes both kinds.
    EXPECT_EQ(VelSound::findShared(0, 3), nullptr);
    VelSound* again = nullptr;
    EXPECT_EQ(VelSound::acquireShared(0, &again), 0) << "hash 0 is never shared";
    EXPECT_NE(again, sound);
    velRelease(again);
    velRelease(sound);
}

TEST(SoundShareModes, AcquireSharedTakesShareableSoundsOnly)
{
    VelSound* unshareable = nullptr;
    // Flags 2 lack the shareable bit, so acquireShared below passes this sound over and creates
    // its own.
    ASSERT_EQ(VelSound::acquireSharedWithFlags(99, &unshareable, 2), 0);
    EXPECT_EQ(unshareable->flags(), 2);
    VelSound* shareable = nullptr;
    EXPECT_EQ(VelSound::acquireShared(99, &shareable), 0);
    EXPECT_NE(shareable, unshareable);
    EXPECT_TRUE(shareable->isShareable());
    VelSound* again = nullptr;
    EXPECT_EQ(VelSound::acquireShared(99, &again), 1);
    EXPECT_EQ(again, shareable);
    // again is non-null by now, so the call is refused with -2, as is a null out pointer on the
    // next line.
    EXPECT_EQ(VelSound::acquireShared(99, &again), -2);
    EXPECT_EQ(VelSound::acquire(99, nullptr, 1, 1), -2);
    velRelease(again);
    velRelease(shareable);
    velRelease(unshareable);
}

// Bits 4 and 8 are the two stream bits: isFileStreamOnly is 1 only for 4 alone and
// hasBothStreamBits only for 12. Per the table, (true, false) spares bit 4, (false, true) spares
// bit 8, (true, true) spares only 12, and (false, false) spares every sound; a null name marks an
// unload.
TEST(SoundStreamBits, ReadBothStreamBitsAndNeverChangeThem)
{
    const struct {
        uint8_t flags;
        int8_t fileStreamOnly;
        int8_t bothBits;
        bool unloadedBy[3];  // (true, false), (false, true), (true, true)
    } rows[] = {
        {0, 0, 0, {true, true, true}},
        {4, 1, 0, {false, true, true}},
        {8, 0, 0, {true, false, true}},
        {12, 0, 1, {false, false, false}},
    };
    const bool args[3][2] = {{true, false}, {false, true}, {true, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.flags));
        VelSound* sound = nullptr;
        ASSERT_EQ(VelSound::acquire(0, &sound, 0, row.flags), 0);
        EXPECT_EQ(sound->isFileStreamOnly(), row.fileStreamOnly);
        EXPECT_EQ(sound->hasBothStreamBits(), row.bothBits);
        for (int a = 0; a < 3; ++a) {
            // The name is set again before each call so each unload shows on its own.
            sound->setName("kept");
            sound->unloadUnlessStreamBits(args[a][0], args[a][1]);
            EXPECT_EQ(sound->name() == nullptr, row.unloadedBy[a]) << a;
            // Unloading never touches the flags.
            EXPECT_EQ(sound->flags(), row.flags);
        }
        sound->setName("kept");
        sound->unloadUnlessStreamBits(false, false);
        EXPECT_STREQ(sound->name(), "kept");
        velRelease(sound);
    }
}

TEST(SoundAccessors, FlagsAndName)
{
    VelSound* sound = nullptr;
    ASSERT_EQ(VelSound::acquire(0, &sound, 0, 1), 0);
    sound->setMusic(true);
    sound->clearShareable();
    // Starting from 1, setMusic adds 2 and clearShareable removes 1, leaving 2.
    EXPECT_EQ(sound->flags(), 2);
    EXPECT_TRUE(sound->isMusic());
    sound->setShareable();
    sound->setMusic(false);
    EXPECT_EQ(sound->flags(), 1);
    sound->setName("x");
    EXPECT_STREQ(sound->name(), "x");
    sound->setName(nullptr);
    EXPECT_EQ(sound->name(), nullptr);
    sound->setHash(7);
    EXPECT_EQ(sound->hash(), 7u);
    // retain returns the same sound with one more reference, which is why it is released twice.
    EXPECT_EQ(sound->retain(), sound);
    velRelease(sound);
    velRelease(sound);
}

TEST(SoundListing, PrintsEveryRegisteredSound)
{
    VelSound* a = nullptr;
    VelSound* b = nullptr;
    ASSERT_EQ(VelSound::acquire(0, &a, 0, 1), 0);
    ASSERT_EQ(VelSound::acquire(0, &b, 0, 1), 0);
    testing::internal::CaptureStdout();
    // Two unnamed registered sounds print as their index followed by an empty name.
    VelSound::printAll();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "----------------- sounds ----------------\n"
              "0: \n"
              "1: \n"
              "----------------------------------------\n");
    velRelease(a);
    velRelease(b);
    // Releasing both leaves the registry empty, so no sound carries over into another test.
    EXPECT_TRUE(soundRegistry().empty());
}
