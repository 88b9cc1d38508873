/*
 * Keeps line ranges beside the inherited units. Each mutator runs the base operation and then
 * drops the ranges; escape, unescape and clear drop them first. Each line query calls ensureLines,
 * which splits at line breaks when there are no ranges. split and wordWrap collect ranges in a
 * scratch array one longer than the unit count, then copy them in through storeRanges, which keeps
 * at least one range, so a rangeCount_ of 0 always means not yet split.
 */
#include "text/VelSplitStringU16.h"

#include <new>

#include "text/VelFont.h"

namespace {

bool isBreak(uint16_t unit)
{
    return unit == '\n' || unit == '\r';
}

}  // namespace

VelSplitStringU16::VelSplitStringU16(const VelStringU16* other) : VelStringU16(other)
{
}

VelSplitStringU16::VelSplitStringU16(const uint16_t* units, uint32_t count) : VelStringU16(units, count)
{
}

VelSplitStringU16::VelSplitStringU16(const char* text, uint32_t escapeFlags) : VelStringU16(text, escapeFlags)
{
}

VelSplitStringU16::~VelSplitStringU16() = default;

// rangeCount_ 0 is the not-split marker that needsSplit and ensureLines test.
void VelSplitStringU16::invalidateLines()
{
    ranges_.reset();
    rangeCount_ = 0;
}

uint8_t VelSplitStringU16::needsSplit() const
{
    return rangeCount_ == 0 ? 1 : 0;
}

void VelSplitStringU16::assign(const VelStringU16* other)
{
    VelStringU16::assign(other);
    invalidateLines();
}

void VelSplitStringU16::assign(const char* text, uint32_t escapeFlags)
{
    VelStringU16::assign(text, escapeFlags);
    invalidateLines();
}

void VelSplitStringU16::assign(const uint16_t* units, uint32_t count)
{
    VelStringU16::assign(units, count);
    invalidateLines();
}

void VelSplitStringU16::append(const VelStringU16* other)
{
    VelStringU16::append(other);
    invalidateLines();
}

void VelSplitStringU16::append(const char* text, uint32_t escapeFlags)
{
    VelStringU16::append(text, escapeFlags);
    invalidateLines();
}

void VelSplitStringU16::append(const uint16_t* units, uint32_t count)
{
    VelStringU16::append(units, count);
    invalidateLines();
}

void VelSplitStringU16::insert(uint32_t pos, const VelStringU16* other)
{
    VelStringU16::insert(pos, other);
    invalidateLines();
}

void VelSplitStringU16::insert(uint32_t pos, const char* text, uint32_t escapeFlags)
{
    VelStringU16::insert(pos, text, escapeFlags);
    invalidateLines();
}

void VelSplitStringU16::insert(uint32_t pos, const uint16_t* units, uint32_t count)
{
    VelStringU16::insert(pos, units, count);
    invalidateLines();
}

void VelSplitStringU16::erase(uint32_t pos, uint32_t count)
{
    VelStringU16::erase(pos, count);
    invalidateLines();
}

int32_t VelSplitStringU16::escape(uint32_t escapeFlags)
{
    invalidateLines();
    return VelStringU16::escape(escapeFlags);
}

int32_t VelSplitStringU16::unescape(uint32_t escapeFlags)
{
    invalidateLines();
    return VelStringU16::unescape(escapeFlags);
}

void VelSplitStringU16::clear()
{
    invalidateLines();
    VelStringU16::clear();
}

void VelSplitStringU16::ensureLines()
{
    if (rangeCount_ == 0)
        splitLines();
}

// Returns null for a line past the count, or when there are no units; outLength is still written
// in the latter case.
const uint16_t* VelSplitStringU16::lineUnits(uint32_t line, uint32_t* outLength)
{
    ensureLines();
    if (line >= rangeCount_)
        return nullptr;
    if (outLength)
        *outLength = ranges_[line].length;
    return units() ? units() + ranges_[line].start : nullptr;
}

int32_t VelSplitStringU16::copyLine(uint32_t line, VelStringU16* dest)
{
    ensureLines();
    if (line >= rangeCount_ || !dest)
        return -1;
    return substring(ranges_[line].start, ranges_[line].length, dest);
}

uint32_t VelSplitStringU16::lineLength(uint32_t line)
{
    ensureLines();
    return line < rangeCount_ ? ranges_[line].length : 0;
}

uint32_t VelSplitStringU16::lineCount()
{
    ensureLines();
    return rangeCount_;
}

// Sums the line lengths, so break and separator units, and any spaces wordWrap trimmed, are not
// counted. Example: "ab\ncd" gives 4 while unitCount is 5.
uint32_t VelSplitStringU16::length()
{
    ensureLines();
    uint32_t sum = 0;
    for (uint32_t i = 0; i < rangeCount_; ++i)
        sum += ranges_[i].length;
    return sum;
}

// A line past the count gives the last unit's index (0 when empty). A column past the line's end
// clamps to the line's last unit, and an empty line gives its start. Example: range {4,3}, column
// 9 gives 6.
uint32_t VelSplitStringU16::clampIndex(uint32_t column, uint32_t line)
{
    ensureLines();
    if (line >= rangeCount_)
        return unitCount() == 0 ? 0 : unitCount() - 1;
    const Range& r = ranges_[line];
    if (column < r.length)
        return r.start + column;
    if (r.length == 0)
        return r.start;
    return r.start + r.length - 1;
}

// Maps an absolute index to a line and column and returns the index it settled on; 0 or 1 ranges
// are left to the base class.
uint32_t VelSplitStringU16::lineColumnOf(uint32_t index, uint32_t* outColumn, uint32_t* outLine)
{
    ensureLines();
    if (rangeCount_ <= 1)
        return VelStringU16::lineColumnOf(index, outColumn, outLine);
    auto store = [&](uint32_t line, uint32_t column) {
        if (outLine)
            *outLine = line;
        if (outColumn)
            *outColumn = column;
    };
    const uint32_t last = rangeCount_ - 1;
    // An index at or past the end maps to the end of the last line.
    if (index >= unitCount()) {
        store(last, ranges_[last].length);
        return unitCount();
    }
    for (uint32_t i = 0; i < last; ++i) {
        const Range& r = ranges_[i];
        if (index < r.start || index >= ranges_[i + 1].start)
            continue;
        if (index <= r.start + r.length) {
            store(i, index - r.start);
            return index;
        }
        store(i + 1, 0);
        return ranges_[i + 1].start;
    }
    const Range& r = ranges_[last];
    if (index >= r.start) {
        if (index > r.start + r.length) {
            store(last, r.length);
            return r.start + r.length;
        }
        store(last, index - r.start);
        return index;
    }
    return index;
}

// The old ranges go first, so a failed allocation leaves the string unsplit.
bool VelSplitStringU16::setSingleRange(uint32_t length)
{
    invalidateLines();
    ranges_.reset(new (std::nothrow) Range[1]);
    if (!ranges_)
        return false;
    ranges_[0] = Range{0, length};
    rangeCount_ = 1;
    return true;
}

// A count of 0, when SkipEmptyLines dropped every line, still stores one range over the whole
// text, and -4 if that allocation fails. Example: "\n\n" with the flag gives {0,2}.
int32_t VelSplitStringU16::storeRanges(const Range* work, uint32_t count, int32_t failCode)
{
    invalidateLines();
    if (count == 0)
        return setSingleRange(unitCount()) ? 0 : -4;
    ranges_.reset(new (std::nothrow) Range[count]);
    if (!ranges_)
        return failCode;
    for (uint32_t i = 0; i < count; ++i)
        ranges_[i] = work[i];
    rangeCount_ = count;
    return 0;
}

// A unit of 0 never ends a line, so separator 0 adds nothing beyond the breaks. Example: "a,b\nc"
// with ',' gives {0,1}, {2,1}, {4,1}.
int32_t VelSplitStringU16::split(uint16_t separator, uint32_t flags)
{
    const uint32_t n = unitCount();
    if (n == 0)
        return setSingleRange(0) ? 1 : -1;
    // n breaks make at most n + 1 lines; the size is computed in 64 bits so that it cannot wrap to
    // 0.
    std::unique_ptr<Range[]> work(new (std::nothrow) Range[uint64_t(n) + 1]);
    if (!work) {
        invalidateLines();
        return -2;
    }
    const uint16_t* u = units();
    const bool skipEmpty = (flags & SkipEmptyLines) != 0;
    uint32_t count = 0;
    uint32_t lineStart = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (u[i] == 0 || (u[i] != separator && !isBreak(u[i])))
            continue;
        if (!(skipEmpty && i == lineStart))
            work[count++] = Range{lineStart, i - lineStart};
        lineStart = i + 1;
    }
    // The segment after the last break; "ab\n" without the flag gives a final empty {3,0}.
    if (!(skipEmpty && lineStart == n))
        work[count++] = Range{lineStart, n - lineStart};
    return storeRanges(work.get(), count, -3);
}

// Widths leave out the font scale and kerning. Spaces stay on the current line, and spill counts
// the trailing ones past maxWidth, which are cut when the line closes. Example: maxWidth 25, every
// advance 10, "ab cd" gives {0,2} and {3,2}.
int32_t VelSplitStringU16::wordWrap(const VelFont* font, const VelDrawTextStyle* style, uint32_t flags,
                                    float maxWidth)
{
    if (!font)
        return -1;
    const uint32_t n = unitCount();
    if (n == 0)
        return setSingleRange(0) ? 1 : -1;
    std::unique_ptr<Range[]> work(new (std::nothrow) Range[uint64_t(n) + 1]);
    if (!work) {
        invalidateLines();
        return -2;
    }
    const uint16_t* u = units();
    const bool skipEmpty = (flags & SkipEmptyLines) != 0;
    const float spaceAdvance = font->charAdvance(' ', style, false);
    uint32_t count = 0;
    uint32_t lineStart = 0, lineLength = 0, wordStart = 0, wordLength = 0, spill = 0;
    float lineWidth = 0, wordWidth = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // A break closes the line without its trailing overflow spaces; the break unit belongs to
        // no range.
        if (isBreak(u[i])) {
            if (skipEmpty && lineLength == 0) {
                lineStart = wordStart = i + 1;
                spill = 0;
                continue;
            }
            work[count++] = Range{lineStart, lineLength - spill};
            lineStart = wordStart = i + 1;
            lineLength = wordLength = spill = 0;
            lineWidth = wordWidth = 0;
        } else if (u[i] == ' ') {
            lineWidth += spaceAdvance;
            ++lineLength;
            if (lineWidth > maxWidth)
                ++spill;
            wordStart = i + 1;
            wordLength = 0;
            wordWidth = 0;
        } else {
            const float a = font->charAdvance(u[i], style, false);
            lineWidth += a;
            if (lineWidth <= maxWidth) {
                wordWidth += a;
                ++wordLength;
                ++lineLength;
                spill = 0;
                continue;
            }
            // The line is one word, so the word is cut before this unit, which starts the next
            // line. Example: maxWidth 25, "abcd" gives {0,2} and {2,2}.
            if (lineLength == wordLength) {
                work[count++] = Range{lineStart, lineLength - spill};
                lineStart += lineLength;
                lineLength = wordLength = 1;
                lineWidth = wordWidth = a;
            } else {
                work[count++] = Range{lineStart, lineLength - spill - wordLength};
                lineStart = wordStart;
                ++wordLength;
                lineLength = wordLength;
                wordWidth += a;
                lineWidth = wordWidth;
            }
            spill = 0;
        }
    }
    if (!(skipEmpty && lineStart == n))
        work[count++] = Range{lineStart, lineLength};
    return storeRanges(work.get(), count, -3);
}
