// Common base of the demo's screens: marks an activity's first frame.
// (Stand-in until the shared base lands; only what the launcher uses.)
#pragma once

#include "app/VelActivity.h"

class BaseActivity : public VelActivity {
public:
    BaseActivity() = default;

    int8_t firstFrame = 1;
};
