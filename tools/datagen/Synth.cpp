// Synthesis of the score: each voice renders its notes over the whole
// timeline (tails cross the section boundaries), voices are mixed in a fixed
// order, then a delay and a small reverb, an equaliser, a fade to silence and
// a soft limiter below -2 dBFS.
#include <algorithm>
#include <cmath>

#include "Music.h"
#include "Rng.h"
#include "TempoMap.h"
#include "Vec.h"

namespace datagen {

namespace {

constexpr double kRate = kMusicRate;
// Master equaliser: a rumble cut, less boom below the bass notes' second
// harmonics, more air above the snare's body.
constexpr double kLowCut = 35, kLowShelf = 110, kLowShelfDb = -5, kHighShelf = 2200, kHighShelfDb = 4;

// Pitch 69 gives 440 Hz, and each 12 steps double it, so 57 gives 220 Hz.
double midiHz(double pitch) { return 440.0 * std::pow(2.0, (pitch - 69.0) / 12.0); }

// Smooths the saw's jump at the wrap: t is the phase in [0,1) and dt the phase step per sample. In
// the step before the wrap it rises from 0 to 1, and in the step after it from -1 to 0, so
// subtracting it pulls both sides of the jump towards 0.
double polyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// A ramp from -1 to 1 whose phase persists between calls, so each note uses a fresh one.
struct Saw {
    double phase = 0;
    double next(double hz)
    {
        double dt = hz / kRate;
        double v = 2.0 * phase - 1.0 - polyBlep(phase, dt);
        phase += dt;
        if (phase >= 1.0)
            phase -= 1.0;
        return v;
    }
};

// Chamberlin state-variable filter.
struct Svf {
    // low and band are the filter's state, carried between calls, so one instance serves one note
    // in one mode.
    double low = 0, band = 0;
    double lastCutoff = -1, f = 0;
    double lowpass(double in, double cutoff, double q)
    {
        // The coefficient is recomputed only when the cutoff changes; lastCutoff starts at -1 so
        // the first call always computes it.
        if (cutoff != lastCutoff) {
            lastCutoff = cutoff;
            // Cutoffs above kRate/6.5 and coefficients above 1.2 are clamped, keeping the filter
            // stable at high cutoffs.
            f = std::min(1.2, 2.0 * std::sin(kPi * std::min(cutoff, kRate / 6.5) / kRate));
        }
        low += f * band;
        // q acts as damping: larger values damp the band more and give less resonance.
        double high = in - low - q * band;
        band += f * high;
        return low;
    }
    double bandpass(double in, double cutoff, double q)
    {
        // Runs the same update and returns the band state, so mixing lowpass and bandpass calls on
        // one instance shares state.
        lowpass(in, cutoff, q);
        return band;
    }
};

// Maps u to 2u - 1, so a unit in [0,1) gives noise in [-1,1).
double noise(Rng& rng) { return rng.unit() * 2.0 - 1.0; }

// Second-order section (direct form I) for the master equaliser.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    // Dividing every coefficient by a0 lets run skip it; a0 itself is not stored.
    static Biquad normalised(double b0, double b1, double b2, double a0, double a1, double a2)
    {
        Biquad q;
        q.b0 = b0 / a0;
        q.b1 = b1 / a0;
        q.b2 = b2 / a0;
        q.a1 = a1 / a0;
        q.a2 = a2 / a0;
        return q;
    }
    static Biquad highpass(double hz, double q)
    {
        // The cookbook highpass; q 0.7 is close to the flattest passband.
        double w = 2 * kPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        return normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    // Shelves with slope 1; gain in dB.
    static Biquad shelf(double hz, double db, bool high)
    {
        // a is the square root of the linear gain: -5 dB gives a ≈ 0.750 and +4 dB gives a ≈
        // 1.259; the sqrt(2) factor in alpha is the slope-1 case.
        double a = std::pow(10.0, db / 40.0), w = 2 * kPi * hz / kRate, c = std::cos(w);
        double alpha = std::sin(w) / 2 * std::sqrt(2.0), k = 2 * std::sqrt(a) * alpha;
        double s = high ? -1.0 : 1.0; // the high shelf mirrors the cosine terms
        return normalised(a * ((a + 1) - s * (a - 1) * c + k), s * 2 * a * ((a - 1) - s * (a + 1) * c),
                          a * ((a + 1) - s * (a - 1) * c - k), (a + 1) + s * (a - 1) * c + k,
                          -s * 2 * ((a - 1) + s * (a + 1) * c), (a + 1) + s * (a - 1) * c - k);
    }
    // Keeps the last two inputs and outputs, so each channel needs its own chain of stages.
    double run(double x)
    {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Release-shaped gate: attack a, full until length, release r.
double gate(double t, double length, double a, double r)
{
    if (t < 0)
        return 0;
    double g = a > 0 ? std::min(1.0, t / a) : 1.0;
    if (t > length)
        g *= std::max(0.0, 1.0 - (t - length) / r);
    return g;
}

// voice() adds dry notes into left, right and send, effects() adds the wet signal from send, and
// master() equalises, normalises and limits. This order matters: master measures its peak after
// the effects.
class Renderer {
public:
    explicit Renderer(size_t frames) : left(frames, 0.0f), right(frames, 0.0f), send(frames, 0.0f) {}

    void voice(const Voice& v)
    {
        Rng rng = Rng::forName(std::string("voice/") + v.name);
        // Equal-power pan: -1 gives angle 0 (all left), 0 gives π/4 (0.707 on each side), and +1
        // gives π/2 (all right).
        double angle = (v.pan + 1.0) * kPi / 4.0;
        double gl = std::cos(angle) * v.gain, gr = std::sin(angle) * v.gain;
        for (const Note& n : v.notes) {
            tmp.clear();
            render(v.id, n, rng);
            // The note is rounded to the nearest frame, and any tail past the buffer's end is
            // dropped by the loop bound.
            size_t start = static_cast<size_t>(std::lround(n.start * kRate));
            for (size_t i = 0; i < tmp.size() && start + i < left.size(); ++i) {
                double s = tmp[i];
                left[start + i] += static_cast<float>(s * gl);
                right[start + i] += static_cast<float>(s * gr);
                // The send ignores the pan, so the effects get a mono input.
                send[start + i] += static_cast<float>(s * v.send * v.gain);
            }
        }
    }

    void effects()
    {
        // One pass: a ping-pong delay and a small reverb (four damped combs,
        // two all-passes per side), both fed by the send, on ring buffers.
        const size_t delay = static_cast<size_t>(0.34 * kRate);
        std::vector<double> echoL(delay, 0.0), echoR(delay, 0.0);
        const size_t combs[4] = {1116, 1188, 1277, 1356};
        const size_t allpasses[2] = {556, 441};
        struct Line {
            std::vector<double> buf;
            size_t pos = 0;
            double filt = 0;
        };
        Line comb[2][4], pass[2][2];
        for (int ch = 0; ch < 2; ++ch) {
            for (int c = 0; c < 4; ++c)
                comb[ch][c].buf.assign(combs[c] + (ch ? 23 : 0), 0.0);
            for (int a = 0; a < 2; ++a)
                pass[ch][a].buf.assign(allpasses[a] + (ch ? 23 : 0), 0.0);
        }
        size_t at = 0;
        for (size_t i = 0; i < left.size(); ++i) {
            double dl = echoL[at], dr = echoR[at];
            // Ping-pong: the left line takes the send plus 0.45 of the right line's output, and
            // the right line takes only 0.45 of the left's. An echo is heard on the left after
            // 0.34 s, then on the right after 0.68 s.
            echoL[at] = send[i] * 0.5 + dr * 0.45;
            echoR[at] = dl * 0.45;
            if (++at == delay)
                at = 0;
            for (int ch = 0; ch < 2; ++ch) {
                double wet = 0;
                for (Line& c : comb[ch]) {
                    double y = c.buf[c.pos];
                    // A one-pole lowpass in the comb feedback damps the highs on each round; the
                    // 0.82 feedback sets the decay.
                    c.filt = y * 0.75 + c.filt * 0.25;
                    c.buf[c.pos] = send[i] + c.filt * 0.82;
                    wet += y;
                    if (++c.pos == c.buf.size())
                        c.pos = 0;
                }
                for (Line& a : pass[ch]) {
                    double b = a.buf[a.pos];
                    a.buf[a.pos] = wet + b * 0.5;
                    // All-pass step: the output is the delayed sample minus the input, and the
                    // buffer stores the input plus half of the delayed sample.
                    wet = b - wet;
                    if (++a.pos == a.buf.size())
                        a.pos = 0;
                }
                std::vector<float>& out = ch == 0 ? left : right;
                // The reverb is added at 0.12; the delay's outputs are added at full level.
                out[i] += static_cast<float>(wet * 0.12 + (ch == 0 ? dl : dr));
            }
        }
    }

    std::vector<float> master()
    {
        size_t n = left.size();
        equalise(left);
        equalise(right);
        // Silent a few frames before the end scroller's first pass is over,
        // so the report page never cuts the fade.
        double fadeEnd = parts::kEnd + parts::kEndScrollerPass - 0.2, fadeStart = fadeEnd - 12.0;
        // Starting at 1e-9 keeps the division below finite on a silent buffer.
        double peak = 1e-9;
        for (size_t i = 0; i < n; ++i)
            peak = std::max({peak, std::fabs(static_cast<double>(left[i])), std::fabs(static_cast<double>(right[i]))});
        // Drive the loudest moment a little into the limiter.
        double drive = 1.4 / peak;
        const double ceiling = 0.76; // about -2.4 dBFS
        // The output is interleaved, left then right, for each frame.
        std::vector<float> out(n * 2);
        for (size_t i = 0; i < n; ++i) {
            double t = i / kRate;
            // A 10 ms ramp at the start avoids a click.
            double g = drive * std::min(1.0, t / 0.01);
            if (t > fadeStart)
                g *= t >= fadeEnd ? 0.0 : 0.5 + 0.5 * std::cos(kPi * (t - fadeStart) / (fadeEnd - fadeStart));
            out[2 * i] = static_cast<float>(ceiling * std::tanh(left[i] * g / ceiling));
            out[2 * i + 1] = static_cast<float>(ceiling * std::tanh(right[i] * g / ceiling));
        }
        return out;
    }

private:
    static void equalise(std::vector<float>& channel)
    {
        // The stages are built anew on each call, so the right channel does not inherit the left's
        // filter state.
        Biquad stages[] = {Biquad::highpass(kLowCut, 0.7), Biquad::shelf(kLowShelf, kLowShelfDb, false),
                           Biquad::shelf(kHighShelf, kHighShelfDb, true)};
        for (float& v : channel) {
            double x = v;
            for (Biquad& b : stages)
                x = b.run(x);
            v = static_cast<float>(x);
        }
    }

    void render(VoiceId id, const Note& n, Rng& rng)
    {
        switch (id) {
        case VoiceId::Kick: kick(n, rng); break;
        case VoiceId::Snare: snare(n, rng); break;
        case VoiceId::Hat: hat(n, rng); break;
        case VoiceId::Crash: crash(n, rng); break;
        case VoiceId::Bass: bass(n); break;
        case VoiceId::Pad: pad(n); break;
        case VoiceId::Arp: arp(n); break;
        case VoiceId::Lead: lead(n); break;
        case VoiceId::Bell: bell(n); break;
        case VoiceId::Pluck: pluck(n); break;
        case VoiceId::Riser: riser(n, rng); break;
        case VoiceId::Crackle: crackle(n, rng); break;
        // Count renders nothing and leaves tmp empty.
        case VoiceId::Count: break;
        }
    }

    // Truncates, so a length shorter than one frame renders nothing.
    size_t samples(double seconds) { return static_cast<size_t>(seconds * kRate); }

    void kick(const Note& n, Rng& rng)
    {
        double phase = 0;
        for (size_t i = 0, e = samples(0.45); i < e; ++i) {
            double t = i / kRate;
            // The pitch falls from 170 Hz towards 52 Hz; at 0.1 s it is about 58 Hz. The phase is
            // accumulated because the frequency changes on every sample.
            double f = 52.0 + 118.0 * std::exp(-t * 30.0);
            phase += 2 * kPi * f / kRate;
            double v = std::sin(phase) * std::exp(-t * 8.5) + noise(rng) * 0.3 * std::exp(-t * 300.0);
            tmp.push_back(v * n.velocity);
        }
    }

    void snare(const Note& n, Rng& rng)
    {
        Svf f;
        for (size_t i = 0, e = samples(0.28); i < e; ++i) {
            double t = i / kRate;
            // A 185 Hz body plus band-passed noise around 3200 Hz, each with its own decay.
            double tone = std::sin(2 * kPi * 185.0 * t) * std::exp(-t * 20.0) * 0.5;
            double hiss = f.bandpass(noise(rng), 3200.0, 0.7) * std::exp(-t * 15.0);
            tmp.push_back((tone + hiss * 0.9) * n.velocity);
        }
    }

    void hat(const Note& n, Rng& rng)
    {
        double prev = 0;
        for (size_t i = 0, e = samples(0.07); i < e; ++i) {
            double t = i / kRate;
            double x = noise(rng);
            // The first difference of white noise tilts it towards the highs.
            double high = x - prev;
            prev = x;
            tmp.push_back(high * 0.5 * std::exp(-t * 40.0) * n.velocity);
        }
    }

    void crash(const Note& n, Rng& rng)
    {
        double prev = 0;
        for (size_t i = 0, e = samples(n.length); i < e; ++i) {
            double t = i / kRate;
            double x = noise(rng);
            // Subtracting only 0.6 of the previous sample tilts less than the hat, leaving more
            // body.
            double high = x - prev * 0.6;
            prev = x;
            tmp.push_back(high * 0.5 * std::exp(-t * 2.2) * n.velocity);
        }
    }

    void bass(const Note& n)
    {
        Saw saw;
        Svf f;
        double hz = midiHz(n.pitch);
        // The extra 0.04 s covers the gate's release.
        for (size_t i = 0, e = samples(n.length + 0.04); i < e; ++i) {
            double t = i / kRate;
            double env = std::exp(-t * 7.0);
            // The cutoff falls back to 400 Hz; with bright 1 it starts at 3000 Hz and is about
            // 1690 Hz at 0.1 s.
            double cutoff = 400.0 + 2600.0 * n.bright * env;
            double v = f.lowpass(saw.next(hz), cutoff, 0.6) * 0.9 + std::sin(2 * kPi * hz * t) * 0.3;
            tmp.push_back(v * gate(t, n.length, 0.004, 0.04) * n.velocity);
        }
    }

    void pad(const Note& n)
    {
        Saw a, b, c;
        Svf f;
        double hz = midiHz(n.pitch);
        double cutoff = 500.0 + 4200.0 * n.bright;
        for (size_t i = 0, e = samples(n.length + 0.7); i < e; ++i) {
            double t = i / kRate;
            // Three saws, detuned by ±0.46% (about ±1 Hz at 220 Hz), beat against each other; the
            // sum is divided by 3 below.
            double v = a.next(hz * 0.9954) + b.next(hz) + c.next(hz * 1.0046);
            v = f.lowpass(v / 3.0, cutoff, 1.0);
            tmp.push_back(v * gate(t, n.length, 0.45, 0.7) * n.velocity);
        }
    }

    void arp(const Note& n)
    {
        Svf f;
        double hz = midiHz(n.pitch), phase = 0;
        for (size_t i = 0, e = samples(n.length + 0.03); i < e; ++i) {
            double t = i / kRate;
            phase += hz / kRate;
            phase -= std::floor(phase);
            // A 25% pulse whose low level of -0.33 keeps its mean near zero: 0.25 - 0.75·0.33 ≈ 0.
            double v = phase < 0.25 ? 1.0 : -0.33;
            v = f.lowpass(v, 400.0 + 5200.0 * n.bright, 0.5);
            tmp.push_back(v * std::exp(-t * 9.0) * gate(t, n.length, 0.002, 0.03) * n.velocity);
        }
    }

    void lead(const Note& n)
    {
        Saw saw;
        Svf f;
        double base = midiHz(n.pitch), phase = 0;
        for (size_t i = 0, e = samples(n.length + 0.1); i < e; ++i) {
            double t = i / kRate;
            // Vibrato of ±0.15 semitone at 5.5 Hz, starting 0.15 s into the note.
            double vib = t > 0.15 ? 0.15 * std::sin(2 * kPi * 5.5 * t) : 0.0;
            double hz = base * std::pow(2.0, vib / 12.0);
            phase += hz / kRate;
            phase -= std::floor(phase);
            double v = saw.next(hz) * 0.7 + (phase < 0.5 ? 0.3 : -0.3);
            // Brighter notes get a higher cutoff and less damping: bright 1 gives q 0.3, bright 0
            // gives q 1.1.
            v = f.lowpass(v, 1100.0 + 4200.0 * n.bright, 1.1 - 0.8 * n.bright);
            tmp.push_back(v * gate(t, n.length, 0.01, 0.1) * n.velocity);
        }
    }

    void bell(const Note& n)
    {
        double hz = midiHz(n.pitch);
        for (size_t i = 0, e = samples(n.length + 2.0); i < e; ++i) {
            double t = i / kRate;
            double index = 2.5 * std::exp(-t * 2.0);
            // Two-operator FM with the modulator at 3.5 times the carrier and an index decaying
            // from 2.5; the 2 ms ramp below avoids a click.
            double v = std::sin(2 * kPi * hz * t + index * std::sin(2 * kPi * hz * 3.5 * t));
            tmp.push_back(v * std::exp(-t * 1.3) * std::min(1.0, t / 0.002) * n.velocity);
        }
    }

    void pluck(const Note& n)
    {
        double hz = midiHz(n.pitch);
        for (size_t i = 0, e = samples(n.length + 0.5); i < e; ++i) {
            double t = i / kRate;
            // Harmonics 1, 2, 3 and 5; the higher ones decay faster, so the tone darkens.
            double v = std::sin(2 * kPi * hz * t) + 0.45 * std::sin(4 * kPi * hz * t) * std::exp(-t * 6.0) +
                       0.2 * std::sin(6 * kPi * hz * t) * std::exp(-t * 10.0) +
                       0.3 * std::sin(10 * kPi * hz * t) * std::exp(-t * 12.0);
            tmp.push_back(v * std::exp(-t * 2.6) * std::min(1.0, t / 0.002) * n.velocity);
        }
    }

    void riser(const Note& n, Rng& rng)
    {
        Svf f;
        double phase = 0;
        for (size_t i = 0, e = samples(n.length); i < e; ++i) {
            // k runs from 0 to 1 over the note; a zero length gives no samples, so the division
            // never runs.
            double t = i / kRate, k = t / n.length;
            // Noise band from 200 Hz up towards 6000 Hz, with a tone from 220 Hz towards 1100 Hz
            // and a level rising as k².
            double cutoff = 200.0 * std::pow(30.0, k);
            double hiss = f.bandpass(noise(rng), cutoff, 0.3);
            phase += 2 * kPi * (220.0 * std::pow(5.0, k)) / kRate;
            double v = hiss * 0.8 + std::sin(phase) * 0.25;
            tmp.push_back(v * k * k * n.velocity);
        }
    }

    void crackle(const Note& n, Rng& rng)
    {
        Svf f;
        double pop = 0;
        for (size_t i = 0, e = samples(n.length); i < e; ++i) {
            // Each sample has a 0.0006 chance of a new pop with a random sign; pop shrinks to 0.7
            // of itself per sample.
            if (rng.unit() < 0.0006)
                pop = rng.range(0.3, 1.0) * (rng.below(2) ? 1 : -1);
            double v = pop + f.bandpass(noise(rng), 5000.0, 0.8) * 0.12;
            pop *= 0.7;
            tmp.push_back(v * n.velocity);
        }
    }

    std::vector<float> left, right, send;
    // Holds one note's samples at a time, cleared before each note.
    std::vector<double> tmp;
};

} // namespace

std::vector<float> renderScore(const Score& score)
{
    // Voices are summed in the order the score lists them.
    Renderer r(static_cast<size_t>(kMusicLength * kRate));
    for (const Voice& v : score.voices)
        r.voice(v);
    r.effects();
    return r.master();
}

} // namespace datagen
