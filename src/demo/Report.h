// Stands in for the report page until the real one is built: clears to
// its own colour and shows its name. It keeps the file name the report
// would be saved under and leaves every key to the application.
#pragma once

#include <string>

#include "demo/BaseActivity.h"

class Report : public BaseActivity {
public:
    explicit Report(const char* defaultFileName);

    int8_t render(double dt) override;
    int activated(bool firstTime) override;

    const std::string& fileName() const { return fileName_; }

private:
    std::string fileName_;
};
