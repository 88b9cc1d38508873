// Ogg Vorbis through libsndfile, made reproducible: libsndfile seeds the
// stream serial number from the clock, so every page gets a fixed serial
// and its CRC is computed again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// The Ogg page checksum: CRC-32, polynomial 0x04C11DB7, no reflection,
// initial 0, no final xor.
uint32_t oggCrc(const uint8_t* data, size_t size);

// Sets the serial of every page and recomputes its CRC. False when the data
// is not a sequence of whole Ogg pages.
bool setOggSerial(std::vector<uint8_t>& data, uint32_t serial);

// Encodes interleaved float frames (-1..1). Empty string on success.
std::string encodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate,
                            std::vector<uint8_t>& out);

constexpr uint32_t kOggSerial = 0x57444d55; // fixed: the same bytes on every run

} // namespace datagen
