/*
 * Builds, parses and compares version texts of up to three numbers. joinVersion skips null or
 * empty parts and puts dots between the rest, and the application and engine versions are built
 * through it. parseVersion splits its input on the characters in " .,-_", takes up to three
 * leading numeric tokens, and copies the first token that is not numeric, or the fourth token,
 * into rest. compareVersions parses both texts without rest and compares the three numbers in
 * order.
 */
#include "util/VelVersion.h"

#include <cstring>

namespace {

constexpr size_t restMax = 63;

std::string joinedVersion(const char* major, const char* minor, const char* patch)
{
    std::string text;
    joinVersion(&text, major, minor, patch, nullptr);
    return text;
}

bool isSeparator(char c)
{
    // The '\0' test is needed because strchr also finds the terminator of its set, which would
    // make the end of the text count as a separator.
    return c != '\0' && std::strchr(" .,-_", c) != nullptr;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

uint32_t leadingNumber(const char* p)
{
    uint64_t n = 0;
    // Reads digits only up to the first non-digit, so "12a" gives 12. The 64-bit sum is checked
    // after each digit and stops at UINT32_MAX.
    for (; isDigit(*p); ++p) {
        n = n * 10 + static_cast<uint64_t>(*p - '0');
        if (n > UINT32_MAX)
            return UINT32_MAX;
    }
    return static_cast<uint32_t>(n);
}

}  // namespace

void joinVersion(std::string* out, const char* major, const char* minor, const char* patch, const char* suffix)
{
    if (!out)
        return;
    out->clear();
    for (const char* part : {major, minor, patch}) {
        if (!part || !*part)
            continue;
        if (!out->empty())
            out->push_back('.');
        out->append(part);
    }
    if (suffix)
        out->append(suffix);
}

// No release carries a suffix, so the flag changes nothing.
std::string applicationVersion(bool)
{
    return joinedVersion("1", "3", "0");
}

std::string engineVersion(bool)
{
    return joinedVersion("4", "7", "0");
}

void parseVersion(const char* text, uint32_t* major, uint32_t* minor, uint32_t* patch, char* rest)
{
    uint32_t numbers[3] = {0, 0, 0};
    int count = 0;
    if (rest)
        *rest = '\0';
    const char* p = text ? text : "";
    while (*p) {
        while (isSeparator(*p))
            ++p;
        if (!*p)
            break;
        const char* end = p;
        while (*end && !isSeparator(*end))
            ++end;
        // A token that starts with a non-digit, or any token after three numbers, ends the parse.
        // Example: "1.3.0-beta" gives 1, 3 and 0 with rest "beta"; "2.x" gives 2, 0 and 0 with
        // rest "x".
        if (!isDigit(*p) || count == 3) {
            if (rest) {
                const size_t n = static_cast<size_t>(end - p) < restMax ? static_cast<size_t>(end - p) : restMax;
                std::memcpy(rest, p, n);
                rest[n] = '\0';
            }
            break;
        }
        numbers[count++] = leadingNumber(p);
        p = end;
    }
    if (major)
        *major = numbers[0];
    if (minor)
        *minor = numbers[1];
    if (patch)
        *patch = numbers[2];
}

int32_t compareVersions(const char* a, const char* b)
{
    uint32_t va[3];
    uint32_t vb[3];
    parseVersion(a, &va[0], &va[1], &va[2], nullptr);
    parseVersion(b, &vb[0], &vb[1], &vb[2], nullptr);
    for (int i = 0; i < 3; ++i) {
        // Numbers missing from either text parse as 0, so "1.2" and "1.2.0" match. Example: "1.2"
        // against "1.10" differs at minor, 2 < 10, and returns 1.
        if (va[i] != vb[i])
            return va[i] < vb[i] ? 1 : -1;
    }
    return 0;
}
