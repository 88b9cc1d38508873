// Conversions between seconds and milliseconds and the clock texts
// (minutes, seconds, milliseconds) shown by counters and reports.
#pragma once

#include <cstdint>
#include <string>

// Saturates: negative or NaN give 0, values beyond the range give 2^32 - 1.
uint32_t secondsToMillis(double seconds);
// Uses the single-precision 0.001 widened to double, as the data files
// have always been read with it.
double millisToSeconds(uint32_t ms);

// Null outputs are skipped.
void splitSeconds(double seconds, uint32_t* minutes, uint8_t* secs, uint16_t* millis);
void splitSeconds(double seconds, uint32_t* minutes, uint8_t* secs);
void splitMillis(int32_t ms, uint32_t* minutes, uint8_t* secs, uint16_t* millis);
void splitMillis(int32_t ms, uint32_t* minutes, uint8_t* secs);

// "mm:ss" (at most 6 characters); nothing is written for negative seconds.
void formatMinutesSeconds(int32_t seconds, std::string* out);
void formatMinutesSeconds(int32_t seconds, char* out);  // out holds at least 7 bytes

// "m:ss" plus ".mmm" when millis >= 0, cut to size - 1 characters;
// nothing is written when size is 0.
void formatClock(int32_t minutes, int32_t secs, int32_t millis, char* out, uint32_t size);
void formatClockFromMillis(int32_t ms, char* out, uint32_t size);
void formatClockString(int32_t minutes, int8_t secs, int16_t millis, std::string* out);
void formatClockStringFromMillis(int32_t ms, std::string* out);

// "m:ss" without milliseconds.
void formatMinSecString(int32_t minutes, int8_t secs, std::string* out);
void formatMinSecStringFromMillis(int32_t ms, std::string* out);
