// Fills the resource manager's handler table with the loaders of every
// layer. The demo calls it at start-up; later calls change nothing.
#pragma once

void registerResourceTypes();
