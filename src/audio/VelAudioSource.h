// Decodes one sound to float stereo frames with libsndfile, either from a
// shared in-memory copy of the file or streamed from the file itself. A
// mono source feeds both sides; of more channels the first two are kept.
#pragma once

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class VelAudioSource {
public:
    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

    // Highest sample rate a source may declare.
    static constexpr int32_t kMaxRate = 384000;

    // Null when the bytes are not a sound libsndfile decodes, or declare
    // no channel or an unusable rate. The source keeps its own share.
    static std::unique_ptr<VelAudioSource> openMemory(Bytes bytes);
    // The same for a regular file, opened now and read while playing.
    static std::unique_ptr<VelAudioSource> openFile(const char* path);

    ~VelAudioSource();
    VelAudioSource(const VelAudioSource&) = delete;
    VelAudioSource& operator=(const VelAudioSource&) = delete;

    int32_t rate() const { return info_.samplerate; }
    int32_t channels() const { return info_.channels; }

    // Reads up to frames frames into out as interleaved stereo. Fewer at the
    // end of the data; 0 there and after a read error (see failed()).
    size_t readStereo(float* out, size_t frames);
    // Back to the first frame; false when the decoder cannot seek.
    bool rewind();
    // Whether the file holds the frames it declares: its last declared
    // frame reads and the next does not. A cut file may declare more than
    // it holds, or no count at all. The seeks can leave the decoder stuck
    // (FLAC after a failed one): read from a new source afterwards.
    bool holdsDeclaredFrames();
    sf_count_t declaredFrames() const { return info_.frames; }
    // Reads on to the end of the data; the frames read.
    sf_count_t readToEnd();
    // True once a read has failed.
    bool failed() const { return failed_; }

private:
    // The virtual I/O state of a memory source: never reads or seeks
    // outside the bytes.
    struct MemoryFile {
        Bytes bytes;
        sf_count_t position = 0;
    };

    VelAudioSource() = default;
    // Checks the format and sizes the decode buffer; false when unusable.
    bool finishOpen();
    // Whether a seek to frame lands there and that frame can be read.
    bool readsFrameAt(sf_count_t frame);

    static sf_count_t memoryLength(void* user);
    static sf_count_t memorySeek(sf_count_t offset, int whence, void* user);
    static sf_count_t memoryRead(void* ptr, sf_count_t count, void* user);
    static sf_count_t memoryWrite(const void* ptr, sf_count_t count, void* user);
    static sf_count_t memoryTell(void* user);

    MemoryFile memory_;
    SF_VIRTUAL_IO io_{};
    SF_INFO info_{};
    SNDFILE* file_ = nullptr;
    std::vector<float> decoded_;  // one block in the source's own layout
    size_t blockFrames_ = 0;
    bool failed_ = false;
};
