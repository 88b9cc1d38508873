/*
 * Builds the report text from ReportInputs alone. formatReportText appends the system column, then
 * a " \n" spacer when both columns and blank lines are asked for, then the performance column.
 * Every line goes through appendLine, which cuts it at 255 characters. The performance column
 * finds each part's section by its id and adds up the frames and seconds of the counted parts to
 * get the average.
 */
#include "demo/ReportText.h"

#include <cstdarg>
#include <cstdio>

#include "app/VelAppReportSection.h"
#include "app/VelDevice.h"
#include "demo/DemoTexts.h"
#include "util/VelTextUtils.h"
#include "util/VelVersion.h"

namespace {

// Appends one line formatted into 256 bytes, as the page has always cut them.
void appendLine(std::string* out, const char* format, ...)
{
    // vsnprintf writes at most 255 characters plus the terminator, so a longer line is cut short
    // and the text is never overrun.
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    *out += line;
}

bool known(const std::string* text)
{
    // A null string and an empty string both count as unknown.
    return text && !text->empty();
}

const VelAppReportSection* firstSection(const std::vector<VelAppReportSection*>* sections, uint32_t id)
{
    // Returns the first section with that id; any later duplicate is ignored, as is a null entry.
    if (!sections)
        return nullptr;
    for (const VelAppReportSection* section : *sections)
        if (section && section->id == id)
            return section;
    return nullptr;
}

void appendSystem(std::string* out, const ReportInputs& in, bool blankLines)
{
    appendLine(out, "%s %s (Sep 14 2023)\n", DemoTexts::kProductName, applicationVersion(false).c_str());
    appendLine(out, "%s\n", "Copyright (c) 2020-2023 Sorvel");
    // A blank line is " \n": a space before the line end.
    if (blankLines)
        *out += " \n";
    appendLine(out, "%s %s\n", "Sorvel Engine", engineVersion(false).c_str());
    appendLine(out, "%s\n", "Copyright (c) 2016-2023 Sorvel");
    if (blankLines)
        *out += " \n";

    const VelDevice* device = in.device;
    // The model is added only after a raw device name; without that name the line says unknown
    // even if a model exists.
    std::string name = "unknown";
    if (device && known(device->rawDeviceName())) {
        name = *device->rawDeviceName();
        if (known(device->model()))
            name += " " + *device->model();
    }
    appendLine(out, "device: %s\n", name.c_str());
    if (device && known(device->producer()))
        appendLine(out, "producer: %s\n", device->producer()->c_str());
    if (device && known(device->cpuName())) {
        appendLine(out, "cpu: %s", device->cpuName()->c_str());
        // A clock of 0 leaves the frequency out. The clock is scaled with base 1000 and the ram
        // with base 1024.
        if (device->cpuClock() != 0) {
            std::string clock;
            formatWithUnitPrefix(&clock, device->cpuClock(), 1000, "Hz");
            appendLine(out, " %s", clock.c_str());
        }
        *out += " \n";
    }
    if (device && device->ramSize() != 0) {
        std::string ram;
        formatWithUnitPrefix(&ram, device->ramSize(), 1024, "B");
        appendLine(out, "ram: %s\n", ram.c_str());
    }
    if (device && known(device->systemName())) {
        std::string system = *device->systemName();
        if (known(device->systemVersion()))
            system += " " + *device->systemVersion();
        appendLine(out, "system: %s\n", system.c_str());
    }
    if (blankLines)
        *out += " \n";

    // The float sizes are cut to whole numbers.
    appendLine(out, "%s size: %d x %d\n", in.fullscreen ? "screen" : "window", int(in.displayWidth),
               int(in.displayHeight));
    appendLine(out, "viewport size: %d x %d\n", int(in.viewportWidth), int(in.viewportHeight));
    appendLine(out, "sound: %s\n", in.sound.c_str());
}

void appendPerformance(std::string* out, const ReportInputs& in)
{
    *out += "performance:\n \n";
    float seconds = 0.0f;
    uint32_t frames = 0;
    for (uint32_t i = 0; i < std::size(kReportPartNames); ++i) {
        const VelAppReportSection* section = firstSection(in.sections, kFirstReportedPart + i);
        if (!section) {
            // A part with no finished section prints none and takes no part in the average.
            appendLine(out, "%s: none\n", kReportPartNames[i]);
            continue;
        }
        // A part left before its first counted frame has no time yet.
        const bool counted = section->seconds > 0.0;
        const float rate = counted ? float(section->frames / section->seconds) : 0.0f;
        appendLine(out, "%s: %.1f fps\n", kReportPartNames[i], double(rate));
        if (counted) {
            seconds += float(section->seconds);
            frames += section->frames;
        }
    }
    // The average is total frames over total seconds, not a mean of the rates: 60 fps for 10 s and
    // 30 fps for 10 s give (600 + 300) / 20 = 45.0. With nothing counted, no average line is
    // written.
    if (seconds > 0.0f && frames >= 1)
        appendLine(out, " \naverage: %.1f fps\n", double(float(frames) / seconds));
}

}  // namespace

std::string formatReportText(const ReportInputs& inputs, bool includeSystem, bool includePerformance,
                             bool blankLines)
{
    std::string text;
    if (includeSystem)
        appendSystem(&text, inputs, blankLines);
    if (includeSystem && includePerformance && blankLines)
        text += " \n";
    if (includePerformance)
        appendPerformance(&text, inputs);
    return text;
}

std::string joinReportColumns(const std::string& system, const std::string& performance)
{
    // Example: "A\n" and "B\n" join to "A\n\n----------------\n\nB\n\n".
    return system + "\n" + "----------------\n\n" + performance + "\n";
}
