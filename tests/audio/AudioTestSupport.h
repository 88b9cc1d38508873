// Shared by the audio suites: sound files generated with libsndfile at run
// time, and a fixture that runs the audio manager on the tests' backend.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TestAudioBackend.h"
#include "audio/VelSound.h"
#include "core/VelRef.h"
#include "support/GLTestContext.h"

namespace audiotest {

enum class FileKind { WavFloat, Wav16, Flac16, OggVorbis };

// One sample of frame, channel.
using SampleFunction = std::function<float(size_t frame, int channel)>;

// A generated file and the samples it holds, interleaved in its own
// channel layout. 16-bit kinds hold whole multiples of 1/32768.
struct WrittenSound {
    std::string path;
    int channels = 0;
    int rate = 0;
    size_t frames = 0;
    std::vector<float> samples;

    // What the mixer makes of it at full volume: stereo, mono doubled,
    // beyond two channels the first two.
    std::vector<float> stereo() const;
};

// A different tone on every channel, never far from amplitude.
float testTone(size_t frame, int channel);

WrittenSound writeSound(const std::string& path, FileKind kind, int channels, int rate, size_t frames,
                        const SampleFunction& sample = testTone);

// Writes bytes as they are (for files that are not sounds).
void writeBytes(const std::string& path, const std::string& bytes);

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A sound with these flags loaded from a new 48000 Hz stereo float WAV
    // named name; the samples it holds go to written when asked.
    VelRef<VelSound> loadSound(const std::string& name, uint8_t flags, size_t frames = 4800,
                               WrittenSound* written = nullptr);

    veltest::TempDir dir;
    TestAudioBackend* backend = nullptr;
};

}  // namespace audiotest
