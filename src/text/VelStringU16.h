// Text as a counted array of 16-bit units, converted from 8-bit text one
// byte per unit with optional escape decoding. Every operation that
// changes or reads lines is virtual so a split string can follow it.
#pragma once

#include <cstdint>
#include <string>

#include "text/VelString.h"

class VelCharFilter;

class VelStringU16 : public VelString {
public:
    VelStringU16() = default;
    explicit VelStringU16(const VelStringU16* other);
    VelStringU16(const uint16_t* units, uint32_t count);
    VelStringU16(const char* text, uint32_t escapeFlags);
    ~VelStringU16() override;

    uint8_t characterKind() const override { return 1; }
    uint8_t isSplit() const override { return 0; }

    virtual void invalidateLines();
    virtual uint8_t needsSplit() const;
    // Each assign clears first; a null or empty source leaves the string empty.
    virtual void assign(const VelStringU16* other);
    virtual void assign(const char* text, uint32_t escapeFlags);
    virtual void assign(const uint16_t* units, uint32_t count);
    virtual void append(const VelStringU16* other);
    virtual void append(const char* text, uint32_t escapeFlags);
    virtual void append(const uint16_t* units, uint32_t count);
    // A position at or past the end appends.
    virtual void insert(uint32_t pos, const VelStringU16* other);
    virtual void insert(uint32_t pos, const char* text, uint32_t escapeFlags);
    virtual void insert(uint32_t pos, const uint16_t* units, uint32_t count);
    virtual void erase(uint32_t pos, uint32_t count);
    virtual const uint16_t* lineUnits(uint32_t line, uint32_t* outLength);
    virtual int32_t copyLine(uint32_t line, VelStringU16* dest);
    virtual uint32_t lineLength(uint32_t line);
    virtual uint32_t lineCount();
    // Units in lines: a split string leaves its line breaks out.
    virtual uint32_t length();
    virtual uint32_t clampIndex(uint32_t column, uint32_t line);
    virtual uint32_t lineColumnOf(uint32_t index, uint32_t* outColumn, uint32_t* outLine);
    // 0, 1 for flags 0 or an empty string (no change), -2 when the
    // conversion failed (the string is unchanged).
    virtual int32_t escape(uint32_t escapeFlags);
    virtual int32_t unescape(uint32_t escapeFlags);
    virtual void clear();

    // For a freshly built object: takes the first source present.
    void initFrom(const VelStringU16* other, const uint16_t* units, uint32_t count, const char* text,
                  uint32_t escapeFlags);

    const uint16_t* units() const { return units_; }
    // Every unit, line breaks included.
    uint32_t unitCount() const { return length_; }
    bool isEmpty() const { return length_ == 0; }
    // 0 past the end.
    uint16_t unitAt(uint32_t index) const;
    // 1 found (index stored), 0 not found or start past the end, -1 empty.
    int8_t find(uint16_t unit, uint32_t start, uint32_t* outIndex) const;
    uint32_t count(uint16_t unit) const;
    // -1 for an empty string or null dest; a start past the end clears dest.
    int32_t substring(uint32_t start, uint32_t count, VelStringU16* dest) const;
    std::string toStdString(uint32_t escapeFlags) const;
    int32_t appendToStdString(std::string* out, uint32_t escapeFlags) const;
    // Keeps the units the filter accepts; true when some were removed.
    bool filter(const VelCharFilter* filter);
    // A new string of the same kind with the accepted units; null for a
    // null filter, an empty string or no memory.
    VelStringU16* filteredCopy(const VelCharFilter* filter) const;
    void reset() { clear(); }

protected:
    // Takes ownership of a new[] array as the units, freeing the old one.
    void adopt(uint16_t* units, uint32_t count);

private:
    uint16_t* units_ = nullptr;
    uint32_t length_ = 0;
};
