/*
 * Splits a command line into words, keeping an upper-case copy of each, and checks the upper-case
 * words against a template of named items with modifier bits. parse must run before word, indexOf
 * and validate, and addTemplateItem builds the template, which templateString renders as text.
 * validate treats word 0 as the command itself and walks the rest, taking one word for each plain
 * item and two for each keyword.
 */
#include "ui/VelCommandLine.h"


#include "math/VelMathFunctions.h"
#include "util/VelTextUtils.h"

namespace {

// The engine's numeric test also takes a lone sign or point; a value
// needs at least one digit as well.
bool isNumericValue(const std::string& text)
{
    if (!isNumericString(text.c_str()))
        return false;
    for (char c : text)
        if (c >= '0' && c <= '9')
            return true;
    return false;
}

}  // namespace

uint32_t VelCommandLine::parse(const char* line)
{
    // A null line answers 0 but keeps the words from the previous parse.
    if (!line)
        return 0;
    words_.clear();
    upperWords_.clear();
    const char* p = line;
    while (*p) {
        // Only spaces separate words; a run of them gives no empty words.
        while (*p == ' ')
            ++p;
        const char* start = p;
        while (*p && *p != ' ')
            ++p;
        if (p > start) {
            words_.emplace_back(start, size_t(p - start));
            upperWords_.push_back(toUpperCopy(words_.back()));
        }
    }
    return wordCount();
}

const std::string* VelCommandLine::word(uint32_t index, bool upperCase) const
{
    const std::vector<std::string>& list = words(upperCase);
    return index < list.size() ? &list[index] : nullptr;
}

int32_t VelCommandLine::indexOf(const char* name, bool upperCase) const
{
    if (!name)
        return -1;
    const std::vector<std::string>& list = words(upperCase);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == name)
            return int32_t(i);
    return -1;
}

bool VelCommandLine::isHelpRequest() const
{
    // True only for the command followed by a lone "?".
    return words_.size() == 2 && words_[1] == "?";
}

void VelCommandLine::addTemplateItem(const char* name, uint8_t modifiers)
{
    if (!name)
        return;
    // Names are stored upper-case because validate compares them with the upper-case words.
    template_.push_back(VelCommandTemplateItem{toUpperCopy(name), modifiers});
}

std::string VelCommandLine::templateString(const char* fallback) const
{
    if (template_.empty())
        return fallback ? fallback : "";
    static constexpr struct {
        uint8_t modifier;
        const char* text;
    } kModifiers[] = {
        {VelCommandTemplateItem::Required, "/A"}, {VelCommandTemplateItem::Keyword, "/K"},
        {VelCommandTemplateItem::Switch, "/S"},   {VelCommandTemplateItem::Numeric, "/N"},
        {VelCommandTemplateItem::Multiple, "/M"}, {VelCommandTemplateItem::Final, "/F"},
    };
    std::string out;
    for (const VelCommandTemplateItem& item : template_) {
        if (!out.empty())
            out += ", ";
        out += item.name;
        // Modifiers print in table order, so a required keyword FILE renders as "FILE/A/K".
        for (const auto& m : kModifiers)
            if (item.has(m.modifier))
                out += m.text;
    }
    return out;
}

const VelCommandTemplateItem* VelCommandLine::itemNamed(const std::string& name) const
{
    for (const VelCommandTemplateItem& item : template_)
        if (item.name == name)
            return &item;
    return nullptr;
}

int8_t VelCommandLine::validate(std::string* errorWord) const
{
    auto fail = [errorWord](int8_t code, const std::string& word) {
        if (errorWord)
            *errorWord = word;
        return code;
    };
    // A required name may appear at any position, even as another keyword's value or as the
    // command word.
    for (const VelCommandTemplateItem& item : template_)
        if (item.has(VelCommandTemplateItem::Required) && indexOf(item.name.c_str(), true) < 0)
            return fail(MissingRequired, item.name);

    const size_t count = upperWords_.size();
    size_t i = 1;
    // Example: with template FILE/K and QUIET/S, "copy file a.txt quiet" has FILE take A.TXT and
    // move i to 3, then QUIET move it to 4, so the line is valid.
    while (i < count) {
        const VelCommandTemplateItem* item = itemNamed(upperWords_[i]);
        if (!item)
            return fail(UnknownWord, upperWords_[i]);
        const bool isLast = i + 1 == count;
        if (!item->has(VelCommandTemplateItem::Keyword)) {
            if (item->has(VelCommandTemplateItem::Final) && !isLast)
                return fail(BadValue, item->name);
            ++i;
            continue;
        }
        // A keyword with no word after it has no value.
        if (isLast)
            return fail(BadValue, item->name);
        const bool numeric = item->has(VelCommandTemplateItem::Numeric);
        if (!item->has(VelCommandTemplateItem::Multiple)) {
            if (item->has(VelCommandTemplateItem::Final) && i + 2 != count)
                return fail(BadValue, item->name);
            if (numeric && !isNumericValue(upperWords_[i + 1]))
                return fail(BadValue, item->name);
            i += 2;
            continue;
        }
        // A multiple keyword takes every remaining word as a value, so the walk ends here.
        if (numeric)
            for (size_t j = i + 1; j < count; ++j)
                if (!isNumericValue(upperWords_[j]))
                    return fail(BadValue, item->name);
        break;
    }
    // Success also sets errorWord to an empty string.
    return fail(Valid, std::string());
}
