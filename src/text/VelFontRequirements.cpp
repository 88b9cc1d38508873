/*
 * Setters for the requirement strings: each stores its own copy of the given text, or clears the
 * field when the text is null.
 */
#include "text/VelFontRequirements.h"

#include <new>

namespace {

// The copy is allocated with nothrow, so a failed allocation leaves the field null, the same as
// clearing it.
void store(std::unique_ptr<std::string>* field, const char* text)
{
    field->reset(text ? new (std::nothrow) std::string(text) : nullptr);
}

}  // namespace

void VelFontRequirements::setHeightExpression(const char* text)
{
    store(&heightExpression_, text);
}

void VelFontRequirements::setFileName(const char* text)
{
    store(&fileName_, text);
}

void VelFontRequirements::setFamilyName(const char* text)
{
    store(&familyName_, text);
}
