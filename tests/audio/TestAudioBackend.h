// The tests' output: no device. It renders on the test's thread through
// the shared mixer, at 48000 Hz stereo float, and records every command a
// voice receives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "audio/VelAudioBackend.h"

namespace audiotest {

struct VoiceCommand {
    uint64_t channel;
    VelAudioVoice::Command command;
    int32_t value;

    bool operator==(const VoiceCommand&) const = default;
};

class TestAudioBackend : public VelAudioBackend {
public:
    // The factory VelAudioManager::init calls; the backend it made is `last`.
    static VelAudioBackend* make();
    static inline TestAudioBackend* last = nullptr;
    // The next backends fail to open while set.
    static inline bool failOpen = false;

    ~TestAudioBackend() override;

    bool open() override;
    void close() override;
    void lock() override { mutex_.lock(); }
    void unlock() override { mutex_.unlock(); }
    void apply(VelAudioVoice* voice, VelAudioVoice::Command command, int32_t value) override;

    // Mixes frames of interleaved stereo; counts the notices queued.
    std::vector<float> render(size_t frames);
    // The commands sent to the channel's voice, oldest first.
    std::vector<VoiceCommand> commandsOf(uint64_t channel) const;
    // Takes the queued notices as the drain would.
    std::vector<uint64_t> takeNotices();

    std::vector<VoiceCommand> commands;
    size_t noticesQueued = 0;

private:
    std::mutex mutex_;
};

}  // namespace audiotest
