/*
 * Produces tiny audio fixtures: wavBytes assembles a PCM WAV in memory, while writeOggHeadersOnly
 * encodes real Vorbis with libsndfile and then truncates the file at the first Ogg page carrying
 * audio.
 */
#include "support/SoundFileSupport.h"

#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace veltest {

std::string wavBytes(uint32_t samples)
{
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The RIFF size counts everything after its 8-byte header: 4 for WAVE, 24 for the fmt chunk
    // and 8 for the data header, hence 36 + bytes; 3 samples give 6 bytes and a size of 42.
    const uint32_t bytes = samples * 2;
    return "RIFF" + u32(36 + bytes) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(16000) + u16(2) +
           u16(16) + "data" + u32(bytes) + std::string(bytes, '\x10');
}

bool writeOggHeadersOnly(const std::string& path)
{
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::vector<float> tone(44100 * 2);
    // i / 2 is integer division, so both channels of a frame get the same value.
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin(float(i / 2) * 0.05f);
    sf_writef_float(file, tone.data(), 44100);
    sf_close(file);

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Header pages carry granule position 0; the first above 0 holds audio.
    for (size_t at = bytes.find("OggS"); at != std::string::npos; at = bytes.find("OggS", at + 4)) {
        int64_t granule = 0;
        // The granule position lies 6 bytes into each page header.
        std::memcpy(&granule, bytes.data() + at + 6, sizeof granule);
        if (granule > 0) {
            std::filesystem::resize_file(path, at);
            return true;
        }
    }
    return false;
}

}  // namespace veltest
