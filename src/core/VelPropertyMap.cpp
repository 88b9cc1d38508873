/*
 * Implements the named property map as a std::map from name to owned value, so names stay unique
 * and iterate in byte order. Every setter builds its value with nothrow new and hands it to set.
 * set takes ownership before any check and drops the old entry even when the new value failed to
 * allocate. clone and toJSON rebuild the entries one at a time through copyOf and jsonOf and give
 * up entirely at the first failure. addFromJSON sends each JSON member to the setter for its kind.
 */
#include "core/VelPropertyMap.h"

#include <new>

#include "util/VelNumberCast.h"

namespace {

bool validName(const char* name)
{
    return name && name[0];
}

// A new value of the same kind and value; null for the base kind or when
// memory runs out.
VelPropertyValue* copyOf(const VelPropertyValue& value)
{
    // Kinds outside the four, the base TypeNone included, give null, which clone treats the same
    // as running out of memory.
    switch (value.type()) {
    case VelPropertyValue::TypeBool:
        return new (std::nothrow) VelPropertyValueBool(value.toBool());
    case VelPropertyValue::TypeInt:
        return new (std::nothrow) VelPropertyValueInt(value.toInt());
    case VelPropertyValue::TypeFloat:
        return new (std::nothrow) VelPropertyValueFloat(value.toFloat());
    case VelPropertyValue::TypeString:
        return new (std::nothrow) VelPropertyValueString(value.toString().c_str());
    default:
        return nullptr;
    }
}

// A new JSON item for the value; null when memory runs out (the map holds
// only the four kinds).
cJSON* jsonOf(const VelPropertyValue& value)
{
    switch (value.type()) {
    case VelPropertyValue::TypeBool:
        return cJSON_CreateBool(value.toBool());
    case VelPropertyValue::TypeInt:
        return cJSON_CreateNumber(value.toInt());
    case VelPropertyValue::TypeFloat:
        return cJSON_CreateNumber(value.toFloat());
    case VelPropertyValue::TypeString:
        return cJSON_CreateString(value.toString().c_str());
    default:
        return nullptr;
    }
}

}  // namespace

VelPropertyValue* VelPropertyMap::value(const char* name) const
{
    if (!validName(name))
        return nullptr;
    auto found = entries_.find(name);
    return found == entries_.end() ? nullptr : found->second.get();
}

VelPropertyValue* VelPropertyMap::valueOfType(const char* name, int32_t type) const
{
    VelPropertyValue* found = value(name);
    return found && found->type() == type ? found : nullptr;
}

void VelPropertyMap::set(const char* name, VelPropertyValue* value)
{
    // Taking ownership first means the value is freed even when the name is refused.
    std::unique_ptr<VelPropertyValue> owned(value);
    if (!validName(name))
        return;
    // The old entry is erased before emplace because emplace keeps an existing key; a null value
    // therefore just removes the name.
    entries_.erase(name);
    if (owned)
        entries_.emplace(name, std::move(owned));
}

void VelPropertyMap::setBool(const char* name, bool value)
{
    set(name, new (std::nothrow) VelPropertyValueBool(value));
}

void VelPropertyMap::setInt(const char* name, int32_t value)
{
    set(name, new (std::nothrow) VelPropertyValueInt(value));
}

void VelPropertyMap::setFloat(const char* name, float value)
{
    set(name, new (std::nothrow) VelPropertyValueFloat(value));
}

void VelPropertyMap::setString(const char* name, const char* text)
{
    set(name, new (std::nothrow) VelPropertyValueString(text));
}

void VelPropertyMap::remove(const char* name)
{
    if (validName(name))
        entries_.erase(name);
}

bool VelPropertyMap::boolEquals(const char* name, bool value) const
{
    VelPropertyValue* found = valueOfType(name, VelPropertyValue::TypeBool);
    return found && found->toBool() == value;
}

bool VelPropertyMap::intEquals(const char* name, int32_t value) const
{
    VelPropertyValue* found = valueOfType(name, VelPropertyValue::TypeInt);
    return found && found->toInt() == value;
}

bool VelPropertyMap::floatEquals(const char* name, float value) const
{
    VelPropertyValue* found = valueOfType(name, VelPropertyValue::TypeFloat);
    return found && found->toFloat() == value;
}

bool VelPropertyMap::stringEquals(const char* name, const char* text) const
{
    VelPropertyValue* found = valueOfType(name, VelPropertyValue::TypeString);
    // A null text never matches, not even an empty stored string.
    return found && text && found->toString() == text;
}

int32_t VelPropertyMap::clone(VelPropertyMap** out) const
{
    if (!out)
        return -1;
    // This is checked before anything is deleted, because deleting *out here would free this map
    // itself.
    if (*out == this)
        return entries_.empty() ? 1 : 0;
    if (entries_.empty()) {
        delete *out;
        *out = nullptr;
        return 1;
    }
    std::unique_ptr<VelPropertyMap> copy(new (std::nothrow) VelPropertyMap);
    if (!copy)
        return -2;
    for (const auto& [name, value] : entries_) {
        VelPropertyValue* copied = copyOf(*value);
        // Returning here lets the unique_ptr free the partial copy and leaves *out untouched.
        if (!copied)
            return -2;
        copy->entries_.emplace(name, copied);
    }
    delete *out;
    *out = copy.release();
    return 0;
}

int32_t VelPropertyMap::addFromJSON(const cJSON* object)
{
    if (!cJSON_IsObject(object))
        return -1;
    const cJSON* member;
    cJSON_ArrayForEach(member, object)
    {
        // set refuses an empty member name, so such a member is dropped.
        const char* name = member->string;
        if (cJSON_IsNumber(member)) {
            // The round-trip comparison picks the kind: 3.0 comes back equal and becomes Int 3,
            // while 3.5 does not and becomes a Float.
            int32_t integer = saturatingInt32(member->valuedouble);
            if (static_cast<double>(integer) == member->valuedouble)
                setInt(name, integer);
            else
                setFloat(name, saturatingFloat(member->valuedouble));
        } else if (cJSON_IsString(member)) {
            setString(name, member->valuestring);
        } else if (cJSON_IsBool(member)) {
            setBool(name, cJSON_IsTrue(member));
        }
    }
    return 0;
}

VelPropertyMap* VelPropertyMap::createFromJSON(const cJSON* object)
{
    if (!cJSON_IsObject(object))
        return nullptr;
    std::unique_ptr<VelPropertyMap> map(new (std::nothrow) VelPropertyMap);
    if (!map)
        return nullptr;
    map->addFromJSON(object);
    // A map that gained no entry is deleted by the unique_ptr, and null is returned.
    return map->count() ? map.release() : nullptr;
}

cJSON* VelPropertyMap::toJSON() const
{
    cJSON* object = cJSON_CreateObject();
    if (!object)
        return nullptr;
    for (const auto& [name, value] : entries_) {
        cJSON* item = jsonOf(*value);
        // On failure, the item not yet attached is deleted together with the object; cJSON_Delete
        // of null does nothing.
        if (!item || !cJSON_AddItemToObject(object, name.c_str(), item)) {
            cJSON_Delete(item);
            cJSON_Delete(object);
            return nullptr;
        }
    }
    return object;
}
