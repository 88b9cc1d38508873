// Building the data files' JSON with cJSON: rounded, finite numbers (printed
// the same whatever the locale), the common header, and printing to bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <cjson/cJSON.h>

namespace datagen::json {

// Rounds to the given decimals; -0 and non-finite values become 0.
double rounded(double v, int decimals);

cJSON* num(double v, int decimals = 4);
cJSON* nums(std::initializer_list<double> values, int decimals = 4);
cJSON* nums(const std::vector<double>& values, int decimals = 4);
cJSON* ints(const std::vector<int>& values);
cJSON* strings(std::initializer_list<const char*> values);

void add(cJSON* obj, const char* key, cJSON* value);
void add(cJSON* obj, const char* key, double v, int decimals = 4);
void add(cJSON* obj, const char* key, const std::string& text);
void add(cJSON* obj, const char* key, const char* text);
void addBool(cJSON* obj, const char* key, bool v);
void addInt(cJSON* obj, const char* key, long long v);

// {"vel_info": {"data_type": type, "version": version}} as the first member.
cJSON* document(const char* dataType, const char* version);

// Prints and deletes the tree.
std::vector<uint8_t> print(cJSON* root, bool formatted = true);

} // namespace datagen::json
