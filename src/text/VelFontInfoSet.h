// A named list of font descriptions, read from a font set file that lists
// font files, and the searches that pick one for a set of requirements.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/VelObject.h"
#include "core/VelRef.h"
#include "text/VelFontInfo.h"

struct cJSON;
class VelFontRequirements;

class VelFontInfoSet : public VelObject {
public:
    VelFontInfoSet() = default;
    ~VelFontInfoSet() override;

    void setName(const char* name);
    const std::string* name() const { return name_.get(); }
    // Frees the name and releases every description.
    void clear();
    // createFromFile; a description read is appended. Its result.
    int32_t addFontFile(const char* path);
    // Adds the fonts the tree names (unreadable ones are skipped); -1 for null, else 0.
    int32_t fromJSON(const cJSON* json);
    // -1 null path, -2 unreadable, -3 empty file, else fromJSON of the parsed text.
    int32_t loadFromFile(const char* path);
    cJSON* toJSON(bool withHeader) const;
    // -1 null path or no JSON, -2 cannot open, -3 write failed, 0.
    int32_t writeToFile(const char* path, bool formatted) const;

    uint32_t count() const { return uint32_t(infos_.size()); }
    VelFontInfo* fontInfoAt(uint32_t index) const;
    // The last description with that file name.
    VelFontInfo* findByFileName(const char* fileName, int32_t* outIndex) const;

    // The height searches; outIndex -1 when nothing qualifies.
    VelFontInfo* findHeightExact(float height, int32_t* outIndex) const;
    VelFontInfo* findHeightNearest(float height, int32_t* outIndex) const;
    VelFontInfo* findHeightAtLeast(float height, int32_t* outIndex) const;
    VelFontInfo* findHeightAbove(float height, int32_t* outIndex) const;
    VelFontInfo* findHeightAtMost(float height, int32_t* outIndex) const;
    VelFontInfo* findHeightBelow(float height, int32_t* outIndex) const;
    // Judges only the one candidate that the requirements' file name or
    // height operator picks.
    VelFontInfo* findBestMatch(const VelFontRequirements* requirements, int32_t* outIndex) const;

private:
    // The first description that qualifies and that no later one beats.
    template <typename Qualifies, typename Better>
    VelFontInfo* findHeight(Qualifies qualifies, Better better, int32_t* outIndex) const;

    std::unique_ptr<std::string> name_;
    std::vector<VelRef<VelFontInfo>> infos_;
};
