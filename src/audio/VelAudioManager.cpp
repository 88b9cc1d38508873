/*
 * Creates the single manager and its output, keeps the list of listed channels, and turns
 * end-of-play notices into unlisting and delegate calls. init builds a backend from the factory or
 * an SDL device and opens it, then creates the manager, then installs the drain and priority
 * hooks. Every listing holds one reference, and every path that unlists a channel also releases
 * it. Stopping a channel through the manager unlists it. Pausing or playing leaves it listed. The
 * mixer queues ids on the audio thread, and drainEndOfPlay hands them to handleEndMessage on the
 * main thread.
 */
#include "audio/VelAudioManager.h"

#include <algorithm>
#include <new>

#include "app/VelAudioHooks.h"
#include "audio/VelAudioBackend.h"
#include "audio/VelAudioChannel.h"
#include "audio/VelAudioDelegate.h"
#include "audio/VelSDLAudioBackend.h"
#include "audio/VelSound.h"

// Set only by init and cleared by shutdown before the delete, so the hooks and drainEndOfPlay find
// null while the manager is being destroyed.
VelAudioManager* audioManager = nullptr;

namespace {

// Null makes init build the SDL backend.
VelAudioManager::BackendFactory backendFactory = nullptr;

// Installed as the priority hook. It does nothing before init or after shutdown.
void applyDisplayPriority(int32_t sfxPriority, int32_t musicPriority)
{
    if (audioManager)
        audioManager->setPriorities(sfxPriority, musicPriority);
}

}  // namespace

int8_t VelAudioManager::init()
{
    // A second init keeps the existing manager and creates no backend.
    if (audioManager)
        return 0;
    VelAudioBackend* backend = backendFactory ? backendFactory() : new (std::nothrow) VelSDLAudioBackend;
    if (!backend)
        return -1;
    if (!backend->open()) {
        // A backend that failed to open is deleted without close.
        delete backend;
        return -1;
    }
    VelAudioManager* manager = new (std::nothrow) VelAudioManager(backend);
    if (!manager) {
        // The backend opened, so it is closed before it is freed.
        backend->close();
        delete backend;
        return -1;
    }
    audioManager = manager;
    // The hooks go in only after the global is set, so the first drain already finds the manager.
    VelAudioHooks::setDrainHook(&drainEndOfPlay);
    VelAudioHooks::setPriorityHook(&applyDisplayPriority);
    return 1;
}

void VelAudioManager::shutdown()
{
    VelAudioManager* manager = audioManager;
    // Cleared before the delete, so a drain or priority hook run during destruction returns at
    // once.
    audioManager = nullptr;
    delete manager;
}

VelAudioManager* VelAudioManager::instance()
{
    return audioManager;
}

int8_t VelAudioManager::isReady()
{
    return audioManager ? 1 : 0;
}

void VelAudioManager::setBackendFactory(BackendFactory factory)
{
    backendFactory = factory;
}

void VelAudioManager::drainEndOfPlay()
{
    if (!audioManager)
        return;
    std::vector<uint64_t> ids;
    // The ids are taken in one batch under the mixer's short lock and handled after it is
    // released, so mixing is not held up by delegate calls.
    audioManager->backend_->mixer().takeNotices(&ids);
    for (uint64_t id : ids) {
        // A delegate may have shut the manager down.
        if (!audioManager)
            break;
        audioManager->handleEndMessage(id);
    }
}

VelAudioManager::VelAudioManager(VelAudioBackend* backend) : backend_(backend)
{
}

VelAudioManager::~VelAudioManager()
{
    // Channels are stopped and released while the backend is still open, so a channel freed here
    // removes its voice from a live backend.
    removeAllChannels();
    delegate = nullptr;
    VelAudioHooks::setDrainHook(nullptr);
    VelAudioHooks::setPriorityHook(nullptr);
    // After close no mixing runs; channels still held elsewhere are detached.
    backend_->close();
    // Notices queued by the last mix are discarded; no manager is left to handle them.
    backend_->mixer().dropNotices();
    delete backend_;
}

int8_t VelAudioManager::addChannel(VelAudioChannel* channel)
{
    if (!channel)
        return -1;
    // There is no duplicate check: a channel added twice is listed and retained twice, and each
    // remove drops one entry.
    channel->retain();
    channels_.push_back(channel);
    return 0;
}

int8_t VelAudioManager::removeChannel(VelAudioChannel* channel)
{
    const auto it = std::find(channels_.begin(), channels_.end(), channel);
    if (!channel || it == channels_.end())
        return 0;
    // Stopped before the release, so the voice goes silent even when another holder keeps the
    // channel alive.
    channel->stop();
    channels_.erase(it);
    velRelease(channel);
    return 1;
}

uint32_t VelAudioManager::removeChannelsOfSound(VelSound* sound, uint32_t max)
{
    if (!sound)
        return 0;
    uint32_t count = 0;
    // i advances only on a skip, because erase shifts the next channel into slot i. With max 0,
    // ++count never equals max, so every channel of the sound is removed.
    for (size_t i = 0; i < channels_.size();) {
        VelAudioChannel* channel = channels_[i];
        if (channel->sound() != sound) {
            ++i;
            continue;
        }
        channel->stop();
        channels_.erase(channels_.begin() + static_cast<std::ptrdiff_t>(i));
        velRelease(channel);
        if (++count == max)
            break;
    }
    return count;
}

void VelAudioManager::removeAllChannels()
{
    std::vector<VelAudioChannel*> channels;
    // The member list is emptied before any stop or release, and the loop walks the swapped-out
    // copy.
    channels.swap(channels_);
    for (VelAudioChannel* channel : channels) {
        channel->stop();
        velRelease(channel);
    }
}

void VelAudioManager::setChannelState(VelAudioChannel* channel, int32_t state)
{
    // -1 is what state() reports for an unknown state, so passing that value back does nothing.
    if (!channel || state == -1)
        return;
    channel->setState(state);
    // Playing and paused channels stay listed. A value the channel ignores, such as 5, also leaves
    // it listed.
    if (state != VelAudioChannel::StateStopped)
        return;
    const auto it = std::find(channels_.begin(), channels_.end(), channel);
    if (it == channels_.end())
        return;
    channels_.erase(it);
    velRelease(channel);
}

void VelAudioManager::setStateOfAll(int32_t state, bool sfx, bool music)
{
    if (state == -1)
        return;
    for (size_t i = 0; i < channels_.size();) {
        VelAudioChannel* channel = channels_[i];
        if (!selects(channel, sfx, music)) {
            ++i;
            continue;
        }
        // A channel whose sound is gone is taken by every filter. Only a stop removes it, and the
        // index then stays on the shifted slot.
        channel->setState(state);
        if (state != VelAudioChannel::StateStopped) {
            ++i;
            continue;
        }
        channels_.erase(channels_.begin() + static_cast<std::ptrdiff_t>(i));
        velRelease(channel);
    }
}

void VelAudioManager::setVolumeOfAll(bool sfx, bool music, float volume)
{
    for (VelAudioChannel* channel : channels_) {
        // The volume is stored on each selected channel. It reaches the voice at once only for
        // channels that are playing.
        if (selects(channel, sfx, music))
            channel->setVolume(volume);
    }
}

void VelAudioManager::setPriorities(int32_t sfxPriority, int32_t musicPriority)
{
    sfxPriority_ = sfxPriority;
    musicPriority_ = musicPriority;
    // The priority reaches playing channels now. A later start takes the priority from the manager
    // again.
    applyPriorities(sfxPriority, musicPriority);
}

void VelAudioManager::applyPriorities(int32_t sfxPriority, int32_t musicPriority)
{
    for (VelAudioChannel* channel : channels_) {
        const VelSound* sound = channel->sound();
        // A channel whose sound is gone gets the effect priority.
        channel->setPriority(sound && sound->isMusic() ? musicPriority : sfxPriority);
    }
}

int8_t VelAudioManager::handleEndMessage(uint64_t id)
{
    // Refused before the search, so a channel whose id is still 0 never matches.
    if (id == 0)
        return -1;
    const auto it = std::find_if(channels_.begin(), channels_.end(),
                                 [id](const VelAudioChannel* channel) { return channel->endOfPlayId() == id; });
    // Unlisted (stopped and dropped since), or started again after the end.
    if (it == channels_.end() || !(*it)->hasEnded())
        return 0;
    VelAudioChannel* channel = *it;
    // Unlisted first, but the list's reference is still held, so the channel is alive during the
    // delegate call.
    channels_.erase(it);
    // The delegate may shut the manager down: touch no member after it.
    if (delegate && channel->notifiesDelegate())
        delegate->onChannelFinished(channel);
    // This may drop the last reference and free the channel.
    velRelease(channel);
    return 1;
}

int8_t VelAudioManager::notifyDelegate(VelAudioChannel* channel)
{
    // Only tells the delegate. The channel keeps its listing and reference.
    if (!delegate || !channel || !channel->notifiesDelegate())
        return 0;
    delegate->onChannelFinished(channel);
    return 1;
}

bool VelAudioManager::selects(const VelAudioChannel* channel, bool sfx, bool music)
{
    const VelSound* sound = channel->sound();
    // With its sound gone, a channel is taken whatever the flags say.
    if (!sound)
        return true;
    return sound->isMusic() ? music : sfx;
}
