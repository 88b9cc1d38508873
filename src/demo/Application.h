// Stand-in until the demo application lands: only the report text.
#pragma once

#include <string>

#include "app/VelApplication.h"

class VelAppReporter;

class Application : public VelApplication {
public:
    std::string buildReportText(bool includeSystem, bool includePerformance, bool blankLines);
    void skipToEnd()
    {
        ++skips;
        requestActivity(2, OptionLeavePrevious);
    }
    int32_t skips = 0;
    VelAppReporter* reporter() const { return reporter_; }
    void setReporter(VelAppReporter* reporter) { reporter_ = reporter; }

private:
    VelAppReporter* reporter_ = nullptr;
};
