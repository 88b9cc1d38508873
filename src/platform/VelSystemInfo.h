// Fills the device record with what Linux tells about the machine: the
// processor (/proc/cpuinfo and cpufreq), the machine's maker and name
// (DMI), the memory size and the system's name and release.
#pragma once

#include <string>

class VelDevice;

// Reads the machine's files below root ("" for the real file system, a
// directory in tests); fields the machine does not report are empty or 0.
// The display size is the caller's to set.
void collectSystemInfo(VelDevice* device, const std::string& root);
