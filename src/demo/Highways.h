// Stands in for the highways part until the real one is built: clears to its
// own colour, shows its name, and takes its resource group prepared on its
// first frame, where the real part sets up its scene.
#pragma once

#include <vector>

#include "demo/BaseActivity.h"

class Highways : public BaseActivity {
public:
    Highways();
    ~Highways() override;

    int8_t render(double dt) override;
    int activated(bool firstTime) override;

private:
    std::vector<VelObject*> resources_;
};
