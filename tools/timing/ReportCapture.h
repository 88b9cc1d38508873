// Stands in for the user at the report page's save dialog: every request
// is answered with a path chosen in advance. The requester's runner is
// process-wide, so one capture is installed at a time; the default runner
// comes back when it goes. Also reads the figures out of a saved report.
#pragma once

#include <cstdint>
#include <string>

class ReportCapture {
public:
    explicit ReportCapture(std::string path);
    ~ReportCapture();
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    const std::string& path() const { return path_; }
    // How many times the dialog was asked for.
    int32_t requests() const;

    // The file's bytes; empty when it cannot be read.
    static std::string readText(const std::string& path);
    // A report's performance column, from "performance:" to the end; empty
    // when the text has none.
    static std::string performanceColumn(const std::string& text);
    // The frames per second the text gives part n (1 to 7); -1 when its line
    // is missing or says none.
    static double partRate(const std::string& text, int32_t part);

private:
    std::string path_;
};
