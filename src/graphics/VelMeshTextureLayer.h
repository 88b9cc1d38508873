// One texture pass of a mesh: a (u, v) per vertex, which mesh texture to
// use (a single index or a list), wrap modes, an optional colour and a
// sphere-mapping switch. Held by its mesh by reference; the drawer makes
// one textured pass per enabled layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/VelObject.h"

class VelColor4F;
struct VelPoint2F;

class VelMeshTextureLayer : public VelObject {
public:
    enum Flags : uint8_t {
        FlagDisabled = 1,
        FlagSphereMapped = 2,
    };

    // No name, flags and wrap modes 0, no coordinates, no index list, no
    // colour, texIndex -1.
    VelMeshTextureLayer();
    ~VelMeshTextureLayer() override;

    // Null or empty text deletes the name.
    void setName(const char* name);
    const std::string* name() const { return name_.get(); }
    void setEnabled(bool enabled);
    bool isEnabled() const { return !(flags_ & FlagDisabled); }
    void setSphereMapped(bool sphereMapped);
    bool isSphereMapped() const { return flags_ & FlagSphereMapped; }
    uint8_t flags() const { return flags_; }
    void setFlags(uint8_t flags) { flags_ = flags; }
    void setWrapModes(uint8_t s, uint8_t t);
    // Axis 0 gives s, any other t.
    uint8_t wrapMode(uint32_t axis) const { return axis == 0 ? wrapS_ : wrapT_; }

    // -1 for count 0 (the coordinates are freed); 2 when the count is
    // already there (they stay); 0 for count new (0, 0) coordinates; -3
    // when memory runs out (none then).
    int32_t allocUVs(uint32_t count);
    int32_t freeUVs();
    uint32_t uvCount() const { return uvCount_; }
    VelPoint2F* uvs() const { return uvs_.get(); }
    // -1 beyond the coordinates; 0.
    int32_t setUV(uint32_t index, float u, float v);
    void translateUVs(float du, float dv);
    void translateU(float du);
    void translateV(float dv);
    void scaleUVs(float su, float sv);
    void scaleU(float su);
    void scaleV(float sv);
    // Coordinate k becomes src[k] + (du, dv) (or only its u or v) for k
    // below the smaller of the two counts.
    void setUVsOffsetFrom(const VelPoint2F* src, uint32_t srcCount, float du, float dv);
    void setUsOffsetFrom(const VelPoint2F* src, uint32_t srcCount, float du);
    void setVsOffsetFrom(const VelPoint2F* src, uint32_t srcCount, float dv);

    // As allocUVs, for the texture-index list (zero-filled).
    int32_t allocTexIndices(uint32_t count);
    int32_t freeTexIndices();
    uint32_t texIndexCount() const { return texIndexCount_; }
    uint16_t* texIndices() const { return texIndices_.get(); }
    // -1 beyond the list; 0.
    int8_t setTexIndexAt(uint32_t i, uint16_t value);
    // The entry, or -1 beyond the list.
    int16_t texIndexAt(uint32_t i) const;
    int16_t texIndex() const { return texIndex_; }
    void setTexIndex(int16_t index) { texIndex_ = index; }
    // The mesh texture the layer draws with: texIndex when set, else the
    // list's first entry, else 0.
    int32_t drawTextureIndex() const;

    void setColor(const VelColor4F& colour);
    // Null deletes the colour.
    void setColor(const VelColor4F* colour);
    VelColor4F* color() const { return color_.get(); }

    // Copies everything into target (an unnamed layer leaves target's
    // name): 0, or -1 for null.
    int32_t copyTo(VelMeshTextureLayer* target) const;
    VelMeshTextureLayer* retain();

private:
    std::unique_ptr<std::string> name_;
    uint8_t flags_ = 0;
    uint8_t wrapS_ = 0;
    uint8_t wrapT_ = 0;
    std::unique_ptr<VelPoint2F[]> uvs_;
    uint32_t uvCount_ = 0;
    std::unique_ptr<uint16_t[]> texIndices_;
    uint32_t texIndexCount_ = 0;
    std::unique_ptr<VelColor4F> color_;
    int16_t texIndex_ = -1;
};
