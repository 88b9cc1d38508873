// Stands in for the launcher and the demo application until they exist:
// it ends at its first frame, so the program starts up and closes cleanly.
#pragma once

#include "app/VelApplication.h"

class PlaceholderApp : public VelApplication {
public:
    int start(const std::vector<std::string>* arguments) override;
};
