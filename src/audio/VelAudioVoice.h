// One sound at the output: its source, the converter that takes it to the
// output rate, and the play state, volume, loop bit and priority its
// channel sets. The mixer reads it and the channel writes it, both under
// the device lock. A voice whose backend closed is detached: it is stopped
// for good and touches no device.
#pragma once

#include <SDL2/SDL_audio.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/VelAudioSource.h"

class VelAudioBackend;

class VelAudioVoice {
public:
    enum State : int32_t {
        Playing = 1,
        Paused = 2,
        Stopped = 3,
    };
    enum Command : int32_t {
        SetVolume = 0,  // 16.16 fixed point
        SetLoop = 1,
        SetPriority = 2,
        Start = 3,
        Pause = 4,
        Stop = 5,
    };

    // Joins the backend's mixer; null when the source's rate cannot be
    // converted to the output rate.
    static std::unique_ptr<VelAudioVoice> create(VelAudioBackend* backend, std::unique_ptr<VelAudioSource> source,
                                                 uint64_t channelId);
    // Leaves the mixer unless detached.
    ~VelAudioVoice();
    VelAudioVoice(const VelAudioVoice&) = delete;
    VelAudioVoice& operator=(const VelAudioVoice&) = delete;

    uint64_t channelId() const { return channelId_; }
    bool isAttached() const { return backend_ != nullptr; }

    // Main thread. A command goes through the backend, which applies it
    // under the device lock; nothing happens once detached.
    void send(Command command, int32_t value = 0);
    // Read under the device lock; a detached voice reports Stopped.
    int32_t state() const;
    // True when the voice reached the end of its data by itself since it
    // was last started.
    bool hasEnded() const;

    // The rest runs with the device lock held.
    int32_t lockedState() const { return state_; }
    void apply(Command command, int32_t value);
    // Adds the next frames times the gain to out (interleaved stereo).
    // True when the data ended by itself here; the voice is then stopped.
    bool mixInto(float* out, size_t frames);
    void detach();

private:
    VelAudioVoice() = default;

    size_t nextFrames(float* out, size_t frames);
    size_t readLooping(float* out, size_t frames);
    void rewind();

    VelAudioBackend* backend_ = nullptr;
    std::unique_ptr<VelAudioSource> source_;
    SDL_AudioStream* converter_ = nullptr;  // null when the rates match
    std::vector<float> chunk_;              // output-rate frames
    std::vector<float> input_;              // source frames for the converter
    uint64_t channelId_ = 0;
    int32_t outputRate_ = 0;
    int32_t state_ = Stopped;
    uint32_t volume_ = 0x10000;
    int32_t priority_ = 0;  // stored only: SDL mixes without priorities
    bool loop_ = false;
    bool ended_ = false;
    bool flushed_ = false;          // the converter has all of the data
    bool readSinceRewind_ = false;  // guards looping over empty data
};
