// Where the music stands for a part: the seconds since the latest time
// point of the demo application's time line. 0.0 when the shared
// application is no demo Application or has no time line, so a part can
// also run on its own.
#pragma once

double partTimeSinceCurrentPoint();
