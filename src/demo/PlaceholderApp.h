// Stands in for the launcher until it exists: it ends at its first frame,
// so the platform goes straight on to the demo.
#pragma once

#include "app/VelApplication.h"

class PlaceholderApp : public VelApplication {
public:
    int start(const std::vector<std::string>* arguments) override;
};
