// The one channel for the demo's part warnings: a step that skips because
// data is missing or malformed says so here. The first time a message comes
// up in a run it prints one line on standard error; after that it is only
// counted, so a fault hit every frame never floods the terminal. Strict
// mode also records every message, for tests that assert none came up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// "wingdrift: <part>: <message>" the first time, then counted.
void demoWarn(const char* part, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Messages since the last reset, repeats included.
uint32_t demoWarningCount();
// Forgets what was printed, counted and recorded.
void resetDemoWarnings();
// On: every message is also recorded ("part: message").
void setDemoWarningsStrict(bool strict);
bool demoWarningsStrict();
const std::vector<std::string>& demoWarningLog();
