// Console lines on arbitrary bytes: parsing and validation against a
// template that uses every modifier, plus the template writer.
#include <cstdint>
#include <string>

#include "ui/VelCommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The line ends at the first NUL, as typed text would.
    const std::string text(reinterpret_cast<const char*>(data), size);
    VelCommandLine line;
    line.addTemplateItem("FILE", VelCommandTemplateItem::Required | VelCommandTemplateItem::Keyword);
    line.addTemplateItem("SIZE", VelCommandTemplateItem::Keyword | VelCommandTemplateItem::Numeric);
    line.addTemplateItem("QUIET", VelCommandTemplateItem::Switch);
    line.addTemplateItem("TO", VelCommandTemplateItem::Keyword | VelCommandTemplateItem::Final);
    line.addTemplateItem("ALL", VelCommandTemplateItem::Switch | VelCommandTemplateItem::Final);
    line.addTemplateItem("VALUES", VelCommandTemplateItem::Keyword | VelCommandTemplateItem::Numeric |
                                       VelCommandTemplateItem::Multiple);
    line.parse(text.c_str());
    std::string word;
    line.validate(&word);
    line.isHelpRequest();
    line.templateString(nullptr);
    for (uint32_t i = 0; i < line.wordCount(); ++i)
        line.indexOf(line.word(i, true)->c_str(), true);
    return 0;
}
