/*
 * Wraps a libsndfile decoder opened either over a shared byte buffer through virtual I/O callbacks
 * or over a file descriptor. finishOpen checks channels and rate and sizes one decode block.
 * readStereo then decodes block by block and folds each frame to stereo. A read error sets
 * failed_, after which reads and rewinds give nothing. The frame checks seek and read through the
 * same decoder, so they move its position.
 */
#include "audio/VelAudioSource.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <new>

#include "io/VelFile.h"
#include "io/VelLoadFailures.h"

namespace {

// Floats decoded per block, whatever the channel count.
constexpr size_t kBlockSamples = 8192;

}  // namespace

std::unique_ptr<VelAudioSource> VelAudioSource::openMemory(Bytes bytes)
{
    // Null or empty bytes are refused before a decoder is made.
    if (!bytes || bytes->empty())
        return nullptr;
    std::unique_ptr<VelAudioSource> source(new (std::nothrow) VelAudioSource);
    if (!source)
        return nullptr;
    source->memory_.bytes = std::move(bytes);
    // The callbacks reach memory_ through the user pointer. The source is heap-held and not
    // copyable, so that pointer stays valid for the decoder's life.
    source->io_ = {&memoryLength, &memorySeek, &memoryRead, &memoryWrite, &memoryTell};
    source->file_ = sf_open_virtual(&source->io_, SFM_READ, &source->info_, &source->memory_);
    // On failure the unique_ptr frees the source, and its destructor closes any decoder that did
    // open.
    if (!source->finishOpen())
        return nullptr;
    return source;
}

std::unique_ptr<VelAudioSource> VelAudioSource::openFile(const char* path)
{
    // Through the regular-file opener, so a FIFO cannot block the caller.
    uint64_t size = 0;
    int error = 0;
    FILE* file = openRegularFile(path, &size, &error);
    if (!file) {
        noteLoadFailure(path, VelLoadFailure::Unreadable, error);
        return nullptr;
    }
    // A duplicate descriptor survives the fclose, and libsndfile gets the duplicate.
    const int fd = dup(fileno(file));
    std::fclose(file);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<VelAudioSource> source(new (std::nothrow) VelAudioSource);
    if (!source) {
        close(fd);
        return nullptr;
    }
    // With close_desc set libsndfile closes the descriptor itself when the
    // open fails: closing it again could close a file another thread has
    // opened under the same number meanwhile.
    source->file_ = sf_open_fd(fd, SFM_READ, &source->info_, SF_TRUE);
    if (!source->finishOpen()) {
        // A zero-size file is reported as empty. Any other file the decoder refuses or finishOpen
        // rejects is reported as unusable.
        noteLoadFailure(path, size == 0 ? VelLoadFailure::Empty : VelLoadFailure::Unusable);
        return nullptr;
    }
    return source;
}

VelAudioSource::~VelAudioSource()
{
    if (file_)
        sf_close(file_);
}

bool VelAudioSource::finishOpen()
{
    if (!file_)
        return false;
    // A rejected source is still freed by its owner, whose destructor closes file_.
    if (info_.channels < 1 || info_.samplerate < 1 || info_.samplerate > kMaxRate)
        return false;
    const size_t channels = static_cast<size_t>(info_.channels);
    // For example, 2 channels give 4096 frames per block, and 6 give 1365 frames, or 8190 floats.
    // Above 8192 channels a block is 1 frame.
    blockFrames_ = std::max<size_t>(1, kBlockSamples / channels);
    decoded_.assign(blockFrames_ * channels, 0.0f);
    return true;
}

size_t VelAudioSource::readStereo(float* out, size_t frames)
{
    // Sticky: after one error no further decode is tried.
    if (failed_)
        return 0;
    const size_t channels = static_cast<size_t>(info_.channels);
    size_t done = 0;
    while (done < frames) {
        // Never asks for more than one block, so decoded_ cannot overflow.
        const size_t want = std::min(frames - done, blockFrames_);
        const sf_count_t got = sf_readf_float(file_, decoded_.data(), static_cast<sf_count_t>(want));
        if (got <= 0) {
            // A zero read without an error is the plain end of data. failed_ stays false, so a
            // rewind can still loop.
            if (sf_error(file_) != SF_ERR_NO_ERROR)
                failed_ = true;
            break;
        }
        const float* in = decoded_.data();
        float* to = out + done * 2;
        for (sf_count_t i = 0; i < got; ++i, in += channels, to += 2) {
            to[0] = in[0];
            // A mono source feeds both sides. The stride of channels skips every channel after the
            // second.
            to[1] = channels > 1 ? in[1] : in[0];
        }
        done += static_cast<size_t>(got);
    }
    return done;
}

bool VelAudioSource::rewind()
{
    if (failed_)
        return false;
    // sf_seek returns the offset it reached, so 0 means the first frame.
    return sf_seek(file_, 0, SEEK_SET) == 0;
}

bool VelAudioSource::holdsDeclaredFrames()
{
    const sf_count_t declared = info_.frames;
    // For example, with 1000 declared frames, frame 999 must read and frame 1000 must not. A count
    // of 0 or SF_COUNT_MAX gives false without a seek.
    return declared > 0 && declared < SF_COUNT_MAX && readsFrameAt(declared - 1) && !readsFrameAt(declared);
}

bool VelAudioSource::readsFrameAt(sf_count_t frame)
{
    // A position other than the one asked for counts as a failed seek.
    if (sf_seek(file_, frame, SEEK_SET) != frame)
        return false;
    return sf_readf_float(file_, decoded_.data(), 1) == 1;
}

sf_count_t VelAudioSource::readToEnd()
{
    // Sized for stereo output, as readStereo writes two floats per frame.
    std::vector<float> block(blockFrames_ * 2);
    sf_count_t frames = 0;
    // Stops at the end of the data or at the first read error, since readStereo then returns 0.
    for (size_t got; (got = readStereo(block.data(), blockFrames_)) > 0;)
        frames += static_cast<sf_count_t>(got);
    return frames;
}

sf_count_t VelAudioSource::memoryLength(void* user)
{
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes->size());
}

sf_count_t VelAudioSource::memorySeek(sf_count_t offset, int whence, void* user)
{
    MemoryFile* memory = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(memory->bytes->size());
    sf_count_t base = 0;
    switch (whence) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = memory->position;
        break;
    case SEEK_END:
        base = size;
        break;
    default:
        return -1;
    }
    // Refuse anything outside the buffer instead of wrapping or clamping.
    if ((offset < 0 && -offset > base) || (offset > 0 && offset > size - base))
        return -1;
    memory->position = base + offset;
    return memory->position;
}

sf_count_t VelAudioSource::memoryRead(void* ptr, sf_count_t count, void* user)
{
    MemoryFile* memory = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(memory->bytes->size());
    if (count <= 0 || memory->position >= size)
        return 0;
    // A short read near the end: position 90, size 100 and count 16 copy 10 bytes.
    const sf_count_t n = std::min(count, size - memory->position);
    std::copy_n(memory->bytes->data() + memory->position, n, static_cast<uint8_t*>(ptr));
    memory->position += n;
    return n;
}

sf_count_t VelAudioSource::memoryWrite(const void*, sf_count_t, void*)
{
    // Nothing is written: the decoder opens in read mode.
    return 0;
}

sf_count_t VelAudioSource::memoryTell(void* user)
{
    return static_cast<MemoryFile*>(user)->position;
}
