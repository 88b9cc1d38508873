// The seam between the audio manager and the output: opens and closes the
// output, makes voices and drives the shared mixer under its device lock.
// The SDL backend plays on a sound device; a test backend renders on the
// caller's thread.
#pragma once

#include <cstdint>
#include <memory>

#include "audio/VelAudioMixer.h"
#include "audio/VelAudioVoice.h"

class VelAudioSource;

class VelAudioBackend {
public:
    VelAudioBackend() = default;
    virtual ~VelAudioBackend();
    VelAudioBackend(const VelAudioBackend&) = delete;
    VelAudioBackend& operator=(const VelAudioBackend&) = delete;

    // Opens the output and sets the output rate; false when it cannot.
    virtual bool open() = 0;
    // No mixing runs once this returns; every voice is detached.
    virtual void close() = 0;
    virtual void lock() = 0;
    virtual void unlock() = 0;

    // Main thread: applies one command to a voice under the device lock.
    virtual void apply(VelAudioVoice* voice, VelAudioVoice::Command command, int32_t value);

    int32_t outputRate() const { return outputRate_; }
    // A voice over the source for the channel with this id; null when the
    // source cannot be played at the output rate.
    std::unique_ptr<VelAudioVoice> makeVoice(std::unique_ptr<VelAudioSource> source, uint64_t channelId);
    VelAudioMixer& mixer() { return mixer_; }

    // Used by voices as they join and leave.
    void addVoice(VelAudioVoice* voice);
    void removeVoice(VelAudioVoice* voice);

protected:
    VelAudioMixer mixer_;
    int32_t outputRate_ = 0;
};
