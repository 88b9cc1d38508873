/*
 * Generates sound files with libsndfile for the audio suites and records the samples each file
 * should decode to. It also provides the fixture that runs the audio manager on TestAudioBackend.
 * writeSound fills a WrittenSound from a sample function and writes it in the chosen format, and
 * stereo() maps those samples to the mixer's full-volume output. AudioTest::SetUp installs the
 * backend factory before init, so it can pick up the created backend from TestAudioBackend::last.
 * TearDown undoes both steps and expects that no sound is still registered.
 */
#include "AudioTestSupport.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "audio/VelAudioManager.h"

namespace audiotest {

namespace {

int formatOf(FileKind kind)
{
    switch (kind) {
    case FileKind::WavFloat:
        return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    case FileKind::Wav16:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case FileKind::Flac16:
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case FileKind::OggVorbis:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    }
    // Only reached for a value outside the four enumerators, and then no format is chosen.
    return 0;
}

}  // namespace

std::vector<float> WrittenSound::stereo() const
{
    // The output is interleaved stereo. A mono source copies channel 0 to both sides, and for
    // three or more channels only the first two of each frame are read.
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const float* in = samples.data() + i * static_cast<size_t>(channels);
        out[i * 2] = in[0];
        out[i * 2 + 1] = channels > 1 ? in[1] : in[0];
    }
    return out;
}

float testTone(size_t frame, int channel)
{
    const double t = static_cast<double>(frame);
    // Each channel gets its own frequency and phase, and the 0.5 factor keeps every value in
    // [-0.5, 0.5]. For example, channel 1 at frame 100 gives 0.5·sin(100·0.017 + 1) =
    // 0.5·sin(2.7).
    return static_cast<float>(0.5 * std::sin(t * (0.01 + 0.007 * channel) + channel));
}

WrittenSound writeSound(const std::string& path, FileKind kind, int channels, int rate, size_t frames,
                        const SampleFunction& sample)
{
    WrittenSound sound;
    sound.path = path;
    sound.channels = channels;
    sound.rate = rate;
    sound.frames = frames;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = formatOf(kind);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // With a null handle, sf_strerror reports the error from the failed open.
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    // On failure the returned sound keeps its path, channels, rate and frames, but holds no
    // samples.
    if (!file)
        return sound;
    const size_t count = frames * static_cast<size_t>(channels);
    sound.samples.resize(count);
    const bool pcm16 = kind == FileKind::Wav16 || kind == FileKind::Flac16;
    std::vector<short> shorts(pcm16 ? count : 0);
    for (size_t i = 0; i < count; ++i) {
        // i walks the interleaved samples. With 2 channels, i = 5 is frame 2, channel 1.
        const float value = sample(i / static_cast<size_t>(channels), static_cast<int>(i % static_cast<size_t>(channels)));
        if (pcm16) {
            // The upper clamp of 32767/32768 keeps the product within a short, and -1.0 maps to
            // -32768. The stored float is the quantised value, so tests compare against exactly
            // what the file holds. For example, 0.5 becomes 16384 and reads back as 0.5.
            shorts[i] = static_cast<short>(std::lrint(std::clamp(value, -1.0f, 32767.0f / 32768.0f) * 32768.0f));
            sound.samples[i] = static_cast<float>(shorts[i]) / 32768.0f;
        } else {
            sound.samples[i] = value;
        }
    }
    // The writef calls count frames, not samples, so the count is frames whatever the channel
    // count.
    const sf_count_t written = pcm16 ? sf_writef_short(file, shorts.data(), static_cast<sf_count_t>(frames))
                                     : sf_writef_float(file, sound.samples.data(), static_cast<sf_count_t>(frames));
    EXPECT_EQ(written, static_cast<sf_count_t>(frames));
    sf_close(file);
    return sound;
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

void AudioTest::SetUp()
{
    // The factory must be set before init, which calls it. last then names the backend this
    // manager uses.
    VelAudioManager::setBackendFactory(&TestAudioBackend::make);
    ASSERT_EQ(VelAudioManager::init(), 1);
    backend = TestAudioBackend::last;
    ASSERT_NE(backend, nullptr);
}

void AudioTest::TearDown()
{
    VelAudioManager::shutdown();
    VelAudioManager::setBackendFactory(nullptr);
    TestAudioBackend::failOpen = false;
    // Derived fixtures release their sounds before calling this, so any registry entry left here
    // is a sound that a test kept alive.
    EXPECT_TRUE(soundRegistry().empty()) << "a test leaked a sound";
}

VelRef<VelSound> AudioTest::loadSound(const std::string& name, uint8_t flags, size_t frames, WrittenSound* written)
{
    WrittenSound sound = writeSound(dir.file(name), FileKind::WavFloat, 2, 48000, frames);
    VelSound* loaded = nullptr;
    // Id 0 with ShareNone makes a fresh sound. A negative load result fails the test, but the
    // sound is still returned.
    EXPECT_EQ(VelSound::acquire(0, &loaded, VelSound::ShareNone, flags), 0);
    EXPECT_GE(loaded->load(sound.path.c_str()), 0);
    if (written)
        *written = std::move(sound);
    return VelRef<VelSound>::adopt(loaded);
}

}  // namespace audiotest
