// Points XDG_CONFIG_HOME and the preferences directory at a fresh temporary
// directory for the life of one test, then puts both back.
#pragma once

#include <string>

#include "support/GLTestContext.h"

namespace veltest {

class TempConfigHome {
public:
    TempConfigHome();
    ~TempConfigHome();
    TempConfigHome(const TempConfigHome&) = delete;
    TempConfigHome& operator=(const TempConfigHome&) = delete;

    const std::string& path() const { return dir_.path(); }
    std::string file(const std::string& name) const { return dir_.file(name); }

private:
    TempDir dir_;
    bool hadXdg_ = false;
    std::string savedXdg_;
    std::string savedDirectory_;
};

}  // namespace veltest
