// The lines that say what a frame rate was measured on: the GL renderer
// and version (llvmpipe's Mesa release) and the cores the process may use.
#pragma once

#include <string>

// One line each, each ending in a line feed; a GL context must be current.
std::string machineLines();
