// A sound resource: a whole file held in memory, or only its path for a
// sound streamed from the file as it plays. Plays through new channels
// registered with the audio manager; a music sound keeps to one channel
// and restarts it. Every sound sits in the process-wide registry, where
// sounds are shared by the djb2 hash of their path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/VelObject.h"

class VelAudioChannel;
class VelAudioSource;

class VelSound : public VelObject {
public:
    enum Flags : uint8_t {
        FlagShareable = 1,
        FlagMusic = 2,
        FlagStream = 4,
        // Stored only; read by the stream-bit operations alone.
        FlagStream2 = 8,
    };
    // Which sounds a lookup may share: 1 shareable only, 2 unshareable
    // only, 3 any; 0 matches nothing.
    enum ShareMode : uint32_t {
        ShareNone = 0,
        ShareShareable = 1,
        ShareUnshareable = 2,
        ShareAny = 3,
    };
    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

    VelSound();
    ~VelSound() override;

    // -2 unless out is set and *out null. A sound the share mode admits is
    // retained: 1; else a new sound with hash and flags: 0, or -1 without
    // memory.
    static int8_t acquire(uint32_t hash, VelSound** out, uint32_t shareMode, uint8_t flags);
    // The first registered sound with the hash whose shareable bit fits the
    // mode; null for hash 0.
    static VelSound* findShared(uint32_t hash, uint32_t shareMode);
    // -2 for a null path (or unusable out); acquire by the path's hash, and
    // load a new sound: when that fails it is released and the result is
    // -3 with *out untouched. Else *out is set and acquire's result given.
    static int8_t loadShared(const char* path, VelSound** out, uint32_t shareMode, uint8_t flags);
    static int8_t loadShared(const char* path, VelSound** out, uint32_t shareMode);
    static int8_t loadSharedDefault(const char* path, VelSound** out);
    // -2 unless out is set and *out null; a registered shareable sound with
    // the hash, retained: 1; else a new one: 0, or -1 without memory.
    static int8_t acquireShared(uint32_t hash, VelSound** out);
    static int8_t acquireSharedWithFlags(uint32_t hash, VelSound** out, uint8_t flags);

    // 1 already loaded from this path; 0 (in memory) or 1 (streamed) once
    // loaded; -1 null path or an unreadable or empty file; -2 an empty
    // path for a streamed sound. A streamed sound only keeps the path.
    int8_t load(const char* path);
    // Reads the whole regular file: 0 when kept, else -1 with no data.
    int8_t loadFile(const char* path);
    // Drops the channels of the sound, its data, name and path.
    void unload();
    // A decoder over the bytes, or over the file for a streamed sound; null
    // without data or when it is no sound libsndfile decodes, and why goes
    // to the load-failure hook.
    std::unique_ptr<VelAudioSource> openSource() const;
    // The seconds the sound plays: 0 with seconds set; -1 when it cannot be
    // decoded or holds no frame (told through the load-failure hook).
    int8_t measure(double* seconds);
    // What the last measure of the data found; -1 before.
    double seconds() const { return seconds_; }

    // A channel playing the sound, owned by the manager; null without data,
    // without a manager, or when the data is not a playable sound.
    VelAudioChannel* play(bool loop, bool notify, float volume);
    VelAudioChannel* playAtVolume(float volume);
    VelAudioChannel* playDefault();
    // Stops and drops the sound's channels; how many.
    uint32_t stop();
    void setVolume(float volume);
    void rewindAll();
    void pauseAll();
    void setPriorityAll(int32_t priority);
    uint32_t countChannelsInState(int32_t state) const;
    // The manager's channels of this sound, in list order.
    std::vector<VelAudioChannel*> channels() const;
    uint32_t channelCount() const;
    VelAudioChannel* firstChannel() const;
    // The manager's music priority for music, else its sfx priority; 0
    // without a manager.
    int32_t outputPriority() const;

    // Null until set.
    const char* name() const { return name_ ? name_->c_str() : nullptr; }
    // Copies; null deletes the name.
    void setName(const char* name);
    const char* path() const { return path_ ? path_->c_str() : nullptr; }
    // The file the sound was last loaded from, in either mode; empty before.
    const std::string& loadedPath() const { return loadedPath_; }
    uint32_t hash() const { return hash_; }
    void setHash(uint32_t hash) { hash_ = hash; }
    uint8_t flags() const { return flags_; }
    bool isMusic() const { return (flags_ & FlagMusic) != 0; }
    void setMusic(bool music);
    bool streamsFromFile() const { return (flags_ & FlagStream) != 0; }
    bool isShareable() const { return (flags_ & FlagShareable) != 0; }
    void setShareable();
    void clearShareable();
    // Streamed: a path is set; else at least one byte is held.
    bool hasData() const;
    // The file's bytes, shared with the channels that play them.
    const Bytes& buffer() const { return buffer_; }
    size_t size() const { return buffer_ ? buffer_->size() : 0; }

    int8_t isFileStreamOnly() const;
    int8_t hasBothStreamBits() const;
    // Unloads when bit2 is asked for and the stream bit is clear, or bit3
    // and the second stream bit is clear. The flags never change.
    void unloadUnlessStreamBits(bool bit2, bool bit3);

    VelSound* retain();

    // The registry listing on standard output.
    static void printAll();

private:
    std::unique_ptr<std::string> name_;
    std::unique_ptr<std::string> path_;
    std::string loadedPath_;
    uint32_t hash_ = 0;
    uint8_t flags_ = FlagShareable;
    Bytes buffer_;
    double seconds_ = -1.0;
};

// Every live sound, in creation order, unowned. Never destroyed, so a sound
// released by a static destructor at exit still finds it.
std::vector<VelSound*>& soundRegistry();
