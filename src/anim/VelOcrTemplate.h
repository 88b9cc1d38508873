// One letter pattern of the stroke recogniser: the letter code and its
// cells ('0' or '1', row by row from the top), in a buffer of its own.
#pragma once

#include <cstdint>
#include <memory>

class VelOcrTemplate {
public:
    VelOcrTemplate() = default;

    // Copies length bytes of the pattern. 0, or -1 when the buffer cannot
    // be allocated (the template then holds no cells).
    int32_t init(uint16_t letter, const char* pattern, uint16_t length);

    uint16_t letter() const { return letter_; }
    const char* pattern() const { return pattern_.get(); }
    uint16_t length() const { return length_; }

private:
    uint16_t letter_ = 0;
    std::unique_ptr<char[]> pattern_;
    uint16_t length_ = 0;
};
