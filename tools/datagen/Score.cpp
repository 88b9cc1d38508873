// The soundtrack's score: per section its own instrumentation, pattern and
// harmony, with a fill or riser into every switch.
#include <cmath>

#include "Music.h"
#include "Rng.h"
#include "TempoMap.h"

namespace datagen {

namespace {

using Chord = std::vector<int>; // MIDI notes, root first

// Builds the Score note by note: the helpers below turn a section's bars and beats into note start
// times and lengths through Section::bar and beatLength, and all of them end in add, which draws
// once from rng per note, so the order of calls decides each note's humanised velocity.
class Composer {
public:
    // The voices are pushed in VoiceId order, so a voice's index in score.voices equals its enum
    // value, which add relies on; each of the four arrays must hold at least VoiceId::Count
    // entries, lined up with that enum.
    Composer() : rng(Rng::forName("sounds/wingdrift_music.ogg"))
    {
        const char* names[] = {"kick", "snare", "hat", "crash", "bass", "pad", "arp", "lead", "bell", "pluck", "riser", "crackle"};
        const double pans[] = {0, 0.1, 0.35, -0.2, 0, 0, 0.4, -0.25, 0.3, -0.4, 0, 0};
        const double gains[] = {0.75, 0.5, 0.26, 0.24, 0.45, 0.2, 0.14, 0.2, 0.22, 0.25, 0.2, 0.1};
        const double sends[] = {0.05, 0.25, 0.1, 0.3, 0.05, 0.4, 0.35, 0.35, 0.5, 0.45, 0.4, 0.0};
        for (int i = 0; i < static_cast<int>(VoiceId::Count); ++i)
            score.voices.push_back({static_cast<VoiceId>(i), names[i], pans[i], gains[i], sends[i], {}});
    }

    // Velocity is scaled by a factor from 0.94 to 1.06, so a velocity of 0.8 lands between 0.752
    // and 0.848; start and length are in the same units that Section::bar and barLength return.
    void add(VoiceId v, double start, double length, double pitch, double velocity, double bright = 0.5)
    {
        double humanise = 1.0 + rng.range(-0.06, 0.06);
        score.voices[static_cast<int>(v)].notes.push_back({start, length, pitch, velocity * humanise, bright});
    }

    // Helpers over one section.
    void pads(const Section& s, const std::vector<Chord>& chords, double velocity, double bright, int from = 0,
              int to = -1)
    {
        // A negative `to` means up to the section's last bar; the same rule holds in each helper
        // below.
        if (to < 0)
            to = s.bars;
        // Chords cycle by bar index, so with four chords bar 5 takes chords[1]; the root (index 0)
        // is left to the bass, and each pad note lasts 1.02 bars so it overlaps slightly into the
        // next bar.
        for (int b = from; b < to; ++b) {
            const Chord& c = chords[b % chords.size()];
            for (size_t i = 1; i < c.size(); ++i)
                add(VoiceId::Pad, s.bar(b), s.barLength() * 1.02, c[i], velocity, bright);
        }
    }
    // The bass plays each chord's root an octave down on every listed beat; length is in beats, so
    // 0.9 at a beat of 0.5 seconds gives 0.45 seconds.
    void bassLine(const Section& s, const std::vector<Chord>& chords, const std::vector<double>& beats,
                  double length, double velocity, double bright, int from = 0, int to = -1)
    {
        if (to < 0)
            to = s.bars;
        for (int b = from; b < to; ++b)
            for (double beat : beats)
                add(VoiceId::Bass, s.bar(b) + beat * s.beatLength(), length * s.beatLength(),
                    chords[b % chords.size()][0] - 12, velocity, bright);
    }
    // Every hit lasts 0.3 and has one fixed pitch, 0 unless the caller gives one.
    void drums(VoiceId v, const Section& s, const std::vector<double>& beats, double velocity, int from = 0,
               int to = -1, double pitch = 0)
    {
        if (to < 0)
            to = s.bars;
        for (int b = from; b < to; ++b)
            for (double beat : beats)
                add(v, s.bar(b) + beat * s.beatLength(), 0.3, pitch, velocity);
    }
    void arp(const Section& s, const std::vector<Chord>& chords, double step, double velocity, double brightFrom,
             double brightTo, int from = 0, int to = -1, int octave = 12)
    {
        if (to < 0)
            to = s.bars;
        for (int b = from; b < to; ++b) {
            const Chord& c = chords[b % chords.size()];
            // This assumes four beats to the bar: a step of 0.5 beats gives 8 notes per bar, 0.25
            // gives 16.
            int steps = static_cast<int>(std::lround(4.0 / step));
            for (int i = 0; i < steps; ++i) {
                // Runs through the chord tones above the root and turns back on every other pass:
                // with five-note chords, steps 0 to 7 pick tones 1,2,3,4 and then 4,3,2,1.
                int idx = 1 + (i % (static_cast<int>(c.size()) - 1));
                if ((i / (static_cast<int>(c.size()) - 1)) % 2 == 1)
                    idx = static_cast<int>(c.size()) - idx;
                // Brightness ramps linearly from brightFrom at bar `from` to brightTo at bar `to`;
                // max(1, …) keeps the division finite when from equals to.
                double t = static_cast<double>(b - from + static_cast<double>(i) / steps) / std::max(1, to - from);
                // Every fourth step is accented at full velocity, and the others are played at
                // three quarters; each note lasts 0.9 of a step.
                add(VoiceId::Arp, s.bar(b) + i * step * s.beatLength(), step * s.beatLength() * 0.9,
                    c[idx] + octave, velocity * (i % 4 == 0 ? 1.0 : 0.75), brightFrom + (brightTo - brightFrom) * t);
            }
        }
    }
    // Places a motif of (beat, pitch) pairs in one bar, with every note the same length in beats.
    void melody(VoiceId v, const Section& s, int bar, const std::vector<std::pair<double, int>>& motif,
                double noteBeats, double velocity, double bright = 0.6)
    {
        for (const auto& [beat, pitch] : motif)
            add(v, s.bar(bar) + beat * s.beatLength(), noteBeats * s.beatLength(), pitch, velocity, bright);
    }
    // The riser always ends exactly at the section's end: with bars 2, it starts two bar lengths
    // before it.
    void riserInto(const Section& s, double bars, double velocity)
    {
        double start = s.end - bars * s.barLength();
        add(VoiceId::Riser, start, s.end - start, 0, velocity);
    }
    // Eight snares a quarter beat apart, filling beats 2 to 3.75 of the section's last bar, with
    // velocity rising from 0.6 to 0.95 of the given value.
    void snareFill(const Section& s, double velocity)
    {
        int last = s.bars - 1;
        for (int i = 0; i < 8; ++i)
            add(VoiceId::Snare, s.bar(last) + (2.0 + i * 0.25) * s.beatLength(), 0.2, 0, velocity * (0.6 + 0.05 * i));
    }

    Score score;
    Rng rng;
};

} // namespace

// The sections are taken by fixed index 0 to 7, so the tempo map must list at least eight sections
// in this order.
Score composeScore()
{
    Composer c;
    const auto& map = TempoMap::sections();
    const Section &titleA = map[0], &titleB = map[1], &highways = map[2], &tunnel = map[3], &credits = map[4],
                  &scream = map[5], &greetings = map[6], &end = map[7];

    // A minor: Am F C G (title), D minor for the drive, E phrygian in the
    // tunnel, C major for the credits, G major for the greetings, F for the end.
    const std::vector<Chord> titleChords = {{57, 57, 60, 64, 69}, {53, 57, 60, 65, 69}, {48, 55, 60, 64, 67}, {55, 55, 59, 62, 67}};
    const std::vector<Chord> driveChords = {{50, 57, 62, 65, 69}, {46, 58, 62, 65, 70}, {53, 57, 60, 65, 72}, {48, 55, 60, 64, 67}};
    const std::vector<Chord> tunnelChords = {{52, 55, 59, 64, 67}, {53, 57, 60, 65, 69}, {52, 55, 59, 64, 71}, {50, 57, 62, 66, 69}};
    const std::vector<Chord> calmChords = {{48, 60, 64, 67, 71}, {45, 57, 60, 64, 67}, {41, 57, 60, 65, 69}, {43, 55, 59, 62, 67}};
    // Five chords, so the scream's harmony repeats every five bars and not every four.
    const std::vector<Chord> screamChords = {{45, 57, 60, 64, 69}, {45, 57, 60, 64, 69}, {41, 57, 60, 65, 69}, {43, 55, 59, 62, 67}, {40, 56, 59, 64, 68}};
    const std::vector<Chord> brightChords = {{43, 55, 59, 62, 67}, {50, 57, 62, 66, 69}, {40, 55, 59, 64, 67}, {48, 55, 60, 64, 67}};
    const std::vector<Chord> endChords = {{41, 57, 60, 65, 69}, {48, 55, 60, 64, 67}, {50, 57, 62, 65, 69}, {46, 58, 62, 65, 70}};

    // Title A: a pad swell, sparse plucks and film crackle, no drums.
    c.pads(titleA, titleChords, 0.8, 0.45);
    // Two plucks per bar, on the chord's third and fourth notes an octave up, plus a third pluck
    // on the top note at beat 3 in odd bars.
    for (int b = 0; b < titleA.bars; ++b) {
        const Chord& ch = titleChords[b % 4];
        c.add(VoiceId::Pluck, titleA.bar(b) + 0.0, 1.2, ch[2] + 12, 0.7);
        c.add(VoiceId::Pluck, titleA.bar(b) + 1.5 * titleA.beatLength(), 1.2, ch[3] + 12, 0.55);
        if (b % 2 == 1)
            c.add(VoiceId::Pluck, titleA.bar(b) + 3.0 * titleA.beatLength(), 1.0, ch[4] + 12, 0.5);
    }
    // One crackle note runs from time 0 to title B's end, covering both title sections.
    c.add(VoiceId::Crackle, 0.0, titleB.end, 0, 1.0);
    c.riserInto(titleA, 2, 0.6);

    // Title B: kick and hats enter, bass, arpeggio.
    c.pads(titleB, titleChords, 0.7, 0.55);
    c.drums(VoiceId::Kick, titleB, {0, 2, 3.5}, 0.85);
    c.drums(VoiceId::Hat, titleB, {0.5, 1.5, 2.5, 3.5}, 0.85);
    c.bassLine(titleB, titleChords, {0, 1.5, 2, 3}, 0.9, 0.8, 0.5);
    c.arp(titleB, titleChords, 0.5, 0.6, 0.4, 0.85);
    c.snareFill(titleB, 0.9);
    c.riserInto(titleB, 2, 0.8);
    c.add(VoiceId::Crash, titleB.start, 2.0, 0, 0.7);

    // Highways: a driving four-on-the-floor, pumping bass and a lead.
    c.add(VoiceId::Crash, highways.start, 2.5, 0, 1.0);
    c.drums(VoiceId::Kick, highways, {0, 1, 2, 3}, 1.0);
    c.drums(VoiceId::Snare, highways, {1, 3}, 0.8);
    c.drums(VoiceId::Hat, highways, {0.5, 1.5, 2.5, 3.5, 0.75, 1.75, 2.75, 3.75}, 0.6);
    c.bassLine(highways, driveChords, {0.5, 1.5, 2.5, 3.5}, 0.45, 0.9, 0.6);
    c.pads(highways, driveChords, 0.5, 0.55);
    // The lead plays pairs of bars from bar 2; stopping below bars - 1 keeps b + 1 inside the
    // section.
    for (int b = 2; b < highways.bars - 1; b += 2) {
        c.melody(VoiceId::Lead, highways, b, {{0, 74}, {0.75, 72}, {1.5, 69}, {2.5, 72}, {3, 74}}, 0.7, 0.8);
        c.melody(VoiceId::Lead, highways, b + 1, {{0, 77}, {1, 76}, {1.5, 74}, {2, 72}, {3, 69}}, 0.9, 0.75);
    }
    c.snareFill(highways, 1.0);
    c.riserInto(highways, 2, 0.9);

    // Tunnel: darker, a fast arpeggio with filter sweeps and a broken beat.
    c.add(VoiceId::Crash, tunnel.start, 2.5, 0, 0.9);
    c.drums(VoiceId::Kick, tunnel, {0, 0.75, 2.5}, 0.95);
    c.drums(VoiceId::Snare, tunnel, {1.5, 3}, 0.75);
    c.drums(VoiceId::Hat, tunnel, {0, 0.5, 1, 1.25, 2, 2.5, 3, 3.5, 3.75}, 0.6);
    c.bassLine(tunnel, tunnelChords, {0, 0.75, 2.5, 3.25}, 0.6, 0.9, 0.3);
    c.pads(tunnel, tunnelChords, 0.45, 0.25);
    // Four separate arpeggio runs over bars 0–3, 4–7, 8–11 and 12–15, so the filter sweep from 0.1
    // to 0.95 restarts every four bars.
    for (int q = 0; q < 4; ++q)
        c.arp(tunnel, tunnelChords, 0.25, 0.55, 0.1, 0.95, q * 4, q * 4 + 4, 12);
    // One-bar risers in bars 3, 7 and 11, each leading into the start of a new sweep.
    for (int q = 1; q < 4; ++q)
        c.add(VoiceId::Riser, tunnel.bar(q * 4 - 1), tunnel.barLength(), 0, 0.5);
    c.snareFill(tunnel, 0.9);

    // Credits: calm, pads and bells, half time.
    c.add(VoiceId::Crash, credits.start, 3.0, 0, 0.5);
    c.pads(credits, calmChords, 0.85, 0.45);
    c.drums(VoiceId::Kick, credits, {0}, 0.6);
    c.drums(VoiceId::Snare, credits, {2}, 0.45);
    c.drums(VoiceId::Hat, credits, {1, 3}, 0.35);
    // One bass note per bar, held 3.5 beats, for the half-time feel.
    c.bassLine(credits, calmChords, {0}, 3.5, 0.6, 0.2);
    for (int b = 0; b < credits.bars; ++b) {
        const Chord& ch = calmChords[b % 4];
        // Bells run down the chord's top tones, with the last one raised two octaves.
        c.melody(VoiceId::Bell, credits, b, {{0, ch[4] + 12}, {1.5, ch[3] + 12}, {3, ch[2] + 24}}, 1.5, 0.6);
    }
    c.riserInto(credits, 1, 0.9);

    // Scream: a break. A riser, big hits on bars 2 and 4, a screaming lead.
    c.pads(scream, screamChords, 0.5, 0.2, 0, 1);
    // The riser fills the break's first bar, leading into the first hit.
    c.add(VoiceId::Riser, scream.start, scream.barLength(), 0, 1.0);
    // Bar indices count from 0, so 1 and 3 are the second and fourth bars.
    for (int hit : {1, 3}) {
        c.add(VoiceId::Crash, scream.bar(hit), 3.0, 0, 1.0);
        c.add(VoiceId::Kick, scream.bar(hit), 0.5, 0, 1.0);
        c.add(VoiceId::Bass, scream.bar(hit), scream.barLength(), 33, 1.0, 0.9);
        // The pads come in loud and bright only in the bar of each hit.
        c.pads(scream, screamChords, 1.0, 0.9, hit, hit + 1);
    }
    c.melody(VoiceId::Lead, scream, 2, {{0, 81}, {1, 84}, {1.5, 83}, {2, 81}, {3, 88}}, 1.0, 1.0);
    c.melody(VoiceId::Lead, scream, 4, {{0, 88}, {0.5, 86}, {1, 84}, {2, 83}, {2.5, 81}}, 0.6, 1.0);
    // The hats, the kick and the bass below start at bar 2, after the first hit, and stop before
    // bar 5.
    c.drums(VoiceId::Hat, scream, {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5}, 0.5, 2, 5);
    // Half-time weight under the scream.
    c.drums(VoiceId::Kick, scream, {0, 2.5}, 1.0, 2, 5);
    c.drums(VoiceId::Snare, scream, {2}, 1.0, 1, 5);
    c.bassLine(scream, screamChords, {0, 1.5, 2.5}, 1.2, 0.9, 0.7, 2, 5);
    c.snareFill(scream, 1.0);

    // Greetings: bright and full.
    c.add(VoiceId::Crash, greetings.start, 2.5, 0, 1.0);
    c.drums(VoiceId::Kick, greetings, {0, 1, 2, 3}, 0.95);
    c.drums(VoiceId::Snare, greetings, {1, 3}, 0.8);
    c.drums(VoiceId::Hat, greetings, {0.5, 1.5, 2.5, 3.5}, 0.65);
    c.bassLine(greetings, brightChords, {0, 0.5, 1.5, 2, 2.5, 3.5}, 0.45, 0.85, 0.5);
    c.pads(greetings, brightChords, 0.6, 0.7);
    // The arpeggio sits two octaves above the chord tones across the whole section.
    c.arp(greetings, brightChords, 0.5, 0.5, 0.6, 0.8, 0, greetings.bars, 24);
    // Lead phrases fall on odd bars, and each is answered by bells in the following bar.
    for (int b = 1; b < greetings.bars - 1; b += 2) {
        c.melody(VoiceId::Lead, greetings, b, {{0, 79}, {1, 78}, {1.5, 76}, {2, 74}, {3, 76}}, 0.9, 0.7);
        c.melody(VoiceId::Bell, greetings, b + 1, {{0, 86}, {2, 83}}, 2.0, 0.6);
    }
    c.snareFill(greetings, 0.9);
    c.riserInto(greetings, 1, 0.7);

    // End: a mellow outro that thins out.
    c.add(VoiceId::Crash, end.start, 3.0, 0, 0.6);
    c.pads(end, endChords, 0.75, 0.55);
    // The parts drop out one by one to thin the outro: the kick after 16 bars, the hats after 24
    // and the bass after 40.
    c.bassLine(end, endChords, {0, 2.5}, 1.5, 0.7, 0.3, 0, 40);
    c.drums(VoiceId::Kick, end, {0, 2}, 0.6, 0, 16);
    c.drums(VoiceId::Hat, end, {1, 3}, 0.35, 0, 24);
    for (int b = 0; b < end.bars; ++b) {
        const Chord& ch = endChords[b % 4];
        // Pluck velocity falls linearly from 0.6 at bar 0 toward 0.3 at the section's end.
        double v = 0.6 * (1.0 - 0.5 * b / end.bars);
        c.add(VoiceId::Pluck, end.bar(b), 1.5, ch[2] + 12, v);
        c.add(VoiceId::Pluck, end.bar(b) + 1.5 * end.beatLength(), 1.5, ch[3] + 12, v * 0.8);
        // Bells sound in every fourth bar, from bar 2, stopping before bar 44, where the closing
        // crackle starts.
        if (b % 4 == 2 && b < 44)
            c.melody(VoiceId::Bell, end, b, {{0, ch[4] + 12}, {2, ch[3] + 12}}, 2.0, 0.5);
    }
    // The crackle runs from bar 44 to the end of the music.
    c.add(VoiceId::Crackle, end.bar(44), kMusicLength - end.bar(44), 0, 0.8);
    return c.score;
}

} // namespace datagen
