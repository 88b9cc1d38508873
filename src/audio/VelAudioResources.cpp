/*
 * Registers one loader per audio resource type. Each loader loads a shared sound with its kind's
 * flags and measures it. It gives up its reference and returns null when the measure is negative.
 */
#include "audio/VelAudioResources.h"

#include "audio/VelSound.h"
#include "io/VelResourceManager.h"

namespace {

// The flags are fixed per instantiation, so one body serves the sound, music and streamed music
// rows.
template <uint8_t Flags>
VelObject* loadSound(const char* path, VelResourceEntry*, VelScene3DDelegate*)
{
    VelSound* sound = nullptr;
    VelSound::loadShared(path, &sound, VelSound::ShareShareable, Flags);
    // Refused now, when the file is named, rather than silent when played.
    if (sound && sound->measure(nullptr) < 0) {
        velRelease(sound);
        return nullptr;
    }
    return sound;
}

}  // namespace

void registerAudioResourceTypes()
{
    using S = VelSound;
    VelResourceManager::setHandler(VelResourceTypeSound, {loadSound<S::FlagShareable>, nullptr});
    VelResourceManager::setHandler(VelResourceTypeMusic, {loadSound<S::FlagShareable | S::FlagMusic>, nullptr});
    VelResourceManager::setHandler(VelResourceTypeMusicStream,
                                   {loadSound<S::FlagShareable | S::FlagMusic | S::FlagStream>, nullptr});
}
