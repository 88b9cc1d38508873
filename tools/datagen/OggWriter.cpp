/*
 * Encodes float audio to Ogg Vorbis in memory by giving libsndfile virtual I/O callbacks over a
 * byte vector, then walks the finished pages to rewrite each serial and checksum. The MemoryFile
 * cursor is the state the callbacks share: libsndfile seeks, reads and writes through it, and
 * writes past the end grow the vector. The serial pass has to come after sf_close, because closing
 * flushes the last pages.
 */
#include "OggWriter.h"

#include <algorithm>
#include <cstring>

#include <sndfile.h>

namespace datagen {

uint32_t oggCrc(const uint8_t* data, size_t size)
{
    // The table is built once, on the first call; initialising a function-local static is
    // thread-safe in C++11, which matters because jobs run on several threads.
    static const auto table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t i = 0; i < 256; ++i) {
            // Each byte starts in the top eight bits because this CRC shifts most-significant bit
            // first.
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
    return crc;
}

bool setOggSerial(std::vector<uint8_t>& data, uint32_t serial)
{
    size_t pos = 0;
    while (pos < data.size()) {
        // A page is a 27-byte header starting with "OggS", whose byte 26 gives the number of
        // lacing values that follow; the body length is their sum. For example, lacing values 255
        // and 10 make a page of 27 + 2 + 265 = 294 bytes.
        if (data.size() - pos < 27 || std::memcmp(&data[pos], "OggS", 4) != 0)
            return false;
        size_t segments = data[pos + 26];
        if (data.size() - pos < 27 + segments)
            return false;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += data[pos + 27 + i];
        size_t pageSize = 27 + segments + body;
        if (data.size() - pos < pageSize)
            return false;
        uint8_t* page = &data[pos];
        // Bytes 14–17 hold the serial, least significant byte first.
        for (int i = 0; i < 4; ++i)
            page[14 + i] = static_cast<uint8_t>(serial >> (8 * i));
        // The checksum field is zeroed before the page is summed, because the Ogg checksum is
        // defined over the page with that field set to zero.
        std::memset(page + 22, 0, 4);
        uint32_t crc = oggCrc(page, pageSize);
        for (int i = 0; i < 4; ++i)
            page[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
        pos += pageSize;
    }
    // The loop never runs on empty data, so that case returns false.
    return !data.empty();
}

namespace {

struct MemoryFile {
    std::vector<uint8_t>* bytes;
    sf_count_t pos = 0;
};

sf_count_t memLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes->size()); }

sf_count_t memSeek(sf_count_t offset, int whence, void* user)
{
    MemoryFile* f = static_cast<MemoryFile*>(user);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos : static_cast<sf_count_t>(f->bytes->size());
    // A seek to before the start clamps to offset 0.
    f->pos = std::max<sf_count_t>(0, base + offset);
    return f->pos;
}

sf_count_t memRead(void* ptr, sf_count_t count, void* user)
{
    MemoryFile* f = static_cast<MemoryFile*>(user);
    sf_count_t available = static_cast<sf_count_t>(f->bytes->size()) - f->pos;
    // Reads at or past the end return 0 bytes.
    sf_count_t n = std::max<sf_count_t>(0, std::min(count, available));
    if (n > 0)
        std::memcpy(ptr, f->bytes->data() + f->pos, static_cast<size_t>(n));
    f->pos += n;
    return n;
}

sf_count_t memWrite(const void* ptr, sf_count_t count, void* user)
{
    MemoryFile* f = static_cast<MemoryFile*>(user);
    // A write after seeking past the end grows the vector, and resize fills the gap with zero
    // bytes.
    size_t end = static_cast<size_t>(f->pos + count);
    if (end > f->bytes->size())
        f->bytes->resize(end);
    std::memcpy(f->bytes->data() + f->pos, ptr, static_cast<size_t>(count));
    f->pos += count;
    return count;
}

sf_count_t memTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

} // namespace

std::string encodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate, std::vector<uint8_t>& out)
{
    // out is emptied so that the stream starts at offset 0 of the vector.
    out.clear();
    MemoryFile file{&out};
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sf)
        return std::string("cannot start the Vorbis encoder: ") + sf_strerror(nullptr);
    // libsndfile's quality scale runs from 0 to 1.
    double quality = 0.4;
    sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    // Blocks of a few thousand frames: one call with the whole track has
    // crashed the Vorbis writer.
    const sf_count_t block = 4096;
    // Any trailing samples that do not make up a whole frame are not encoded.
    sf_count_t frames = static_cast<sf_count_t>(interleaved.size() / channels);
    for (sf_count_t at = 0; at < frames; at += block) {
        sf_count_t n = std::min(block, frames - at);
        // Block at starts at sample at×channels. For example, 10,000 frames go out as 4096, 4096
        // and 1808.
        if (sf_writef_float(sf, interleaved.data() + at * channels, n) != n) {
            std::string error = sf_strerror(sf);
            // The encoder is closed before returning, so nothing is left open on failure.
            sf_close(sf);
            return "encoding failed: " + error;
        }
    }
    if (sf_close(sf) != 0)
        return "closing the encoder failed";
    if (!setOggSerial(out, kOggSerial))
        return "the encoder wrote no whole Ogg pages";
    return {};
}

} // namespace datagen
