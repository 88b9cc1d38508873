#include "text/VelStringU16.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "text/VelCharFilter.h"
#include "text/VelSplitStringU16.h"
#include "text/VelTextEscape.h"

namespace {

// A new[] copy of count units; null for none or no memory.
uint16_t* copyUnits(const uint16_t* units, uint32_t count)
{
    // No allocation for zero units, so an empty copy is a null array.
    if (!units || count == 0)
        return nullptr;
    uint16_t* copy = new (std::nothrow) uint16_t[count];
    if (copy)
        memcpy(copy, units, count * sizeof(uint16_t));
    return copy;
}

}  // namespace

VelStringU16::VelStringU16(const VelStringU16* other)
{
    // Qualified calls here and in the other constructors name this class's assign; a derived
    // override would not run during construction anyway.
    if (other)
        VelStringU16::assign(other);
}

VelStringU16::VelStringU16(const uint16_t* units, uint32_t count)
{
    VelStringU16::assign(units, count);
}

VelStringU16::VelStringU16(const char* text, uint32_t escapeFlags)
{
    VelStringU16::assign(text, escapeFlags);
}

VelStringU16::~VelStringU16()
{
    delete[] units_;
}

void VelStringU16::adopt(uint16_t* units, uint32_t count)
{
    delete[] units_;
    units_ = units;
    length_ = units ? count : 0;
}

void VelStringU16::initFrom(const VelStringU16* other, const uint16_t* units, uint32_t count, const char* text,
                            uint32_t escapeFlags)
{
    // In the final branch a null or empty text leaves the string empty.
    units_ = nullptr;
    length_ = 0;
    if (other)
        assign(other);
    else if (units && count)
        assign(units, count);
    else
        assign(text, escapeFlags);
}

// Nothing to do: this class keeps no line data beyond the units.
void VelStringU16::invalidateLines()
{
}

uint8_t VelStringU16::needsSplit() const
{
    return 0;
}

void VelStringU16::assign(const VelStringU16* other)
{
    if (other == this)
        return;
    if (!other) {
        clear();
        return;
    }
    assign(other->units_, other->length_);
}

void VelStringU16::assign(const char* text, uint32_t escapeFlags)
{
    uint16_t* decoded = nullptr;
    uint32_t count = 0;
    // Decoded before clearing; a failed decode leaves decoded null, so the string ends empty
    // rather than unchanged.
    if (text && *text)
        unescapeTextToUtf16(text, uint32_t(strlen(text)), &decoded, &count, escapeFlags);
    clear();
    adopt(decoded, count);
}

void VelStringU16::assign(const uint16_t* units, uint32_t count)
{
    // Copied before clearing, so a source inside this string stays valid.
    uint16_t* copy = copyUnits(units, count);
    clear();
    adopt(copy, count);
}

void VelStringU16::append(const VelStringU16* other)
{
    if (!other || other->length_ == 0)
        return;
    append(other->units_, other->length_);
}

void VelStringU16::append(const char* text, uint32_t escapeFlags)
{
    if (!text || !*text)
        return;
    uint16_t* decoded = nullptr;
    uint32_t count = 0;
    // The decoded array is temporary: append copies the units, and the array is freed afterwards
    // whether or not decoding succeeded.
    if (unescapeTextToUtf16(text, uint32_t(strlen(text)), &decoded, &count, escapeFlags) == 0 && decoded)
        append(decoded, count);
    delete[] decoded;
}

void VelStringU16::append(const uint16_t* units, uint32_t count)
{
    if (!units || count == 0)
        return;
    // An empty string takes the units through assign, which copies them.
    if (!units_ || length_ == 0) {
        assign(units, count);
        return;
    }
    // A join whose total would pass 32 bits is skipped, and the string is left as it was.
    if (count > UINT32_MAX - length_)
        return;
    uint16_t* joined = new (std::nothrow) uint16_t[length_ + count];
    if (!joined)
        return;
    // Saved because clear resets length_ to 0 before adopt needs the total.
    const uint32_t oldLength = length_;
    memcpy(joined, units_, oldLength * sizeof(uint16_t));
    memcpy(joined + oldLength, units, count * sizeof(uint16_t));
    clear();
    adopt(joined, oldLength + count);
}

void VelStringU16::insert(uint32_t pos, const VelStringU16* other)
{
    if (!other)
        return;
    insert(pos, other->units_, other->length_);
}

void VelStringU16::insert(uint32_t pos, const char* text, uint32_t escapeFlags)
{
    if (!text || !*text)
        return;
    uint16_t* decoded = nullptr;
    uint32_t count = 0;
    if (unescapeTextToUtf16(text, uint32_t(strlen(text)), &decoded, &count, escapeFlags) == 0 && decoded)
        insert(pos, decoded, count);
    delete[] decoded;
}

void VelStringU16::insert(uint32_t pos, const uint16_t* units, uint32_t count)
{
    if (!units || count == 0)
        return;
    if (!units_ || length_ == 0) {
        assign(units, count);
        return;
    }
    if (pos >= length_) {
        append(units, count);
        return;
    }
    if (count > UINT32_MAX - length_)
        return;
    uint16_t* joined = new (std::nothrow) uint16_t[length_ + count];
    if (!joined)
        return;
    // Example: "abc" with pos 1 and "XY" gives "a", then "XY", then "bc", so "aXYbc".
    memcpy(joined, units_, pos * sizeof(uint16_t));
    memcpy(joined + pos, units, count * sizeof(uint16_t));
    memcpy(joined + pos + count, units_ + pos, (length_ - pos) * sizeof(uint16_t));
    adopt(joined, length_ + count);
}

void VelStringU16::erase(uint32_t pos, uint32_t count)
{
    if (pos >= length_ || count == 0)
        return;
    // The last removed index is clamped to the end in 64 bits so pos + count cannot wrap. Example:
    // length 10, pos 7, count 5 gives last min(11, 9) = 9 and newLength 10 - 3 = 7.
    const uint32_t last = uint32_t(std::min<uint64_t>(uint64_t(pos) + count - 1, length_ - 1));
    const uint32_t newLength = length_ - (last - pos + 1);
    uint16_t* kept = nullptr;
    // Erasing everything adopts a null array with length 0.
    if (newLength > 0) {
        kept = new (std::nothrow) uint16_t[newLength];
        if (!kept)
            return;
        memcpy(kept, units_, pos * sizeof(uint16_t));
        memcpy(kept + pos, units_ + last + 1, (length_ - last - 1) * sizeof(uint16_t));
    }
    adopt(kept, newLength);
}

const uint16_t* VelStringU16::lineUnits(uint32_t line, uint32_t* outLength)
{
    if (line != 0)
        return nullptr;
    if (outLength)
        *outLength = length_;
    return units_;
}

int32_t VelStringU16::copyLine(uint32_t line, VelStringU16* dest)
{
    if (line != 0 || !dest)
        return -1;
    dest->assign(this);
    return 0;
}

uint32_t VelStringU16::lineLength(uint32_t line)
{
    return line == 0 ? length_ : 0;
}

uint32_t VelStringU16::lineCount()
{
    return 1;
}

uint32_t VelStringU16::length()
{
    return length_;
}

uint32_t VelStringU16::clampIndex(uint32_t column, uint32_t line)
{
    if (length_ == 0)
        return 0;
    // Example: length 5 and column 7 give 4; any line but 0 also gives the last index.
    if (line == 0 && column < length_)
        return column;
    return length_ - 1;
}

uint32_t VelStringU16::lineColumnOf(uint32_t index, uint32_t* outColumn, uint32_t* outLine)
{
    // Clamped to length_, not length_ - 1, so the position just past the end is allowed.
    const uint32_t column = std::min(index, length_);
    if (outLine)
        *outLine = 0;
    if (outColumn)
        *outColumn = column;
    return column;
}

int32_t VelStringU16::escape(uint32_t escapeFlags)
{
    if (escapeFlags == 0 || !units_ || length_ == 0)
        return 1;
    uint16_t* converted = nullptr;
    uint32_t count = 0;
    if (escapeUtf16ToUtf16(units_, length_, &converted, &count, escapeFlags) < 0)
        return -2;
    // A conversion result of 1 (nothing produced) leaves converted null, so adopt empties the
    // string.
    adopt(converted, count);
    return 0;
}

int32_t VelStringU16::unescape(uint32_t escapeFlags)
{
    if (escapeFlags == 0 || !units_ || length_ == 0)
        return 1;
    uint16_t* converted = nullptr;
    uint32_t count = 0;
    if (unescapeUtf16ToUtf16(units_, length_, &converted, &count, escapeFlags) < 0)
        return -2;
    // A decode that succeeds but produces nothing leaves converted null, so the string ends empty.
    adopt(converted, count);
    return 0;
}

void VelStringU16::clear()
{
    adopt(nullptr, 0);
}

uint16_t VelStringU16::unitAt(uint32_t index) const
{
    return index < length_ ? units_[index] : 0;
}

int8_t VelStringU16::find(uint16_t unit, uint32_t start, uint32_t* outIndex) const
{
    if (length_ == 0)
        return -1;
    // A start at or past the end skips the loop and answers 0.
    for (uint32_t i = start; i < length_; ++i) {
        if (units_[i] == unit) {
            if (outIndex)
                *outIndex = i;
            return 1;
        }
    }
    return 0;
}

uint32_t VelStringU16::count(uint16_t unit) const
{
    // An empty string counts over an empty range, even with a null array.
    return uint32_t(std::count(units_, units_ + length_, unit));
}

int32_t VelStringU16::substring(uint32_t start, uint32_t count, VelStringU16* dest) const
{
    if (length_ == 0 || !dest)
        return -1;
    // The count is clamped to what remains: length 5, start 3, count 10 copies 2 units.
    if (start < length_)
        dest->assign(units_ + start, std::min(count, length_ - start));
    else
        dest->clear();
    return 0;
}

std::string VelStringU16::toStdString(uint32_t escapeFlags) const
{
    return escapeUtf16ToString(units_, length_, escapeFlags);
}

int32_t VelStringU16::appendToStdString(std::string* out, uint32_t escapeFlags) const
{
    return escapeUtf16AppendStringChecked(units_, length_, out, escapeFlags);
}

bool VelStringU16::filter(const VelCharFilter* filter)
{
    if (!filter || length_ == 0)
        return false;
    uint32_t kept = 0;
    // Two passes through the filter: the first counts accepted units so the array is sized
    // exactly, the second copies them.
    for (uint32_t i = 0; i < length_; ++i)
        if (filter->accepts(units_[i]))
            ++kept;
    if (kept == length_)
        return false;
    // When none are accepted the array stays null, n stays 0 and assign empties the string.
    uint16_t* accepted = kept ? new (std::nothrow) uint16_t[kept] : nullptr;
    if (kept && !accepted)
        return false;
    uint32_t n = 0;
    for (uint32_t i = 0; i < length_; ++i)
        if (filter->accepts(units_[i]))
            accepted[n++] = units_[i];
    // assign copies the accepted units, so the temporary array is freed afterwards.
    assign(accepted, n);
    delete[] accepted;
    return true;
}

VelStringU16* VelStringU16::filteredCopy(const VelCharFilter* filter) const
{
    if (!filter || length_ == 0)
        return nullptr;
    std::vector<uint16_t> accepted;
    accepted.reserve(length_);
    for (uint32_t i = 0; i < length_; ++i)
        if (filter->accepts(units_[i]))
            accepted.push_back(units_[i]);
    // The class of the copy follows isSplit; the accepted units are taken from every unit, line
    // breaks included.
    VelStringU16* copy = isSplit() ? new (std::nothrow) VelSplitStringU16() : new (std::nothrow) VelStringU16();
    if (copy)
        copy->assign(accepted.data(), uint32_t(accepted.size()));
    return copy;
}
