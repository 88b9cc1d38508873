// Stand-in until the demo's resource manager lands.
#pragma once

#include "io/VelResourceManager.h"

class ResourcesManager : public VelResourceManager {
};
