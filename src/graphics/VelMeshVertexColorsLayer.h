// One colour per mesh vertex, 1 to 4 float components (grey, grey-alpha,
// RGB, RGBA), with the tinting, fading and software lighting the 3-D
// objects apply to their own copy before drawing it as the colour array.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/VelObject.h"

class VelColor3F;
class VelColor4F;
class VelGLMatrix4x4;
class VelLight;
class VelMesh;
struct VelPoint3F;

class VelMeshVertexColorsLayer : public VelObject {
public:
    enum Flags : uint8_t {
        FlagDisabled = 1,
    };
    enum ColorMode : uint32_t {
        ModeReplace = 0,
        ModeBlend = 2,
        ModeAdd = 3,
        ModeMultiply = 4,
    };
    // Normals shade reads.
    enum ShadeFlags : uint32_t {
        ShadeVertexNormals = 4,
        ShadeFaceNormals = 8,
    };

    VelMeshVertexColorsLayer();
    ~VelMeshVertexColorsLayer() override;

    void setName(const char* name);
    const std::string* name() const { return name_.get(); }
    void setEnabled(bool enabled);
    bool isEnabled() const { return !(flags_ & FlagDisabled); }
    uint8_t flags() const { return flags_; }
    void setFlags(uint8_t flags) { flags_ = flags; }

    // -4 for more than 4 components (nothing changes); -1 for a zero count
    // or component number (the layer is emptied); 2 when the layout is
    // already there (values kept); 0 with count * components zeroed
    // values; -3 when memory runs out (the layer is empty).
    int32_t alloc(uint32_t count, uint8_t components);
    int32_t free();
    uint32_t count() const { return count_; }
    uint8_t components() const { return components_; }
    float* values() const { return values_.get(); }
    bool isEmpty() const { return !values_ || count_ == 0 || components_ == 0; }

    // -1 for an empty layer (or null source); copies every value: 0.
    int8_t setValues(const float* src);
    // Every value 1.0: 0, or -1 when empty.
    int32_t fillOnes();
    // RGBA becomes (0, 0, 0, 1), other layouts all 0: 0, or -1 when empty.
    int32_t clearColors();
    // Alpha of every vertex of an RGBA layer.
    void setAlpha(float alpha);
    // Alpha times factor, only for factor < 1 on an RGBA layer.
    void scaleAlpha(float factor);
    // The first three components of RGB and RGBA layers.
    void setRGB(const VelColor3F* colour);
    void setGray(float value);
    bool hasSameLayout(const VelMeshVertexColorsLayer* other) const;
    // New layers with the same values (clone: no name, flags 0;
    // duplicate: also the name and flags); null when memory runs out.
    VelMeshVertexColorsLayer* clone() const;
    VelMeshVertexColorsLayer* duplicate() const;
    // 0, or -1 for null: the name (when this layer has one), the values
    // and the flags.
    int32_t copyTo(VelMeshVertexColorsLayer* target) const;

    // Combines every component of RGB and RGBA layers with the colour:
    // replace, blend over (premultiplied), add or multiply.
    void applyColor(const VelColor4F* colour, uint32_t mode);
    // Directional shading from the mesh's normals: -1 no or zero
    // direction or no mesh; -2 empty layer; 1 ambient >= 1; -3 without the
    // normals the flags ask for; 0.
    int8_t shade(const VelPoint3F* direction, VelMesh* mesh, uint32_t flags, float ambient);
    // The light's direction turned into the mesh's space by the
    // transform: -1 no light or mesh; -2 no direction or empty layer; -3
    // no normals; 0.
    int8_t applyLight(VelLight* light, VelMesh* mesh, const VelGLMatrix4x4* transform);

    VelMeshVertexColorsLayer* retain();

private:
    // Colour channels of a vertex: RGB of RGBA, otherwise every component.
    uint8_t channels() const { return components_ == 4 ? 3 : components_; }
    // Multiplies the colour channels of vertex i by k.
    void scaleVertex(uint32_t i, float k);

    std::unique_ptr<std::string> name_;
    uint8_t flags_ = 0;
    std::unique_ptr<float[]> values_;
    uint32_t count_ = 0;
    uint8_t components_ = 0;
};
