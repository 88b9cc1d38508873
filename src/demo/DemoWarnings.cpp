/*
 * All entry points share one function-local WarningState. demoWarn formats "part: message", counts
 * every call, keeps every text in the log in strict mode, and prints a text only if that exact
 * text was not printed since the last reset. The count and the log include repeats, while printed
 * holds each text once.
 */
#include "demo/DemoWarnings.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

struct WarningState {
    std::vector<std::string> printed;
    std::vector<std::string> log;
    uint32_t count = 0;
    bool strict = false;
};

WarningState& state()
{
    static WarningState s;
    return s;
}

}  // namespace

void demoWarn(const char* part, const char* format, ...)
{
    // Formatted on the stack: a repeated warning allocates nothing.
    char text[256];
    // The text is cut at 255 characters, so two messages that differ only past that point print
    // once.
    int used = std::snprintf(text, sizeof text, "%s: ", part ? part : "demo");
    if (used < 0)
        used = 0;
    // If the prefix alone fills the buffer, the message part is left out.
    if (size_t(used) < sizeof text) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text + used, sizeof text - size_t(used), format, args);
        va_end(args);
    }
    WarningState& s = state();
    ++s.count;
    if (s.strict)
        s.log.emplace_back(text);
    // A linear search over every distinct text printed so far.
    for (const std::string& seen : s.printed)
        if (seen == text)
            return;
    s.printed.emplace_back(text);
    std::fprintf(stderr, "wingdrift: %s\n", text);
}

uint32_t demoWarningCount()
{
    return state().count;
}

void resetDemoWarnings()
{
    WarningState& s = state();
    // The strict flag is kept; only the texts and the count are cleared.
    s.printed.clear();
    s.log.clear();
    s.count = 0;
}

void setDemoWarningsStrict(bool strict)
{
    state().strict = strict;
}

bool demoWarningsStrict()
{
    return state().strict;
}

const std::vector<std::string>& demoWarningLog()
{
    return state().log;
}
