/*
 * Gathers facts about the machine from Linux files and system calls and stores them in a
 * VelDevice. Every file read goes through root, so tests can point the reads at a prepared
 * directory, while uname and sysconf always describe the running system. The readers return empty
 * text when a file or key is missing, and the numeric helpers then give 0.
 */
#include "platform/VelSystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "app/VelDevice.h"

namespace {

std::string trimmed(const std::string& text)
{
    // Text that is empty or all whitespace gives an empty string.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string firstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    // When the file is missing, getline fails and leaves line empty.
    std::getline(in, line);
    return trimmed(line);
}

// The value of the first "key : value" line of /proc/cpuinfo.
std::string cpuinfoValue(const std::string& root, const char* key)
{
    std::ifstream in(root + "/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        // The key is trimmed before comparing, so "model name\t: X" matches "model name" and gives
        // "X".
        if (colon != std::string::npos && trimmed(line.substr(0, colon)) == key)
            return trimmed(line.substr(colon + 1));
    }
    return std::string();
}

uint64_t cpuClockHertz(const std::string& root)
{
    // cpufreq reports kilohertz, so 3600000 gives 3600000000 Hz. The fallback reads "cpu MHz", so
    // "2400.000" gives 2400000000 Hz.
    const std::string khz = firstLine(root + "/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    if (!khz.empty())
        return std::strtoull(khz.c_str(), nullptr, 10) * 1000u;
    const std::string mhz = cpuinfoValue(root, "cpu MHz");
    return mhz.empty() ? 0 : static_cast<uint64_t>(std::strtod(mhz.c_str(), nullptr) * 1e6);
}

uint64_t memoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Gives 0 when sysconf fails for either value.
    return pages > 0 && pageSize > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) : 0;
}

}  // namespace

void collectSystemInfo(VelDevice* device, const std::string& root)
{
    if (!device)
        return;
    // These defaults are kept when uname fails.
    std::string systemName = "Linux";
    std::string systemVersion = "0.0";
    utsname names;
    if (uname(&names) == 0) {
        systemName = names.sysname;
        systemVersion = names.release;
    }
    std::string cpu = cpuinfoValue(root, "model name");
    if (cpu.empty())
        cpu = cpuinfoValue(root, "cpu");  // PowerPC and others
    const std::string dmi = root + "/sys/class/dmi/id/";

    device->setKind(2);
    device->setDeviceTrait(1);
    device->setPixelScale(1.0f);
    device->setProducer(firstLine(dmi + "sys_vendor").c_str());
    device->setDeviceName(firstLine(dmi + "product_name").c_str());
    device->setModel(nullptr);
    device->setCpuName(cpu.c_str());
    device->setSystemName(systemName.c_str());
    device->setSystemVersion(systemVersion.c_str());
    device->setRamSize(memoryBytes());
    device->setCpuClock(cpuClockHertz(root));
}
