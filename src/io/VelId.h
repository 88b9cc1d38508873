// An identifier: a name with its djb2 hash, computed on first use and
// forgotten whenever the name changes.
#pragma once

#include <cstdint>
#include <string>

class VelId {
public:
    VelId() = default;
    // A null text gives an empty name.
    VelId(const char* text);
    VelId(const std::string& text);

    const std::string& name() const { return name_; }
    // A null text clears the name. The cached hash is kept when the text
    // equals the current name.
    void setName(const char* text);
    void setName(const std::string& text);
    uint32_t hash() const;

private:
    std::string name_;
    mutable uint32_t hash_ = 0;  // 0: not computed yet
};
