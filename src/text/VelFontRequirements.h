// What a caller wants of a font: a file name, or a height expression such
// as ">=12pt" with an optional family and required attribute bits.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/VelObject.h"

class VelFontRequirements : public VelObject {
public:
    // Each copies the text; null clears.
    void setHeightExpression(const char* text);
    void setFileName(const char* text);
    void setFamilyName(const char* text);
    void setAttributes(uint8_t attributes) { attributes_ = attributes; }

    const std::string* heightExpression() const { return heightExpression_.get(); }
    const std::string* fileName() const { return fileName_.get(); }
    const std::string* familyName() const { return familyName_.get(); }
    uint8_t attributes() const { return attributes_; }

private:
    std::unique_ptr<std::string> heightExpression_;
    std::unique_ptr<std::string> fileName_;
    std::unique_ptr<std::string> familyName_;
    uint8_t attributes_ = 0;
};
