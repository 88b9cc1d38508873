/*
 * Implements the device-less backend. make remembers each backend it creates in last, and open
 * fails while failOpen is set. apply logs each voice command before passing it on, and render
 * mixes under the same mutex that lock and unlock take, all on the test's thread.
 */
#include "TestAudioBackend.h"

namespace audiotest {

VelAudioBackend* TestAudioBackend::make()
{
    last = new TestAudioBackend;
    return last;
}

TestAudioBackend::~TestAudioBackend()
{
    // Clears last only when it still names this backend, so a newer backend's pointer is kept.
    if (last == this)
        last = nullptr;
}

bool TestAudioBackend::open()
{
    if (failOpen)
        return false;
    // The output rate is fixed at 48000 Hz. Channel count and sample type are not negotiated.
    outputRate_ = 48000;
    return true;
}

void TestAudioBackend::close()
{
    std::lock_guard<std::mutex> hold(mutex_);
    mixer_.detachAll();
}

void TestAudioBackend::apply(VelAudioVoice* voice, VelAudioVoice::Command command, int32_t value)
{
    commands.push_back({voice->channelId(), command, value});
    VelAudioBackend::apply(voice, command, value);
}

std::vector<float> TestAudioBackend::render(size_t frames)
{
    std::vector<float> out(frames * 2);
    std::lock_guard<std::mutex> hold(mutex_);
    // Each render adds to the count, so noticesQueued grows across renders until a test sets it
    // back to 0.
    noticesQueued += mixer_.mix(out.data(), frames);
    return out;
}

std::vector<VoiceCommand> TestAudioBackend::commandsOf(uint64_t channel) const
{
    std::vector<VoiceCommand> mine;
    for (const VoiceCommand& command : commands) {
        if (command.channel == channel)
            mine.push_back(command);
    }
    return mine;
}

std::vector<uint64_t> TestAudioBackend::takeNotices()
{
    std::vector<uint64_t> ids;
    mixer_.takeNotices(&ids);
    return ids;
}

}  // namespace audiotest
