// The toolkit's UI unit: a length derived from the display diagonal that
// gestures use as their threshold. 0 until someone sets or computes it.
#pragma once

// Sets the unit to the display diagonal in points x 0.005 and returns it.
float computeUIUnit();
void setUIUnit(float unit);
float uiUnitValue();
