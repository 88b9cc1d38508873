/*
 * Keeps frame records in a vector reserved when the log is opened, and writes them out as text
 * when it is closed. A non-empty path_ is the only sign that the log is on. record appends until
 * the reserved capacity is reached; close clears the path, writes every record and the peak-memory
 * line, then empties the records, so a later open starts fresh.
 */
#include "platform/VelSwapLog.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>

void VelSwapLog::open(const std::string& path, size_t capacity)
{
    path_ = path;
    records_.clear();
    // A log that is off reserves no storage.
    if (!path_.empty())
        records_.reserve(capacity);
}

void VelSwapLog::openFromEnvironment()
{
    const char* path = std::getenv(kEnvironmentName);
    open(path ? path : "");
}

void VelSwapLog::record(uint64_t micros, int32_t activity)
{
    // Records are dropped once the capacity is reached, so push_back never reallocates on the
    // frame path.
    if (path_.empty() || records_.size() == records_.capacity())
        return;
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    const uint64_t cpuMicros = uint64_t(cpu.tv_sec) * 1000000u + uint64_t(cpu.tv_nsec) / 1000u;
    records_.push_back({micros, activity, cpuMicros});
}

long VelSwapLog::peakResidentKilobytes()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    long peak = -1;
    char line[256];
    // The loop stops at the first line that parses as VmHWM; any other line leaves peak at -1.
    while (peak < 0 && std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmHWM: %ld kB", &peak) != 1)
            peak = -1;
    }
    std::fclose(status);
    return peak;
}

bool VelSwapLog::close()
{
    if (path_.empty())
        return true;
    // The path is taken and cleared first, so the log is off afterwards even when the file cannot
    // be opened; the records are dropped in both cases.
    const std::string path = std::move(path_);
    path_.clear();
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        records_.clear();
        return false;
    }
    for (const Record& r : records_)
        std::fprintf(file, "%" PRIu64 " %d %" PRIu64 "\n", r.micros, r.activity, r.cpuMicros);
    const long peak = peakResidentKilobytes();
    if (peak >= 0)
        std::fprintf(file, "# VmHWM %ld kB\n", peak);
    records_.clear();
    return std::fclose(file) == 0;
}
