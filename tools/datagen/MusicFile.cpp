// Resource 6: the synthesised soundtrack as Ogg Vorbis.
#include "Jobs.h"
#include "Music.h"
#include "OggWriter.h"

namespace datagen {

namespace {

void writeMusic(const Context&, FileSet& out)
{
    const char* path = "sounds/wingdrift_music.ogg";
    // The whole track is rendered in memory before encoding: 225 s × 44100 Hz × 2 channels =
    // 19,845,000 floats.
    std::vector<float> samples = renderScore(composeScore());
    std::vector<uint8_t> ogg;
    std::string error = encodeOggVorbis(samples, 2, kMusicRate, ogg);
    // On encoder errors the path is recorded as failed with the message, and no bytes are added.
    if (!error.empty()) {
        out.fail(path, error);
        return;
    }
    out.add(path, std::move(ogg));
}

} // namespace

void addMusicJobs(std::vector<Job>& jobs)
{
    jobs.push_back({"music", "wingdrift_music", writeMusic});
}

} // namespace datagen
