/*
 * Keeps a list of font headers built from a set file, and searches it. loadFromFile parses the set
 * file and calls fromJSON, which turns each listed name into a path and calls addFontFile; files
 * that cannot be read are left out. toJSON writes the names back without their extensions.
 * findBestMatch combines a lookup by file name, or one of the height searches, with checks on
 * family and attributes.
 */
#include "text/VelFontInfoSet.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/VelDevice.h"
#include "graphics/VelJSONFileWriter.h"
#include "io/VelFile.h"
#include "io/VelFilePath.h"
#include "io/VelJSON.h"
#include "io/VelNumberText.h"
#include "io/VelLoadFailures.h"
#include "text/VelFontRequirements.h"

namespace {

// outIndex is optional.
void setIndex(int32_t* outIndex, int32_t value)
{
    if (outIndex)
        *outIndex = value;
}

// The file name without its extension, as the reader resolves it.
std::string baseName(const std::string& fileName)
{
    // rfind removes only the last extension: "serif12.vft" gives "serif12", and "a.b.vft" gives
    // "a.b". A name without a dot stays unchanged.
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

}  // namespace

VelFontInfoSet::~VelFontInfoSet()
{
    clear();
}

void VelFontInfoSet::setName(const char* name)
{
    // A failed allocation leaves the name null, just as a null argument does.
    name_.reset(name ? new (std::nothrow) std::string(name) : nullptr);
}

void VelFontInfoSet::clear()
{
    name_.reset();
    infos_.clear();
}

// Only infos that were read successfully join the set; the read's result is passed back.
int32_t VelFontInfoSet::addFontFile(const char* path)
{
    VelFontInfo* info = nullptr;
    const int32_t result = VelFontInfo::createFromFile(path, &info);
    if (result >= 0)
        infos_.push_back(VelRef<VelFontInfo>::adopt(info));
    return result;
}

int32_t VelFontInfoSet::fromJSON(const cJSON* json)
{
    if (!json)
        return -1;
    const cJSON* name = cJSON_GetObjectItem(json, "font_set_name");
    if (cJSON_IsString(name))
        setName(name->valuestring);
    const cJSON* files = cJSON_GetObjectItem(json, "font_file_names");
    if (cJSON_IsArray(files)) {
        for (const cJSON* entry = files->child; entry; entry = entry->next) {
            if (!cJSON_IsString(entry))
                continue;
            // Paths are built from the data directory, "data/fonts/", the entry and the extension
            // vft. Failures from addFontFile are ignored, so fromJSON still returns 0.
            const std::string path = buildFilePath("vft", {dataDirectory, "data/fonts/", entry->valuestring});
            addFontFile(path.c_str());
        }
    }
    return 0;
}

int32_t VelFontInfoSet::loadFromFile(const char* path)
{
    if (!path)
        return -1;
    char* data = nullptr;
    uint32_t size = 0;
    if (readWholeFile(path, &data, &size) != 0)
        return -2;
    // An empty file is reported before parsing.
    if (size == 0) {
        free(data);
        noteLoadFailure(path, VelLoadFailure::Empty);
        return -3;
    }
    cJSON* root = cJSON_ParseWithLength(data, size);
    free(data);
    // After a parse failure fromJSON still runs, and it returns -1 for the null root.
    if (!root)
        noteLoadFailure(path, VelLoadFailure::NotJSON);
    const int32_t result = fromJSON(root);
    cJSON_Delete(root);
    return result;
}

cJSON* VelFontInfoSet::toJSON(bool withHeader) const
{
    cJSON* root = cJSON_CreateObject();
    if (!root)
        return nullptr;
    if (withHeader) {
        jsonSetDataType(root, "VELFIS");
        jsonSetVersion(root, "1.0");
    }
    // An unnamed set is written as "unnamed", and infos without a file name are left out.
    cJSON_AddStringToObject(root, "font_set_name", name_ ? name_->c_str() : "unnamed");
    cJSON* files = cJSON_AddArrayToObject(root, "font_file_names");
    for (const VelRef<VelFontInfo>& info : infos_)
        if (files && info->fileName())
            cJSON_AddItemToArray(files, cJSON_CreateString(baseName(*info->fileName()).c_str()));
    return root;
}

int32_t VelFontInfoSet::writeToFile(const char* path, bool formatted) const
{
    if (!path)
        return -1;
    cJSON* root = toJSON(true);
    if (!root)
        return -1;
    const int32_t result = writeJSONFile(root, path, formatted);
    cJSON_Delete(root);
    return result;
}

VelFontInfo* VelFontInfoSet::fontInfoAt(uint32_t index) const
{
    // Null for an index out of range.
    return index < infos_.size() ? infos_[index].get() : nullptr;
}

VelFontInfo* VelFontInfoSet::findByFileName(const char* fileName, int32_t* outIndex) const
{
    setIndex(outIndex, -1);
    if (!fileName)
        return nullptr;
    // The search runs from the end, so among duplicate names the font added last wins.
    for (size_t i = infos_.size(); i-- > 0;) {
        const std::string* name = infos_[i]->fileName();
        if (name && *name == fileName) {
            setIndex(outIndex, int32_t(i));
            return infos_[i].get();
        }
    }
    return nullptr;
}

template <typename Qualifies, typename Better>
VelFontInfo* VelFontInfoSet::findHeight(Qualifies qualifies, Better better, int32_t* outIndex) const
{
    int32_t found = -1;
    for (size_t i = 0; i < infos_.size(); ++i) {
        const float h = float(infos_[i]->height());
        if (qualifies(h) && (found < 0 || better(h, float(infos_[size_t(found)]->height()))))
            found = int32_t(i);
    }
    setIndex(outIndex, found);
    return found < 0 ? nullptr : infos_[size_t(found)].get();
}

VelFontInfo* VelFontInfoSet::findHeightExact(float height, int32_t* outIndex) const
{
    // better always holds, so the last font of exactly that height wins.
    return findHeight([height](float h) { return h == height; }, [](float, float) { return true; }, outIndex);
}

VelFontInfo* VelFontInfoSet::findHeightNearest(float height, int32_t* outIndex) const
{
    // Distances are truncated: for target 12, heights 13 and 11.5 give distances 1 and 0, so 11.5
    // wins. A tie keeps the earlier font.
    auto distance = [height](float h) { return std::trunc(std::fabs(h - height)); };
    return findHeight([](float) { return true; }, [&](float h, float best) { return distance(h) < distance(best); },
                      outIndex);
}

VelFontInfo* VelFontInfoSet::findHeightAtLeast(float height, int32_t* outIndex) const
{
    // The smallest height at or above the target; findHeightAbove requires strictly above.
    return findHeight([height](float h) { return h >= height; }, [](float h, float best) { return h < best; },
                      outIndex);
}

VelFontInfo* VelFontInfoSet::findHeightAbove(float height, int32_t* outIndex) const
{
    return findHeight([height](float h) { return h > height; }, [](float h, float best) { return h < best; },
                      outIndex);
}

VelFontInfo* VelFontInfoSet::findHeightAtMost(float height, int32_t* outIndex) const
{
    // The largest height at or below the target; findHeightBelow requires strictly below.
    return findHeight([height](float h) { return h <= height; }, [](float h, float best) { return h > best; },
                      outIndex);
}

VelFontInfo* VelFontInfoSet::findHeightBelow(float height, int32_t* outIndex) const
{
    return findHeight([height](float h) { return h < height; }, [](float h, float best) { return h > best; },
                      outIndex);
}

// A file name takes priority over the height expression. Family and attributes are checked only on
// the single height candidate, so a failing candidate gives null even when another font would fit,
// and outIndex then still holds that candidate's index.
VelFontInfo* VelFontInfoSet::findBestMatch(const VelFontRequirements* requirements, int32_t* outIndex) const
{
    setIndex(outIndex, -1);
    if (!requirements)
        return nullptr;
    if (requirements->fileName())
        return findByFileName(requirements->fileName()->c_str(), outIndex);
    if (!requirements->heightExpression())
        return nullptr;
    const char* expression = requirements->heightExpression()->c_str();
    // The operator is taken as written: "~ 12" names no known operator.
    const std::string op(expression, strcspn(expression, "1234567890.-"));
    float number = 0;
    std::string suffix;
    if (splitNumberString(expression, nullptr, &number, &suffix) != 0)
        return nullptr;
    // Points are converted to pixels through the device; any other suffix leaves the number
    // unchanged.
    if (suffix == "pt")
        number = VelDevice::instance()->pointsToPixels(number);

    VelFontInfo* candidate = nullptr;
    if (op.empty())
        candidate = findHeightExact(number, outIndex);
    else if (op == "~")
        candidate = findHeightNearest(number, outIndex);
    else if (op == ">=")
        candidate = findHeightAtLeast(number, outIndex);
    else if (op == ">")
        candidate = findHeightAbove(number, outIndex);
    else if (op == "<=")
        candidate = findHeightAtMost(number, outIndex);
    else if (op == "<")
        candidate = findHeightBelow(number, outIndex);
    if (!candidate)
        return nullptr;
    const std::string* wanted = requirements->familyName();
    // The family is compared only when both the requirement and the candidate have one.
    if (wanted && candidate->familyName() && *wanted != *candidate->familyName())
        return nullptr;
    // Every required attribute bit must be present, and extra bits are allowed: a requirement of
    // 0b01 accepts a candidate with 0b11.
    if ((candidate->attributes() & requirements->attributes()) != requirements->attributes())
        return nullptr;
    return candidate;
}
