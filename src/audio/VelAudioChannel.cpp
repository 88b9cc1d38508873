/*
 * Controls one sound's playback through a voice made by the audio backend, sending commands for
 * volume, looping, priority, start, pause and stop. A channel without a voice reports stopped, and
 * every state query reads the voice's state. Looping and volume are kept on the channel and sent
 * again whenever playback starts.
 */
#include "audio/VelAudioChannel.h"

#include <cmath>

#include "audio/VelAudioBackend.h"
#include "audio/VelAudioManager.h"
#include "audio/VelAudioSource.h"
#include "audio/VelAudioVoice.h"
#include "audio/VelSound.h"

namespace {

// Shared by every channel of the run; ids are never handed out twice.
uint64_t nextChannelId = 1;

}  // namespace

// A null sound, no manager or no source leaves the channel without a voice, but it still takes an
// id.
VelAudioChannel::VelAudioChannel(VelSound* sound) : id_(nextChannelId++)
{
    if (!sound)
        return;
    sound_.set(sound);
    VelAudioManager* manager = VelAudioManager::instance();
    if (!manager)
        return;
    std::unique_ptr<VelAudioSource> source = sound->openSource();
    if (source)
        voice_ = manager->backend()->makeVoice(std::move(source), id_);
}

VelAudioChannel::~VelAudioChannel() = default;

bool VelAudioChannel::hasEnded() const
{
    return voice_ && voice_->hasEnded();
}

int32_t VelAudioChannel::voiceState() const
{
    return voice_ ? voice_->state() : VelAudioVoice::Stopped;
}

int8_t VelAudioChannel::play()
{
    // Returns 1 when already playing, -1 when there is no attached voice, else 0.
    if (isPlaying())
        return 1;
    return startPlayback();
}

int8_t VelAudioChannel::startPlayback()
{
    if (!voice_ || !voice_->isAttached())
        return -1;
    VelSound* sound = sound_.get();
    int32_t priority = 0;
    // Without a sound the manager's sfx priority is used, and with neither the priority is 0.
    if (sound)
        priority = sound->outputPriority();
    else if (VelAudioManager* manager = VelAudioManager::instance())
        priority = manager->sfxPriority();
    // Settings go before Start so the voice starts with the current volume, loop and priority.
    voice_->send(VelAudioVoice::SetVolume, static_cast<int32_t>(volumeToFixed(volume_)));
    voice_->send(VelAudioVoice::SetLoop, isLooping() ? 1 : 0);
    voice_->send(VelAudioVoice::SetPriority, priority);
    voice_->send(VelAudioVoice::Start);
    return 0;
}

int8_t VelAudioChannel::pause()
{
    // Only a playing voice is paused. A channel without a voice is never playing, so voice_ is not
    // dereferenced here or in stop.
    if (!isPlaying())
        return 1;
    voice_->send(VelAudioVoice::Pause);
    return 0;
}

int8_t VelAudioChannel::stop()
{
    if (isStopped())
        return 1;
    voice_->send(VelAudioVoice::Stop);
    return 0;
}

void VelAudioChannel::rewind()
{
    if (isPlaying()) {
        stop();
        // Restarts only when the voice no longer reports playing after Stop. A channel that was
        // not playing is just stopped.
        if (!isPlaying())
            startPlayback();
        return;
    }
    stop();
}

int8_t VelAudioChannel::setState(int32_t state)
{
    switch (state) {
    case StatePlaying:
        return play();
    case StatePaused:
        return pause();
    case StateStopped:
        return stop();
    default:
        return 0;
    }
}

int8_t VelAudioChannel::state() const
{
    if (isStopped())
        return StateStopped;
    if (isPlaying())
        return StatePlaying;
    if (isPaused())
        return StatePaused;
    return -1;
}

int8_t VelAudioChannel::isPlaying() const
{
    return voiceState() == VelAudioVoice::Playing ? 1 : 0;
}

int8_t VelAudioChannel::isPaused() const
{
    return voiceState() == VelAudioVoice::Paused ? 1 : 0;
}

int8_t VelAudioChannel::isStopped() const
{
    return voiceState() == VelAudioVoice::Stopped ? 1 : 0;
}

int8_t VelAudioChannel::setLooping(bool loop)
{
    if (isLooping() == loop)
        return 1;
    // When not playing, only the flag is kept, and startPlayback sends it later.
    flags_ = static_cast<uint8_t>(loop ? (flags_ | FlagLoop) : (flags_ & ~FlagLoop));
    if (isPlaying())
        voice_->send(VelAudioVoice::SetLoop, loop ? 1 : 0);
    return 0;
}

int8_t VelAudioChannel::setNotifiesDelegate(bool notify)
{
    if (notifiesDelegate() == notify)
        return 1;
    flags_ = static_cast<uint8_t>(notify ? (flags_ | FlagNotify) : (flags_ & ~FlagNotify));
    return 0;
}

void VelAudioChannel::setVolume(float volume)
{
    if (volume == volume_)
        return;
    volume_ = volume;
    if (isPlaying())
        voice_->send(VelAudioVoice::SetVolume, static_cast<int32_t>(volumeToFixed(volume)));
}

void VelAudioChannel::setPriority(int32_t priority)
{
    // The priority is not stored. While not playing it is dropped, and the next start takes the
    // sound's priority.
    if (isPlaying())
        voice_->send(VelAudioVoice::SetPriority, priority);
}

uint32_t VelAudioChannel::volumeToFixed(float volume)
{
    // NaN fails both tests below and would reach an undefined conversion.
    if (std::isnan(volume))
        return 0;
    // Example: 0.5 gives 32768, 1.0 or above gives 0x10000, and negatives give 0.
    if (volume >= 1.0f)
        return 0x10000;
    if (volume <= 0.0f)
        return 0;
    return static_cast<uint32_t>(volume * 65536.0f);
}

VelAudioChannel* VelAudioChannel::retain()
{
    VelObject::retain();
    return this;
}
