/*
 * Loads sound data, either the whole file into a shared byte vector or just the path for
 * streaming, and plays it through channels held by the audio manager. Every instance joins a
 * global registry on construction. The acquire functions search that registry by path hash to
 * share a loaded sound instead of making a new one. Channel operations find the sound's channels
 * by scanning the manager's list for those whose sound is this one, so a sound keeps no channel
 * list of its own.
 */
#include "audio/VelSound.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>

#include "audio/VelAudioChannel.h"
#include "audio/VelAudioManager.h"
#include "audio/VelAudioSource.h"
#include "io/VelFile.h"
#include "io/VelFilePath.h"
#include "io/VelHash.h"
#include "io/VelLoadFailures.h"

std::vector<VelSound*>& soundRegistry()
{
    static std::vector<VelSound*>* registry = new std::vector<VelSound*>;
    return *registry;
}

VelSound::VelSound()
{
    soundRegistry().push_back(this);
}

VelSound::~VelSound()
{
    // Channels are dropped while the sound is still whole, before it leaves the registry.
    unload();
    std::vector<VelSound*>& registry = soundRegistry();
    const auto it = std::find(registry.begin(), registry.end(), this);
    if (it != registry.end())
        registry.erase(it);
}

int8_t VelSound::acquire(uint32_t hash, VelSound** out, uint32_t shareMode, uint8_t flags)
{
    if (!out || *out)
        return -2;
    // Any nonzero mode searches. Mode 2, for example, returns a registered unshareable sound with
    // the same hash, and mode 0 always makes a new sound.
    if (shareMode & ShareAny) {
        if (VelSound* shared = findShared(hash, shareMode)) {
            *out = shared->retain();
            return 1;
        }
    }
    VelSound* sound = new (std::nothrow) VelSound;
    if (!sound)
        return -1;
    sound->flags_ = flags;
    sound->hash_ = hash;
    *out = sound;
    return 0;
}

VelSound* VelSound::findShared(uint32_t hash, uint32_t shareMode)
{
    if (hash == 0)
        return nullptr;
    // Registry order is creation order, so the oldest match wins.
    for (VelSound* sound : soundRegistry()) {
        if (!sound || sound->hash_ != hash)
            continue;
        const uint32_t wanted = sound->isShareable() ? ShareShareable : ShareUnshareable;
        if (shareMode & wanted)
            return sound;
    }
    return nullptr;
}

int8_t VelSound::loadShared(const char* path, VelSound** out, uint32_t shareMode, uint8_t flags)
{
    if (!path || !out || *out)
        return -2;
    VelSound* sound = nullptr;
    const int8_t result = acquire(djb2Hash(path), &sound, shareMode, flags);
    if (result < 0)
        return result;
    // Only a new sound is loaded; a shared one (result 1) is returned as it stands. velRelease
    // drops the only reference to the failed new sound.
    if (result == 0 && sound->load(path) < 0) {
        velRelease(sound);
        return -3;
    }
    *out = sound;
    return result;
}

int8_t VelSound::loadShared(const char* path, VelSound** out, uint32_t shareMode)
{
    return loadShared(path, out, shareMode, FlagShareable);
}

int8_t VelSound::loadSharedDefault(const char* path, VelSound** out)
{
    return loadShared(path, out, ShareShareable, FlagShareable);
}

int8_t VelSound::acquireShared(uint32_t hash, VelSound** out)
{
    return acquireSharedWithFlags(hash, out, FlagShareable);
}

int8_t VelSound::acquireSharedWithFlags(uint32_t hash, VelSound** out, uint8_t flags)
{
    if (!out || *out)
        return -2;
    if (hash != 0) {
        for (VelSound* sound : soundRegistry()) {
            // Unlike acquire, only shareable sounds match here, whatever flags are passed for the
            // new one.
            if (sound && sound->hash_ == hash && sound->isShareable()) {
                *out = sound->retain();
                return 1;
            }
        }
    }
    VelSound* sound = new (std::nothrow) VelSound;
    if (!sound)
        return -1;
    sound->flags_ = flags;
    sound->hash_ = hash;
    *out = sound;
    return 0;
}

int8_t VelSound::load(const char* path)
{
    if (!path)
        return -1;
    const uint32_t hash = djb2Hash(path);
    int8_t result = 0;
    // Both branches return 1 early when the held data came from a path with the same hash. Any
    // other load first unloads the old data, so a failure leaves the sound empty.
    if (streamsFromFile()) {
        if (path_) {
            if (hash_ == hash)
                return 1;
            unload();
        }
        // Reached after the unload, so an empty path also discards the previous path.
        if (!path[0]) {
            result = -2;
        } else {
            path_ = std::make_unique<std::string>(path);
            result = 1;
        }
    } else {
        if (size() > 0) {
            if (hash_ == hash)
                return 1;
            unload();
        }
        result = loadFile(path) < 0 ? -1 : 0;
    }
    // On failure the hash goes to 0, which findShared never matches.
    if (result < 0) {
        name_.reset();
        hash_ = 0;
        return result;
    }
    name_ = std::make_unique<std::string>(fileNameOfPath(path));
    loadedPath_ = path;
    // New data has not been measured yet.
    seconds_ = -1.0;
    hash_ = hash;
    return result;
}

int8_t VelSound::loadFile(const char* path)
{
    // Cleared first so that every failure below leaves no data.
    buffer_.reset();
    uint64_t size = 0;
    int error = 0;
    FILE* file = openRegularFile(path, &size, &error);
    if (!file) {
        noteLoadFailure(path, VelLoadFailure::Unreadable, error);
        return -1;
    }
    // An empty file is no sound; a huge one is refused rather than truncated.
    if (size == 0 || size > kMaxWholeFileSize) {
        std::fclose(file);
        noteLoadFailure(path, size == 0 ? VelLoadFailure::Empty : VelLoadFailure::Unreadable, EFBIG);
        return -1;
    }
    // Held through a shared pointer, so channels playing the bytes keep them while the sound
    // unloads or reloads.
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    bytes->resize(static_cast<size_t>(size));
    const size_t got = std::fread(bytes->data(), 1, bytes->size(), file);
    // One more byte means the file grew while being read: not whole either.
    const bool whole = got == bytes->size() && std::fgetc(file) == EOF;
    std::fclose(file);
    if (!whole) {
        noteLoadFailure(path, VelLoadFailure::Unreadable, EIO);
        return -1;
    }
    buffer_ = std::move(bytes);
    return 0;
}

void VelSound::unload()
{
    if (VelAudioManager* manager = VelAudioManager::instance())
        manager->removeChannelsOfSound(this, 0);
    // The hash and loadedPath_ are kept.
    buffer_.reset();
    name_.reset();
    path_.reset();
    seconds_ = -1.0;
}

std::unique_ptr<VelAudioSource> VelSound::openSource() const
{
    if (streamsFromFile())
        return path_ ? VelAudioSource::openFile(path_->c_str()) : nullptr;
    std::unique_ptr<VelAudioSource> source = VelAudioSource::openMemory(buffer_);
    // A missing buffer just yields null. Bytes that do not decode are reported as unusable.
    if (!source && buffer_)
        noteLoadFailure(loadedPath_.c_str(), VelLoadFailure::Unusable);
    return source;
}

int8_t VelSound::measure(double* seconds)
{
    std::unique_ptr<VelAudioSource> source = openSource();
    if (!source)
        return -1;
    sf_count_t frames = source->declaredFrames();
    // When the declared count cannot be trusted, the frames are counted by decoding a fresh source
    // to its end.
    if (!source->holdsDeclaredFrames()) {
        // A cut file: what it really holds, read from a new start.
        source = openSource();
        frames = source ? source->readToEnd() : 0;
    }
    if (frames < 1 || !source) {
        noteLoadFailure(loadedPath_.c_str(), VelLoadFailure::NoContent);
        return -1;
    }
    // For example, 96000 frames at a rate of 48000 give 2.0 seconds. The value is stored even when
    // seconds is null.
    seconds_ = static_cast<double>(frames) / source->rate();
    if (seconds)
        *seconds = seconds_;
    return 0;
}

VelAudioChannel* VelSound::play(bool loop, bool notify, float volume)
{
    if (!hasData())
        return nullptr;
    VelAudioManager* manager = VelAudioManager::instance();
    if (!manager)
        return nullptr;
    if (isMusic()) {
        // A music sound restarts its existing channel; loop, notify and volume are not applied to
        // it.
        if (VelAudioChannel* channel = firstChannel()) {
            channel->play();
            return channel;
        }
    }
    VelAudioChannel* channel = new (std::nothrow) VelAudioChannel(this);
    if (!channel)
        return nullptr;
    // A channel without a voice could never play nor end: keep it out.
    if (!channel->hasVoice() || manager->addChannel(channel) != 0) {
        velRelease(channel);
        return nullptr;
    }
    // The options are set before play so that the first frames already use them.
    channel->setLooping(loop);
    channel->setVolume(volume);
    channel->setNotifiesDelegate(notify);
    channel->play();
    // This drops the creation reference; the manager's reference keeps the returned channel alive.
    velRelease(channel);
    return channel;
}

VelAudioChannel* VelSound::playAtVolume(float volume)
{
    return play(false, false, volume);
}

VelAudioChannel* VelSound::playDefault()
{
    return play(false, false, 1.0f);
}

uint32_t VelSound::stop()
{
    VelAudioManager* manager = VelAudioManager::instance();
    // 0 when there is no manager.
    return manager ? manager->removeChannelsOfSound(this, 0) : 0;
}

void VelSound::setVolume(float volume)
{
    // channels() returns a copy, so the list the loop walks cannot change under it.
    for (VelAudioChannel* channel : channels())
        channel->setVolume(volume);
}

void VelSound::rewindAll()
{
    for (VelAudioChannel* channel : channels())
        channel->rewind();
}

void VelSound::pauseAll()
{
    for (VelAudioChannel* channel : channels())
        channel->pause();
}

void VelSound::setPriorityAll(int32_t priority)
{
    for (VelAudioChannel* channel : channels())
        channel->setPriority(priority);
}

uint32_t VelSound::countChannelsInState(int32_t state) const
{
    uint32_t count = 0;
    // Each channel is compared by its state() value.
    for (const VelAudioChannel* channel : channels()) {
        if (channel->state() == state)
            ++count;
    }
    return count;
}

std::vector<VelAudioChannel*> VelSound::channels() const
{
    std::vector<VelAudioChannel*> mine;
    if (VelAudioManager* manager = VelAudioManager::instance()) {
        for (VelAudioChannel* channel : manager->channels()) {
            if (channel->sound() == this)
                mine.push_back(channel);
        }
    }
    return mine;
}

uint32_t VelSound::channelCount() const
{
    return static_cast<uint32_t>(channels().size());
}

VelAudioChannel* VelSound::firstChannel() const
{
    if (VelAudioManager* manager = VelAudioManager::instance()) {
        for (VelAudioChannel* channel : manager->channels()) {
            if (channel->sound() == this)
                return channel;
        }
    }
    return nullptr;
}

int32_t VelSound::outputPriority() const
{
    VelAudioManager* manager = VelAudioManager::instance();
    if (!manager)
        return 0;
    return isMusic() ? manager->musicPriority() : manager->sfxPriority();
}

void VelSound::setName(const char* name)
{
    if (name)
        name_ = std::make_unique<std::string>(name);
    else
        name_.reset();
}

void VelSound::setMusic(bool music)
{
    // Only the music bit changes. The cast keeps the mask within uint8_t after ~ promotes it to
    // int.
    flags_ = static_cast<uint8_t>(music ? (flags_ | FlagMusic) : (flags_ & ~FlagMusic));
}

void VelSound::setShareable()
{
    flags_ |= FlagShareable;
}

void VelSound::clearShareable()
{
    flags_ &= static_cast<uint8_t>(~FlagShareable);
}

bool VelSound::hasData() const
{
    if (streamsFromFile())
        return path_ != nullptr;
    return size() > 0;
}

int8_t VelSound::isFileStreamOnly() const
{
    // For example, flags 4 give 1, while 12 (both stream bits) give 0 here and 1 from
    // hasBothStreamBits.
    return (flags_ & FlagStream) && !(flags_ & FlagStream2) ? 1 : 0;
}

int8_t VelSound::hasBothStreamBits() const
{
    return (flags_ & FlagStream) && (flags_ & FlagStream2) ? 1 : 0;
}

void VelSound::unloadUnlessStreamBits(bool bit2, bool bit3)
{
    if ((bit2 && !(flags_ & FlagStream)) || (bit3 && !(flags_ & FlagStream2)))
        unload();
}

VelSound* VelSound::retain()
{
    // Returns this, so a lookup can retain and assign in one step.
    VelObject::retain();
    return this;
}

void VelSound::printAll()
{
    std::puts("----------------- sounds ----------------");
    int index = 0;
    for (const VelSound* sound : soundRegistry()) {
        // Index counts every entry, null ones included.
        if (sound)
            std::printf("%d: %s\n", index, sound->description().c_str());
        else
            std::printf("%d: ptr=NULL\n", index);
        ++index;
    }
    std::puts("----------------------------------------");
}
