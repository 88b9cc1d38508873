// Hostile sound files through the memory source, the format checks, the
// channel mapping and the rate converter: a looping voice over the input,
// mixed directly for at most one second of output, without a device.
#include <cstddef>
#include <cstdint>
#include <memory>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
    DirectBackend backend;
    backend.open();
    std::unique_ptr<VelAudioVoice> voice = backend.makeVoice(VelAudioSource::openMemory(bytes), 1);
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
    return 0;
}
