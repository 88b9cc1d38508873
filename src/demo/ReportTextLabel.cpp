/*
 * Types a label's text out. reveal turns the countdown's remaining seconds into a character count
 * and sets the label to that prefix of fullText. It returns 1 once the whole text is shown.
 */
#include "demo/ReportTextLabel.h"

namespace {
constexpr uint32_t kEscapeEntities = 16;
}

ReportTextLabel::ReportTextLabel(uint16_t labelFlags, uint32_t viewFlags) : VelUILabel(labelFlags, viewFlags)
{
}

ReportTextLabel::~ReportTextLabel() = default;

int32_t ReportTextLabel::reveal(float remaining)
{
    if (revealedLength >= fullText.size())
        return 1;
    // A NaN or non-positive remaining, or one above kCountdown, leaves the text as it is.
    if (!(remaining > 0.0f) || remaining > kCountdown)
        return 0;
    const float elapsed = kCountdown - remaining;
    // One character per 0.02 s elapsed, so 1.0 s gives 50.
    const uint32_t n = uint32_t(int32_t(elapsed / 0.02f));
    if (n == revealedLength)
        return 0;
    revealedLength = n;
    if (n < fullText.size()) {
        setText(fullText.substr(0, n).c_str(), kEscapeEntities);
        return 0;
    }
    setText(fullText.c_str(), kEscapeEntities);
    return 1;
}
