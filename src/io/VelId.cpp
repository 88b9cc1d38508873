/*
 * Stores the name and fills hash_ from djb2Hash on first use; setName resets hash_ only when the
 * text actually changes.
 */
#include "io/VelId.h"

#include "io/VelHash.h"

VelId::VelId(const char* text) : name_(text ? text : "") {}

VelId::VelId(const std::string& text) : name_(text) {}

void VelId::setName(const char* text)
{
    setName(std::string(text ? text : ""));
}

void VelId::setName(const std::string& text)
{
    if (text == name_)
        return;
    name_ = text;
    hash_ = 0;
}

uint32_t VelId::hash() const
{
    if (hash_ == 0)
        hash_ = djb2Hash(name_.c_str());
    return hash_;
}
