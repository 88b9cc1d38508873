// Decoding and mixing, heard through the tests' backend at 48000 Hz.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestSupport.h"
#include "audio/VelAudioChannel.h"
#include "audio/VelAudioManager.h"

using namespace audiotest;

namespace {

// Adds helpers that open an existing file as a sound and play one sound alone through the backend.
class AudioDecode : public AudioTest {
protected:
    // Loads an existing file into a new sound.
    VelRef<VelSound> open(const std::string& path, uint8_t flags = VelSound::FlagShareable)
    {
        VelSound* sound = nullptr;
        EXPECT_EQ(VelSound::acquire(0, &sound, VelSound::ShareNone, flags), 0);
        EXPECT_GE(sound->load(path.c_str()), 0);
        return VelRef<VelSound>::adopt(sound);
    }
    // Plays the sound alone and renders frames.
    std::vector<float> playAlone(VelSound* sound, size_t frames, float volume = 1.0f)
    {
        // playAtVolume lists the channel with the manager. Removing every channel after the render
        // means the next call starts with no voices.
        VelAudioChannel* channel = sound->playAtVolume(volume);
        EXPECT_NE(channel, nullptr);
        std::vector<float> out = backend->render(frames);
        audioManager->removeAllChannels();
        return out;
    }
};

const char* kindName(FileKind kind)
{
    switch (kind) {
    case FileKind::WavFloat:
        return "float.wav";
    case FileKind::Wav16:
        return "pcm16.wav";
    case FileKind::Flac16:
        return "pcm16.flac";
    case FileKind::OggVorbis:
        return "vorbis.ogg";
    }
    return "";
}

float constant(size_t, int)
{
    return 0.5f;
}

std::vector<float> frameRange(const std::vector<float>& stereo, size_t first, size_t count)
{
    return std::vector<float>(stereo.begin() + static_cast<std::ptrdiff_t>(first * 2),
                              stereo.begin() + static_cast<std::ptrdiff_t>((first + count) * 2));
}

}  // namespace

TEST_F(AudioDecode, MemoryAndFileSourcesGiveTheSameFrames)
{
    // That is 4 kinds × 3 channel counts × 3 rates = 36 files, each rate/20 frames long, so 50 ms.
    for (FileKind kind : {FileKind::WavFloat, FileKind::Wav16, FileKind::Flac16, FileKind::OggVorbis}) {
        for (int channels : {1, 2, 4}) {
            for (int rate : {22050, 44100, 48000}) {
                SCOPED_TRACE(testing::Message() << kindName(kind) << " " << channels << " ch " << rate << " Hz");
                const std::string path = dir.file(std::to_string(channels) + "-" + std::to_string(rate) + kindName(kind));
                const WrittenSound written = writeSound(path, kind, channels, rate, static_cast<size_t>(rate / 20));
                VelRef<VelSound> inMemory = open(path);
                VelRef<VelSound> streamed = open(path, VelSound::FlagShareable | VelSound::FlagStream);
                // Any 50 ms file lasts 2400 frames at the 48000 Hz output. The 64 extra frames run
                // past its end, so both sources must fall silent at the same frame.
                const size_t frames = 2400 + 64;
                const std::vector<float> fromMemory = playAlone(inMemory.get(), frames);
                EXPECT_EQ(playAlone(streamed.get(), frames), fromMemory);
                EXPECT_NE(fromMemory, std::vector<float>(frames * 2, 0.0f));
                // One notice comes from each of the two playAlone calls, since each sound ends
                // inside its render. Resetting the counter and draining the queue lets the next
                // file count afresh.
                EXPECT_EQ(backend->noticesQueued, 2u);
                backend->noticesQueued = 0;
                backend->takeNotices();
            }
        }
    }
}

TEST_F(AudioDecode, LosslessFilesAtTheOutputRateComeOutAsWritten)
{
    // Ogg Vorbis is left out because it is lossy, so its output cannot match the written samples.
    for (FileKind kind : {FileKind::WavFloat, FileKind::Flac16, FileKind::Wav16}) {
        SCOPED_TRACE(kindName(kind));
        const WrittenSound written = writeSound(dir.file(kindName(kind)), kind, 2, 48000, 3000);
        VelRef<VelSound> sound = open(written.path);
        const std::vector<float> out = playAlone(sound.get(), 3000);
        const std::vector<float> input = written.stereo();
        // Wav16 samples were already quantised when written, so one 1/32768 step is allowed. The
        // other kinds must match exactly.
        if (kind == FileKind::Wav16) {
            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_NEAR(out[i], input[i], 1.0 / 32768) << i;
        } else {
            EXPECT_EQ(out, input);
        }
    }
}

TEST_F(AudioDecode, VolumeAndChannelMapping)
{
    WrittenSound written;
    VelRef<VelSound> stereo = loadSound("stereo.wav", VelSound::FlagShareable, 2000, &written);
    std::vector<float> half = written.stereo();
    for (float& sample : half)
        sample *= 0.5f;
    // Halving a float is exact, so the output at 0x8000 must equal the written samples times 0.5
    // bit for bit.
    EXPECT_EQ(playAlone(stereo.get(), 2000, 0.5f), half) << "volume 0x8000 is exactly half";

    const WrittenSound mono = writeSound(dir.file("mono.wav"), FileKind::WavFloat, 1, 48000, 2000);
    const std::vector<float> monoOut = playAlone(open(mono.path).get(), 2000);
    // Each mono sample must appear unchanged on both sides of its output frame.
    for (size_t i = 0; i < 2000; ++i) {
        ASSERT_EQ(monoOut[i * 2], mono.samples[i]) << i;
        ASSERT_EQ(monoOut[i * 2 + 1], mono.samples[i]) << i;
    }

    const WrittenSound four = writeSound(dir.file("four.wav"), FileKind::WavFloat, 4, 48000, 2000);
    const std::vector<float> fourOut = playAlone(open(four.path).get(), 2000);
    // Only the first two of the four channels reach the output: samples i·4 and i·4+1.
    for (size_t i = 0; i < 2000; ++i) {
        ASSERT_EQ(fourOut[i * 2], four.samples[i * 4]) << i;
        ASSERT_EQ(fourOut[i * 2 + 1], four.samples[i * 4 + 1]) << i;
    }
}

TEST_F(AudioDecode, ASoundLastsItsLengthAtTheOutputRate)
{
    const size_t frames = 2000;
    for (int rate : {22050, 44100, 48000}) {
        SCOPED_TRACE(rate);
        // A constant 0.5 mono signal makes the last non-zero output frame mark the sound's end.
        const WrittenSound written =
            writeSound(dir.file("dc" + std::to_string(rate) + ".wav"), FileKind::WavFloat, 1, rate, frames, constant);
        VelRef<VelSound> sound = open(written.path);
        ASSERT_NE(sound->playDefault(), nullptr);
        backend->noticesQueued = 0;
        const std::vector<float> out = backend->render(8000);
        // The single sound ends inside the 8000 frames, so exactly one notice is queued.
        EXPECT_EQ(backend->noticesQueued, 1u);
        size_t last = 0;
        for (size_t i = 0; i < 8000; ++i) {
            if (out[i * 2] != 0.0f)
                last = i + 1;
        }
        // 22050 Hz gives 2000·48000/22050 ≈ 4353.7 frames, 44100 Hz about 2176.9, and 48000 Hz
        // exactly 2000. The 2-frame margin allows for the resampler's edges.
        const double expected = static_cast<double>(frames) * 48000.0 / rate;
        EXPECT_NEAR(static_cast<double>(last), expected, 2.0);
        audioManager->removeAllChannels();
        backend->takeNotices();
    }
}

TEST_F(AudioDecode, ALoopingSoundRepeatsSampleExact)
{
    const size_t n = 1500;
    WrittenSound written;
    VelRef<VelSound> sound = loadSound("loop.wav", VelSound::FlagShareable, n, &written);
    ASSERT_NE(sound->play(true, false, 1.0f), nullptr);
    // n·5/2 = 3750 frames: two full passes and half of a third.
    const std::vector<float> out = backend->render(n * 5 / 2);
    const std::vector<float> input = written.stereo();
    EXPECT_EQ(frameRange(out, 0, n), input);
    EXPECT_EQ(frameRange(out, n, n), input);
    EXPECT_EQ(frameRange(out, 2 * n, n / 2), frameRange(input, 0, n / 2));
}

TEST_F(AudioDecode, PauseKeepsThePlaceAndStopGoesBackToTheStart)
{
    WrittenSound written;
    VelRef<VelSound> sound = loadSound("a.wav", VelSound::FlagShareable, 4000, &written);
    const std::vector<float> input = written.stereo();
    VelAudioChannel* channel = sound->playDefault();
    ASSERT_NE(channel, nullptr);
    backend->render(700);
    channel->pause();
    // While paused, 300 frames render as 600 zero samples.
    EXPECT_EQ(backend->render(300), std::vector<float>(600, 0.0f));
    channel->play();
    // Playing resumes at frame 700, where the pause left it.
    EXPECT_EQ(backend->render(500), frameRange(input, 700, 500));

    channel->stop();
    channel->play();
    // Stop then play starts again from frame 0.
    EXPECT_EQ(backend->render(500), frameRange(input, 0, 500));
}

TEST_F(AudioDecode, VoicesSumAndTheSumIsClamped)
{
    const auto level = [](float value) { return [value](size_t, int) { return value; }; };
    VelRef<VelSound> a = open(writeSound(dir.file("a.wav"), FileKind::WavFloat, 1, 48000, 1000, level(0.25f)).path);
    VelRef<VelSound> b = open(writeSound(dir.file("b.wav"), FileKind::WavFloat, 1, 48000, 1000, level(0.5f)).path);
    VelRef<VelSound> loud = open(writeSound(dir.file("c.wav"), FileKind::WavFloat, 1, 48000, 1000, level(0.75f)).path);
    VelRef<VelSound> low = open(writeSound(dir.file("d.wav"), FileKind::WavFloat, 1, 48000, 1000, level(-0.75f)).path);

    a->playDefault();
    b->playDefault();
    // 0.25 + 0.5 is exactly 0.75 in binary, so the sum is compared exactly.
    EXPECT_EQ(backend->render(100), std::vector<float>(200, 0.75f));
    audioManager->removeAllChannels();

    b->playDefault();
    loud->playDefault();
    // 0.5 + 0.75 = 1.25 is clamped to 1.0.
    EXPECT_EQ(backend->render(100), std::vector<float>(200, 1.0f));
    audioManager->removeAllChannels();

    low->playDefault();
    // Playing the same sound twice gives two voices: -0.75 twice sums to -1.5 and is clamped to
    // -1.0.
    low->playDefault();
    EXPECT_EQ(backend->render(100), std::vector<float>(200, -1.0f));
}
