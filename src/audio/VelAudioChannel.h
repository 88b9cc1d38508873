// One playback of a sound: a voice at the output fed by a source over the
// sound's bytes or its file, with the volume, loop bit and priority that
// are written to the voice whenever it starts. The channel knows its
// sound only weakly and keeps no copy of the play state; the voice's state
// is the only one. Each channel has an end-of-play id, never reused, by
// which the manager recognises the notice of its end.
#pragma once

#include <cstdint>
#include <memory>

#include "audio/VelSound.h"
#include "core/VelObject.h"
#include "core/VelWeak.h"

class VelAudioVoice;

class VelAudioChannel : public VelObject {
public:
    enum State : int32_t {
        StateStopped = 0,
        StatePlaying = 1,
        StatePaused = 2,
    };
    enum Flags : uint8_t {
        FlagLoop = 1,
        FlagNotify = 2,
    };

    // With a sound and an audio manager the channel gets a voice over the
    // sound's bytes, or over its file when it streams; otherwise, or when
    // the data is not a playable sound, it has none and cannot play.
    explicit VelAudioChannel(VelSound* sound);
    ~VelAudioChannel() override;

    uint64_t endOfPlayId() const { return id_; }
    // The sound, or null once it is gone.
    VelSound* sound() const { return sound_.get(); }
    // False when the channel could not be given a voice.
    bool hasVoice() const { return voice_ != nullptr; }
    // True when the voice reached the end of its data by itself since it
    // last started: its end-of-play notice is current.
    bool hasEnded() const;

    // 1 when already playing, else startPlayback's result.
    int8_t play();
    // -1 without a usable voice; else writes volume, loop and priority and
    // starts the voice: 0.
    int8_t startPlayback();
    // 1 when not playing, else pauses: 0.
    int8_t pause();
    // 1 when already stopped, else stops: 0.
    int8_t stop();
    // Playing: starts again from the first frame. Otherwise: stops.
    void rewind();
    // 1 play, 2 pause, 0 stop; other values do nothing and give 0.
    int8_t setState(int32_t state);
    // 0 stopped, 1 playing, 2 paused, -1 otherwise.
    int8_t state() const;
    int8_t isPlaying() const;
    int8_t isPaused() const;
    int8_t isStopped() const;

    // 1 when the bit already has the value; else 0 after setting it (and
    // writing it at once while playing).
    int8_t setLooping(bool loop);
    bool isLooping() const { return (flags_ & FlagLoop) != 0; }
    int8_t setNotifiesDelegate(bool notify);
    bool notifiesDelegate() const { return (flags_ & FlagNotify) != 0; }
    // Stored; written at once while playing. The stored value changes nothing.
    void setVolume(float volume);
    float volume() const { return volume_; }
    // Written only while playing and not stored: a start takes the
    // priority from the manager again.
    void setPriority(int32_t priority);
    void setUserValue(uint32_t value) { userValue_ = value; }
    uint32_t userValue() const { return userValue_; }

    // 16.16 fixed point: 1 and above give 0x10000; 0, below and NaN give 0.
    static uint32_t volumeToFixed(float volume);

    VelAudioChannel* retain();

private:
    int32_t voiceState() const;

    VelWeak<VelSound> sound_;
    float volume_ = 1.0f;
    uint32_t userValue_ = 0;
    uint8_t flags_ = 0;
    std::unique_ptr<VelAudioVoice> voice_;
    uint64_t id_ = 0;
};
