// The soundtrack: the score against the tempo map and the sections, and the
// decoded file (length, level, tonality, audible changes at the switches,
// brightness per section, no clicks, the fade before the report page,
// reproducible Ogg pages).
#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <set>

#include "DataFiles.h"
#include "Music.h"
#include "OggWriter.h"
#include "TempoMap.h"

using namespace datagen;

namespace {

// Checks the generated soundtrack in two ways: the score from composeScore and the TempoMap
// sections as data, and the built wingdrift_music.ogg as decoded audio. The audio tests share one
// Decoded (mono mix, peak, format) filled on first use by decoded(). They analyse it through
// spectrum(), which Hann-windows a slice and runs the in-place radix-2 fft(). kSwitches lists the
// switch times in seconds that both halves check: as section starts in the map and as band-level
// changes in the audio. The last test walks the raw Ogg pages and recomputes each page's checksum
// with oggCrc.
const double kSwitches[] = {38.48, 57.96, 86.56, 101.2, 110.52, 130.52};

bool pitched(VoiceId v)
{
    // Only these voices count toward the pitch classes in EveryFourBarsSoundAChord; any other
    // VoiceId is left out.
    return v == VoiceId::Bass || v == VoiceId::Pad || v == VoiceId::Arp || v == VoiceId::Lead || v == VoiceId::Bell ||
           v == VoiceId::Pluck;
}

TEST(Music, TempoMapPutsBarLinesOnTheSwitches)
{
    const auto& map = TempoMap::sections();
    // A switch is matched when some section starts within 1/kMusicRate of it. Every section is
    // searched, so the map's order does not matter here.
    for (double s : kSwitches) {
        bool found = false;
        for (const Section& sec : map)
            found = found || std::fabs(sec.start - s) < 1.0 / kMusicRate;
        EXPECT_TRUE(found) << s;
    }
    // Each tempo must lie in 110-150 bpm, and sections must abut with no gap (start equals the
    // previous end within 1e-9). Neighbouring tempos may differ by under 5 %: 120 then 125 gives
    // 125/120 - 1 = 0.042 and passes, while 120 then 127 gives 0.058 and fails.
    for (size_t i = 0; i < map.size(); ++i) {
        SCOPED_TRACE(map[i].name);
        EXPECT_GE(map[i].bpm(), 110);
        EXPECT_LE(map[i].bpm(), 150);
        if (i > 0) {
            EXPECT_NEAR(map[i].start, map[i - 1].end, 1e-9);
            EXPECT_LT(std::fabs(map[i].bpm() / map[i - 1].bpm() - 1.0), 0.05);
        }
    }
    // The map must end between 224 and 226 s, the same window the decoded file's length is held
    // to.
    EXPECT_GE(map.back().end, 224.0);
    EXPECT_LE(map.back().end, 226.0);
}

// Which voices play in a section and where their notes fall in the bar.
std::set<std::pair<int, int>> pattern(const Score& score, const Section& s)
{
    // Collects (voice, slot) pairs, so two sections compare equal only when the same voices play
    // on the same slots. Pitch, length and the bar a note falls in are ignored. The window from
    // start - 1e-6 to end - 1e-6 gives a note lying exactly on a boundary to the later section.
    std::set<std::pair<int, int>> out;
    for (const Voice& v : score.voices)
        for (const Note& n : v.notes)
            if (n.start >= s.start - 1e-6 && n.start < s.end - 1e-6) {
                // fmod folds the note's offset into one bar, and dividing by beatLength gives
                // beats. Times 4 and rounded, this is the quarter-beat slot: a note 0.75 beats
                // into its bar gets slot 3.
                double inBar = std::fmod(n.start - s.start, s.barLength()) / s.beatLength();
                out.insert({static_cast<int>(v.id), static_cast<int>(std::lround(inBar * 4))});
            }
    return out;
}

TEST(Music, SectionsDifferAndVoicesRecur)
{
    Score score = composeScore();
    const auto& map = TempoMap::sections();
    // Only neighbouring sections must differ in pattern; sections two apart may repeat.
    for (size_t i = 1; i < map.size(); ++i)
        EXPECT_NE(pattern(score, map[i]), pattern(score, map[i - 1])) << map[i].name;
    int recurring = 0;
    for (const Voice& v : score.voices) {
        // A voice recurs when its notes fall in three or more differently named sections, each
        // looked up with TempoMap::at at the note's start. At least four voices must recur.
        std::set<std::string> sections;
        for (const Note& n : v.notes)
            sections.insert(TempoMap::at(n.start).name);
        recurring += sections.size() >= 3;
    }
    EXPECT_GE(recurring, 4);
}

TEST(Music, EveryFourBarsSoundAChord)
{
    Score score = composeScore();
    for (const Section& s : TempoMap::sections())
        for (int b = 0; b + 4 <= s.bars; ++b) {
            double t0 = s.bar(b), t1 = s.bar(b + 4);
            // A note counts when it overlaps [t0, t1) at all, including one held over from before
            // the window. Pitches are rounded to the nearest semitone and taken mod 12, and three
            // distinct classes make the chord.
            std::set<int> classes;
            for (const Voice& v : score.voices)
                if (pitched(v.id))
                    for (const Note& n : v.notes)
                        if (n.start < t1 && n.start + n.length > t0)
                            classes.insert(static_cast<int>(std::lround(n.pitch)) % 12);
            EXPECT_GE(classes.size(), 3u) << s.name << " bar " << b;
        }
}

// channels and rate stay 0 when the file cannot be opened. mono averages the channels of each
// frame, while peak is the largest absolute sample over all channels before mixing.
struct Decoded {
    int rate = 0, channels = 0;
    std::vector<float> mono;
    float peak = 0;
};

const Decoded& decoded()
{
    // A function-local static decodes the file once, on the first call, and every test shares the
    // result. When sf_open fails the empty Decoded is returned, and the tests' ASSERT_EQ on rate
    // stops them.
    static Decoded d = [] {
        Decoded r;
        SF_INFO info{};
        std::string path = datatest::buildDataDir() + "/sounds/wingdrift_music.ogg";
        SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
        if (!f)
            return r;
        r.rate = info.samplerate;
        r.channels = info.channels;
        std::vector<float> buf(4096 * info.channels);
        sf_count_t n;
        // Reads up to 4096 frames at a time into an interleaved buffer, where sample c of frame i
        // sits at i * channels + c.
        while ((n = sf_readf_float(f, buf.data(), 4096)) > 0)
            for (sf_count_t i = 0; i < n; ++i) {
                float sum = 0;
                for (int c = 0; c < info.channels; ++c) {
                    float v = buf[i * info.channels + c];
                    r.peak = std::max(r.peak, std::fabs(v));
                    sum += v;
                }
                r.mono.push_back(sum / info.channels);
            }
        sf_close(f);
        return r;
    }();
    return d;
}

// Iterative radix-2 Cooley-Tukey transform with the forward sign, done in place. n must be a power
// of two; every caller passes 4096 or 8192.
void fft(std::vector<std::complex<double>>& a)
{
    size_t n = a.size();
    // Bit-reversal permutation: j is kept as i's bit-reversed index by adding one from the top bit
    // down. Swapping only when i < j swaps each pair once. For n = 8, i = 1 pairs with j = 4 and i
    // = 3 with j = 6.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    // Butterfly stages of doubling length len. w is e^(-2πi/len), and wk steps through its powers
    // across the upper half of each block.
    for (size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> w(std::cos(-2 * M_PI / len), std::sin(-2 * M_PI / len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk(1);
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Power spectrum of n samples from `at`, Hann windowed.
std::vector<double> spectrum(const std::vector<float>& x, size_t at, size_t n)
{
    std::vector<std::complex<double>> a(n);
    // The Hann taper 0.5 - 0.5cos(2πi/n) brings both ends to zero to limit leakage. The caller
    // must leave n samples after at, since x is indexed directly.
    for (size_t i = 0; i < n; ++i)
        a[i] = x[at + i] * (0.5 - 0.5 * std::cos(2 * M_PI * i / n));
    fft(a);
    // Keeps the n/2 bins below Nyquist. Bin i lies at i * rate / n Hz, about 10.77 Hz apart for
    // 44100 Hz and n = 4096.
    std::vector<double> p(n / 2);
    for (size_t i = 0; i < n / 2; ++i)
        p[i] = std::norm(a[i]);
    return p;
}

TEST(Music, DecodedFileHasTheFormatAndLevel)
{
    const Decoded& d = decoded();
    ASSERT_EQ(d.rate, 44100);
    ASSERT_EQ(d.channels, 2);
    double seconds = static_cast<double>(d.mono.size()) / d.rate;
    EXPECT_GE(seconds, 224.0);
    EXPECT_LE(seconds, 226.0);
    // 20 log10(peak) < -1 means no sample above about 0.891 in magnitude on any channel.
    EXPECT_LT(20 * std::log10(d.peak), -1.0);
    // Never near silence between the first half second and the final fade.
    for (size_t w = 0; (w + 1) * d.rate / 2 + d.rate <= static_cast<size_t>(212 * d.rate); ++w) {
        size_t at = d.rate / 2 + w * d.rate / 2;
        double sum = 0;
        for (size_t i = 0; i < static_cast<size_t>(d.rate); ++i)
            sum += d.mono[at + i] * d.mono[at + i];
        // Mean square in dB. The 1e-20 keeps log10 finite on exact silence, which reads -200 dB
        // and fails the -40 dB floor.
        EXPECT_GT(10 * std::log10(sum / d.rate + 1e-20), -40.0) << "at " << at / d.rate << " s";
    }
}

TEST(Music, DecodedFileIsTonalNotNoise)
{
    const Decoded& d = decoded();
    ASSERT_EQ(d.rate, 44100);
    int windows = 0, flat = 0;
    // 8192-sample windows start every whole second from 1 s and end before 212 s. At 44100 Hz that
    // gives 211 windows.
    for (size_t at = d.rate; at + 8192 < static_cast<size_t>(212 * d.rate); at += d.rate) {
        std::vector<double> p = spectrum(d.mono, at, 8192);
        // Spectral flatness is the geometric mean of the bin powers over their arithmetic mean,
        // skipping the DC bin. White noise gives near 1, a few strong tones near 0. The 1e-12
        // terms keep the log and the division finite for empty bins.
        double logSum = 0, sum = 0;
        for (size_t i = 1; i < p.size(); ++i) {
            logSum += std::log(p[i] + 1e-12);
            sum += p[i];
        }
        double n = static_cast<double>(p.size() - 1);
        double flatness = std::exp(logSum / n) / (sum / n + 1e-12);
        ++windows;
        flat += flatness >= 0.3;
    }
    // Integer division: with 211 windows, up to 21 may reach the 0.3 noise flatness.
    EXPECT_LE(flat, windows / 10) << flat << " of " << windows << " windows sound like noise";
}

TEST(Music, EverySwitchChangesTheSoundAudibly)
{
    const Decoded& d = decoded();
    ASSERT_EQ(d.rate, 44100);
    // Sums power in four bands (below 150 Hz, 150-1000 Hz, 1-5 kHz, above) over consecutive
    // 4096-sample spectra covering the two seconds from `from`. Each band starts at 1e-12, so the
    // ratio below never divides by zero.
    auto bands = [&](double from) {
        std::vector<double> b(4, 1e-12);
        for (size_t at = static_cast<size_t>(from * d.rate); at + 4096 <= static_cast<size_t>((from + 2) * d.rate);
             at += 4096) {
            std::vector<double> p = spectrum(d.mono, at, 4096);
            for (size_t i = 1; i < p.size(); ++i) {
                double hz = i * static_cast<double>(d.rate) / 4096;
                b[hz < 150 ? 0 : hz < 1000 ? 1 : hz < 5000 ? 2 : 3] += p[i];
            }
        }
        return b;
    };
    for (double s : kSwitches) {
        // Compares the two seconds before each switch with the two after it. One band moving 3 dB
        // or more either way is enough: the bass band doubling alone gives about +3.01 dB and
        // passes.
        std::vector<double> before = bands(s - 2), after = bands(s);
        double most = 0;
        for (int i = 0; i < 4; ++i)
            most = std::max(most, std::fabs(10 * std::log10(after[i] / before[i])));
        EXPECT_GE(most, 3.0) << "at " << s << " s";
    }
}

// The report page comes when the end scroller's first pass is over: 88.42 s
// after its switch at 16:9 (a whole-show run); it stops the music.
constexpr double kReportPage = 130.52 + 88.42;

// RMS level in dBFS of the mono mix over [from, from + seconds).
double level(const Decoded& d, double from, double seconds)
{
    // Indices truncate toward zero. Samples past the end of the mix are skipped but still counted
    // in the divisor b - a, so they weigh as silence.
    size_t a = static_cast<size_t>(from * d.rate), b = static_cast<size_t>((from + seconds) * d.rate);
    double sum = 0;
    for (size_t i = a; i < b && i < d.mono.size(); ++i)
        sum += d.mono[i] * d.mono[i];
    return 10 * std::log10(sum / static_cast<double>(b - a) + 1e-20);
}

TEST(Music, EverySectionSoundsBrightWithoutBoom)
{
    const Decoded& d = decoded();
    ASSERT_EQ(d.rate, 44100);
    const size_t n = 4096;
    for (const Section& s : TempoMap::sections()) {
        // total starts at 1e-20 so a section with no full window gives ratios of 0 instead of
        // dividing by zero.
        double low = 0, high = 0, total = 1e-20;
        // Sections are cut at kReportPage, so the faded tail after the report page does not dilute
        // the shares.
        size_t to = static_cast<size_t>(std::min(s.end, kReportPage) * d.rate);
        for (size_t at = static_cast<size_t>(s.start * d.rate); at + n <= to; at += n) {
            std::vector<double> p = spectrum(d.mono, at, n);
            for (size_t i = 1; i < p.size(); ++i) {
                double hz = i * static_cast<double>(d.rate) / n;
                low += hz < 100 ? p[i] : 0;
                high += hz > 2000 ? p[i] : 0;
                total += p[i];
            }
        }
        std::printf("%-10s below 100 Hz %4.1f %%, above 2 kHz %4.1f %%\n", s.name, 100 * low / total,
                    100 * high / total);
        // At most 35 % of the power may lie below 100 Hz and at least 6 % above 2 kHz. The printed
        // shares show the margins.
        EXPECT_LE(low / total, 0.35) << s.name;
        EXPECT_GE(high / total, 0.06) << s.name;
    }
}

// A step that stands out from the jumps around it (10 ms either side) is a
// click; drum onsets and the title's crackle stay well below the limit.
TEST(Music, NoSampleJumpStandsOutAsAClick)
{
    const Decoded& d = decoded();
    ASSERT_EQ(d.rate, 44100);
    const std::vector<float>& x = d.mono;
    // Prefix sums of squared first differences: sum[k] holds the squared steps x[j] - x[j-1] for 1
    // <= j < k, so any window's energy takes two lookups. sum[0] and sum[1] stay 0 because sample
    // 0 has no step.
    std::vector<double> sum(x.size() + 1, 0.0);
    for (size_t i = 1; i < x.size(); ++i)
        sum[i + 1] = sum[i] + (x[i] - x[i - 1]) * (x[i] - x[i - 1]);
    const size_t half = d.rate / 100;
    double worst = 0, at = 0;
    for (size_t i = half + 1; i + half < x.size(); ++i) {
        double jump = std::fabs(x[i] - x[i - 1]);
        // RMS of the 2 * half steps from index i - half to i + half - 1, which includes the step
        // under test. half is 441 samples, 10 ms at 44100 Hz.
        double around = std::sqrt((sum[i + half] - sum[i - half]) / (2 * half));
        // Steps of 0.02 or less are ignored. A larger one replaces worst when its ratio to the
        // local RMS step is higher, tested as jump > worst * around to avoid the division. A ratio
        // of 12 or more fails.
        if (jump > 0.02 && jump > worst * around) {
            worst = jump / around;
            at = static_cast<double>(i) / d.rate;
        }
    }
    EXPECT_LT(worst, 12.0) << "at " << at << " s";
}

TEST(Music, FadeEndsWhenTheReportPageComes)
{
    const Decoded& d = decoded();
    ASSERT_EQ(d.rate, 44100);
    // Half a second from 3 s before the report page must still be above -50 dBFS. The 0.2 s
    // straddling it, from 0.1 s before, must be below -60 dBFS.
    const double late = level(d, kReportPage - 3.0, 0.5), atReport = level(d, kReportPage - 0.1, 0.2);
    std::printf("%.1f dBFS 3 s before the report page, %.1f dBFS when it comes\n", late, atReport);
    EXPECT_GT(late, -50.0) << "faded out long before the scroller's pass is over";
    EXPECT_LT(atReport, -60.0) << "the report page cuts the music";
}

TEST(Music, EveryOggPageChecksAndCarriesTheFixedSerial)
{
    std::vector<uint8_t> data = datatest::readBytes(datatest::buildDataDir() + "/sounds/wingdrift_music.ogg");
    size_t pos = 0;
    int pages = 0;
    // Walks pages back to back. Each 27-byte header ends with the segment count at byte 26,
    // followed by that many lacing bytes whose sum is the body length.
    while (pos < data.size()) {
        ASSERT_GE(data.size() - pos, 27u);
        ASSERT_EQ(std::memcmp(&data[pos], "OggS", 4), 0);
        size_t segments = data[pos + 26], body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += data[pos + 27 + i];
        std::vector<uint8_t> page(data.begin() + pos, data.begin() + pos + 27 + segments + body);
        // Serial at bytes 14-17 and checksum at 22-25, both little-endian. The top byte is widened
        // to uint32_t before its 24-bit shift so it never shifts into an int's sign bit.
        uint32_t serial = page[14] | (page[15] << 8) | (page[16] << 16) | (static_cast<uint32_t>(page[17]) << 24);
        uint32_t stored = page[22] | (page[23] << 8) | (page[24] << 16) | (static_cast<uint32_t>(page[25]) << 24);
        // The checksum is computed over the page with its own field zeroed, so the field is
        // cleared on the copy before oggCrc runs.
        std::memset(page.data() + 22, 0, 4);
        EXPECT_EQ(serial, kOggSerial);
        EXPECT_EQ(stored, oggCrc(page.data(), page.size()));
        pos += page.size();
        ++pages;
    }
    EXPECT_GT(pages, 10);
}

} // namespace
