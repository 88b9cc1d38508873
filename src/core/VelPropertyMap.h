// Named properties of meshes, cameras, objects, scenes and resource
// entries: owned values by unique name in byte-wise name order, read from
// and written to a JSON object.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/VelPropertyValue.h"

class VelPropertyMap {
public:
    VelPropertyMap() = default;
    VelPropertyMap(const VelPropertyMap&) = delete;
    VelPropertyMap& operator=(const VelPropertyMap&) = delete;

    void clear() { entries_.clear(); }
    uint32_t count() const { return static_cast<uint32_t>(entries_.size()); }

    // The entry's value, null when there is none or the name is null or empty.
    VelPropertyValue* value(const char* name) const;
    // value(name) when its type() equals type, else null.
    VelPropertyValue* valueOfType(const char* name, int32_t type) const;

    // Each replaces any entry of that name with a new value of its kind;
    // a null or empty name is ignored.
    void setBool(const char* name, bool value);
    void setInt(const char* name, int32_t value);
    void setFloat(const char* name, float value);
    void setString(const char* name, const char* text);
    void remove(const char* name);

    // True only when the entry exists with exactly that kind and value (the
    // float compared exactly, the text byte for byte).
    bool boolEquals(const char* name, bool value) const;
    bool intEquals(const char* name, int32_t value) const;
    bool floatEquals(const char* name, float value) const;
    bool stringEquals(const char* name, const char* text) const;

    // Puts a copy of this map into *out, deleting the map *out held. An
    // empty map gives *out null and result 1; a copy gives 0. Cloning into
    // the pointer that holds this map changes nothing. -1 for a null out,
    // -2 when memory runs out (*out unchanged).
    int32_t clone(VelPropertyMap** out) const;

    // Adds every number, string and boolean member of a JSON object (a
    // number with an exact int32 value becomes an Int, any other a Float);
    // other members are skipped and a later duplicate name wins. 0, or -1
    // for a null or non-object item.
    int32_t addFromJSON(const cJSON* object);
    // A new map from addFromJSON; null for a non-object or when no member
    // was usable.
    static VelPropertyMap* createFromJSON(const cJSON* object);
    // A new JSON object with one member per entry in name order; null when
    // memory runs out.
    cJSON* toJSON() const;

private:
    void set(const char* name, VelPropertyValue* value);

    std::map<std::string, std::unique_ptr<VelPropertyValue>> entries_;
};
