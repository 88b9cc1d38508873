// The list of languages the program offers, read from
// data/locale/locales.vlo under the data directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/VelObject.h"

struct cJSON;

class VelLocales : public VelObject {
public:
    struct Entry {
        std::string languageName;
        std::string languageCode;
    };

    // Reads the list at once; its result is not kept.
    VelLocales();

    // 0; -2 unreadable, -3 empty, -4 not JSON.
    int32_t load();
    // The read after the file was parsed: replaces the list. 0.
    int32_t readJSON(const cJSON* root);
    void clear() { entries_.clear(); }
    uint32_t count() const { return uint32_t(entries_.size()); }
    const Entry* localeAt(uint32_t index) const;

private:
    std::vector<Entry> entries_;
};
