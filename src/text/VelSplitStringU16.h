// A 16-bit string that also knows its lines: ranges of units split at
// line breaks and an optional separator, or word-wrapped to a width with
// a font. Any change of the text drops the ranges; the next line query
// splits again at line breaks.
#pragma once

#include <cstdint>
#include <memory>

#include "text/VelStringU16.h"

class VelDrawTextStyle;
class VelFont;

class VelSplitStringU16 : public VelStringU16 {
public:
    struct Range {
        uint32_t start;
        uint32_t length;
    };
    enum SplitFlags : uint32_t {
        SkipEmptyLines = 1,
    };

    VelSplitStringU16() = default;
    explicit VelSplitStringU16(const VelStringU16* other);
    VelSplitStringU16(const uint16_t* units, uint32_t count);
    VelSplitStringU16(const char* text, uint32_t escapeFlags);
    ~VelSplitStringU16() override;

    uint8_t isSplit() const override { return 1; }
    void invalidateLines() override;
    uint8_t needsSplit() const override;
    using VelStringU16::append;
    using VelStringU16::assign;
    using VelStringU16::insert;
    void assign(const VelStringU16* other) override;
    void assign(const char* text, uint32_t escapeFlags) override;
    void assign(const uint16_t* units, uint32_t count) override;
    void append(const VelStringU16* other) override;
    void append(const char* text, uint32_t escapeFlags) override;
    void append(const uint16_t* units, uint32_t count) override;
    void insert(uint32_t pos, const VelStringU16* other) override;
    void insert(uint32_t pos, const char* text, uint32_t escapeFlags) override;
    void insert(uint32_t pos, const uint16_t* units, uint32_t count) override;
    void erase(uint32_t pos, uint32_t count) override;
    const uint16_t* lineUnits(uint32_t line, uint32_t* outLength) override;
    int32_t copyLine(uint32_t line, VelStringU16* dest) override;
    uint32_t lineLength(uint32_t line) override;
    uint32_t lineCount() override;
    uint32_t length() override;
    uint32_t clampIndex(uint32_t column, uint32_t line) override;
    uint32_t lineColumnOf(uint32_t index, uint32_t* outColumn, uint32_t* outLine) override;
    int32_t escape(uint32_t escapeFlags) override;
    int32_t unescape(uint32_t escapeFlags) override;
    void clear() override;

    // Lines at '\n', '\r' and the separator (0 none). 1 for an empty
    // text, 0, or below 0 when memory ran out (no ranges then).
    int32_t split(uint16_t separator, uint32_t flags);
    int32_t splitLines() { return split(0, 0); }
    int32_t splitLinesWithFlags(uint32_t flags) { return split(0, flags); }
    // Lines at breaks and where a line would exceed maxWidth (font units
    // with the style's horizontal scale). -1 without a font; as split.
    int32_t wordWrap(const VelFont* font, const VelDrawTextStyle* style, uint32_t flags, float maxWidth);
    int32_t wordWrapDefault(const VelFont* font, const VelDrawTextStyle* style, float maxWidth)
    {
        return wordWrap(font, style, 0, maxWidth);
    }

    uint32_t rangeCount() const { return rangeCount_; }
    const Range* ranges() const { return ranges_.get(); }

private:
    // Splits at line breaks when there are no ranges.
    void ensureLines();
    // Stores the single range {0, length}; false without memory.
    bool setSingleRange(uint32_t length);
    // Keeps the first count ranges of work as the lines.
    int32_t storeRanges(const Range* work, uint32_t count, int32_t failCode);

    std::unique_ptr<Range[]> ranges_;
    uint32_t rangeCount_ = 0;
};
