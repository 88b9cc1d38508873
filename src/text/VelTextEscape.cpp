#include "text/VelTextEscape.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

bool isDecimal(uint32_t c)
{
    return c >= '0' && c <= '9';
}

int hexValue(uint32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

bool entityMode(uint32_t flags)
{
    return (flags & VelEscapeEntityMask) != 0;
}

// One decoder for bytes and units. Text input takes the leading digits of
// a numeric entity and decodes '\u'; unit input wants digits only.
template <typename Unit>
class Decoder {
public:
    Decoder(const Unit* in, uint32_t length, uint32_t flags, bool fromText)
        : in_(in), length_(length), flags_(flags), fromText_(fromText)
    {
    }

    // Writes at most length_ units to out; answers the count.
    uint32_t run(uint16_t* out)
    {
        uint32_t n = 0;
        uint32_t i = 0;
        while (i < length_) {
            const uint32_t c = at(i);
            // Zero bytes or units are skipped and never reach the output.
            if (c == 0) {
                ++i;
            } else if (c == '&' && entityMode(flags_)) {
                i = entity(i, out, &n);
            } else if (c == '\\' && fromText_ && (flags_ & VelEscapeUnicode) && i + 1 < length_ &&
                       (at(i + 1) == 'u' || at(i + 1) == 'U')) {
                if (length_ - i >= 6) {
                    uint32_t value = 0;
                    for (uint32_t k = i + 2; k < i + 6 && hexValue(at(k)) >= 0; ++k)
                        value = value * 16 + uint32_t(hexValue(at(k)));
                    out[n++] = uint16_t(value);
                    i += 6;
                } else {
                    ++i;  // too short: the backslash alone goes
                }
            } else {
                out[n++] = uint16_t(c);
                ++i;
            }
        }
        return n;
    }

private:
    uint32_t at(uint32_t i) const
    {
        // Bytes are read unsigned, so 128 to 255 become the same unit values rather than negative
        // ones.
        return fromText_ ? uint32_t(static_cast<unsigned char>(in_[i])) : uint32_t(in_[i]);
    }

    bool matches(uint32_t pos, const char* word) const
    {
        const uint32_t len = uint32_t(strlen(word));
        // The bounds check comes first, so a word running past the input never matches.
        if (pos > length_ || length_ - pos < len)
            return false;
        for (uint32_t k = 0; k < len; ++k)
            if (at(pos + k) != uint32_t(static_cast<unsigned char>(word[k])))
                return false;
        return true;
    }

    // The index of the first ';' in [from, from + window) inside the text,
    // or 0 when there is none.
    uint32_t semicolon(uint32_t from, uint32_t window) const
    {
        // 0 can mean none because every search begins after the '&', at index 1 or later.
        for (uint32_t k = from; k < length_ && k < from + window; ++k)
            if (at(k) == ';')
                return k;
        return 0;
    }

    // Decodes the entity whose '&' is at i; answers the next index.
    uint32_t entity(uint32_t i, uint16_t* out, uint32_t* n) const
    {
        if (i + 1 >= length_)
            return i + 1;  // a last '&' is dropped
        const uint32_t next = at(i + 1);
        // A flag whose first letter fits but whose word does not match falls to the fallback
        // below, not to the other branches.
        if ((flags_ & VelEscapeLtGt) && (next == 'l' || next == 'g')) {
            if (matches(i + 1, "lt;") || matches(i + 1, "gt;")) {
                out[(*n)++] = next == 'l' ? '<' : '>';
                return i + 4;
            }
        } else if ((flags_ & VelEscapeAmp) && next == 'a') {
            if (matches(i + 1, "amp;")) {
                out[(*n)++] = '&';
                return i + 5;
            }
        } else if ((flags_ & VelEscapeQuot) && next == 'q') {
            if (matches(i + 1, "quot;")) {
                out[(*n)++] = '"';
                return i + 6;
            }
        } else if ((flags_ & VelEscapeNumeric) && next == '#') {
            const uint32_t end = numeric(i + 1, out, n);
            if (end)
                return end;
        }
        // No entity: the '&' goes and the unit after it is ordinary.
        if (next == 0)
            return i + 1;
        // Example: "&zq" with no matching entity writes 'z' and resumes at 'q'; a zero unit after
        // the '&' is left for run to skip.
        out[(*n)++] = uint16_t(next);
        return i + 2;
    }

    // '#' at hash. Answers the index after the ';', or 0 for a mismatch.
    uint32_t numeric(uint32_t hash, uint16_t* out, uint32_t* n) const
    {
        if (hash + 1 >= length_)
            return 0;
        const uint32_t first = at(hash + 1);
        uint32_t value = 0;
        uint32_t end = 0;
        if (isDecimal(first)) {
            // The ';' must lie within six units of the first digit, which allows at most five
            // digits: "&#233;" has '#' at 1 and ';' at 5, giving 233 and the next index 6.
            end = semicolon(hash + 1, 6);
            if (!end)
                return 0;
            uint32_t k = hash + 1;
            for (; k < end && isDecimal(at(k)); ++k)
                value = value * 10 + (at(k) - '0');
            // Text input keeps the leading digits and ignores the rest up to the ';', so "&#12a;"
            // gives 12; unit input rejects it.
            if (k != end && !fromText_)
                return 0;
        } else if (first == 'x' || first == 'X') {
            // Hex allows at most four digits between "x" and the ';', so "&#x41;" gives 65; an
            // empty run or a non-hex first digit is a mismatch.
            end = semicolon(hash + 2, 5);
            if (!end || end == hash + 2 || hexValue(at(hash + 2)) < 0)
                return 0;
            uint32_t k = hash + 2;
            for (; k < end && hexValue(at(k)) >= 0; ++k)
                value = value * 16 + uint32_t(hexValue(at(k)));
            if (k != end && !fromText_)
                return 0;
        } else {
            return 0;
        }
        out[(*n)++] = uint16_t(value);
        return end + 1;
    }

    const Unit* in_;
    uint32_t length_;
    uint32_t flags_;
    bool fromText_;
};

template <typename Unit>
int32_t decode(const Unit* in, uint32_t length, uint16_t** out, uint32_t* outCount, uint32_t flags,
               bool fromText)
{
    // A non-null *out is refused, so an array the caller already holds is never overwritten.
    if (!in || length == 0 || !out || !outCount || *out)
        return -1;
    uint16_t* work = new (std::nothrow) uint16_t[length];
    if (!work)
        return -2;
    // A scratch buffer of length units is enough, because each step consumes at least as many
    // units as it writes.
    const uint32_t n = Decoder<Unit>(in, length, flags, fromText).run(work);
    *outCount = 0;
    // Nothing produced: no array is handed back, yet the result is still 0.
    if (n == 0) {
        delete[] work;
        return 0;
    }
    uint16_t* result = new (std::nothrow) uint16_t[n];
    if (!result) {
        delete[] work;
        return -3;
    }
    memcpy(result, work, n * sizeof(uint16_t));
    delete[] work;
    *out = result;
    *outCount = n;
    return 0;
}

void appendEntityMode(uint16_t unit, std::string* out, uint32_t flags)
{
    // Units of 128 and above become "&#n;" only with the Numeric flag and are otherwise dropped;
    // for example 233 gives "&#233;".
    if ((flags & VelEscapeLtGt) && (unit == '<' || unit == '>')) {
        out->append(unit == '<' ? "&lt;" : "&gt;");
    } else if ((flags & VelEscapeAmp) && unit == '&') {
        out->append("&amp;");
    } else if ((flags & VelEscapeQuot) && unit == '"') {
        out->append("&quot;");
    } else if (unit < 128) {
        out->push_back(char(unit));
    } else if (flags & VelEscapeNumeric) {
        char buffer[16];
        snprintf(buffer, sizeof buffer, "&#%d;", int(unit));
        out->append(buffer);
    }
}

}  // namespace

int32_t escapeUtf16AppendString(const uint16_t* units, uint32_t count, std::string* out, uint32_t escapeFlags)
{
    if (!units || !out)
        return 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t unit = units[i];
        if (unit == 0)
            continue;
        // Entity mode wins over the Unicode flag: with both set, units of 128 and above follow the
        // entity rules.
        if (entityMode(escapeFlags)) {
            appendEntityMode(unit, out, escapeFlags);
        } else if (unit < 128) {
            out->push_back(char(unit));
        } else if (escapeFlags & VelEscapeUnicode) {
            char buffer[8];
            snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(unit));
            out->append(buffer);
        }
    }
    return 0;
}

int32_t escapeUtf16AppendStringChecked(const uint16_t* units, uint32_t count, std::string* out,
                                       uint32_t escapeFlags)
{
    if (!units || count == 0 || !out)
        return -1;
    return escapeUtf16AppendString(units, count, out, escapeFlags);
}

std::string escapeUtf16ToString(const uint16_t* units, uint32_t count, uint32_t escapeFlags)
{
    std::string text;
    escapeUtf16AppendString(units, count, &text, escapeFlags);
    return text;
}

int32_t escapeUtf16ToUtf16(const uint16_t* units, uint32_t count, uint16_t** out, uint32_t* outCount,
                           uint32_t escapeFlags)
{
    if (!units || count == 0 || !out || !outCount || *out || escapeFlags == 0)
        return -1;
    std::string text;
    // Encoded with the 8-bit entity writer, then widened byte by byte: '<' with LtGt becomes the
    // four units of "&lt;".
    for (uint32_t i = 0; i < count; ++i)
        if (units[i] != 0)
            appendEntityMode(units[i], &text, escapeFlags);
    *outCount = 0;
    if (text.empty())
        return 1;
    uint16_t* result = new (std::nothrow) uint16_t[text.size()];
    if (!result)
        return -2;
    for (size_t i = 0; i < text.size(); ++i)
        result[i] = static_cast<unsigned char>(text[i]);
    *out = result;
    *outCount = uint32_t(text.size());
    return 0;
}

int32_t unescapeTextToUtf16(const char* text, uint32_t length, uint16_t** out, uint32_t* outCount,
                            uint32_t escapeFlags)
{
    return decode(text, length, out, outCount, escapeFlags, true);
}

int32_t unescapeUtf16ToUtf16(const uint16_t* units, uint32_t count, uint16_t** out, uint32_t* outCount,
                             uint32_t escapeFlags)
{
    if (escapeFlags == 0)
        return -1;
    return decode(units, count, out, outCount, escapeFlags, false);
}
