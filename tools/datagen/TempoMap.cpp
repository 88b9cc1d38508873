/*
 * Holds the fixed list of music sections and answers lookups on it: the section holding a time, a
 * section by name, and a time snapped to the nearest bar or beat of its section. The list is built
 * once on first use and shared by every call, and describe prints it as a table.
 */
#include "TempoMap.h"

#include <cmath>
#include <cstdio>

namespace datagen {

const std::vector<Section>& TempoMap::sections()
{
    // Title A and B share one tempo: 21 bars from 0 to the highways switch.
    static const double titleBar = parts::kHighways / 21.0;
    static const std::vector<Section> map = {
        {"title_a", 0.0, titleBar * 11.0, 11},
        {"title_b", titleBar * 11.0, parts::kHighways, 10},
        {"highways", parts::kHighways, parts::kTunnel, 11},
        {"tunnel", parts::kTunnel, parts::kCredits, 16},
        {"credits", parts::kCredits, parts::kScream, 8},
        {"scream", parts::kScream, parts::kGreetings, 5},
        {"greetings", parts::kGreetings, parts::kEnd, 11},
        {"end", parts::kEnd, parts::kEnd + 52 * (240.0 / 132.1), 52},
    };
    return map;
}

const Section& TempoMap::at(double t)
{
    // Sections are in time order, so the first one ending after t holds it; a negative t gives the
    // first section.
    for (const Section& s : sections())
        if (t < s.end)
            return s;
    return sections().back();
}

const Section& TempoMap::named(const std::string& name)
{
    for (const Section& s : sections())
        if (name == s.name)
            return s;
    // An unknown name falls back to the first section.
    return sections().front();
}

double TempoMap::nearestBar(double t)
{
    const Section& s = at(t);
    // In highways (19.48 s over 11 bars, about 1.771 s a bar), t = 40 gives 1.52/1.771 ≈ 0.86,
    // which rounds to bar 1 at about 40.25 s; rounding up can land on the section's end, the next
    // section's start.
    return s.bar(std::round((t - s.start) / s.barLength()));
}

double TempoMap::nearestBeat(double t)
{
    const Section& s = at(t);
    return s.beat(std::round((t - s.start) / s.beatLength()));
}

std::string TempoMap::describe()
{
    std::string out;
    char line[160];
    for (const Section& s : sections()) {
        std::snprintf(line, sizeof line, "  %-10s %8.3f - %8.3f s  %2d bars  %6.2f bpm\n", s.name, s.start, s.end,
                      s.bars, s.bpm());
        out += line;
    }
    return out;
}

} // namespace datagen
