// The built-in letter patterns of the stroke recogniser: 100 capitals of
// 5 x 7 cells, sorted by letter, each as a pointer stroke marks the grid
// laid over the letter's own bounds.
#pragma once

#include <cstdint>

constexpr int kVelOcrTemplateCount = 100;
constexpr int kVelOcrCellCount = 35;

// Template i: pattern kVelOcrPatterns[i] (35 characters) and letter
// kVelOcrLetters[i].
extern const char* const kVelOcrPatterns[kVelOcrTemplateCount];
extern const uint16_t kVelOcrLetters[kVelOcrTemplateCount];
