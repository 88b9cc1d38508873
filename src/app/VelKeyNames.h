// The process-wide table of key display names, indexed by key code
// (shown by the UI when it names a key). Built by create, freed by destroy.
#pragma once

#include <cstdint>

class VelKeyNames {
public:
    static constexpr int32_t kTableSize = 324;

    // Builds the holder and its table (rebuilding frees the previous one).
    static void create();
    static VelKeyNames* instance();
    static void destroy();

    // Null for codes without a name and outside the table.
    const char* name(int32_t code) const;

private:
    VelKeyNames() = default;
    void build();

    const char* names_[kTableSize] = {};
};
