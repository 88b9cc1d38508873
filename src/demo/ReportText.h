// The text of the report page and of the saved report: the program, engine
// and machine column and the frames-per-second column, built from plain
// inputs so the same text comes out wherever it is gathered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class VelDevice;
struct VelAppReportSection;

struct ReportInputs {
    const VelDevice* device = nullptr;
    bool fullscreen = false;
    float displayWidth = 0.0f;
    float displayHeight = 0.0f;
    float viewportWidth = 0.0f;
    float viewportHeight = 0.0f;
    // What became of the sound ("played from memory", "disabled", ...).
    std::string sound;
    // The finished sections, by part activity id 4 to 10; null for none.
    const std::vector<VelAppReportSection*>* sections = nullptr;
};

// The first part id and the names of the seven parts, in order.
inline constexpr uint32_t kFirstReportedPart = 4;
inline constexpr const char* kReportPartNames[] = {
    "part 1 (title scenes)", "part 2 (highways)",  "part 3 (tunnel)",      "part 4 (credits)",
    "part 5 (scream)",       "part 6 (greetings)", "part 7 (end scroller)",
};

std::string formatReportText(const ReportInputs& inputs, bool includeSystem, bool includePerformance,
                             bool blankLines);

// The saved report: the system column, a separator line and an empty line,
// then the performance column, each closed by a line end.
std::string joinReportColumns(const std::string& system, const std::string& performance);
