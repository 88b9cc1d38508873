// Records the GL state of every draw call the program makes while a log is
// open: the states the GL driver generates code for (client arrays, blend,
// depth, culling, texture, its sampling and environment, texture
// generation, alpha test, shading). The test executable defines the draw
// entry points itself, so the engine's calls come here first and go on to
// the GL library.
#pragma once

#include <set>
#include <string>

namespace demotest {

class DrawStateLog {
public:
    DrawStateLog();
    ~DrawStateLog();
    DrawStateLog(const DrawStateLog&) = delete;
    DrawStateLog& operator=(const DrawStateLog&) = delete;

    // The distinct states drawn with since the last take, and a fresh set.
    std::set<std::string> take();
};

}  // namespace demotest
