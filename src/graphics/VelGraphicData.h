// Base of the engine's data objects that end up in GL (textures, vertex
// array data): a name, the djb2 hash of the path the object came from and
// a kind code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/VelObject.h"

class VelGraphicData : public VelObject {
public:
    enum TypeId : int32_t {
        TypeGraphicData = 0,
        TypeTexture = 1,
        TypeVertexArrayData = 2,
    };

    VelGraphicData();
    ~VelGraphicData() override;

    virtual int32_t typeId() const;

    // Null deletes the name; any other text (empty included) is copied.
    void setName(const char* name);
    // Null while unnamed.
    const std::string* name() const { return name_.get(); }
    void setHash(uint32_t hash) { hash_ = hash; }
    uint32_t hash() const { return hash_; }
    VelGraphicData* retain();

private:
    std::unique_ptr<std::string> name_;
    uint32_t hash_ = 0;
};
