/*
 * Wraps cJSON so that every floating-point number passes through rounding before it becomes a
 * node, arrays are built straight from C++ containers, and keys are attached by overloads chosen
 * by value type. document() starts each data file's tree with the header object. print()
 * serialises the tree and frees it, so a tree is built with these helpers, handed to print once,
 * and not touched afterwards.
 */
#include "Json.h"

#include <cmath>
#include <cstdlib>

namespace datagen::json {

double rounded(double v, int decimals)
{
    if (!std::isfinite(v))
        return 0.0;
    // Example: rounded(1.23456, 4) scales to 12345.6, rounds to 12346 and divides back to 1.2346.
    double scale = std::pow(10.0, decimals);
    double r = std::round(v * scale) / scale;
    // A tiny negative such as -0.00001 at 4 decimals rounds to -0.0, which compares equal to 0.0,
    // so the literal 0.0 is returned and the file never shows a signed zero.
    return r == 0.0 ? 0.0 : r;
}

cJSON* num(double v, int decimals)
{
    return cJSON_CreateNumber(rounded(v, decimals));
}

cJSON* nums(std::initializer_list<double> values, int decimals)
{
    cJSON* a = cJSON_CreateArray();
    for (double v : values)
        cJSON_AddItemToArray(a, num(v, decimals));
    return a;
}

cJSON* nums(const std::vector<double>& values, int decimals)
{
    cJSON* a = cJSON_CreateArray();
    for (double v : values)
        cJSON_AddItemToArray(a, num(v, decimals));
    return a;
}

// Integers skip rounding and are stored exactly as given.
cJSON* ints(const std::vector<int>& values)
{
    cJSON* a = cJSON_CreateArray();
    for (int v : values)
        cJSON_AddItemToArray(a, cJSON_CreateNumber(v));
    return a;
}

cJSON* strings(std::initializer_list<const char*> values)
{
    cJSON* a = cJSON_CreateArray();
    for (const char* s : values)
        cJSON_AddItemToArray(a, cJSON_CreateString(s));
    return a;
}

void add(cJSON* obj, const char* key, cJSON* value) { cJSON_AddItemToObject(obj, key, value); }
void add(cJSON* obj, const char* key, double v, int decimals) { cJSON_AddItemToObject(obj, key, num(v, decimals)); }
void add(cJSON* obj, const char* key, const std::string& text) { cJSON_AddItemToObject(obj, key, cJSON_CreateString(text.c_str())); }
void add(cJSON* obj, const char* key, const char* text) { cJSON_AddItemToObject(obj, key, cJSON_CreateString(text)); }
void addBool(cJSON* obj, const char* key, bool v) { cJSON_AddItemToObject(obj, key, cJSON_CreateBool(v)); }
void addInt(cJSON* obj, const char* key, long long v) { cJSON_AddItemToObject(obj, key, cJSON_CreateNumber(static_cast<double>(v))); }

cJSON* document(const char* dataType, const char* version)
{
    cJSON* root = cJSON_CreateObject();
    cJSON* info = cJSON_CreateObject();
    add(info, "data_type", dataType);
    add(info, "version", version);
    // cJSON keeps members in insertion order, so adding the header first puts it at the top of the
    // printed file.
    add(root, "vel_info", info);
    return root;
}

std::vector<uint8_t> print(cJSON* root, bool formatted)
{
    char* text = formatted ? cJSON_Print(root) : cJSON_PrintUnformatted(root);
    // The tree is freed before the text is checked, so the caller's root is dead either way; if
    // printing failed, the result is an empty vector.
    cJSON_Delete(root);
    std::vector<uint8_t> out;
    if (text) {
        std::string s(text);
        // Each file ends with a newline after the closing brace.
        s.push_back('\n');
        out.assign(s.begin(), s.end());
        cJSON_free(text);
    }
    return out;
}

} // namespace datagen::json
