// Small sound files for the tests: a WAV built byte by byte, and an Ogg
// Vorbis file cut after its headers (it opens, but holds no frame).
#pragma once

#include <cstdint>
#include <string>

namespace veltest {

// A 16-bit mono WAV at 8000 Hz of the given samples.
std::string wavBytes(uint32_t samples);

// A second of tone written with libsndfile, then cut before the first page
// that holds audio. False when it could not be written.
bool writeOggHeadersOnly(const std::string& path);

}  // namespace veltest
