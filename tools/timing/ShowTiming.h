// The whole show in real time, for the report page's frame rates: the
// program in-process with the SDL backend (offscreen driver) at 1280 x 720,
// frames back to back instead of paced to the display. On the report page,
// once both columns have typed, S saves the report to a chosen path, the
// performance column and the machine are printed, and Escape ends the run.
#pragma once

#include <cstdint>
#include <string>

class ShowTiming {
public:
    static constexpr int32_t kWidth = 1280;
    static constexpr int32_t kHeight = 720;

    ShowTiming(std::string dataParent, std::string reportPath);

    // One run with the sound mode (0 or 1): true when the program ended
    // with status 0 after writing the report.
    bool run(int32_t soundMode);

    // What the last run printed after the report was saved.
    const std::string& summary() const { return summary_; }
    const std::string& reportPath() const { return reportPath_; }

private:
    friend class TimedDemo;

    std::string dataParent_;
    std::string reportPath_;
    std::string summary_;
    bool savePushed_ = false;
    bool escapePushed_ = false;
};
