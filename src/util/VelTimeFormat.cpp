/*
 * Converts between seconds and milliseconds, splits either into minutes, seconds and milliseconds,
 * and prints clock texts. Every conversion from a double goes through a clamp (truncToInt32 or the
 * checks in secondsToMillis), so no out-of-range float conversion happens. The public formatters
 * check their output pointer and then use one of two private builders: clockText for "m:ss" with
 * optional ".mmm", and minutesSecondsText for the zero-padded "mm:ss". The FromMillis variants
 * call splitMillis first and pass its parts on.
 */
#include "util/VelTimeFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Truncates toward zero into the i32 range (NaN gives 0), so that no
// out-of-range float conversion can happen.
int32_t truncToInt32(double v)
{
    if (!(v == v))
        return 0;
    if (v <= -2147483648.0)
        return INT32_MIN;
    if (v >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(v);
}

std::string clockText(int32_t minutes, int32_t secs, int32_t millis)
{
    char buf[64];
    // A leading zero is added only for one-digit seconds, and the millisecond part is padded to
    // three digits. Example: 2, 5, 7 gives "2:05.007"; a negative millis, as formatMinSecString
    // passes, leaves "2:05".
    int n = std::snprintf(buf, sizeof buf, secs > 9 ? "%d:%d" : "%d:0%d", minutes, secs);
    if (millis >= 0) {
        const char* form = millis <= 9 ? ".00%d" : millis <= 99 ? ".0%d" : ".%d";
        std::snprintf(buf + n, sizeof buf - n, form, millis);
    }
    return buf;
}

// Empty for negative seconds.
std::string minutesSecondsText(int32_t seconds)
{
    if (seconds < 0)
        return std::string();
    const int32_t m = seconds / 60;
    const int32_t s = seconds % 60;
    // Up to 599 seconds the minutes get a leading zero; from 600 on they are printed as they are.
    // Example: 125 gives "02:05" and 3600 gives "60:00".
    const char* form = seconds > 599 ? (s > 9 ? "%d:%d" : "%d:0%d") : (s > 9 ? "0%d:%d" : "0%d:0%d");
    char buf[7];
    std::snprintf(buf, sizeof buf, form, m, s);
    return buf;
}

}  // namespace

uint32_t secondsToMillis(double seconds)
{
    const double ms = seconds * 1000.0;
    // Written as !(ms > 0.0) so that NaN fails the comparison and also returns 0, together with
    // zero and negative values.
    if (!(ms > 0.0))
        return 0;
    if (ms >= 4294967296.0)
        return UINT32_MAX;
    return static_cast<uint32_t>(ms);
}

double millisToSeconds(uint32_t ms)
{
    return ms * static_cast<double>(0.001f);
}

void splitSeconds(double seconds, uint32_t* minutes, uint8_t* secs, uint16_t* millis)
{
    // Example: 75.25 seconds gives s = 75, so 1 minute, 15 seconds and (75.25 - 75) * 1000 = 250
    // milliseconds. Below 60 the whole count goes into secs and minutes is 0.
    const int32_t s = truncToInt32(seconds);
    if (minutes)
        *minutes = s > 59 ? static_cast<uint32_t>(s / 60) : 0;
    if (secs)
        *secs = static_cast<uint8_t>(s > 59 ? s % 60 : s);
    if (millis)
        *millis = static_cast<uint16_t>(truncToInt32((seconds - static_cast<float>(s)) * 1000.0));
}

void splitSeconds(double seconds, uint32_t* minutes, uint8_t* secs)
{
    splitSeconds(seconds, minutes, secs, nullptr);
}

void splitMillis(int32_t ms, uint32_t* minutes, uint8_t* secs, uint16_t* millis)
{
    // Example: 125007 ms gives s = 125, so 2 minutes, 5 seconds and 7 milliseconds.
    const int32_t s = ms / 1000;
    if (minutes)
        *minutes = static_cast<uint32_t>(s / 60);
    if (secs)
        *secs = static_cast<uint8_t>(s % 60);
    if (millis)
        *millis = static_cast<uint16_t>(ms % 1000);
}

void splitMillis(int32_t ms, uint32_t* minutes, uint8_t* secs)
{
    splitMillis(ms, minutes, secs, nullptr);
}

void formatMinutesSeconds(int32_t seconds, std::string* out)
{
    if (out && seconds >= 0)
        *out = minutesSecondsText(seconds);
}

void formatMinutesSeconds(int32_t seconds, char* out)
{
    if (out && seconds >= 0)
        std::strcpy(out, minutesSecondsText(seconds).c_str());
}

void formatClock(int32_t minutes, int32_t secs, int32_t millis, char* out, uint32_t size)
{
    if (!out || size == 0)
        return;
    const std::string text = clockText(minutes, secs, millis);
    // Copies at most size - 1 characters and always ends with a NUL; with size 4, "2:05.007"
    // becomes "2:0".
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

void formatClockFromMillis(int32_t ms, char* out, uint32_t size)
{
    uint32_t minutes;
    uint8_t secs;
    uint16_t millis;
    splitMillis(ms, &minutes, &secs, &millis);
    formatClock(static_cast<int32_t>(minutes), secs, millis, out, size);
}

void formatClockString(int32_t minutes, int8_t secs, int16_t millis, std::string* out)
{
    if (out)
        *out = clockText(minutes, secs, millis);
}

void formatClockStringFromMillis(int32_t ms, std::string* out)
{
    uint32_t minutes;
    uint8_t secs;
    uint16_t millis;
    splitMillis(ms, &minutes, &secs, &millis);
    formatClockString(static_cast<int32_t>(minutes), static_cast<int8_t>(secs), static_cast<int16_t>(millis), out);
}

void formatMinSecString(int32_t minutes, int8_t secs, std::string* out)
{
    if (out)
        *out = clockText(minutes, secs, -1);
}

void formatMinSecStringFromMillis(int32_t ms, std::string* out)
{
    uint32_t minutes;
    uint8_t secs;
    splitMillis(ms, &minutes, &secs);
    formatMinSecString(static_cast<int32_t>(minutes), static_cast<int8_t>(secs), out);
}
