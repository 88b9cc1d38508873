/*
 * Registers the audio resource types, writes one small WAV and a resource list whose first four
 * entries name it as sound, music and music_stream plus one absent file, then checks that each
 * prepared entry is a VelSound carrying its type's flags and that only the streamed one leaves its
 * bytes on disk.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AudioTestSupport.h"
#include "audio/VelAudioResources.h"
#include "audio/VelSound.h"
#include "core/VelRef.h"
#include "io/VelResourceManager.h"
#include "support/ResourceTestSupport.h"

namespace {

TEST(AudioResources, SoundTypesLoadWithTheirFlags)
{
    veltest::SavedResourceHandlers savedHandlers;
    veltest::TempDataDirectory data;
    registerAudioResourceTypes();
    data.write("sounds/beep.wav", "");
    audiotest::writeSound(data.root() + "data/sounds/beep.wav", audiotest::FileKind::Wav16, 1, 8000, 800);
    // The list holds 36 entries from namedEntries; only the first four are overwritten here, and
    // index 3 names a file that is never written.
    std::vector<std::string> entries = veltest::namedEntries(36);
    entries[0] = R"({"file_name": "beep.wav", "type": "sound"})";
    entries[1] = R"({"file_name": "beep.wav", "type": "music"})";
    entries[2] = R"({"file_name": "beep.wav", "type": "music_stream"})";
    entries[3] = R"({"file_name": "absent.wav", "type": "sound"})";
    data.writeList(veltest::resourceListText(entries));
    VelResourceManager manager;
    ASSERT_EQ(manager.loadResourceList(), 0);

    // One at a time: the three entries share the path, and a live sound
    // would be shared whatever the flags.
    const uint8_t flags[] = {1, 3, 7};
    for (uint32_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        // adopt takes over the reference getPrepared hands back, so each sound is released at the
        // end of its iteration, before the next entry with the same path is prepared.
        VelRef<VelSound> sound = VelRef<VelSound>::adopt(dynamic_cast<VelSound*>(manager.getPrepared(index)));
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->flags(), flags[index]);
        // Flags 1 and 3 load the bytes into memory, so size is positive; flag 7, the music_stream
        // entry, keeps only the path and reports size 0.
        EXPECT_EQ(sound->size() > 0, index < 2) << "only streamed music stays on disk";
    }
    EXPECT_EQ(manager.get(3), nullptr);
}

}  // namespace
