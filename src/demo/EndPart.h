// Stands in for the end scroller until the real one is built: clears to its
// own colour, shows its name, and takes its resource group prepared on its
// first frame, where the real part sets up its scene.
#pragma once

#include <vector>

#include "demo/BaseActivity.h"

class EndPart : public BaseActivity {
public:
    EndPart();
    ~EndPart() override;

    int8_t render(double dt) override;
    int activated(bool firstTime) override;

private:
    std::vector<VelObject*> resources_;
    // Frame time run so far; the scroller ends after 10 s when not looped.
    double elapsed_ = 0.0;
    bool finished_ = false;
};
