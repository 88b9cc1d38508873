/*
 * Out-of-line conversions of the property kinds: the text forms of booleans, integers and floats,
 * and the clamped integer forms of floats and texts.
 */
#include "core/VelPropertyValue.h"

#include <charconv>

#include "util/VelNumberCast.h"

std::string VelPropertyValueBool::toString() const
{
    return value_ ? "1" : "0";
}

std::string VelPropertyValueInt::toString() const
{
    return std::to_string(value_);
}

int32_t VelPropertyValueFloat::toInt() const
{
    return saturatingInt32(value_);
}

std::string VelPropertyValueFloat::toString() const
{
    // The largest float needs 39 digits before the point.
    char text[64];
    // to_chars in fixed format ignores the locale; on error an empty string is returned.
    auto [end, error] = std::to_chars(text, text + sizeof text, static_cast<double>(value_), std::chars_format::fixed, 6);
    return error == std::errc() ? std::string(text, end) : std::string();
}

int32_t VelPropertyValueString::toInt() const
{
    return saturatingInt32(static_cast<double>(value_.size()));
}
