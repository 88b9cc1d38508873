// A console line split into words, kept as typed and in upper case, with
// an optional argument template the words can be validated against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/VelObject.h"
#include "ui/VelCommandTemplateItem.h"

class VelCommandLine : public VelObject {
public:
    enum ValidateResult : int8_t {
        Valid = 0,
        MissingRequired = -1,
        UnknownWord = -2,
        BadValue = -3,
    };

    // Splits at spaces; runs of spaces give no empty words. Null changes
    // nothing and answers 0.
    uint32_t parse(const char* line);

    uint32_t wordCount() const { return uint32_t(words_.size()); }
    const std::vector<std::string>& words(bool upperCase) const { return upperCase ? upperWords_ : words_; }
    // Null past the end.
    const std::string* word(uint32_t index, bool upperCase) const;
    // -1 when no word equals name, also for a null name.
    int32_t indexOf(const char* name, bool upperCase) const;
    // Exactly two words, the second "?".
    bool isHelpRequest() const;

    // The name is stored upper-cased; null is ignored.
    void addTemplateItem(const char* name, uint8_t modifiers);
    void clearTemplate() { template_.clear(); }
    const std::vector<VelCommandTemplateItem>& templateItems() const { return template_; }
    // "FILE/A/K, QUIET/S"; the fallback when the template is empty.
    std::string templateString(const char* fallback) const;
    // 0, or a ValidateResult naming the item or word in errorWord.
    int8_t validate(std::string* errorWord) const;

private:
    const VelCommandTemplateItem* itemNamed(const std::string& name) const;

    std::vector<std::string> words_;
    std::vector<std::string> upperWords_;
    std::vector<VelCommandTemplateItem> template_;
};
