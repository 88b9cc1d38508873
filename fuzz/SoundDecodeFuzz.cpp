// Hostile sound files through both sources (the bytes in memory, and the
// same bytes as a file, streamed as the music is), the length check a sound
// gets at load, the format checks, the channel mapping and the rate
// converter: a looping voice over the input, mixed directly for at most one
// second of output, without a device.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "audio/VelAudioBackend.h"
#include "audio/VelAudioSource.h"
#include "audio/VelAudioVoice.h"

namespace {

class DirectBackend : public VelAudioBackend {
public:
    bool open() override
    {
        outputRate_ = 48000;
        return true;
    }
    void close() override { mixer_.detachAll(); }
    void lock() override {}
    void unlock() override {}
};

void play(std::unique_ptr<VelAudioSource> source)
{
    DirectBackend backend;
    backend.open();
    std::unique_ptr<VelAudioVoice> voice = backend.makeVoice(std::move(source), 1);
    if (voice) {
        voice->send(VelAudioVoice::SetLoop, 1);
        voice->send(VelAudioVoice::Start);
        constexpr size_t kFrames = 1024;
        std::vector<float> out(kFrames * 2);
        for (size_t done = 0; done < 48000 && voice->lockedState() == VelAudioVoice::Playing; done += kFrames)
            backend.mixer().mix(out.data(), kFrames);
        std::vector<uint64_t> notices;
        backend.mixer().takeNotices(&notices);
    }
    voice.reset();
    backend.close();
}

// One file per process, rewritten for every input and removed at exit.
const std::string& inputPath()
{
    static const std::string path = [] {
        char name[] = "/tmp/fuzz_sound_decode.XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            std::abort();
        ::close(fd);
        return std::string(name);
    }();
    static const bool cleanup = std::atexit([] { std::remove(inputPath().c_str()); }) == 0;
    (void)cleanup;
    return path;
}

// As a sound is measured at load: the declared length checked by seeking,
// and the frames counted by reading through a second source.
void measure(std::unique_ptr<VelAudioSource> seeking, std::unique_ptr<VelAudioSource> reading)
{
    if (seeking)
        seeking->holdsDeclaredFrames();
    if (reading)
        reading->readToEnd();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
    measure(VelAudioSource::openMemory(bytes), VelAudioSource::openMemory(bytes));
    play(VelAudioSource::openMemory(bytes));

    FILE* file = std::fopen(inputPath().c_str(), "wb");
    if (!file)
        std::abort();
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written)
        std::abort();
    measure(VelAudioSource::openFile(inputPath().c_str()), VelAudioSource::openFile(inputPath().c_str()));
    play(VelAudioSource::openFile(inputPath().c_str()));
    return 0;
}
