// The soundtrack: a score (note events per voice, one section per part on
// the tempo map) and its synthesis into stereo samples.
#pragma once

#include <string>
#include <vector>

namespace datagen {

enum class VoiceId { Kick, Snare, Hat, Crash, Bass, Pad, Arp, Lead, Bell, Pluck, Riser, Crackle, Count };

struct Note {
    double start = 0;    // seconds of music
    double length = 0;   // seconds
    double pitch = 0;    // MIDI note number (drums: ignored or a variant)
    double velocity = 1; // 0..1
    double bright = 0.5; // 0..1, the voice's filter opening
};

struct Voice {
    VoiceId id;
    const char* name;
    double pan;  // -1 left .. 1 right
    double gain;
    double send; // reverb and delay send
    std::vector<Note> notes;
};

struct Score {
    std::vector<Voice> voices; // mixed in this order
};

constexpr int kMusicRate = 44100;
constexpr double kMusicLength = 225.0;

Score composeScore();
// Interleaved stereo, kMusicLength seconds, peak below -1 dBFS.
std::vector<float> renderScore(const Score& score);

} // namespace datagen
