// Frame timing for measurements: when WINGDRIFT_SWAP_LOG names a file, the
// main loop records the monotonic time after every buffer swap with the
// application's current activity id and the CPU time the recording thread
// has used, and the lines "micros activity cpuMicros" are written to that
// file when the timer closes. The CPU time shows a frame's own work even on
// a machine too busy for its intervals to mean much. Records go into storage
// reserved at opening, so the frame path allocates nothing; once it is
// full further swaps are dropped. A last line "# VmHWM N kB" gives the
// process's peak resident memory at closing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class VelSwapLog {
public:
    static constexpr const char* kEnvironmentName = "WINGDRIFT_SWAP_LOG";
    // An hour at 60 frames a second.
    static constexpr size_t kCapacity = 216000;

    // Starts recording into path; an empty path leaves the log off.
    void open(const std::string& path, size_t capacity = kCapacity);
    // Opens with the path from the environment, when set.
    void openFromEnvironment();
    bool isOpen() const { return !path_.empty(); }

    void record(uint64_t micros, int32_t activity);
    // Writes the records and closes; false when the file cannot be written.
    bool close();

    size_t size() const { return records_.size(); }

    // The process's peak resident memory so far; -1 when unknown.
    static long peakResidentKilobytes();

private:
    struct Record {
        uint64_t micros;
        int32_t activity;
        uint64_t cpuMicros;
    };

    std::string path_;
    std::vector<Record> records_;
};
