// The music's sections: whole bars at one tempo each, their boundaries on
// the part switches, so the scenes can put events on beats and bar lines.
#pragma once

#include <string>
#include <vector>

namespace datagen {

struct Section {
    const char* name;
    double start; // seconds
    double end;
    int bars;

    double barLength() const { return (end - start) / bars; }
    double beatLength() const { return barLength() / 4.0; }
    double bpm() const { return 60.0 / beatLength(); }
    double bar(double n) const { return start + n * barLength(); }
    double beat(double n) const { return start + n * beatLength(); }
};

class TempoMap {
public:
    static const std::vector<Section>& sections();
    // The section holding music time t (the last one after the end).
    static const Section& at(double t);
    static const Section& named(const std::string& name);
    // Nearest bar line / beat to music time t.
    static double nearestBar(double t);
    static double nearestBeat(double t);
    static double length() { return sections().back().end; }
    static std::string describe();
};

// Part start times on the music (the part time line).
namespace parts {
constexpr double kHighways = 38.48;
constexpr double kTunnel = 57.96;
constexpr double kCredits = 86.56;
constexpr double kScream = 101.2;
constexpr double kGreetings = 110.52;
constexpr double kEnd = 130.52;
// The end scroller's first pass (its 2 s wait and one scroll over the text at
// 16:9) ends this long after its switch; the report page comes then, and a
// looped scroller starts its text again.
constexpr double kEndScrollerPass = 88.42;
// Scenes start this much after their switch when a fade-in point follows it.
constexpr double kFadeInLag = 0.01;
} // namespace parts

} // namespace datagen
