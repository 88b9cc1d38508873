// How a surface is painted: a fill (flat colour, horizontal or vertical
// gradient, texture), its colours by index (255 the main one, 0 the second
// gradient colour, 1 shadow, 2 outline), a blend mode, shadow and outline
// flags and optional sub-styles for the disabled, pressed and marked states.
// Read from and written to draw style files; animatable through messages.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/VelObject.h"
#include "core/VelRef.h"
#include "graphics/VelBlendMode.h"

struct cJSON;
class VelColor4F;
class VelColorMulti4F;
class VelTexture;

class VelDrawStyle : public VelObject {
public:
    enum Flags : uint8_t {
        FlagShadow = 1,
        FlagOutline = 2,
        FlagStateStyles = 4,
    };
    enum FillMode : uint8_t {
        FillNone = 0,
        FillFlat = 1,
        FillHorizontalGradient = 2,
        FillVerticalGradient = 4,
        FillTexture = 8,
    };
    enum State : uint8_t {
        StateDisabled = 0,
        StatePressed = 1,
        StateMarked = 2,
        StateNormal = 255,
    };
    enum ColorIndex : uint8_t {
        ColorGradient = 0,
        ColorShadow = 1,
        ColorOutline = 2,
        ColorMain = 255,
    };
    enum Kind : uint8_t {
        KindDrawStyle = 1,
        KindTextStyle = 2,
    };
    // Property codes the style answers in handleMessage.
    enum Property : uint32_t {
        PropertyGrey = 9,
        PropertyColor3 = 10,
        PropertyColorObject = 11,
        PropertyWholeColor = 12,
        PropertyGreyAlt = 13,
        PropertyAlpha = 14,
        PropertyTexture = 38,
    };
    static constexpr uint8_t kStateCount = 3;

    VelDrawStyle();
    // The colour is cloned; null leaves the style without one.
    VelDrawStyle(uint8_t fillMode, const VelColor4F* colour, uint8_t flags = 0);
    // As above, with the texture of a texture fill retained.
    VelDrawStyle(uint8_t fillMode, const VelColor4F* colour, VelTexture* texture, uint8_t flags);
    ~VelDrawStyle() override;

    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;

    virtual uint8_t styleKind() const;
    // A new style of the same kind with this one's look (not its blend mode
    // or sub-styles); null when out of memory.
    virtual VelDrawStyle* clone() const;
    // ORs the flags, takes the fill mode, colour and texture; null ignored.
    virtual void copyFrom(const VelDrawStyle* other);
    // 255: this; else the sub-style (null when there is none).
    virtual VelDrawStyle* stateStyle(uint8_t state);
    // The sub-style for the state, or this style when there is none.
    virtual VelDrawStyle* styleForState(uint8_t state);
    // The sub-style for the state, made from this style when missing;
    // 255 gives this, an unknown state null.
    virtual VelDrawStyle* stateStyleCreate(uint8_t state);
    // A new JSON object (null when out of memory).
    virtual cJSON* toJSON(bool withHeader) const;
    // 0, or -1 for null; keys that are missing or mistyped leave fields as they are.
    virtual int32_t fromJSON(const cJSON* json);

    uint8_t fillMode() const { return fillMode_; }
    void setFillMode(uint8_t mode) { fillMode_ = mode; }
    uint8_t flags() const { return flags_; }
    void addFlags(uint8_t mask) { flags_ |= mask; }
    void removeFlags(uint8_t mask) { flags_ &= uint8_t(~mask); }
    bool hasFlags(uint8_t mask) const { return (flags_ & mask) == mask; }
    uint8_t blendMode() const { return blendMode_; }
    void setBlendMode(uint8_t mode) { blendMode_ = mode; }

    // The texture of a texture fill, retained. Style files only name it:
    // reading keeps the name and clears the texture; writing names the
    // texture's file (without ".tga") when one is set, else the kept name.
    VelTexture* texture() const { return texture_.get(); }
    // The same texture changes nothing; else the old one is released.
    void setTexture(VelTexture* texture);
    const std::string& textureName() const { return textureName_; }
    void setTextureName(const char* name) { textureName_ = name ? name : ""; }

    VelColor4F* color() const { return color_.get(); }
    // The colour at the index (255 the main one); null when absent.
    VelColor4F* colorAt(uint8_t index) const;
    // Replaces the whole colour by a clone; null leaves none.
    void setColor(const VelColor4F* colour);
    // 255 sets the main components; another index makes the colour a
    // multi-colour and stores a copy there. Null is ignored.
    void setColorAt(uint8_t index, const VelColor4F* colour);
    // As setColorAt; null clears the colour at the index (255: all of it).
    void setColorObjectAt(uint8_t index, const VelColor4F* colour);
    void setAlphaAt(uint8_t index, float alpha);
    void setGreyAt(uint8_t index, float grey);
    void clearColorAndStates();

    // -1 null path, -2 unreadable, -3 empty, else fromJSON's result
    // (text that does not parse gives -1).
    int32_t loadFromFile(const char* path);
    // -1 null path or no JSON, -2 cannot open, -3 write failed, 0.
    int32_t writeToFile(const char* path, bool formatted) const;
    // Reads "state_normal" into this style and the other states into
    // sub-styles; each entry a style object or the name of a style file.
    // 1 when anything was read, -2 when nothing was, -1 for null.
    int32_t stateStylesFromJSON(const cJSON* json);
    cJSON* stateStylesToJSON() const;
    void freeStateStyles();

protected:
    // Makes the sub-style stateStyleCreate stores for a missing state.
    virtual VelDrawStyle* makeStateStyle() const;
    static bool validState(uint8_t state) { return state < kStateCount; }

private:
    VelColorMulti4F* ensureMulti();
    // A file name (in the styles folder) or an inline style object.
    int32_t readStyleEntry(const cJSON* entry);

    uint8_t flags_ = 0;
    uint8_t fillMode_ = FillNone;
    std::unique_ptr<VelColor4F> color_;
    std::string textureName_;
    VelRef<VelTexture> texture_;
    uint8_t blendMode_ = VelBlendAlpha;
    std::array<VelRef<VelDrawStyle>, kStateCount> stateStyles_;
};
