#include "io/VelNumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "app/VelDevice.h"
#include "util/VelNumberCast.h"

namespace {

// The C locale's white space, independent of the process locale and safe
// for bytes above 127.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == '-';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The longest number at the start of text, as the C library reads it
// without exponents; 0 when none. Locale-independent.
double leadingNumber(std::string_view text)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range)
        return text.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    return error == std::errc() ? value : 0;
}

}  // namespace

char* trimLeft(char* text)
{
    if (!text)
        return text;
    size_t skip = 0;
    while (text[skip] && isSpace(text[skip]))
        ++skip;
    if (skip)
        memmove(text, text + skip, strlen(text + skip) + 1);
    return text;
}

char* trimRight(char* text)
{
    if (!text)
        return text;
    size_t length = strlen(text);
    while (length > 0 && isSpace(text[length - 1]))
        text[--length] = '\0';
    return text;
}

char* trim(char* text)
{
    return trimLeft(trimRight(text));
}

int32_t splitNumberString(const char* text, std::string* prefix, float* number, std::string* suffix)
{
    if (!text) {
        if (prefix)
            prefix->clear();
        if (suffix)
            suffix->clear();
        if (number)
            *number = 0;
        return 1;
    }
    std::string_view all(text);
    size_t numberStart = 0;
    while (numberStart < all.size() && !isNumberChar(all[numberStart]))
        ++numberStart;
    size_t numberEnd = numberStart;
    while (numberEnd < all.size() && isNumberChar(all[numberEnd]))
        ++numberEnd;
    if (prefix)
        prefix->assign(trimmed(all.substr(0, numberStart)));
    if (number) {
        std::string_view digits = trimmed(all.substr(numberStart, numberEnd - numberStart));
        *number = digits.empty() ? 0.0f : saturatingFloat(leadingNumber(digits));
    }
    if (suffix)
        suffix->assign(trimmed(all.substr(numberEnd)));
    return 0;
}

namespace {

// The number of a length text in pixels or in points: a "pt" number is in
// points, any other in pixels; it is converted when it is not in the wanted
// unit.
float lengthIn(bool wantPixels, const char* text, std::string* prefix)
{
    float number = 0;
    std::string suffix;
    splitNumberString(text, prefix, &number, &suffix);
    bool inPoints = suffix == "pt";
    VelDevice* device = VelDevice::instance();
    if (!device || inPoints != wantPixels)
        return number;
    return wantPixels ? device->pointsToPixels(number) : device->pixelsToPoints(number);
}

}  // namespace

float parseLengthToPixels(const char* text)
{
    return lengthIn(true, text, nullptr);
}

float parseLengthToPixels(const char* text, std::string* prefix)
{
    return lengthIn(true, text, prefix);
}

float parseLengthToPoints(const char* text)
{
    return lengthIn(false, text, nullptr);
}

float parseLengthToPoints(const char* text, std::string* prefix)
{
    return lengthIn(false, text, prefix);
}
