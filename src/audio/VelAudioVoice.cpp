/*
 * Plays one source into the backend's mix, converting its rate through an SDL audio stream when
 * that rate differs from the output. The main thread sends commands through the backend and reads
 * the state under the backend's lock. The mixer calls mixInto, which pulls frames through
 * nextFrames and readLooping. readLooping handles looping at the source; nextFrames feeds and
 * flushes the converter. Once detached, the voice ignores commands and reports itself stopped.
 */
#include "audio/VelAudioVoice.h"

#include <algorithm>
#include <new>

#include "audio/VelAudioBackend.h"

namespace {

// Output frames mixed per step.
constexpr size_t kChunkFrames = 1024;
// Source frames handed to the converter at a time: SDL 2.26's stream drops
// output when it is given much more than 512 frames at once.
constexpr size_t kConverterInputFrames = 256;
// One interleaved stereo float frame, used to turn the stream's byte counts into frames.
constexpr int kFrameBytes = 2 * sizeof(float);

}  // namespace

std::unique_ptr<VelAudioVoice> VelAudioVoice::create(VelAudioBackend* backend, std::unique_ptr<VelAudioSource> source,
                                                     uint64_t channelId)
{
    if (!backend || !source)
        return nullptr;
    std::unique_ptr<VelAudioVoice> voice(new (std::nothrow) VelAudioVoice);
    if (!voice)
        return nullptr;
    // At equal rates there is no converter, and frames come straight from the source.
    if (source->rate() != backend->outputRate()) {
        voice->converter_ = SDL_NewAudioStream(AUDIO_F32SYS, 2, source->rate(), AUDIO_F32SYS, 2, backend->outputRate());
        if (!voice->converter_)
            return nullptr;
        voice->input_.assign(kConverterInputFrames * 2, 0.0f);
    }
    voice->chunk_.assign(kChunkFrames * 2, 0.0f);
    voice->source_ = std::move(source);
    voice->channelId_ = channelId;
    voice->outputRate_ = backend->outputRate();
    voice->backend_ = backend;
    // Registered only once fully built. On any earlier failure backend_ is still null, so the
    // destructor does not call removeVoice.
    backend->addVoice(voice.get());
    return voice;
}

VelAudioVoice::~VelAudioVoice()
{
    // After detach backend_ is null, so a closed backend is never touched.
    if (backend_)
        backend_->removeVoice(this);
    if (converter_)
        SDL_FreeAudioStream(converter_);
}

void VelAudioVoice::send(Command command, int32_t value)
{
    if (backend_)
        backend_->apply(this, command, value);
}

int32_t VelAudioVoice::state() const
{
    // A detached voice reports Stopped without taking a lock.
    if (!backend_)
        return Stopped;
    backend_->lock();
    const int32_t state = state_;
    backend_->unlock();
    return state;
}

bool VelAudioVoice::hasEnded() const
{
    if (!backend_)
        return false;
    backend_->lock();
    const bool ended = ended_;
    backend_->unlock();
    return ended;
}

void VelAudioVoice::apply(Command command, int32_t value)
{
    switch (command) {
    case SetVolume:
        volume_ = static_cast<uint32_t>(value);
        break;
    case SetLoop:
        loop_ = value != 0;
        break;
    case SetPriority:
        priority_ = value;
        break;
    case Start:
        // A start from Stopped begins at the first frame, while a start from Paused resumes in
        // place. Clearing ended_ makes an earlier end notice stop matching.
        if (state_ == Stopped)
            rewind();
        state_ = Playing;
        ended_ = false;
        break;
    case Pause:
        if (state_ == Playing)
            state_ = Paused;
        break;
    case Stop:
        state_ = Stopped;
        break;
    }
}

bool VelAudioVoice::mixInto(float* out, size_t frames)
{
    // 16.16 volume: 0x10000 gives a gain of 1.0, and 0x8000 gives 0.5.
    const float gain = static_cast<float>(volume_) / 65536.0f;
    size_t done = 0;
    while (done < frames) {
        const size_t got = nextFrames(chunk_.data(), std::min(frames - done, kChunkFrames));
        if (got == 0) {
            // Frames already added stay in the output. Returning true makes the mixer queue this
            // voice's notice.
            state_ = Stopped;
            ended_ = true;
            return true;
        }
        float* to = out + done * 2;
        for (size_t i = 0; i < got * 2; ++i)
            to[i] += chunk_[i] * gain;
        done += got;
    }
    return false;
}

void VelAudioVoice::detach()
{
    backend_ = nullptr;
    state_ = Stopped;
}

size_t VelAudioVoice::nextFrames(float* out, size_t frames)
{
    if (!converter_)
        return readLooping(out, frames);
    for (;;) {
        // Converted frames are drained first; the source is read only when the stream has none.
        const int bytes = SDL_AudioStreamGet(converter_, out, static_cast<int>(frames) * kFrameBytes);
        if (bytes > 0)
            return static_cast<size_t>(bytes / kFrameBytes);
        // Once the stream is flushed and empty, the voice has nothing left.
        if (bytes < 0 || flushed_)
            return 0;
        // Only about what the request needs: a source at a very low rate
        // would otherwise flood the converter.
        const size_t needed = frames * static_cast<size_t>(source_->rate()) / static_cast<size_t>(outputRate_) + 1;
        const size_t got = readLooping(input_.data(), std::min(needed, kConverterInputFrames));
        if (got == 0) {
            // Flushing lets the converter's tail out before the voice ends.
            if (SDL_AudioStreamFlush(converter_) != 0)
                return 0;
            flushed_ = true;
        } else if (SDL_AudioStreamPut(converter_, input_.data(), static_cast<int>(got) * kFrameBytes) != 0) {
            return 0;
        }
    }
}

size_t VelAudioVoice::readLooping(float* out, size_t frames)
{
    size_t got = source_->readStereo(out, frames);
    // readSinceRewind_ allows one rewind per empty read. A source that yields nothing right after
    // a rewind ends even when looping.
    if (got == 0 && loop_ && readSinceRewind_ && !source_->failed()) {
        // Straight on from the first frame: no gap, nothing repeated.
        readSinceRewind_ = false;
        // If the rewind fails, got stays 0 and the voice ends.
        if (source_->rewind())
            got = source_->readStereo(out, frames);
    }
    if (got > 0)
        readSinceRewind_ = true;
    return got;
}

void VelAudioVoice::rewind()
{
    source_->rewind();
    // Converted frames left from the previous play are dropped, so a restart does not replay them.
    if (converter_)
        SDL_AudioStreamClear(converter_);
    flushed_ = false;
    readSinceRewind_ = false;
}
