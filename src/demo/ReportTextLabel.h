// A column of the report page that types its text out: a label that shows
// the first characters of its full text, fifty more for every second of a
// countdown that has run.
#pragma once

#include <cstdint>
#include <string>

#include "ui/VelUILabel.h"

class ReportTextLabel : public VelUILabel {
public:
    // The countdown the page runs the typing with, in seconds.
    static constexpr float kCountdown = 86400.0f;

    ReportTextLabel(uint16_t labelFlags, uint32_t viewFlags);
    ~ReportTextLabel() override;

    // Shows as much of the full text as the elapsed part of the countdown
    // allows, given its remaining seconds; 1 once the whole text is shown.
    int32_t reveal(float remaining);
    int32_t isComplete() const { return revealedLength >= fullText.size() ? 1 : 0; }

    std::string fullText;
    uint32_t revealedLength = 0;
};
