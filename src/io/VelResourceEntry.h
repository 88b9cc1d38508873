// One line of the resource list: where its file lies, what type reads it,
// a weak link to the loaded object and the references its users hold.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/VelPropertyMap.h"
#include "core/VelWeak.h"

class VelResourceEntry {
public:
    // Copies the texts (a null text leaves that string absent) and takes
    // over options, which may be null.
    VelResourceEntry(const char* fileName, const char* folder, int32_t type, VelPropertyMap* options);
    // Gives back every outstanding use, so nothing stays behind when the
    // table goes while resources are acquired.
    ~VelResourceEntry();

    VelResourceEntry(const VelResourceEntry&) = delete;
    VelResourceEntry& operator=(const VelResourceEntry&) = delete;

    // The live object, or null; no reference is added.
    VelObject* object() const { return object_.get(); }
    // Names the object weakly; the same object changes nothing.
    void setObject(VelObject* o) { object_.set(o); }

    int32_t type() const { return type_; }
    void setType(int32_t type) { type_ = type; }
    // Null when the list gave none.
    const std::string* folder() const { return folder_.get(); }
    const std::string* fileName() const { return fileName_.get(); }
    // Null when the list gave no usable option.
    const VelPropertyMap* options() const { return options_.get(); }
    int32_t useCount() const { return useCount_; }
    VelObject* acquired() const { return acquired_; }
    bool isPrepared() const { return (flags_ & FlagPrepared) != 0; }
    void setPrepared(bool prepared);

    // The entry keeps the caller's reference to o as one more use. Null
    // changes nothing. Returns the use count.
    int32_t acquireObject(VelObject* o);
    // Gives back one use: the entry's reference is released, and at the
    // last use the object is deleted unless someone else holds it. A count
    // already at 0 is returned unchanged.
    int32_t release();

private:
    enum : uint8_t { FlagPrepared = 1 };

    VelWeak<VelObject> object_;
    VelObject* acquired_ = nullptr;
    int32_t useCount_ = 0;
    int32_t type_;
    std::unique_ptr<std::string> folder_;
    std::unique_ptr<std::string> fileName_;
    uint8_t flags_ = 0;
    std::unique_ptr<VelPropertyMap> options_;
};
