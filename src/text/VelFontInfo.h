// The header of one font file (names, height, baseline, attributes, page
// name, number of characters), read without loading glyphs or the page,
// so fonts can be chosen by description.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/VelObject.h"

struct cJSON;

class VelFontInfo : public VelObject {
public:
    // -1 bad arguments, -2 no memory, else readFile's result (out null on failure).
    static int32_t createFromFile(const char* path, VelFontInfo** out);

    // -1 null path, -2 unreadable, -3 not JSON, 0.
    int32_t readFile(const char* path);
    // The read after the file was parsed. 0.
    int32_t readJSON(const cJSON* root, const char* path);
    void clear();

    const std::string* path() const { return path_.get(); }
    const std::string* fileName() const { return fileName_.get(); }
    const std::string* name() const { return name_.get(); }
    const std::string* familyName() const { return familyName_.get(); }
    uint16_t height() const { return height_; }
    uint16_t baseline() const { return baseline_; }
    uint8_t attributes() const { return attributes_; }
    const std::string* textureFileName() const { return textureFileName_.get(); }
    uint16_t characterCount() const { return characterCount_; }

private:
    std::unique_ptr<std::string> path_;
    std::unique_ptr<std::string> fileName_;
    std::unique_ptr<std::string> name_;
    std::unique_ptr<std::string> familyName_;
    uint16_t height_ = 0;
    uint16_t baseline_ = 0;
    uint8_t attributes_ = 0;
    std::unique_ptr<std::string> textureFileName_;
    uint16_t characterCount_ = 0;
};
