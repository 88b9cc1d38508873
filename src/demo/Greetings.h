// Stands in for the greetings part until the real one is built: clears to its
// own colour, shows its name, and takes its resource group prepared on its
// first frame, where the real part sets up its scene.
#pragma once

#include <vector>

#include "demo/BaseActivity.h"

class Greetings : public BaseActivity {
public:
    Greetings();
    ~Greetings() override;

    int8_t render(double dt) override;
    int activated(bool firstTime) override;

private:
    std::vector<VelObject*> resources_;
};
