// The resource type of the animation layer: time lines.
#pragma once

// Fills the resource manager's time line row.
void registerAnimResourceTypes();
