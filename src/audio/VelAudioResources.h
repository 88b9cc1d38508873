// The resource types of the audio layer: sounds, music read into memory
// and streamed music.
#pragma once

// Fills the resource manager's sound, music and music_stream rows. A file
// that cannot be decoded or holds no frame does not load.
void registerAudioResourceTypes();
